// What this process holds in memory, for bound checks around an operation. Check both: Wine 8
// leaves the heap out of the private bytes, the working set shows it.
#pragma once

#include <cstddef>

struct TProcessMemory {
    size_t PrivateBytes = 0;
    size_t WorkingSet = 0;
};

TProcessMemory ProcessMemory();
