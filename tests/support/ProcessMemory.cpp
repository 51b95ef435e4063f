/*
 * ProcessMemory reads private bytes and the working set, leaving both zero when the query fails.
 * HeapInUse walks every heap of the process and sums its busy blocks, counting the C runtime
 * heap's blocks apart.
 */
#include "ProcessMemory.h"

#include <windows.h>

#include <malloc.h>
#include <psapi.h>

#include <algorithm>
#include <vector>

TProcessMemory ProcessMemory() {
    // The extended structure is passed cast to the base type but with its own size, so
    // PrivateUsage is filled.
    PROCESS_MEMORY_COUNTERS_EX counters{};
    counters.cb = sizeof(counters);
    TProcessMemory memory;
    if (K32GetProcessMemoryInfo(GetCurrentProcess(),
                                reinterpret_cast<PROCESS_MEMORY_COUNTERS *>(&counters),
                                sizeof(counters))) {
        memory.PrivateBytes = counters.PrivateUsage;
        memory.WorkingSet = counters.WorkingSetSize;
    }
    return memory;
}

THeapUse HeapInUse() {
    std::vector<HANDLE> heaps(64);
    DWORD count = GetProcessHeaps(static_cast<DWORD>(heaps.size()), heaps.data());
    // GetProcessHeaps returns the total count; past 64 the buffer grows and is asked again.
    if (count > heaps.size()) {
        heaps.resize(count);
        count = GetProcessHeaps(count, heaps.data());
    }
    // Trims to the count, or to the buffer's size if heaps appeared between the two calls.
    heaps.resize(std::min<size_t>(count, heaps.size()));
    const HANDLE crt = reinterpret_cast<HANDLE>(_get_heap_handle());
    THeapUse use;
    for (HANDLE heap : heaps) {
        // Locked so no thread changes the heap mid-walk; a heap that cannot be locked is skipped.
        if (!HeapLock(heap)) continue;
        PROCESS_HEAP_ENTRY entry{};
        while (HeapWalk(heap, &entry)) {
            if (entry.wFlags & PROCESS_HEAP_ENTRY_BUSY) {
                use.Bytes += entry.cbData;
                ++use.Blocks;
                if (heap == crt) {
                    use.CrtBytes += entry.cbData;
                    ++use.CrtBlocks;
                }
            }
        }
        HeapUnlock(heap);
    }
    return use;
}
