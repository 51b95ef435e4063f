#include "ProcessMemory.h"

#include <windows.h>

#include <psapi.h>

TProcessMemory ProcessMemory() {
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
