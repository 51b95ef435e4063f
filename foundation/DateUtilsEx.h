// Date and time arithmetic: UTC now, Julian dates, time spans, locale date order, and the
// 64-bit file times of the SNTP arithmetic.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

#include "classlib/DateTime.h"

// Modified Julian Date = Julian Date - MJDOffset.
constexpr double MJDOffset = 2400000.5;

// GetDateOrder results.
enum : int {
    doMDY = 0,
    doDMY = 1,
    doYMD = 2,
};

TDateTime NowUTC();
// A span in days; no range checks, hours are not limited to a day.
TDateTime EncodeTimeSpan(long long hours, long long minutes, long long seconds, long long msecs);
// Value without its milliseconds; for negative values the time part keeps its sign.
TDateTime TruncToSeconds(TDateTime value);

double JulianDateOf(TDateTime value);
// False for NaN, infinities and Julian dates outside the years 1 to 9999.
bool TryFromJulianDate(double jd, TDateTime &value);
double ToModifiedJulianDate(TDateTime value);
bool TryFromModifiedJulianDate(double mjd, TDateTime &value);

bool IsValidDateParts(int year, int month, int day);
// doMDY, doDMY or doYMD by the first of the letters M, D, Y/E in the format (any case).
int GetDateOrder(const std::wstring &format);
bool Is12HourClock();
// A numeric locale value; Default when missing or not a number.
int GetLocaleInt(LCID locale, LCTYPE item, int defaultValue);

// File times: 100-ns units since 1601-01-01 UTC, signed so that differences carry a sign.
constexpr int64_t FileTimePerSecond = 10000000;
constexpr int64_t FileTimePerDay = 864000000000;

// The current UTC time, as precise as the system gives it.
int64_t GetUtcFileTime();
// 00:00:00 UTC of that date; raises the system error when the system refuses the date.
int64_t DateToFileTime(int year, int month, int day);
// Wrap-around arithmetic: never undefined, whatever the operands.
int64_t FileTimeSub(int64_t a, int64_t b);
int64_t FileTimeAdd(int64_t a, int64_t b);
// Halved toward zero.
constexpr int64_t FileTimeHalf(int64_t a) {
    return a / 2;
}
double FileTimeSpanToDays(int64_t span);
// The signed value of a system FILETIME.
int64_t FileTimeOf(const FILETIME &ft);
