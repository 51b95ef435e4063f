// A system clock that records what would have been set.
#pragma once

#include <windows.h>

#include <vector>

#include "timesync/SystemClock.h"

class TFakeClock : public ISystemClock {
public:
    SYSTEMTIME Now{2024, 3, 0, 15, 12, 30, 45, 500};
    DWORD RefuseWith = 0; // a system error code, or 0 to accept
    std::vector<SYSTEMTIME> Sets;

    void GetUtc(SYSTEMTIME &time) override { time = Now; }
    bool SetUtc(const SYSTEMTIME &time) override {
        if (RefuseWith) {
            SetLastError(RefuseWith);
            return false;
        }
        Sets.push_back(time);
        return true;
    }
};

// Milliseconds from A to B.
inline long long MsBetween(const SYSTEMTIME &a, const SYSTEMTIME &b) {
    FILETIME fa, fb;
    SystemTimeToFileTime(&a, &fa);
    SystemTimeToFileTime(&b, &fb);
    auto ticks = [](const FILETIME &f) {
        return static_cast<long long>((static_cast<unsigned long long>(f.dwHighDateTime) << 32) |
                                      f.dwLowDateTime);
    };
    return (ticks(fb) - ticks(fa)) / 10000;
}
