#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "app/AutoSync.h"

namespace {

constexpr double Ms = 1.0 / 86400000;
constexpr double Second = 1.0 / 86400;
using Ready = TAutoSyncReadiness;

TDateTime At(int hour, int min, int sec = 0) {
    return EncodeDateTime(2026, 12, 14, hour, min, sec, 0);
}

// A schedule with a fixed period whose written dates are recorded instead of stored.
struct AutoSyncSchedule : testing::Test {
    double Period = 20 * Second;
    bool AutoAdjust = true;
    std::vector<TDateTime> Written;
    TAutoSyncSchedule Make() {
        return TAutoSyncSchedule(
            [this](double &interval) {
                interval = Period;
                return AutoAdjust;
            },
            [this](TDateTime when) { Written.push_back(when); });
    }
    TAutoSyncSchedule Sched = Make();

    void SetUp() override { LastSyncDate = 0; }
    void TearDown() override { LastSyncDate = 0; }
};

// Plays the dialog around the schedule: its timer, its posted run message, runs that keep it
// busy for a while, and a manual dialog the user keeps open. Times in seconds from Start.
class TDialogSimulation {
public:
    TDialogSimulation(TAutoSyncSchedule &schedule, TDateTime start)
        : FSchedule(schedule), FStart(start) {}

    double RunSeconds = 0.05;                          // how long an automatic run keeps it busy
    std::vector<std::pair<double, double>> ManualOpen; // the manual dialog, from and to
    std::vector<double> Runs;                          // when automatic runs started

    void Play(double until) {
        Now = 0;
        FSchedule.Schedule(Time());
        ArmTimer();
        while (FTimerEnabled && FTimerDue <= until) {
            Now = FTimerDue;
            if (FSchedule.Tick(Time(), Readiness())) Deliver();
            ArmTimer();
        }
    }

    double Now = 0;

private:
    TDateTime Time() const { return FStart + Now * Second; }
    Ready Readiness() const {
        for (auto [from, to] : ManualOpen)
            if (Now >= from && Now < to) return Ready::Busy;
        if (!Runs.empty() && Now < Runs.back() + RunSeconds) return Ready::Busy;
        return Ready::Ready;
    }
    // The posted message arrives at once: the loop is idle.
    void Deliver() {
        bool force;
        if (FSchedule.StartRun(Time(), Readiness(), force)) Runs.push_back(Now);
    }
    void ArmTimer() {
        FTimerEnabled = FSchedule.Timer().Enabled;
        FTimerDue = Now + FSchedule.Timer().Interval / 1000.0;
    }

    TAutoSyncSchedule &FSchedule;
    TDateTime FStart;
    bool FTimerEnabled = false;
    double FTimerDue = 0;
};

} // namespace

TEST(AutoSync, StartupRequestFollowsTheSettings) {
    struct Case {
        bool autoAdjust, onStartup, andExit;
        const wchar_t *param;
        bool wanted;
    } cases[] = {
        {true, true, false, L"", true},        {false, true, false, L"", false},
        {true, false, false, L"", false},      {false, false, true, L"-tray", true},
        {false, false, true, L"-Tray", true},  {false, false, true, L"", false},
        {false, false, true, L"/tray", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(WantsStartupSync(c.autoAdjust, c.onStartup, c.andExit, c.param), c.wanted)
            << (&c - cases);
}

TEST(AutoSync, AStartupRunThatWaitsForSuccessIsTriedAgainWithGrowingPauses) {
    struct Pause {
        int failures;
        uint32_t ms;
    } pauses[] = {
        {1, 15000},  {2, 30000},  {3, 60000},  {4, 120000},    {5, 240000},
        {6, 480000}, {7, 900000}, {8, 900000}, {1000, 900000}, {0, 15000},
    };
    for (const Pause &p : pauses)
        EXPECT_EQ(StartupRetryPause(p.failures), p.ms) << p.failures;

    struct Case {
        const wchar_t *param;
        bool interacted, andExit, wait, retries;
    } cases[] = {
        {L"-tray", false, true, true, true},   {L"-TRAY", false, true, true, true},
        {L"-tray", true, true, true, false},   // the user opened the window or the menu
        {L"-tray", false, false, true, false}, // the program does not end after the run
        {L"-tray", false, true, false, false}, // it ends after a failure as well
        {L"", false, true, true, false},       // not started from the start-up shortcut
    };
    for (const Case &c : cases)
        EXPECT_EQ(RetriesStartupSync(c.param, c.interacted, c.andExit, c.wait), c.retries)
            << (&c - cases);
}

TEST_F(AutoSyncSchedule, TimerFollowsTheLastDate) {
    Period = 1.0 / 24;
    struct Case {
        TDateTime last, now;
        uint32_t interval;
    } cases[] = {
        {At(10, 0), At(10, 30), 30 * 60000},
        {At(10, 0), At(11, 30), 1}, // overdue: at once
        {At(12, 0), At(10, 30), 1}, // clock set back
        {0, At(10, 30), 1},         // never synchronized
    };
    for (const auto &c : cases) {
        LastSyncDate = c.last;
        Sched.Schedule(c.now);
        EXPECT_TRUE(Sched.Timer().Enabled);
        // Whole ms, truncated: the dates carry about a microsecond of rounding.
        EXPECT_NEAR(Sched.Timer().Interval, c.interval, 1) << (&c - cases);
    }
    Period = 60; // sixty days: beyond the system timer, re-armed until due
    LastSyncDate = At(10, 0);
    Sched.Schedule(At(10, 0));
    EXPECT_EQ(Sched.Timer().Interval, TAutoSyncSchedule::MaxTimerInterval);
    EXPECT_FALSE(Sched.Tick(At(10, 0) + 24.8, Ready::Ready));
    EXPECT_TRUE(Written.empty());

    AutoAdjust = false;
    Sched.Schedule(At(10, 30));
    EXPECT_FALSE(Sched.Timer().Enabled);
}

TEST_F(AutoSyncSchedule, ABusyTickRecordsNothingAndRetriesUntilTheRunStarts) {
    LastSyncDate = At(10, 0);
    const TDateTime due = At(10, 0, 20);
    // The manual dialog is open when the run is due.
    EXPECT_FALSE(Sched.Tick(due, Ready::Busy));
    EXPECT_EQ(LastSyncDate, At(10, 0));
    EXPECT_TRUE(Written.empty());
    EXPECT_TRUE(Sched.RunWanted());
    EXPECT_EQ(Sched.Timer().Interval, TAutoSyncSchedule::BusyRetry);

    // Still busy a second later; then the dialog closes and the run is posted.
    EXPECT_FALSE(Sched.Tick(due + 1 * Second, Ready::Busy));
    EXPECT_TRUE(Sched.Tick(due + 2 * Second, Ready::Ready));
    // The message finds the dialog busy again (a test started meanwhile): still wanted.
    bool force = true;
    EXPECT_FALSE(Sched.StartRun(due + 2 * Second, Ready::Busy, force));
    EXPECT_TRUE(Sched.RunWanted());
    EXPECT_TRUE(Written.empty());

    EXPECT_TRUE(Sched.Tick(due + 3 * Second, Ready::Ready));
    ASSERT_TRUE(Sched.StartRun(due + 3 * Second, Ready::Ready, force));
    EXPECT_FALSE(force);
    EXPECT_EQ(Written, std::vector<TDateTime>{due + 3 * Second});
    EXPECT_EQ(LastSyncDate, due + 3 * Second);
    // The next run is a whole period after the one that really started.
    EXPECT_NEAR(Sched.Timer().Interval, 20000, 1);
    // A second message of the same run starts nothing.
    EXPECT_FALSE(Sched.StartRun(due + 3 * Second, Ready::Ready, force));
}

TEST_F(AutoSyncSchedule, TheFirstRunAsksAndAStartupRequestIsNotLost) {
    Sched.RequestRun(); // at start-up, the dialog not ready yet
    bool force = false;
    EXPECT_FALSE(Sched.StartRun(At(9, 0), Ready::Busy, force));
    EXPECT_TRUE(Sched.Tick(At(9, 0, 1), Ready::Ready));
    ASSERT_TRUE(Sched.StartRun(At(9, 0, 1), Ready::Ready, force));
    EXPECT_TRUE(force); // no run was ever recorded
    EXPECT_FALSE(IsLastSyncDateEmpty());
}

TEST_F(AutoSyncSchedule, NoUsableServerSkipsAPeriodWithoutRecordingARun) {
    LastSyncDate = At(10, 0);
    EXPECT_FALSE(Sched.Tick(At(10, 0, 20), Ready::Unusable));
    EXPECT_FALSE(Sched.RunWanted());
    EXPECT_TRUE(Written.empty());
    EXPECT_NEAR(Sched.Timer().Interval, 20000, 1); // no tight loop on an overdue date
}

TEST_F(AutoSyncSchedule, OurOwnCorrectionMovesTheDateWithTheClock) {
    LastSyncDate = At(11, 0);
    Sched.ClockAdjusted(3600 * Second); // the clock was an hour ahead
    EXPECT_NEAR(LastSyncDate, At(10, 0), Ms);
    ASSERT_EQ(Written.size(), 1u);
    EXPECT_EQ(Written[0], LastSyncDate);
    // Rescheduled now (10:00:05), the next run is due a period later, not at once.
    Sched.Schedule(At(10, 0, 5));
    EXPECT_NEAR(Sched.Timer().Interval, 15000, 1);

    LastSyncDate = 0; // never synchronized stays never
    Sched.ClockAdjusted(3600 * Second);
    EXPECT_TRUE(IsLastSyncDateEmpty());
}

TEST_F(AutoSyncSchedule, ExactlyOneRunPerPeriod) {
    struct Case {
        const char *what;
        double runSeconds;
        std::vector<std::pair<double, double>> manual;
    } cases[] = {
        {"fast runs", 0.05, {}},
        {"slow runs", 8, {}},
        {"a tick while the manual dialog is open", 0.05, {{15, 27.5}}},
        {"the manual dialog open across two periods", 0.05, {{35, 83}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        LastSyncDate = At(10, 0);
        Written.clear();
        TAutoSyncSchedule schedule = Make();
        TDialogSimulation sim(schedule, At(10, 0));
        sim.RunSeconds = c.runSeconds;
        sim.ManualOpen = c.manual;
        sim.Play(201);

        ASSERT_FALSE(sim.Runs.empty());
        EXPECT_EQ(Written.size(), sim.Runs.size());
        // Never two runs within a period; never a wait longer than the period plus the time
        // the dialog was in the way plus one retry.
        for (size_t i = 1; i < sim.Runs.size(); ++i) {
            double gap = sim.Runs[i] - sim.Runs[i - 1];
            EXPECT_GE(gap, 20 - 0.002) << i;
            double blocked = 0;
            for (auto [from, to] : c.manual)
                if (from < sim.Runs[i] && to > sim.Runs[i - 1]) blocked = to - from;
            EXPECT_LE(gap, 20 + blocked + 1.002) << i;
        }
        if (c.manual.empty()) {
            EXPECT_EQ(sim.Runs.size(), 10u); // at 20, 40, ... 200 s
        } else {
            double from = c.manual[0].first, to = c.manual[0].second;
            // The run due while the dialog was open starts within a retry after it closed.
            auto after =
                std::find_if(sim.Runs.begin(), sim.Runs.end(), [&](double t) { return t >= from; });
            ASSERT_NE(after, sim.Runs.end());
            EXPECT_GE(*after, to);
            EXPECT_LE(*after, to + 1.002);
        }
    }
}
