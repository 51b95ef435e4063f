// Temporary: command ids for menu items until the shared allocator is in. Deleted then.
#pragma once

#include <windows.h>

#include <set>

inline std::set<UINT> &UsedCommandIds() {
    static std::set<UINT> used;
    return used;
}

inline UINT AllocateCommandId() {
    static UINT next = 10;
    while (UsedCommandIds().count(next))
        next = next >= 0xFFFF ? 10 : next + 1;
    UINT id = next;
    UsedCommandIds().insert(id);
    next = next >= 0xFFFF ? 10 : next + 1;
    return id;
}

inline void ReleaseCommandId(UINT id) noexcept {
    UsedCommandIds().erase(id);
}
