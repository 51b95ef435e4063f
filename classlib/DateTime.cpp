/*
 * Converts between calendar parts and TDateTime day counts, and between TDateTime and SYSTEMTIME.
 * Encoding counts the days since 0001-01-01 by the Gregorian leap rule and then subtracts
 * DateDelta. The time of day becomes a fraction of MSecsPerDay. Decoding splits the day count into
 * 400-, 100-, 4- and 1-year cycles and then walks the month table, and it takes the time from the
 * rounded milliseconds of the fraction. The throwing encoders wrap the Try forms, and Now and Date
 * read the local clock through them.
 */
#include "DateTime.h"

#include "SysUtils.h"

#include <cmath>

namespace {

// Days from 0001-01-01 to 1899-12-30.
constexpr int DateDelta = 693594;

constexpr int MonthDays[2][12] = {{31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31},
                                  {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31}};

// Whole milliseconds of a value's time part, rounded, never a full day.
long long TimeMSecs(TDateTime value) {
    // fabs makes a negative value's fraction count as positive, so -1.25 yields 0.25, which is
    // 06:00.
    double frac = std::fabs(value - std::trunc(value));
    long long ms = std::llround(frac * MSecsPerDay);
    // Rounding a fraction just below 1 can give 86400000, which would decode as hour 24; the clamp
    // keeps it at 23:59:59.999.
    if (ms >= 86400000)
        ms = 86399999;
    return ms;
}

} // namespace

bool IsLeapYear(int year) { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }

int DaysInAMonth(int year, int month) {
    if (month < 1 || month > 12)
        return 0;
    return MonthDays[IsLeapYear(year) ? 1 : 0][month - 1];
}

bool TryEncodeDate(int year, int month, int day, TDateTime &value) {
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 ||
        day > DaysInAMonth(year, month))
        return false;
    const int *md = MonthDays[IsLeapYear(year) ? 1 : 0];
    for (int i = 0; i < month - 1; ++i)
        day += md[i];
    int y = year - 1;
    // Example: 1899-12-30 gives y = 1898 and day = 334 + 30 = 364, so 1898*365 + 474 - 18 + 4 +
    // 364 = 693594 = DateDelta, and the value is 0.
    value = static_cast<double>(y * 365 + y / 4 - y / 100 + y / 400 + day - DateDelta);
    return true;
}

bool TryEncodeTime(int hour, int min, int sec, int msec, TDateTime &value) {
    if (hour < 0 || hour > 23 || min < 0 || min > 59 || sec < 0 || sec > 59 || msec < 0 ||
        msec > 999)
        return false;
    value = (hour * 3600000.0 + min * 60000.0 + sec * 1000.0 + msec) / MSecsPerDay;
    return true;
}

TDateTime EncodeDate(int year, int month, int day) {
    TDateTime v;
    if (!TryEncodeDate(year, month, day, v))
        throw Exception(L"Invalid argument to date encode");
    return v;
}

TDateTime EncodeTime(int hour, int min, int sec, int msec) {
    TDateTime v;
    if (!TryEncodeTime(hour, min, sec, msec, v))
        throw Exception(L"Invalid argument to time encode");
    return v;
}

TDateTime EncodeDateTime(int year, int month, int day, int hour, int min, int sec, int msec) {
    TDateTime d = EncodeDate(year, month, day);
    TDateTime t = EncodeTime(hour, min, sec, msec);
    // For a negative date the time is subtracted, so the fraction's absolute value is the time, as
    // DecodeTime reads it; a date of exactly 0 counts as non-negative.
    return d >= 0 ? d + t : d - t;
}

void DecodeDate(TDateTime value, int &year, int &month, int &day) {
    // Outside the years 1..9999 (or not a number) there is no date to give.
    if (!(value >= -DateDelta && value < 2958466.0)) {
        year = month = day = 0;
        return;
    }
    // Days since 0001-01-01 (day 1 = 0001-01-01).
    long long t = static_cast<long long>(std::trunc(value)) + DateDelta;
    // The lower bound admits values down to -693594, the day before 0001-01-01, which gives t = 0
    // here and is rejected.
    if (t <= 0) {
        year = month = day = 0;
        return;
    }
    // Zero-based day index, so that the divisions below count whole cycles.
    t -= 1;
    int y = 1;
    constexpr int D1 = 365, D4 = D1 * 4 + 1, D100 = D4 * 25 - 1, D400 = D100 * 4 + 1;
    y += static_cast<int>(t / D400) * 400;
    t %= D400;
    int i = static_cast<int>(t / D100);
    int d = static_cast<int>(t % D100);
    // The last day of a 400-year cycle gives i = 4; folding it into the fourth century keeps it as
    // that century's day 36524, e.g. t = 146096 gives i = 3, d = 36524.
    if (i == 4) {
        i = 3;
        d += D100;
    }
    y += i * 100;
    i = d / D4;
    d %= D4;
    y += i * 4;
    i = d / D1;
    d %= D1;
    // The same fold for the last day of a 4-year cycle: it becomes day 365 of the cycle's fourth,
    // leap year.
    if (i == 4) {
        i = 3;
        d += D1;
    }
    y += i;
    const int *md = MonthDays[IsLeapYear(y) ? 1 : 0];
    int m = 0;
    // d is the zero-based day of the year; e.g. d = 59 in a common year leaves 0 after January
    // (31) and February (28), so March 1.
    while (d >= md[m]) {
        d -= md[m];
        ++m;
    }
    year = y;
    month = m + 1;
    day = d + 1;
}

void DecodeTime(TDateTime value, int &hour, int &min, int &sec, int &msec) {
    long long ms = TimeMSecs(value);
    // Example: 0.75 of a day is 64800000 ms, which gives 18:00:00.000.
    hour = static_cast<int>(ms / 3600000);
    min = static_cast<int>(ms / 60000 % 60);
    sec = static_cast<int>(ms / 1000 % 60);
    msec = static_cast<int>(ms % 1000);
}

int DayOfWeek(TDateTime value) {
    if (!(value >= -DateDelta && value < 2958466.0))
        return 0;
    long long d = static_cast<long long>(std::trunc(value)) + DateDelta;
    // Example: value 0 gives d = 693594, and 693594 % 7 = 6, so the result is 7 (Saturday,
    // 1899-12-30).
    return static_cast<int>(d % 7) + 1;
}

TDateTime SystemTimeToDateTime(const SYSTEMTIME &st) {
    return EncodeDateTime(st.wYear, st.wMonth, st.wDay, st.wHour, st.wMinute, st.wSecond,
                          st.wMilliseconds);
}

bool TryDateTimeToSystemTime(TDateTime value, SYSTEMTIME &st) {
    if (!std::isfinite(value))
        return false;
    int y, m, d, h, n, s, ms;
    DecodeDate(value, y, m, d);
    // This also rejects the year 0 that DecodeDate returns for out-of-range values.
    if (y < 1601)
        return false;
    DecodeTime(value, h, n, s, ms);
    st = {};
    st.wYear = static_cast<WORD>(y);
    st.wMonth = static_cast<WORD>(m);
    st.wDay = static_cast<WORD>(d);
    // DayOfWeek counts 1..7 from Sunday; wDayOfWeek counts 0..6.
    st.wDayOfWeek = static_cast<WORD>(DayOfWeek(value) - 1);
    st.wHour = static_cast<WORD>(h);
    st.wMinute = static_cast<WORD>(n);
    st.wSecond = static_cast<WORD>(s);
    st.wMilliseconds = static_cast<WORD>(ms);
    return true;
}

TDateTime Now() {
    SYSTEMTIME st;
    GetLocalTime(&st);
    return SystemTimeToDateTime(st);
}

TDateTime Date() {
    SYSTEMTIME st;
    GetLocalTime(&st);
    return EncodeDate(st.wYear, st.wMonth, st.wDay);
}
