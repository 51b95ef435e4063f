// What this process holds in memory, for bound checks around an operation.
#pragma once

#include <cstddef>

struct TProcessMemory {
    size_t PrivateBytes = 0;
    size_t WorkingSet = 0;
};

TProcessMemory ProcessMemory();
