/*
 * Converts TDateTime values to and from Julian and Modified Julian dates, builds time spans, reads
 * numeric locale settings, and does arithmetic on signed 64-bit file times. JulianDateOfDayZero
 * ties TDateTime day 0 to the Julian scale, and the day-number bounds keep the reverse conversion
 * inside years 1 to 9999. Negative TDateTime values keep their time part as a positive distance
 * from the whole day, and CombineDateTime, TimeOfDay and TruncToSeconds all follow that rule. The
 * only shared state is the clock function that GetUtcFileTime looks up once.
 */
#include "DateUtilsEx.h"

#include "WinUtils.h"
#include "classlib/SysUtils.h"

#include <cmath>
#include <cwctype>

namespace {

// Julian Date of 1899-12-30 00:00, day 0 of TDateTime.
constexpr double JulianDateOfDayZero = 2415018.5;
// Julian Day Numbers of 0001-01-01 and 9999-12-31, the range TDateTime dates cover.
constexpr double FirstDayNumber = 1721426.0;
constexpr double LastDayNumber = 5373484.0;

// A date and a time of day as one TDateTime, whose time part counts away from zero.
TDateTime CombineDateTime(TDateTime date, double time) {
    // Example: date -2 and time 0.5 give -2.5, noon of day -2; adding would give -1.5 instead.
    return date >= 0 ? date + time : date - time;
}

double TimeOfDay(TDateTime value) {
    // Always in [0, 1): -1.25 gives 0.25, the same as 1.25.
    return std::fabs(value - std::trunc(value));
}

} // namespace

TDateTime NowUTC() {
    SYSTEMTIME st;
    GetSystemTime(&st);
    return SystemTimeToDateTime(st);
}

TDateTime EncodeTimeSpan(long long hours, long long minutes, long long seconds, long long msecs) {
    // Summed in milliseconds as doubles, so large counts cannot overflow long long products; 36
    // hours simply comes out as more than one day.
    return (static_cast<double>(hours) * 3600000.0 + static_cast<double>(minutes) * 60000.0 +
            static_cast<double>(seconds) * 1000.0 + static_cast<double>(msecs)) /
           MSecsPerDay;
}

TDateTime TruncToSeconds(TDateTime value) {
    // NaN and infinities have no time fields to decode, so they pass through unchanged.
    if (!std::isfinite(value)) return value;
    int h, m, s, ms;
    DecodeTime(value, h, m, s, ms);
    TDateTime span = EncodeTimeSpan(h, m, s, 0);
    // The whole-day part is kept and the span without milliseconds is added, or subtracted for
    // negative values so the time part still counts away from zero as in CombineDateTime.
    return std::trunc(value) + (value < 0 ? -span : span);
}

double JulianDateOf(TDateTime value) {
    if (!std::isfinite(value)) return value;
    int y, m, d;
    // Each bound lies one day outside the calendar range: FirstDayNumber and LastDayNumber minus
    // 2415019 give -693593 and 2958465, the TDateTime days of the first and last supported dates.
    if (value <= -693594.0 || value >= 2958466.0) {
        // Outside the years 1 to 9999 the calendar has no parts; the day count goes on alike.
        return std::trunc(value) + JulianDateOfDayZero + TimeOfDay(value);
    }
    DecodeDate(value, y, m, d);
    // Fliegel and Van Flandern; C++ division truncates toward zero as the formula wants.
    long long Y = y, M = m, D = d;
    // a is -1 for January and February (-13/12 and -12/12 truncate to -1) and 0 for March to
    // December, so the formula counts years from March.
    long long a = (M - 14) / 12;
    long long n = (1461 * (Y + 4800 + a)) / 4 + (367 * (M - 2 - 12 * a)) / 12 -
                  (3 * ((Y + 4900 + a) / 100)) / 4 + D;
    // n - 32075 is the Julian Day Number, whose day starts at noon; the further 0.5 moves to
    // midnight, so day 0 gives 2415019 - 0.5 = 2415018.5, matching JulianDateOfDayZero.
    return static_cast<double>(n) - 32075.5 + TimeOfDay(value);
}

bool TryFromJulianDate(double jd, TDateTime &value) {
    if (!std::isfinite(jd)) return false;
    // A civil day runs from JD n - 0.5 to n + 0.5 of its day number n.
    double shifted = jd + 0.5;
    double dayNumber = std::floor(shifted);
    // The range check also keeps the casts to long long below within range.
    if (dayNumber < FirstDayNumber || dayNumber > LastDayNumber) return false;
    long long l = static_cast<long long>(dayNumber) + 68569;
    long long n = (4 * l) / 146097;
    l -= (146097 * n + 3) / 4;
    long long i = (4000 * (l + 1)) / 1461001;
    l = l - (1461 * i) / 4 + 31;
    long long j = (80 * l) / 2447;
    long long day = l - (2447 * j) / 80;
    long long l2 = j / 11;
    long long month = j + 2 - 12 * l2;
    long long year = 100 * (n - 49) + i + l2;
    TDateTime date;
    if (!IsValidDateParts(static_cast<int>(year), static_cast<int>(month), static_cast<int>(day)) ||
        !TryEncodeDate(static_cast<int>(year), static_cast<int>(month), static_cast<int>(day),
                       date))
        return false;
    // The fraction of shifted is the time of day: JD 2415019.0 gives shifted 2415019.5, day number
    // 2415019, date 0 and time 0.5, so the result is 0.5.
    value = CombineDateTime(date, shifted - dayNumber);
    return true;
}

double ToModifiedJulianDate(TDateTime value) {
    return JulianDateOf(value) - MJDOffset;
}

bool TryFromModifiedJulianDate(double mjd, TDateTime &value) {
    return TryFromJulianDate(mjd + MJDOffset, value);
}

bool IsValidDateParts(int year, int month, int day) {
    return year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 &&
           day <= DaysInAMonth(year, month);
}

int GetDateOrder(const std::wstring &format) {
    // Only the first matching letter counts and every other character is skipped: "dd/MM/yyyy"
    // gives doDMY and "yyyy-MM-dd" gives doYMD; an empty format, or one with none of these
    // letters, falls to doMDY.
    for (wchar_t c : format) {
        switch (std::towupper(c)) {
        case L'D':
            return doDMY;
        case L'Y':
        case L'E':
            return doYMD;
        case L'M':
            return doMDY;
        }
    }
    return doMDY;
}

bool Is12HourClock() {
    return GetLocaleInt(LOCALE_USER_DEFAULT, LOCALE_ITIME, 1) == 0;
}

int GetLocaleInt(LCID locale, LCTYPE item, int defaultValue) {
    wchar_t buffer[32];
    // The count includes the terminating null; 0 means failure, such as a value too long for the
    // buffer, and 1 means an empty value.
    int n = GetLocaleInfoW(locale, item, buffer, static_cast<int>(std::size(buffer)));
    if (n <= 1) return defaultValue;
    std::wstring text(buffer, static_cast<size_t>(n - 1));
    size_t i = 0;
    bool negative = false;
    if (text[0] == L'-' || text[0] == L'+') {
        negative = text[0] == L'-';
        i = 1;
    }
    if (i == text.size()) return defaultValue;
    long long v = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < L'0' || text[i] > L'9') return defaultValue;
        v = v * 10 + (text[i] - L'0');
        // Accumulation stops past 2147483648 so v cannot overflow, yet that magnitude itself
        // passes so "-2147483648" still fits; the check after negation rejects "+2147483648".
        if (v > 0x80000000LL) return defaultValue;
    }
    if (negative) v = -v;
    if (v > 0x7FFFFFFFLL) return defaultValue;
    return static_cast<int>(v);
}

int64_t FileTimeOf(const FILETIME &ft) {
    return static_cast<int64_t>((static_cast<uint64_t>(ft.dwHighDateTime) << 32) |
                                ft.dwLowDateTime);
}

int64_t GetUtcFileTime() {
    using TGetTime = void WINAPI(FILETIME *);
    // Resolved once, on the first call; when the function is not found, the pointer stays null and
    // the coarser GetSystemTimeAsFileTime is used.
    static TGetTime *precise = [] {
        TGetTime *p = nullptr;
        GetModuleProc(L"kernel32.dll", "GetSystemTimePreciseAsFileTime", p);
        return p;
    }();
    FILETIME ft;
    if (precise)
        precise(&ft);
    else
        GetSystemTimeAsFileTime(&ft);
    return FileTimeOf(ft);
}

int64_t DateToFileTime(int year, int month, int day) {
    // Checked here as well: not every system refuses a day beyond the month's end.
    if (year < 1601 || year > 30827 || month < 1 || month > 12 || day < 1 ||
        day > DaysInAMonth(year, month))
        RaiseOSError(ERROR_INVALID_PARAMETER);
    // Zeroed, so hour, minute, second and millisecond are 0 and the result is midnight of that
    // day.
    SYSTEMTIME st{};
    st.wYear = static_cast<WORD>(year);
    st.wMonth = static_cast<WORD>(month);
    st.wDay = static_cast<WORD>(day);
    FILETIME ft;
    if (!SystemTimeToFileTime(&st, &ft)) RaiseLastOSError();
    return FileTimeOf(ft);
}

int64_t FileTimeSub(int64_t a, int64_t b) {
    // Unsigned arithmetic wraps modulo 2^64, so FileTimeSub(INT64_MIN, 1) yields INT64_MAX instead
    // of signed overflow.
    return static_cast<int64_t>(static_cast<uint64_t>(a) - static_cast<uint64_t>(b));
}

int64_t FileTimeAdd(int64_t a, int64_t b) {
    return static_cast<int64_t>(static_cast<uint64_t>(a) + static_cast<uint64_t>(b));
}

double FileTimeSpanToDays(int64_t span) {
    // 12 hours, 432,000,000,000 units, give 0.5; negative spans give negative days.
    return static_cast<double>(span) / static_cast<double>(FileTimePerDay);
}
