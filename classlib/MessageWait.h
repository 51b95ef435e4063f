// The one place where a message taken from this thread's queue is handled, and the one wait
// that keeps messages running while it waits (socket clients, dial-up, modal runs). It sits
// below the window floor, so that code without forms (the time clients) can wait too; the
// application puts its loop's steps in front of the dispatch (SetPreTranslate), so that Tab,
// Enter, Esc and shortcuts keep working in every wait. Without an application (a service) a
// message is only translated and dispatched.
#pragma once

#include <windows.h>

#include <cstddef>
#include <functional>
#include <span>

// How a wait ended.
struct TWaitResult {
    enum TKind {
        Stopped,  // the stop check said true
        Signaled, // Handles[Index] is signalled (or an abandoned mutex)
        TimedOut, // the time-out passed
        Quit,     // WM_QUIT arrived; it is back in the queue for the outer loop
    };
    TKind Kind;
    size_t Index = 0;
};

// The steps a message passes before TranslateMessage and DispatchMessage; true when one of them
// handled it (it is then not dispatched). Called for every message but WM_QUIT.
using TPreTranslate = bool (*)(MSG &msg) noexcept;
// Installs the steps (null: none); returns the previous ones.
TPreTranslate SetPreTranslate(TPreTranslate steps) noexcept;

// Takes one message of Window (all when null) from the queue and handles it; false when none
// waits. WM_QUIT is taken but left to the caller.
bool TakeMessage(MSG &msg, HWND window = nullptr);

// Waits while the windows stay alive: blocks in the system (MsgWaitForMultipleObjectsEx) until
// one of Handles (at most 63) is signalled, TimeOutMs pass (INFINITE: no limit), Stop says true
// or WM_QUIT arrives. Meanwhile every message is handled as TakeMessage handles it; idle
// handlers do not run. Stop (may be empty), the handles and the time-out are looked at first
// and before every message, so a flood of messages cannot hold the wait. WM_QUIT is posted
// again for the outer loop. Waits may nest (a message handled inside may wait again).
TWaitResult WaitForMessages(std::span<const HANDLE> handles, DWORD timeOutMs,
                            const std::function<bool()> &stop);
// A wait without handles.
inline TWaitResult WaitForMessagesUntil(const std::function<bool()> &stop,
                                        DWORD timeOutMs = INFINITE) {
    return WaitForMessages({}, timeOutMs, stop);
}
