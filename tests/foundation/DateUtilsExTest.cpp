/*
 * Tests the date helpers. They cover conversion between TDateTime and Julian or modified Julian
 * dates, refusal of values outside years 1 to 9999, cutting times to whole seconds, time spans,
 * date validation, the order of date parts in a format, locale numbers and FILETIME conversions.
 * Each table-driven test streams the failing case into its message.
 */
#include "foundation/DateUtilsEx.h"

#include "classlib/SysUtils.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <tuple>

namespace {

// One millisecond as a fraction of a day, used as the tolerance for the conversions.
constexpr double MsDay = 1.0 / 86400000.0;

} // namespace

// TDateTime 0 corresponds to MJD 15018, so 2000-01-01 06:00 gives 51544.25. The case just before
// day zero checks that the time of a negative value still counts forward within its day and gives
// 15017.25.
TEST(DateUtilsEx, ModifiedJulianDates) {
    struct Case {
        const char *name;
        TDateTime value;
        double mjd;
    } cases[] = {
        {"MJD origin", EncodeDate(1858, 11, 17), 0.0},
        {"J2000 noon", EncodeDateTime(2000, 1, 1, 12, 0, 0, 0), 51544.5},
        {"morning", EncodeDateTime(2000, 1, 1, 6, 0, 0, 0), 51544.25},
        {"evening", EncodeDateTime(2000, 1, 1, 18, 0, 0, 0), 51544.75},
        {"day zero", 0.0, 15018.0},
        {"before day zero with a time", EncodeDateTime(1899, 12, 29, 6, 0, 0, 0), 15017.25},
        {"year 1", EncodeDate(1, 1, 1), -678575.0},
        {"last day", EncodeDateTime(9999, 12, 31, 12, 0, 0, 0), 2973483.5},
        {"2026", EncodeDateTime(2026, 12, 14, 10, 30, 0, 0), 61388.4375},
    };
    for (const auto &c : cases) {
        EXPECT_NEAR(ToModifiedJulianDate(c.value), c.mjd, MsDay) << c.name;
        EXPECT_NEAR(JulianDateOf(c.value), c.mjd + MJDOffset, MsDay) << c.name;
        // back starts at an absurd value, so a conversion that reports success without writing
        // anything is noticed.
        TDateTime back = -1e9;
        ASSERT_TRUE(TryFromModifiedJulianDate(c.mjd, back)) << c.name;
        EXPECT_NEAR(back, c.value, MsDay) << c.name;
    }
}

TEST(DateUtilsEx, JulianDateRoundTripEveryFewDays) {
    // Steps of 97.37 days move through different times of day across the whole calendar range.
    for (TDateTime v = EncodeDate(1, 1, 1) + 0.3; v < EncodeDate(9999, 12, 31); v += 97.37) {
        TDateTime back;
        ASSERT_TRUE(TryFromJulianDate(JulianDateOf(v), back)) << v;
        ASSERT_NEAR(back, v, 1e-6) << v;
    }
}

TEST(DateUtilsEx, JulianDatesWithoutADateAreRefused) {
    const double inf = std::numeric_limits<double>::infinity();
    // NaN, the infinities and magnitudes far beyond the calendar must all be refused and must
    // leave the output at 42.
    for (double bad : {std::nan(""), inf, -inf, 1e300, -1e300, 9.3e18, -9.3e18}) {
        TDateTime v = 42;
        EXPECT_FALSE(TryFromModifiedJulianDate(bad, v)) << bad;
        EXPECT_FALSE(TryFromJulianDate(bad, v)) << bad;
        EXPECT_EQ(v, 42);
    }
    // Just before 0001-01-01 and from 10000-01-01 on.
    TDateTime v = 42;
    EXPECT_FALSE(TryFromModifiedJulianDate(-678575.0 - 1e-6, v));
    EXPECT_FALSE(TryFromModifiedJulianDate(2973484.0, v));
    // The Julian bounds are the modified bounds plus 2400000.5: -678575 gives 1721425.5, and
    // 2973484 gives 5373484.5.
    EXPECT_FALSE(TryFromJulianDate(1721425.5 - 1e-6, v));
    EXPECT_FALSE(TryFromJulianDate(5373484.5, v));
    EXPECT_EQ(v, 42);
    // Outside the calendar the count still goes on, and nothing is cast out of range.
    EXPECT_EQ(JulianDateOf(1e300), 1e300 + 2415018.5);
    EXPECT_TRUE(std::isnan(JulianDateOf(std::nan(""))));
    // For -693594.5 the date part is -693594, and the half day is added forward rather than
    // subtracted.
    EXPECT_EQ(JulianDateOf(-693594.5), -693594.0 + 2415018.5 + 0.5);
}

// Milliseconds are dropped in every case. For negative values the magnitude shrinks.
TEST(DateUtilsEx, TruncToSecondsAndTimeSpans) {
    struct Case {
        TDateTime value, expected;
    } cases[] = {
        {EncodeTime(12, 34, 56, 789), EncodeTime(12, 34, 56, 0)},
        {EncodeDateTime(2026, 12, 14, 23, 59, 59, 999),
         EncodeDateTime(2026, 12, 14, 23, 59, 59, 0)},
        {EncodeDateTime(1899, 12, 29, 6, 0, 1, 500), EncodeDateTime(1899, 12, 29, 6, 0, 1, 0)},
        {-EncodeTime(1, 2, 3, 400), -EncodeTime(1, 2, 3, 0)},
    };
    for (const auto &c : cases)
        EXPECT_NEAR(TruncToSeconds(c.value), c.expected, 1e-10) << c.value;
    EXPECT_TRUE(std::isnan(TruncToSeconds(std::nan(""))));
    // 25 hours 30 minutes make 25.5/24 days, so hours above 23 are accepted.
    EXPECT_DOUBLE_EQ(EncodeTimeSpan(25, 30, 0, 0), 25.5 / 24);
    EXPECT_DOUBLE_EQ(EncodeTimeSpan(0, 0, 90, 500), 90.5 / 86400);
}

TEST(DateUtilsEx, DatePartsAndOrder) {
    struct Parts {
        int y, m, d;
        bool valid;
    } parts[] = {{2000, 2, 29, true},  {1900, 2, 29, false}, {2001, 4, 31, false},
                 {1, 1, 1, true},      {9999, 12, 31, true}, {0, 1, 1, false},
                 {10000, 1, 1, false}, {2001, 13, 1, false}, {2001, 1, 0, false}};
    for (const auto &p : parts)
        EXPECT_EQ(IsValidDateParts(p.y, p.m, p.d), p.valid) << p.y << "-" << p.m << "-" << p.d;

    // Per these cases, letter case does not matter, a format starting with era letters such as gg
    // ee is year-first, and a format without date letters gives doMDY.
    struct Order {
        const wchar_t *format;
        int order;
    } orders[] = {
        {L"yyyy-MM-dd", doYMD}, {L"d.M.yyyy", doDMY}, {L"M/d/yyyy", doMDY}, {L"gg ee/MM/dd", doYMD},
        {L"DD/mm/YY", doDMY},   {L"hh:ss", doMDY},    {L"", doMDY}};
    for (const auto &o : orders)
        EXPECT_EQ(GetDateOrder(o.format), o.order) << o.format;
}

TEST(DateUtilsEx, LocaleNumbers) {
    const LCID enUS = MAKELCID(0x0409, SORT_DEFAULT), deDE = MAKELCID(0x0407, SORT_DEFAULT);
    EXPECT_EQ(GetLocaleInt(enUS, LOCALE_ITIME, 7), 0);
    EXPECT_EQ(GetLocaleInt(deDE, LOCALE_ITIME, 7), 1);
    EXPECT_EQ(GetLocaleInt(enUS, LOCALE_IFIRSTDAYOFWEEK, 7), 6);
    // The third argument comes back when the locale value is not a number, as with
    // LOCALE_SDECIMAL, or when the type is unknown, as with 0xFFFF.
    EXPECT_EQ(GetLocaleInt(enUS, LOCALE_SDECIMAL, 7), 7);
    EXPECT_EQ(GetLocaleInt(enUS, 0xFFFF, 7), 7);
}

TEST(DateUtilsEx, CurrentTimeAndDates) {
    FILETIME sys;
    GetSystemTimeAsFileTime(&sys);
    int64_t now = GetUtcFileTime();
    EXPECT_LT(std::llabs(now - FileTimeOf(sys)), FileTimePerSecond);
    TDateTime utc = NowUTC();
    // Days since 1899-12-30, computed from FILETIME ticks, must agree with NowUTC to within one
    // second.
    TDateTime fromFileTime = FileTimeSpanToDays(now - DateToFileTime(1899, 12, 30));
    EXPECT_NEAR(utc, fromFileTime, 1.0 / 86400);

    // FILETIME counts from 1601-01-01, so that date gives 0.
    EXPECT_EQ(DateToFileTime(1601, 1, 1), 0);
    EXPECT_EQ(DateToFileTime(1900, 1, 1), 94354848000000000);
    // Invalid dates, and years outside what the conversion accepts, raise EOSError.
    for (auto [y, m, d] : {std::tuple{2001, 2, 29}, {2001, 13, 1}, {1600, 12, 31}, {70000, 1, 1}})
        EXPECT_THROW(DateToFileTime(y, m, d), EOSError) << y << "-" << m << "-" << d;
}
