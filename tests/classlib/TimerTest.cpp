// The repeating timer: ticks while enabled, stops, restarts with a new interval, reports a
// failing handler, and may be freed by its own handler.
#include "classlib/Application.h"
#include "classlib/Timer.h"

#include <gtest/gtest.h>

namespace {

TEST(Timer, TicksWhileEnabled) {
    TTimer timer(nullptr);
    int ticks = 0;
    timer.OnTimer = [&](TObject *sender) {
        EXPECT_EQ(sender, &timer);
        if (++ticks == 3) timer.SetEnabled(false);
    };
    timer.SetInterval(20);
    EXPECT_EQ(Application->WaitUntil([&] { return ticks == 3; }, 5000).Kind,
              TWaitResult::Stopped); // it repeats
    // disabled from its own handler, it lets ten intervals go by without a tick
    Application->WaitUntil(nullptr, 200);
    EXPECT_EQ(ticks, 3);

    timer.SetEnabled(true);
    Application->WaitUntil([&] { return ticks == 4; }, 5000);
    EXPECT_EQ(ticks, 4);
    timer.SetInterval(0); // no interval: no ticks, for as long as ten of the old ones
    Application->WaitUntil(nullptr, 200);
    EXPECT_EQ(ticks, 4);
}

TEST(Timer, ANewIntervalStartsTheCountAgain) {
    TTimer timer(nullptr);
    int ticks = 0;
    timer.OnTimer = [&](TObject *) { ++ticks; };
    // The times are what is tested: 800 ms in all, but never 600 ms on one count.
    timer.SetInterval(600);
    Application->WaitUntil(nullptr, 400);
    timer.SetInterval(601);
    Application->WaitUntil(nullptr, 400);
    EXPECT_EQ(ticks, 0);
    Application->WaitUntil([&] { return ticks > 0; }, 5000);
    EXPECT_EQ(ticks, 1);
}

TEST(Timer, FailingHandlerGoesToTheApplicationAndTheTimerGoesOn) {
    TTimer timer(nullptr);
    int ticks = 0, reported = 0;
    Application->OnException = [&](TObject *, const std::exception &) { ++reported; };
    timer.OnTimer = [&](TObject *) {
        ++ticks;
        throw Exception(L"tick failed");
    };
    timer.SetInterval(10);
    Application->WaitUntil([&] { return ticks >= 2; }, 5000);
    timer.SetEnabled(false);
    Application->OnException = nullptr;
    EXPECT_GE(ticks, 2);
    EXPECT_EQ(reported, ticks);
}

TEST(Timer, HandlerMayFreeItsTimer) {
    auto *timer = new TTimer(nullptr);
    bool freed = false;
    timer->OnTimer = [&](TObject *sender) {
        delete sender;
        freed = true;
    };
    timer->SetInterval(10);
    Application->WaitUntil([&] { return freed; }, 5000);
    EXPECT_TRUE(freed);
    // five more intervals: a tick of the freed timer must find nothing to call
    Application->WaitUntil(nullptr, 50);
}

TEST(Timer, FreedWithItsOwner) {
    auto *owner = new TComponent(nullptr);
    auto *timer = new TTimer(owner);
    int ticks = 0;
    timer->OnTimer = [&](TObject *) { ++ticks; };
    timer->SetInterval(10);
    delete owner;
    Application->WaitUntil(nullptr, 100); // ten intervals without a tick
    EXPECT_EQ(ticks, 0);
}

} // namespace
