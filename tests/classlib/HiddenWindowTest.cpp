// Hidden windows: which kind hears the system's broadcasts and is listed, what happens to an
// exception of the handler, and its one-shot and repeating timers.
#include "classlib/Application.h"
#include "classlib/HiddenWindow.h"
#include "support/RunProgram.h"
#include "support/TestUtils.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

namespace {

BOOL CALLBACK FindWindowInList(HWND wnd, LPARAM lp) {
    auto *wanted = reinterpret_cast<std::pair<HWND, bool> *>(lp);
    if (wnd == wanted->first) wanted->second = true;
    return TRUE;
}

bool ListedByEnumWindows(HWND wnd) {
    std::pair<HWND, bool> wanted{wnd, false};
    EnumWindows(FindWindowInList, reinterpret_cast<LPARAM>(&wanted));
    return wanted.second;
}

TEST(HiddenWindow, TopLevelKindHearsATimeChangeBroadcastFromAnotherProcess) {
    int topLevelCalls = 0;
    THiddenWindow topLevel(
        [&](UINT msg, WPARAM, LPARAM, LRESULT &) {
            topLevelCalls += msg == WM_TIMECHANGE;
            return false;
        },
        THiddenWindowKind::TopLevel);
    THiddenWindow messageOnly([](UINT, WPARAM, LPARAM, LRESULT &) { return false; });
    EXPECT_FALSE(IsWindowVisible(topLevel.Handle()));
    EXPECT_TRUE(ListedByEnumWindows(topLevel.Handle()));
    EXPECT_FALSE(ListedByEnumWindows(messageOnly.Handle()));

    ASSERT_EQ(RunProgram(BuildPath("tests/programs/broadcast.exe"), L"time"), 0u);
    Application->WaitUntil([&] { return topLevelCalls > 0; }, 10000);
    EXPECT_EQ(topLevelCalls, 1);
}

TEST(HiddenWindow, HandlerExceptionsStopAtTheWindow) {
    struct {
        THandlerErrors errors;
        int reported;
    } cases[] = {{THandlerErrors::Report, 1}, {THandlerErrors::Swallow, 0}};
    for (const auto &c : cases) {
        int reported = 0;
        Application->OnException = [&](TObject *, const std::exception &) { ++reported; };
        THiddenWindow window(
            [](UINT msg, WPARAM, LPARAM, LRESULT &) -> bool {
                if (msg == WM_APP) throw std::runtime_error("handler failed");
                return false;
            },
            THiddenWindowKind::MessageOnly, c.errors);
        EXPECT_EQ(SendMessageW(window.Handle(), WM_APP, 0, 0), 0);
        Application->OnException = nullptr;
        EXPECT_EQ(reported, c.reported);
    }
}

TEST(HiddenWindow, OneShotTimersFireOnceUnlessStoppedAndRepeatingOnesRepeat) {
    int fired = 0, stoppedFired = 0, ticks = 0, handlerTicks = 0;
    THiddenWindow window([&](UINT msg, WPARAM, LPARAM, LRESULT &) {
        // The window's own timers never reach the handler.
        handlerTicks += msg == WM_TIMER;
        return false;
    });
    EXPECT_GE(window.StartTimer(10, [&] { ++fired; }), THiddenWindow::FirstTimerId);
    UINT_PTR stopped = window.StartTimer(10, [&] { ++stoppedFired; });
    window.StopTimer(stopped);
    // Ten ticks of a repeating timer of the same interval: time for a one-shot to fire again.
    UINT_PTR repeating = window.StartRepeatingTimer(10, [&] { ++ticks; });
    Application->WaitUntil([&] { return ticks >= 10; }, 5000);
    window.StopTimer(repeating);
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(stoppedFired, 0);
    EXPECT_GE(ticks, 10);
    EXPECT_EQ(handlerTicks, 0);
}

// WM_TIMER comes only while no other message waits: while messages to the window keep coming
// (for 3 s at most), its one-shot timers run between them, and one may free the window.
TEST(HiddenWindow, OneShotTimersRunWhileMessagesToTheWindowKeepComing) {
    HWND target = nullptr;
    DWORD floodEnd = GetTickCount() + 3000;
    auto flood = [&](UINT msg, WPARAM, LPARAM, LRESULT &) {
        if (msg != WM_APP) return false;
        if (static_cast<LONG>(GetTickCount() - floodEnd) < 0) PostMessageW(target, WM_APP, 0, 0);
        return true;
    };
    auto window = std::make_unique<THiddenWindow>(flood);
    target = window->Handle();
    const DWORD start = GetTickCount();
    DWORD firedAfter = 0;
    window->StartTimer(50, [&] { firedAfter = GetTickCount() - start; });
    window->StartTimer(100, [&] { window.reset(); });
    PostMessageW(target, WM_APP, 0, 0);
    Application->WaitUntil([&] { return !window; }, 5000);
    EXPECT_GE(firedAfter, 50u);
    EXPECT_LT(firedAfter, 1000u);
    EXPECT_FALSE(window);
    EXPECT_LT(GetTickCount() - start, 1000u);
    floodEnd = GetTickCount();
    Application->ProcessMessages();
}

} // namespace
