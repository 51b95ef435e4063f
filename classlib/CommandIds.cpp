/*
 * Hands out command ids from a mutex-guarded bitset of 61340 slots (100 to 0xEFFF), scanning
 * round-robin from where the last allocation stopped.
 */
#include "CommandIds.h"

#include "classlib/SysUtils.h"

#include <bitset>
#include <mutex>

namespace {

constexpr UINT IdCount = LastCommandId - FirstCommandId + 1;

struct TCommandIdPool {
    std::mutex Lock;
    std::bitset<IdCount> Held;
    UINT Next = 0; // offset of the next id to try
};

TCommandIdPool &Pool() {
    static TCommandIdPool pool;
    return pool;
}

} // namespace

UINT AllocateCommandId() {
    TCommandIdPool &pool = Pool();
    std::lock_guard<std::mutex> guard(pool.Lock);
    // At most one full round: Next moves past every tried slot, so the next call starts after the
    // id just given.
    for (UINT tried = 0; tried < IdCount; ++tried) {
        UINT offset = pool.Next;
        pool.Next = (pool.Next + 1) % IdCount;
        if (!pool.Held[offset]) {
            pool.Held[offset] = true;
            return FirstCommandId + offset;
        }
    }
    throw Exception(L"No command id is free");
}

void ReleaseCommandId(UINT id) noexcept {
    if (id < FirstCommandId || id > LastCommandId) return;
    TCommandIdPool &pool = Pool();
    std::lock_guard<std::mutex> guard(pool.Lock);
    pool.Held[id - FirstCommandId] = false;
}
