#include "ColumnFit.h"

#include <algorithm>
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

std::vector<int> FitColumnsToNeeds(const std::vector<TColumnNeeds> &needs, int available) {
    const size_t count = needs.size();
    std::vector<int> data(count), header(count), all(count);
    for (size_t i = 0; i < count; ++i) {
        data[i] = std::max(needs[i].Data, 0);
        header[i] = std::max(data[i], needs[i].Header);
        all[i] = std::max(header[i], needs[i].Designed);
    }
    std::vector<int> given(count, 0);
    for (const std::vector<int> *round : {&data, &header, &all}) {
        if (std::accumulate(round->begin(), round->end(), int64_t{0}) > available)
            return FitColumnWidths(*round, given, std::max(available, 0));
        given = *round;
    }
    return given;
}
