/*
 * Reads and sets the UTC system clock through a replaceable ISystemClock. SystemClock returns the
 * current one. A TSystemClockOverride swaps in another for its lifetime and then restores the one
 * it replaced. SetClockBy reads the time under one lock, moves it back by a correction in days
 * with TryShiftSystemTime, and writes it.
 */
#include "SystemClock.h"

#include <atomic>
#include <cmath>
#include <cstdint>
#include <mutex>

#include "foundation/WinUtils.h"

namespace {

class TRealSystemClock : public ISystemClock {
public:
    void GetUtc(SYSTEMTIME &time) override { GetSystemTime(&time); }
    bool SetUtc(const SYSTEMTIME &time) override {
        TPrivilegeRecord previous;
        EnablePrivilege(L"SeSystemtimePrivilege", previous);
        BOOL ok = SetSystemTime(&time);
        // The error is saved before the privilege is restored and put back afterwards. A caller
        // reading GetLastError then sees SetSystemTime's result.
        DWORD error = GetLastError();
        RestorePrivilege(previous);
        SetLastError(error);
        return ok != FALSE;
    }
};

TRealSystemClock RealClock;
// Reading and setting the clock is one step: corrections that arrive together are applied
// one after the other, none overwrites another.
std::mutex ClockLock;
std::atomic<ISystemClock *> CurrentClock{&RealClock};

constexpr double TicksPerDay = 864000000000.0; // 100 ns units
constexpr int64_t TicksPerMs = 10000;

} // namespace

ISystemClock &SystemClock() {
    return *CurrentClock.load();
}

TSystemClockOverride::TSystemClockOverride(ISystemClock &clock)
    : FPrevious(CurrentClock.exchange(&clock)) {}

TSystemClockOverride::~TSystemClockOverride() {
    CurrentClock.store(FPrevious);
}

bool TryShiftSystemTime(const SYSTEMTIME &time, double correction, SYSTEMTIME &result,
                        std::wstring &reason) {
    if (!std::isfinite(correction)) {
        reason = L"The correction is not a finite number.";
        return false;
    }
    if (std::fabs(correction) > MaxClockCorrection) {
        reason = L"The correction is larger than 100 years.";
        return false;
    }
    FILETIME ft;
    if (!SystemTimeToFileTime(&time, &ft)) {
        reason = L"The system clock holds an invalid time.";
        return false;
    }
    int64_t ticks =
        static_cast<int64_t>((static_cast<uint64_t>(ft.dwHighDateTime) << 32) | ft.dwLowDateTime);
    // Within 100 years the shift fits easily; whole milliseconds like the clock itself.
    int64_t shift = std::llround(correction * TicksPerDay / TicksPerMs) * TicksPerMs;
    // A positive correction means the clock is ahead, so the new time is earlier.
    int64_t shifted = ticks - shift;
    FILETIME out;
    out.dwLowDateTime = static_cast<DWORD>(static_cast<uint64_t>(shifted) & 0xFFFFFFFFu);
    out.dwHighDateTime = static_cast<DWORD>(static_cast<uint64_t>(shifted) >> 32);
    // A negative tick count is refused before conversion, because its unsigned form would read as
    // a huge FILETIME.
    if (shifted < 0 || !FileTimeToSystemTime(&out, &result) || result.wYear > 30827) {
        reason = L"The corrected time lies outside the range of the system clock.";
        return false;
    }
    return true;
}

void SetClockBy(ISystemClock &clock, double correction) {
    std::lock_guard<std::mutex> lock(ClockLock);
    SYSTEMTIME now, target;
    clock.GetUtc(now);
    std::wstring reason;
    if (!TryShiftSystemTime(now, correction, target, reason)) throw EClockCorrectionError(reason);
    if (!clock.SetUtc(target)) RaiseLastOSError();
}
