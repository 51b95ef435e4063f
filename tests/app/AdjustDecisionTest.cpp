/*
 * Checks the pure decision rules of an adjustment run. DecideAdjust turns the run's settings and
 * the measured inaccuracy into whether to ask, why, and whether the clock needs correcting.
 * ClockCorrection gives the amount to correct by. ShouldExitAfterTraySync decides whether the
 * program ends after a start-up run. All times are fractions of a day, as TDateTime counts them.
 */
#include <gtest/gtest.h>

#include "app/AdjustDecision.h"

namespace {

// One millisecond, second and minute as fractions of a day, so 2.5 * Second is 2.5 s in TDateTime
// units.
constexpr double Ms = 1.0 / 86400000;
constexpr double Second = 1.0 / 86400;
constexpr double Minute = 1.0 / 1440;

using R = TAdjustReason;

} // namespace

// Manual runs always ask, whatever the size. Automatic runs ask only on their first or forced run,
// or when the inaccuracy reaches the warning threshold. The warning outranks the forced prompt.
TEST(AdjustDecision, ManualRunsAskAutomaticRunsAskOnlyWhenTheyMust) {
    // Each row is one run's settings and its expected decision. The fields follow the order in
    // which the row initialisers are written.
    struct Case {
        const char *what;
        bool automatic, forced, sntp, warn;
        int threshold;
        TDuration unit;
        double offset, inaccuracy;
        bool ask;
        R reason;
        bool needAdjust;
    } cases[] = {
        {"manual, tiny", false, false, true, true, 30, durMinutes, 0, 5 * Ms, true, R::Manual,
         false},
        {"manual, large", false, false, true, true, 30, durMinutes, 0, 2 * 60 * Minute, true,
         R::Manual, false},
        {"first automatic run", true, true, true, true, 30, durMinutes, 0, 3 * Second, true,
         R::FirstOrForced, false},
        {"silent, corrects", true, false, true, true, 30, durMinutes, 0, 3 * Second, false,
         R::FirstOrForced, true},
        {"silent, SNTP 19 ms", true, false, true, true, 30, durMinutes, 0, 19 * Ms, false,
         R::FirstOrForced, false},
        {"silent, SNTP 19.5 ms", true, false, true, true, 30, durMinutes, 0, 19.5 * Ms, false,
         R::FirstOrForced, true},
        {"silent, DayTime 99 ms", true, false, false, true, 30, durMinutes, 0, 99 * Ms, false,
         R::FirstOrForced, false},
        {"silent, DayTime 99.5 ms", true, false, false, true, 30, durMinutes, 0, 99.5 * Ms, false,
         R::FirstOrForced, true},
        {"warning at exactly 30 minutes", true, false, true, true, 30, durMinutes, 0, -30 * Minute,
         true, R::LargeInaccuracy, false},
        {"1 ms below the warning", true, false, true, true, 30, durMinutes, 0, 30 * Minute - 1 * Ms,
         false, R::FirstOrForced, true},
        {"warning beats the forced prompt", true, true, true, true, 30, durSeconds, 0, 45 * Second,
         true, R::LargeInaccuracy, false},
        {"warning off", true, false, true, false, 30, durSeconds, 0, 45 * Second, false,
         R::FirstOrForced, true},
        // The offset is taken off first: 1 h 40 s measured with an offset of 1 h.
        {"offset below the warning", true, false, true, true, 45, durSeconds, 60 * Minute,
         60 * Minute + 40 * Second, false, R::FirstOrForced, true},
        {"offset within the threshold", true, false, true, true, 30, durMinutes, 60 * Minute,
         60 * Minute + 10 * Ms, false, R::FirstOrForced, false},
    };
    // Every field of TAdjustDecisionInput that the rows vary is set from the row. Any other field
    // keeps its default.
    for (const auto &c : cases) {
        TAdjustDecisionInput in;
        in.AutomaticRun = c.automatic;
        in.ForceAdjustPrompt = c.forced;
        in.UseSntp = c.sntp;
        in.WarnOnLargeInaccuracy = c.warn;
        in.WarnThreshold = c.threshold;
        in.WarnThresholdUnit = c.unit;
        in.CustomOffset = c.offset;
        in.Inaccuracy = c.inaccuracy;
        // The row pairs show that the no-adjust margin depends on the protocol. 19 ms is left
        // alone over SNTP but 19.5 ms is corrected, and 99 ms versus 99.5 ms behave the same way
        // over DayTime. A signed -30 minutes still triggers the warning, so the threshold is
        // compared by size and includes the bound itself.
        TAdjustDecision d = DecideAdjust(in);
        EXPECT_EQ(d.Ask, c.ask) << c.what;
        EXPECT_EQ(d.Reason, c.reason) << c.what;
        EXPECT_EQ(d.NeedAdjust, c.needAdjust) << c.what;
    }
}

// The correction is the inaccuracy minus the offset. With -3 s measured and an offset of -60 min,
// -3 s - (-60 min) gives 60 min - 3 s.
TEST(AdjustDecision, CorrectionIsTheInaccuracyLessTheOffset) {
    EXPECT_NEAR(ClockCorrection(2.5 * Second, 0), 2.5 * Second, 1e-12);
    EXPECT_NEAR(ClockCorrection(60 * Minute + 3 * Second, 60 * Minute), 3 * Second, 1e-12);
    EXPECT_NEAR(ClockCorrection(-3 * Second, -60 * Minute), 60 * Minute - 3 * Second, 1e-12);
}

// The program exits only if all of these hold: the parameter is "-tray" in any letter case, the
// user has not interacted, and adjust-and-exit is on. It also needs the run to have succeeded,
// unless it was not waiting for success.
TEST(AdjustDecision, ProgramEndsAfterAStartupRunOnlyWhenAllowed) {
    struct Case {
        const wchar_t *param;
        bool interacted, adjustAndExit, wait, success, exits;
    } cases[] = {
        {L"-tray", false, true, true, true, true},
        {L"-TRAY", false, true, true, true, true},
        {L"/tray", false, true, true, true, false}, // only the dash form counts
        {L"", false, true, true, true, false},
        {L"-tray", true, true, true, true, false},   // the user opened the window
        {L"-tray", false, false, true, true, false}, // the setting is off
        {L"-tray", false, true, true, false, false}, // failed while waiting for success
        {L"-tray", false, true, false, false, true}, // failed, not waiting
    };
    // The failing row's index is printed, because the rows carry no name.
    for (const auto &c : cases)
        EXPECT_EQ(
            ShouldExitAfterTraySync(c.param, c.interacted, c.adjustAndExit, c.wait, c.success),
            c.exits)
            << (&c - cases);
}
