#include "ColumnFit.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <numeric>

std::vector<int> FitColumnWidths(const std::vector<int> &widths, const std::vector<int> &least,
                                 int available) {
    std::vector<int> fitted = widths;
    const int64_t total = std::accumulate(widths.begin(), widths.end(), int64_t{0});
    if (total <= available || least.size() != widths.size()) return fitted;
    std::vector<int64_t> room(widths.size());
    for (size_t i = 0; i < widths.size(); ++i)
        room[i] = std::max<int64_t>(widths[i] - std::max(least[i], 0), 0);
    const int64_t allRoom = std::accumulate(room.begin(), room.end(), int64_t{0});
    if (allRoom == 0) return fitted;
    const int64_t take = std::min(total - available, allRoom);
    // Shares rounded down; what the rounding leaves goes to the columns with room, from the left.
    int64_t taken = 0;
    for (size_t i = 0; i < widths.size(); ++i) {
        const int64_t share = room[i] * take / allRoom;
        fitted[i] -= static_cast<int>(share);
        room[i] -= share;
        taken += share;
    }
    for (size_t i = 0; i < widths.size() && taken < take; ++i)
        if (room[i] > 0) {
            --fitted[i];
            ++taken;
        }
    return fitted;
}

namespace {

// Available pixels shared under one cap: each column gets its need or the cap, whichever is less,
// so that short cells show whole and only the longest are cut. What the cap's rounding leaves
// goes to the capped columns from the left.
std::vector<int> ShareByCap(const std::vector<int> &needs, int available) {
    std::vector<size_t> order(needs.size());
    std::iota(order.begin(), order.end(), size_t{0});
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return needs[a] < needs[b]; });
    std::vector<int> shared(needs.size(), 0);
    int64_t left = available;
    for (size_t k = 0; k < order.size(); ++k) {
        const int64_t others = static_cast<int64_t>(order.size() - k);
        if (needs[order[k]] * others <= left) {
            shared[order[k]] = needs[order[k]];
            left -= needs[order[k]];
            continue;
        }
        const int64_t cap = left / others;
        int64_t rest = left - cap * others;
        for (size_t i = 0; i < needs.size(); ++i)
            if (std::find(order.begin() + static_cast<std::ptrdiff_t>(k), order.end(), i) !=
                order.end()) {
                shared[i] = static_cast<int>(cap + (rest > 0 ? 1 : 0));
                if (rest > 0) --rest;
            }
        break;
    }
    return shared;
}

// Available pixels shared in proportion to Weights, none below its Least: a column whose share
// would fall below its least gets its least, and the others share what is left, until every
// share holds. Columns of weight 0 get their least, and all do when the weights are all 0. What
// the rounding leaves goes to the sharing columns from the left. Available is at least the sum
// of Least.
std::vector<int> ShareByWeight(const std::vector<int> &least, const std::vector<int> &weights,
                               int available) {
    const size_t count = least.size();
    std::vector<bool> sharing(count);
    for (size_t i = 0; i < count; ++i)
        sharing[i] = weights[i] > 0;
    std::vector<int> shared = least;
    for (;;) {
        int64_t left = available, weight = 0;
        for (size_t i = 0; i < count; ++i)
            if (sharing[i])
                weight += weights[i];
            else
                left -= least[i];
        if (weight == 0) return least;
        bool settled = true;
        for (size_t i = 0; i < count; ++i)
            if (sharing[i] && left * weights[i] < int64_t{least[i]} * weight) {
                sharing[i] = false;
                settled = false;
            }
        if (!settled) continue;
        int64_t given = 0;
        for (size_t i = 0; i < count; ++i)
            if (sharing[i]) {
                shared[i] = static_cast<int>(left * weights[i] / weight);
                given += shared[i];
            }
        for (size_t i = 0; i < count && given < left; ++i)
            if (sharing[i]) {
                ++shared[i];
                ++given;
            }
        return shared;
    }
}

// Available pixels shared under one cap above each column's Least: a column gets its need or
// the cap, whichever is less, and never less than its least; the cap is the largest that fits,
// and what it leaves goes to the capped columns from the left. The sum of Least fits.
std::vector<int> CapAboveLeast(const std::vector<int> &least, const std::vector<int> &needs,
                               int available) {
    auto widths = [&](int cap) {
        std::vector<int> shared(least.size());
        for (size_t i = 0; i < least.size(); ++i)
            shared[i] = std::max(least[i], std::min(needs[i], cap));
        return shared;
    };
    auto total = [](const std::vector<int> &w) {
        return std::accumulate(w.begin(), w.end(), int64_t{0});
    };
    int low = 0, high = *std::max_element(needs.begin(), needs.end());
    while (low < high) {
        const int cap = low + (high - low + 1) / 2;
        if (total(widths(cap)) <= available)
            low = cap;
        else
            high = cap - 1;
    }
    std::vector<int> shared = widths(low);
    int64_t left = available - total(shared);
    for (size_t i = 0; i < shared.size() && left > 0; ++i)
        if (needs[i] > shared[i]) {
            ++shared[i];
            --left;
        }
    return shared;
}

} // namespace

std::vector<int> FitColumnsToNeeds(const std::vector<TColumnNeeds> &needs, int available) {
    const size_t count = needs.size();
    std::vector<int> data(count), header(count), designed(count);
    for (size_t i = 0; i < count; ++i) {
        data[i] = std::max(needs[i].Data, 0);
        header[i] = std::max(data[i], needs[i].Header);
        designed[i] = std::max(needs[i].Designed, 0);
    }
    if (std::accumulate(header.begin(), header.end(), int64_t{0}) <= available)
        return ShareByWeight(header, designed, available);
    std::vector<int> least(count);
    for (size_t i = 0; i < count; ++i)
        least[i] = std::max(needs[i].Header, needs[i].Key ? data[i] : 0);
    if (LeastColumnsWidth(needs) <= available) return CapAboveLeast(least, header, available);
    if (std::accumulate(data.begin(), data.end(), int64_t{0}) > available)
        return ShareByCap(data, std::max(available, 0));
    return FitColumnWidths(header, data, available);
}

int LeastColumnsWidth(const std::vector<TColumnNeeds> &needs) {
    int64_t least = 0;
    for (const TColumnNeeds &n : needs)
        least += std::max({n.Header, n.Key ? n.Data : 0, 0});
    return static_cast<int>(std::min<int64_t>(least, INT_MAX));
}
