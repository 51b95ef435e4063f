/*
 * Checks when automatic synchronization falls due: the next time worked out from the global
 * LastSyncDate and an interval, the schedule taken from the sync settings, and the last sync date
 * kept in the settings store and read back by InitAutoSync. Each test sets LastSyncDate itself and
 * puts it back to 0 at its end, so no test sees another's date.
 */
#include "support/SyncSettingsFixture.h"

#include "app/AutoSync.h"

namespace {

TDateTime At(int hour, int min) {
    return EncodeDateTime(2026, 12, 14, hour, min, 0, 0);
}

// TDateTime counts days, so an hour is 1/24 and a millisecond 1/86400000; Ms is the tolerance of
// every EXPECT_NEAR here.
constexpr double Hour = 1.0 / 24;
constexpr double Ms = 1.0 / 86400000;

} // namespace

TEST(AutoSync, NextSyncTimeFollowsTheLastSync) {
    struct Case {
        TDateTime last, now;
        double interval;
        TDateTime next;
    } cases[] = {
        {At(10, 0), At(10, 30), Hour, At(11, 0)},      // due in 30 minutes
        {At(10, 0), At(11, 0), Hour, At(11, 0)},       // due now
        {At(10, 0), At(11, 30), Hour, At(11, 30)},     // overdue: at once
        {At(12, 0), At(10, 30), Hour, At(10, 30)},     // clock set back: at once
        {0, At(10, 30), Hour, At(10, 30)},             // never synchronized: at once
        {At(10, 0), At(10, 30), 1.0, At(10, 0) + 1.0}, // once a day
    };
    // The next time is the last sync plus the interval, but never earlier than now: a sync at
    // 10:00 with an hour's interval, seen at 11:30, gives 11:30.
    for (const auto &c : cases) {
        LastSyncDate = c.last;
        EXPECT_NEAR(CalcNextSyncTime(c.interval, c.now), c.next, Ms) << c.last << " " << c.now;
    }
    LastSyncDate = 0;
    EXPECT_TRUE(IsLastSyncDateEmpty());
    LastSyncDate = At(10, 0);
    EXPECT_FALSE(IsLastSyncDateEmpty());
    LastSyncDate = 0;
}

TEST_F(SyncSettings, NextAutoSyncTimeUsesTheSchedule) {
    TOrvCfg cfg;
    TDateTime next = -1;
    LastSyncDate = At(10, 0);
    EXPECT_FALSE(NextAutoSyncTime(At(10, 30), next)); // automatic adjustment is off

    cfg.Sync.AutoAdjust = true;
    cfg.Sync.AutoAdjustPeriod = 90;
    cfg.Sync.AutoAdjustPeriodUnit = durMinutes;
    ASSERT_TRUE(NextAutoSyncTime(At(10, 30), next));
    EXPECT_NEAR(next, At(11, 30), Ms);

    cfg.Sync.OnceADay = true; // overrides the period with exactly one day
    ASSERT_TRUE(NextAutoSyncTime(At(10, 30), next));
    EXPECT_NEAR(next, At(10, 0) + 1.0, Ms);
    LastSyncDate = 0;
}

TEST_F(SyncSettings, LastSyncDateIsKeptInTheStore) {
    EXPECT_EQ(ReadLastSyncDate(), 0);
    LastSyncDate = 123;
    // With nothing stored, InitAutoSync replaces the 123 with the stored 0.
    InitAutoSync();
    EXPECT_EQ(LastSyncDate, 0);

    TDateTime when = EncodeDateTime(2026, 12, 14, 10, 30, 15, 250);
    WriteLastSyncDate(when);
    EXPECT_TRUE(AppIni->ValueExists(L"Options", L"Last Sync Date.Date"));
    EXPECT_NEAR(ReadLastSyncDate(), when, Ms);
    InitAutoSync();
    EXPECT_NEAR(LastSyncDate, when, Ms);
    EXPECT_FALSE(IsLastSyncDateEmpty());
    LastSyncDate = 0;
}
