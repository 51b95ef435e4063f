// The system's UTC clock behind one narrow interface, so that the code that corrects the clock
// can be checked with a recording stand-in instead of the real clock.
#pragma once

#include <windows.h>

#include <string>

#include "classlib/SysUtils.h"

class ISystemClock {
public:
    virtual ~ISystemClock() = default;
    virtual void GetUtc(SYSTEMTIME &time) = 0;
    // False with the last error set when the system refuses.
    virtual bool SetUtc(const SYSTEMTIME &time) = 0;
};

// The clock that the clock setter and the service use: the real one (GetSystemTime, and
// SetSystemTime with the system-time privilege enabled) unless a TSystemClockOverride is alive.
ISystemClock &SystemClock();

// Puts another clock in place of the real one for the life of the object.
class TSystemClockOverride {
public:
    explicit TSystemClockOverride(ISystemClock &clock);
    ~TSystemClockOverride();
    TSystemClockOverride(const TSystemClockOverride &) = delete;
    TSystemClockOverride &operator=(const TSystemClockOverride &) = delete;

private:
    ISystemClock *FPrevious;
};

// A correction that cannot be applied: not a finite number, or a result outside what the
// system clock can hold.
class EClockCorrectionError : public Exception {
public:
    using Exception::Exception;
};

// Largest correction accepted either way: 100 years, in days.
constexpr double MaxClockCorrection = 36525.0;

// Time - Correction (days), rounded to whole milliseconds. False with a plain English reason
// when the correction is not finite, exceeds MaxClockCorrection or leaves the clock's range.
bool TryShiftSystemTime(const SYSTEMTIME &time, double correction, SYSTEMTIME &result,
                        std::wstring &reason);

// Reads the clock, subtracts Correction and sets the clock, one caller at a time. Raises
// EClockCorrectionError for a correction that cannot be applied (the clock is then not touched) and
// the system error when the clock refuses the new time.
void SetClockBy(ISystemClock &clock, double correction);
