// A stable merge sort driven by a three-way comparison that may come from outside code (a
// list's sort event). std::sort and std::stable_sort require a strict weak order and are
// undefined without one; this sort only ever reads inside the range, so a comparison that
// contradicts itself gives some order of the same elements, never a crash.
#pragma once

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

// Sorts Items by Compare (negative: a before b, 0: equal, positive: b before a). Equal
// elements keep their order. O(n log n) comparisons, one buffer of n elements.
template <class T, class TCompare> void StableSort(std::vector<T> &items, TCompare &&compare) {
    const size_t n = items.size();
    if (n < 2) return;
    std::vector<T> buffer(n);
    std::vector<T> *from = &items, *to = &buffer;
    for (size_t width = 1; width < n; width *= 2) {
        for (size_t left = 0; left < n; left += 2 * width) {
            const size_t middle = std::min(left + width, n), right = std::min(left + 2 * width, n);
            size_t i = left, j = middle, k = left;
            while (i < middle && j < right)
                (*to)[k++] = compare((*from)[j], (*from)[i]) < 0 ? std::move((*from)[j++])
                                                                 : std::move((*from)[i++]);
            while (i < middle)
                (*to)[k++] = std::move((*from)[i++]);
            while (j < right)
                (*to)[k++] = std::move((*from)[j++]);
        }
        std::swap(from, to);
    }
    if (from != &items) items = std::move(*from);
}
