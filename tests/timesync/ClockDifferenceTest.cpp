/*
 * Checks when a measured clock difference needs an adjustment under the SNTP threshold or the
 * other one. It also checks how differences are written in short and long form, including
 * rounding, the carry into days, and values far outside any clock.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "timesync/ClockDifference.h"

namespace {

// One millisecond expressed in days, the unit the difference values use; for example, 19.5 * Ms is
// 19.5 ms.
constexpr double Ms = 1.0 / 86400000.0;

TEST(ClockDifference, NeedsAdjustmentAtTheThresholdLessOneMs) {
    // The cases place the SNTP boundary between 19 and 19.5 ms and the other between 99 and 99.5
    // ms. Each boundary is tested with the value in either argument and of either sign, written in
    // milliseconds or as seconds over 86400.
    struct Case {
        bool sntp;
        double a, b;
        bool expected;
    } cases[] = {
        {true, 19.5 * Ms, 0, true},
        {true, 19 * Ms, 0, false},
        {true, 0, 19.5 * Ms, true},
        {true, 0, -19 * Ms, false},
        {false, 99 * Ms, 0, false},
        {false, 99.5 * Ms, 0, true},
        {false, 5 * Ms, 104.6 * Ms, true},
        {true, 0.0195 / 86400, 0, true},
        {true, 0.019 / 86400, 0, false},
        {false, 0.099 / 86400, 0, false},
        {false, 0.0995 / 86400, 0, true},
        // Far outside any clock, or no number: never "within the threshold".
        {true, 4294967295.0, 0, true},
        {true, -4294967295.0, 0, true},
        {true, NAN, 0, true},
    };
    for (const Case &c : cases)
        EXPECT_EQ(NeedsAdjustment(c.sntp, c.a, c.b), c.expected)
            << c.sntp << " " << c.a / Ms << " " << c.b / Ms;
    // With these arguments, SubtractInaccuracy gives the plain difference: 5 - 3 = 2.
    EXPECT_EQ(SubtractInaccuracy(5, 3), 2);
}

TEST(ClockDifference, ShortTexts) {
    struct Case {
        bool sntp, threshold;
        double value;
        const wchar_t *expected;
    } cases[] = {
        {true, true, (3600 + 5 * 60 + 3) * 1000 * Ms + 20 * Ms, L"+1h 5m 3s 20ms"},
        {true, true, 2.0, L"+2 day(s) 0h 0m 0s 0ms"},
        {true, true, -5020 * Ms, L"-5s 20ms"},
        {true, true, 3000 * Ms, L"+3s 0ms"},
        {true, false, 0.4 * Ms, L"0 ms"},
        {true, false, -0.4 * Ms, L"0 ms"},
        {true, true, 15 * Ms, L"< 20ms"},
        {false, true, -99 * Ms, L"< 100ms"},
        {false, true, 150 * Ms, L"+150ms"},
        {true, false, 61000 * Ms, L"+1m 1s 0ms"},
        {true, true, 1.0 + 7 * Ms, L"+1 day(s) 0h 0m 0s 7ms"},
        // A time of day that rounds up to a whole day carries into the days.
        {true, true, 1.9999999999, L"+2 day(s) 0h 0m 0s 0ms"},
        {true, true, 4294967295.0, L"+4294967295 day(s) 0h 0m 0s 0ms"},
        {true, true, -4294967295.0, L"-4294967295 day(s) 0h 0m 0s 0ms"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(FormatClockDifferenceShort(c.sntp, c.threshold, c.value), c.expected) << c.value;
}

TEST(ClockDifference, LongTextsAndWithinThreshold) {
    std::wstring text;
    // The long form returns true and spells the difference out in words when it needs an
    // adjustment. Within the threshold it returns false and writes the threshold's sentence
    // instead.
    EXPECT_TRUE(FormatClockDifferenceLong(text, true, -(62 * 1000 + 5) * Ms));
    EXPECT_EQ(text, L"-1 minute(s) 2 second(s) 5 ms");
    EXPECT_TRUE(FormatClockDifferenceLong(text, false, 3.5));
    EXPECT_EQ(text, L"+3 day(s) 12 hour(s) 0 minute(s) 0 second(s) 0 ms");
    EXPECT_FALSE(FormatClockDifferenceLong(text, true, 10 * Ms));
    EXPECT_EQ(text, L"Less than 1/50s (20ms)");
    EXPECT_FALSE(FormatClockDifferenceLong(text, false, -50 * Ms));
    EXPECT_EQ(text, L"Less than 1/10s (100ms)");
}

} // namespace
