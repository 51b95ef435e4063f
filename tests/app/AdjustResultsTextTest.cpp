/*
 * Checks the text side of the adjustment dialog. It covers the reason sentence for each
 * TAdjustReason, the suggested and current time strings, and the figures of one refresh
 * (inaccuracy text, suggested time, need to adjust). It also covers how a stored offset in days
 * maps to the editor's whole minutes and back. Every formatting call gets a fixed TTimeTextFormat,
 * so the expected strings can be written out exactly.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "app/AdjustResultsText.h"

namespace {

// Fractions of a day, matching TDateTime.
constexpr double Ms = 1.0 / 86400000;
constexpr double Second = 1.0 / 86400;
constexpr double Minute = 1.0 / 1440;

// Builds an ISO-style date and a 24-hour time pattern. The twelve-hour flag adds an AM/PM suffix
// to the output, as the 03:04:05.005PM row shows.
TTimeTextFormat IsoFormat(bool twelveHour) {
    TTimeTextFormat f;
    f.ShortDateFormat = L"yyyy-MM-dd";
    f.LongTimeFormat = L"HH:mm:ss";
    f.TwelveHour = twelveHour;
    return f;
}

} // namespace

// Manual runs get no sentence. The large-inaccuracy sentence puts the threshold and its unit name
// into the text.
TEST(AdjustResultsText, ReasonTexts) {
    EXPECT_EQ(AdjustReasonText(TAdjustReason::Manual, 30, durMinutes), L"");
    EXPECT_EQ(AdjustReasonText(TAdjustReason::FirstOrForced, 30, durMinutes),
              L"This is a first time you synchronize time automatically with Internet Time "
              L"servers. Please check the adjustment:");
    EXPECT_EQ(AdjustReasonText(TAdjustReason::LargeInaccuracy, 30, durMinutes),
              L"There is a more than 30 minute(s) difference detected. Please check the "
              L"adjustment:");
    EXPECT_EQ(AdjustReasonText(TAdjustReason::LargeInaccuracy, 500, durMilliseconds),
              L"There is a more than 500 millisecond(s) difference detected. Please check the "
              L"adjustment:");
    // Weeks have no name: two blanks follow the number.
    EXPECT_EQ(AdjustReasonText(TAdjustReason::LargeInaccuracy, 2, durWeeks),
              L"There is a more than 2  difference detected. Please check the adjustment:");
}

// A zero millisecond part adds no fraction at all. Any other value is padded to three digits.
TEST(AdjustResultsText, SuggestedTimeShowsMillisecondsWithThreeDigits) {
    const TDateTime t = EncodeDateTime(2026, 12, 14, 15, 4, 5, 0);
    struct Case {
        int ms;
        bool twelveHour;
        const wchar_t *text;
    } cases[] = {
        {0, false, L"2026-12-14 15:04:05"},
        {5, false, L"2026-12-14 15:04:05.005"}, // never ".5", which reads as half a second
        {50, false, L"2026-12-14 15:04:05.050"},
        {500, false, L"2026-12-14 15:04:05.500"},
        {999, false, L"2026-12-14 15:04:05.999"},
        {5, true, L"2026-12-14 03:04:05.005PM"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(SuggestedTimeText(c.ms, t + c.ms * Ms, IsoFormat(c.twelveHour)), c.text);
    // Midnight plus one second in twelve-hour form reads 12, not 00.
    EXPECT_EQ(SuggestedTimeText(0, EncodeDateTime(2026, 12, 14, 0, 0, 1, 0), IsoFormat(true)),
              L"2026-12-14 12:00:01AM");
    EXPECT_EQ(LongTimeText(t, IsoFormat(false)), L"15:04:05");
}

// The current time drops the 640 ms rather than rounding to :16. The suggested time is built from
// that whole second minus the inaccuracy. For example, 10:30:15 minus -2.5 s gives 17.500, and
// 10:30:15 minus 1.005 s gives 13.995.
TEST(AdjustResultsText, FiguresOfOneRefresh) {
    const TDateTime now = EncodeDateTime(2026, 12, 14, 10, 30, 15, 640); // shown as :15
    const TTimeTextFormat f = IsoFormat(false);
    struct Case {
        const char *what;
        double inaccuracy;
        bool sntp, apply;
        int minutes;
        const wchar_t *inaccuracyText, *suggested;
        bool needAdjust;
    } cases[] = {
        // A server 2.5 s ahead: our clock is 2.5 s behind.
        {"2.5 s behind", -2.5 * Second, true, false, 0, L"-2 second(s) 500 ms",
         L"2026-12-14 10:30:17.500", true},
        {"5 ms", 5 * Ms, true, false, 0, L"Less than 1/50s (20ms)", L"No adjustment required",
         false},
        {"50 ms over DayTime", 50 * Ms, false, false, 0, L"Less than 1/10s (100ms)",
         L"No adjustment required", false},
        {"5 ms more than 1 s ahead", 1005 * Ms, true, false, 0, L"+1 second(s) 5 ms",
         L"2026-12-14 10:30:13.995", true},
        {"the offset makes up the difference", 60 * Minute, true, true, 60,
         L"Less than 1/50s (20ms)", L"No adjustment required", false},
        {"the offset applies only when checked", 60 * Minute, true, false, 60,
         L"+1 hour(s) 0 minute(s) 0 second(s) 0 ms", L"2026-12-14 09:30:15", true},
    };
    for (const auto &c : cases) {
        // apply and minutes stand for the checkbox and the editor. The offset is subtracted only
        // when apply is set, which is why the unchecked 60-minute row still shows +1 hour.
        TAdjustResultsTexts t =
            AdjustResultsTexts(now, c.inaccuracy, c.sntp, c.apply, c.minutes, f);
        EXPECT_EQ(t.CurrentTime, L"2026-12-14 10:30:15") << c.what;
        EXPECT_EQ(t.Inaccuracy, c.inaccuracyText) << c.what;
        EXPECT_EQ(t.SuggestedTime, c.suggested) << c.what;
        EXPECT_EQ(t.NeedAdjust, c.needAdjust) << c.what;
    }
}

// The editor holds whole minutes within ±1439. Larger finite offsets are clamped, so 1440 min and
// -5 days give 1439 and -1439. NaN and infinity give 0, while 1e300 clamps to 1439.
TEST(AdjustResultsText, StoredOffsetsOutOfRangeAreClampedForTheEditor) {
    struct Case {
        double offset;
        int minutes;
    } cases[] = {
        {0, 0},        {-90 * Minute, -90}, {1439 * Minute, 1439}, {1440 * Minute, 1439},
        {-5.0, -1439}, // five days, edited by hand in the store
        {1e300, 1439}, {std::nan(""), 0},   {INFINITY, 0},
    };
    for (const auto &c : cases)
        EXPECT_EQ(OffsetEditorMinutes(c.offset), c.minutes) << c.offset;
    // A checked box turns the minutes into days (-90 / 1440). An unchecked one gives 0 whatever
    // the minutes.
    EXPECT_EQ(AcceptedCustomOffset(true, -90), -90 / 1440.0);
    EXPECT_EQ(AcceptedCustomOffset(false, -90), 0);
}
