// The once-per-second timer, the time-change monitor and the run-once component.
#include "classlib/Application.h"
#include "classlib/HiddenWindow.h"
#include "controls/OncePerSecondTimer.h"
#include "controls/RunOnceWhenIdle.h"
#include "controls/TimeChangeMonitor.h"
#include "foundation/AppIni.h"
#include "foundation/VerInfo.h"
#include "support/AppLoop.h"
#include "support/RunProgram.h"
#include "support/SettingsKey.h"
#include "support/TestUtils.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

TEST(OncePerSecondTimer, WaitsUntilTheNextWholeSecond) {
    struct {
        int Ms;
        UINT Wait;
    } cases[] = {{0, 1000}, {1, 999}, {750, 250}, {999, 1}, {1000, 1}, {-3, 1000}};
    for (auto &c : cases)
        EXPECT_EQ(MsToNextSecond(c.Ms), c.Wait) << c.Ms;
}

TEST(OncePerSecondTimer, TicksWhileEnabledAndNotWhileBuilt) {
    TComponent form(nullptr);
    auto *timer = new TMyOncePerSecondTimer(&form);
    int ticks = 0;
    timer->OnTimer = [&](TObject *sender) {
        EXPECT_EQ(sender, timer);
        // a handler may switch its timer off
        if (++ticks == 2) timer->SetEnabled(false);
    };
    form.BeginLoading();
    timer->SetEnabled(true);
    // no tick may come while the form is built: a time, since nothing announces a missing tick
    Application->WaitUntil(nullptr, 100);
    EXPECT_EQ(ticks, 0);
    form.EndLoading();
    // the first tick at once, the second when the next second begins
    EXPECT_TRUE(Application->WaitUntil([&] { return ticks == 2; }, 5000).Kind ==
                TWaitResult::Stopped);
    // switched off, it lets the next second go by without a tick
    Application->WaitUntil(nullptr, 1300);
    EXPECT_EQ(ticks, 2);
    EXPECT_FALSE(timer->Enabled());
}

TEST(TimeChangeMonitor, ABroadcastFromAnotherProgramReachesEveryLiveMonitorOnce) {
    // The monitors fire once per broadcast that a top-level window of this process received.
    int received = 0;
    THiddenWindow reference(
        [&](UINT msg, WPARAM, LPARAM, LRESULT &) {
            received += msg == WM_TIMECHANGE;
            return false;
        },
        THiddenWindowKind::TopLevel);
    TComponent form(nullptr);
    auto *first = new TMyTimeChangeMonitor(&form);
    auto *failing = new TMyTimeChangeMonitor(&form);
    auto loose = std::make_unique<TMyTimeChangeMonitor>(nullptr);
    auto *gone = new TMyTimeChangeMonitor(&form);
    int counts[3] = {}, goneCount = 0;
    failing->OnTimeChange = [&](TObject *) {
        ++counts[1];
        throw std::runtime_error("a form's handler failed");
    };
    first->OnTimeChange = [&](TObject *sender) {
        EXPECT_EQ(sender, first);
        ++counts[0];
    };
    loose->OnTimeChange = [&](TObject *) { ++counts[2]; };
    gone->OnTimeChange = [&](TObject *) { ++goneCount; };
    delete gone;
    EXPECT_NE(TimeChangeNotifier().Handle(), nullptr);

    ASSERT_EQ(RunProgram(BuildPath("tests/programs/broadcast.exe"), L"time"), 0u);
    Application->WaitUntil([&] { return received > 0 && counts[2] > 0; }, 10000);
    Application->ProcessMessages(); // the rest of what the broadcast queued
    ASSERT_GE(received, 1);
    for (int count : counts)
        EXPECT_EQ(count, received);
    EXPECT_EQ(goneCount, 0);
}

TEST(RunOnceWhenIdle, FiresAtTheFirstIdleMomentOnlyOnce) {
    TTestSettingsKey key{L"Clock"};
    TComponent form(nullptr);
    form.SetName(L"PlainForm");
    form.BeginLoading();
    auto *once = new TMyRunOnceWhenIdle(&form);
    int runs = 0;
    once->OnRunOnce = [&](TObject *) { ++runs; };
    EXPECT_TRUE(RunLoopUntilIdle());
    EXPECT_EQ(runs, 0); // not while the form is built
    form.EndLoading();
    EXPECT_TRUE(RunLoopUntilIdle());
    EXPECT_TRUE(RunLoopUntilIdle());
    EXPECT_EQ(runs, 1);
    // without RunOncePerInstall nothing is stored
    EXPECT_FALSE(AppIni->ValueExists(L"RunOnce", L"PlainForm"));
    EXPECT_THROW(TMyRunOnceWhenIdle(nullptr), EComponentError);
}

TEST(RunOnceWhenIdle, OncePerInstallAndAgainAfterANewBuild) {
    TTestSettingsKey key{L"Clock"};
    const std::wstring build = GetAppBuildNumber();
    ASSERT_FALSE(build.empty());
    // Each start of the program: a form named Main with the component, run to its first idle.
    auto start = [](bool reRunOnBuildChange) {
        TComponent form(nullptr);
        form.SetName(L"Main");
        auto *once = new TMyRunOnceWhenIdle(&form);
        once->SetRunOncePerInstall(true);
        once->SetReRunOnBuildChange(reRunOnBuildChange);
        int runs = 0;
        once->OnRunOnce = [&](TObject *) { ++runs; };
        EXPECT_TRUE(RunLoopUntilIdle());
        return runs;
    };
    EXPECT_EQ(start(true), 1);
    EXPECT_EQ(AppIni->ReadString(L"RunOnce", L"Main", L""), build);
    EXPECT_EQ(start(true), 0);
    // a value written by an older build: runs again with ReRunOnBuildChange only
    AppIni->WriteString(L"RunOnce", L"Main", build + L"0");
    EXPECT_EQ(start(false), 0);
    EXPECT_EQ(start(true), 1);
    EXPECT_EQ(AppIni->ReadString(L"RunOnce", L"Main", L""), build);
    EXPECT_EQ(start(true), 0);
}
