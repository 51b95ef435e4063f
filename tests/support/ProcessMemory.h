// What this process holds in memory, for bound checks around an operation. Check both: Wine 8
// leaves the heap out of the private bytes, the working set shows it.
#pragma once

#include <cstddef>

struct TProcessMemory {
    size_t PrivateBytes = 0;
    size_t WorkingSet = 0;
};

TProcessMemory ProcessMemory();

// The blocks in use in every heap of the process (HeapWalk), free blocks and committed slack
// left out; apart, those of the C runtime's heap, where new and malloc of our code take theirs
// (the other heaps are the system DLLs'). Walks every heap: for benchmarks, not tight loops.
struct THeapUse {
    size_t Bytes = 0;
    size_t Blocks = 0;
    size_t CrtBytes = 0;
    size_t CrtBlocks = 0;
};

THeapUse HeapInUse();
