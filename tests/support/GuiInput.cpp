/*
 * Fakes mouse and keyboard input by posting or sending the messages the system itself would send.
 * It also drives menu loops, which block the calling thread: timers are armed on a hidden window
 * before the loop opens, so their callbacks run inside that loop. TypeIntoMenu arms its own
 * five-second timer, and PostWhileMenuOpen goes through RunEndingMenus, so a menu left open is
 * ended with EndMenu rather than hanging the test. PumpApplicationUntil runs the application's
 * loop until a condition holds or the time is up.
 */
#include "GuiInput.h"

#include "classlib/Application.h"
#include "classlib/HiddenWindow.h"

void PostClick(HWND window, POINT point, bool right) {
    const LPARAM at = MAKELPARAM(point.x, point.y);
    // The down message carries the button flag in wParam, as a real press does; the up message
    // carries none, because no button is held after the release.
    PostMessageW(window, right ? WM_RBUTTONDOWN : WM_LBUTTONDOWN, right ? MK_RBUTTON : MK_LBUTTON,
                 at);
    PostMessageW(window, right ? WM_RBUTTONUP : WM_LBUTTONUP, 0, at);
}

void PostDrag(HWND window, POINT down, POINT up) {
    PostMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(down.x, down.y));
    // The move between down and up carries MK_LBUTTON, so the receiver sees a drag with the button
    // held rather than a hover.
    PostMessageW(window, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(up.x, up.y));
    PostMessageW(window, WM_LBUTTONUP, 0, MAKELPARAM(up.x, up.y));
}

void MoveMouseOver(HWND window, POINT point) {
    PostMessageW(window, WM_MOUSEMOVE, 0, MAKELPARAM(point.x, point.y));
    // The move is only posted; pumping here lets it reach the window before the caller looks at
    // the result.
    Application->ProcessMessages();
}

void SendChars(HWND window, const std::wstring &text) {
    for (wchar_t c : text)
        SendMessageW(window, WM_CHAR, c, 1);
}

bool TypeIntoMenu(HWND owner, const std::vector<WORD> &keys, const std::function<void()> &show) {
    std::vector<WORD> pending = keys;
    bool timedOut = false;
    THiddenWindow timers(nullptr);
    // The keys are posted from a timer so that they arrive while the loop that show() opens is
    // running; clearing pending records that they went out.
    timers.StartTimer(50, [&] {
        for (WORD key : pending)
            PostMessageW(owner, WM_KEYDOWN, key, 1);
        pending.clear();
    });
    timers.StartTimer(5000, [&] {
        timedOut = true;
        EndMenu();
    });
    show();
    // Keys still pending mean the loop ended before the 50 ms timer fired. Keys still queued to
    // the owner mean the menu closed without reading them; they are removed here so they do not
    // reach a later test.
    bool keysLeft = !pending.empty();
    MSG msg;
    while (PeekMessageW(&msg, owner, WM_KEYDOWN, WM_KEYDOWN, PM_REMOVE))
        keysLeft = true;
    return !timedOut && !keysLeft;
}

bool PostWhileMenuOpen(const std::function<bool()> &post, const std::function<void()> &show) {
    bool posted = false;
    THiddenWindow timers(nullptr);
    // If the menu closes before 50 ms, the timer never fires, posted stays false, and the result
    // is false.
    timers.StartTimer(50, [&] { posted = post(); });
    const bool ended = RunEndingMenus(5000, show);
    return ended && posted;
}

bool RunEndingMenus(UINT ms, const std::function<void()> &run) {
    bool timedOut = false;
    THiddenWindow timers(nullptr);
    timers.StartTimer(ms, [&] {
        timedOut = true;
        EndMenu();
    });
    run();
    return !timedOut;
}

bool PumpApplicationUntil(const std::function<bool()> &done, DWORD timeoutMs) {
    const DWORD start = GetTickCount();
    for (;;) {
        // What already waits is handled even when this thread got to run only after the time
        // was up (a loaded machine), so a posted click is never left behind by a short pump.
        Application->ProcessMessages();
        // done() is checked right after each pump, so a condition that already holds returns
        // without any wait.
        if (done()) return true;
        // Unsigned subtraction stays right across the tick counter's wrap: a start of 0xFFFFFFF0
        // and a now of 0x10 give 0x20.
        const DWORD elapsed = GetTickCount() - start;
        if (elapsed >= timeoutMs) return false;
        // Sleeps until any input arrives or the remaining time runs out, instead of spinning.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, timeoutMs - elapsed, QS_ALLINPUT);
    }
}
