// A display change broadcast by another process reaches every monitor component once.
#include "classlib/Application.h"
#include "foundation/DisplayChangeNotifier.h"
#include "support/RunProgram.h"
#include "support/TestUtils.h"
#include "support/WindowsTestSupport.h"

#include <gtest/gtest.h>

namespace {

TEST(DisplayChangeNotifier, BroadcastFromAnotherProcessFiresEveryMonitorOnce) {
    TComponent owner(nullptr);
    auto *first = new TMyDisplayChangeMonitor(&owner);
    auto *second = new TMyDisplayChangeMonitor(&owner);
    int firstCalls = 0, secondCalls = 0;
    first->OnDisplayChange = [&](TObject *sender) {
        EXPECT_EQ(sender, first);
        ++firstCalls;
    };
    second->OnDisplayChange = [&](TObject *) { ++secondCalls; };

    ASSERT_EQ(RunProgram(BuildPath("tests/programs/broadcast.exe"), L"display"), 0u);
    EXPECT_TRUE(PumpUntil([&] { return firstCalls > 0 && secondCalls > 0; }, 10000));
    Application->ProcessMessages(); // the rest of what the broadcast queued
    EXPECT_EQ(firstCalls, 1);
    EXPECT_EQ(secondCalls, 1);

    // A freed monitor is no longer called.
    delete second;
    SendMessageW(DisplayChangeNotifier().Handle(), WM_DISPLAYCHANGE, 32, 0);
    EXPECT_EQ(firstCalls, 2);
    EXPECT_EQ(secondCalls, 1);
    // Frame metrics count, other setting changes do not.
    SendMessageW(DisplayChangeNotifier().Handle(), WM_SETTINGCHANGE, SPI_SETNONCLIENTMETRICS, 0);
    SendMessageW(DisplayChangeNotifier().Handle(), WM_SETTINGCHANGE, SPI_SETWORKAREA, 0);
    EXPECT_EQ(firstCalls, 3);
}

} // namespace
