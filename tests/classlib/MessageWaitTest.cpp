// The wait below the window floor: how it ends, that messages keep flowing while it waits, and
// the steps a message passes before it is dispatched.
#include "classlib/Handles.h"
#include "classlib/HiddenWindow.h"
#include "classlib/MessageWait.h"

#include <gtest/gtest.h>

#include <span>

namespace {

constexpr UINT WM_PROBE = WM_APP + 7;

TEST(MessageWait, WaitEndsBySignalTimeOutStopOrQuit) {
    THandle event(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    HANDLE handles[] = {event.Get()};

    DWORD start = GetTickCount();
    TWaitResult r = WaitForMessages(handles, 200, nullptr);
    EXPECT_EQ(r.Kind, TWaitResult::TimedOut);
    EXPECT_GE(GetTickCount() - start, 190u);

    SetEvent(event.Get());
    r = WaitForMessages(handles, INFINITE, nullptr);
    EXPECT_EQ(r.Kind, TWaitResult::Signaled);
    EXPECT_EQ(r.Index, 0u);
    ResetEvent(event.Get());

    // Messages keep flowing: a posted message is handled, and the stop check sees its effect.
    bool handled = false;
    THiddenWindow window([&](UINT msg, WPARAM, LPARAM, LRESULT &) {
        if (msg == WM_PROBE) handled = true;
        return msg == WM_PROBE;
    });
    PostMessageW(window.Handle(), WM_PROBE, 0, 0);
    start = GetTickCount();
    r = WaitForMessages(handles, 5000, [&] { return handled; });
    EXPECT_EQ(r.Kind, TWaitResult::Stopped);
    EXPECT_LT(GetTickCount() - start, 1000u);

    // WM_QUIT ends every wait, nested ones too, and stays queued for the outer loop.
    int innerResult = -1;
    handled = false;
    THiddenWindow nester([&](UINT msg, WPARAM, LPARAM, LRESULT &) {
        if (msg != WM_PROBE) return false;
        PostQuitMessage(5);
        innerResult = WaitForMessagesUntil(nullptr, 5000).Kind;
        return true;
    });
    PostMessageW(nester.Handle(), WM_PROBE, 0, 0);
    start = GetTickCount();
    r = WaitForMessages(handles, 5000, nullptr);
    EXPECT_EQ(r.Kind, TWaitResult::Quit);
    EXPECT_EQ(innerResult, TWaitResult::Quit);
    EXPECT_LT(GetTickCount() - start, 1000u);
    MSG msg;
    ASSERT_TRUE(PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(msg.wParam, 5u);
}

// A window that posts itself a message for each one it gets keeps the queue from ever being
// empty (for 3 s at most); the wait still ends by its time-out, its stop check or its handle.
TEST(MessageWait, AFloodOfMessagesDoesNotHoldTheWait) {
    HWND target = nullptr;
    DWORD floodEnd = 0;
    int handled = 0;
    THiddenWindow flooder([&](UINT msg, WPARAM, LPARAM, LRESULT &) {
        if (msg != WM_PROBE) return false;
        ++handled;
        if (static_cast<LONG>(GetTickCount() - floodEnd) < 0) PostMessageW(target, WM_PROBE, 0, 0);
        return true;
    });
    target = flooder.Handle();
    THandle timer(CreateWaitableTimerW(nullptr, TRUE, nullptr));
    HANDLE handles[] = {timer.Get()};
    struct {
        const char *what;
        std::span<const HANDLE> handles;
        DWORD timeOut;
        bool stopSoon;
        TWaitResult::TKind kind;
    } cases[] = {
        {"time-out", {}, 200, false, TWaitResult::TimedOut},
        {"stop check", {}, 5000, true, TWaitResult::Stopped},
        {"handle", handles, 5000, false, TWaitResult::Signaled},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        LARGE_INTEGER due{};
        due.QuadPart = -2000000; // 200 ms
        SetWaitableTimer(timer.Get(), &due, 0, nullptr, nullptr, FALSE);
        handled = 0;
        const DWORD start = GetTickCount();
        floodEnd = start + 3000;
        PostMessageW(target, WM_PROBE, 0, 0);
        const TWaitResult r =
            WaitForMessages(c.handles, c.timeOut, [&] { return c.stopSoon && handled >= 100; });
        const DWORD elapsed = GetTickCount() - start;
        EXPECT_EQ(r.Kind, c.kind);
        EXPECT_LT(elapsed, 1000u);
        EXPECT_GT(handled, 0);
        floodEnd = GetTickCount(); // the one left in the queue posts no other
        MSG left;
        while (TakeMessage(left)) {
        }
    }
}

// A message passes the installed steps (the application's loop, in this program) and is
// dispatched unless they took it; without steps it is dispatched as it is.
TEST(MessageWait, TakenMessagesPassThePreTranslateStepsFirst) {
    static int stepCalls;
    struct {
        const char *what;
        TPreTranslate steps;
        int stepCalls;
        int dispatched;
    } cases[] = {
        {"none", nullptr, 0, 1},
        {"passing", [](MSG &msg) noexcept { return msg.message == WM_PROBE && ++stepCalls < 0; }, 1,
         1},
        {"taking", [](MSG &msg) noexcept { return msg.message == WM_PROBE && ++stepCalls > 0; }, 1,
         0},
    };
    int dispatched = 0;
    THiddenWindow window([&](UINT msg, WPARAM, LPARAM, LRESULT &) {
        if (msg == WM_PROBE) ++dispatched;
        return msg == WM_PROBE;
    });
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        stepCalls = dispatched = 0;
        const TPreTranslate previous = SetPreTranslate(c.steps);
        PostMessageW(window.Handle(), WM_PROBE, 0, 0);
        MSG msg;
        const bool taken = TakeMessage(msg, window.Handle());
        SetPreTranslate(previous);
        EXPECT_TRUE(taken);
        EXPECT_EQ(stepCalls, c.stepCalls);
        EXPECT_EQ(dispatched, c.dispatched);
    }
}

} // namespace
