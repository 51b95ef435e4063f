#include "GuiInput.h"

#include "classlib/Application.h"

namespace {

constexpr UINT_PTR KeysTimer = 0x4B31;
constexpr UINT_PTR EndTimer = 0x4B32;
std::vector<WORD> PendingKeys;
bool MenuTimedOut = false;

void CALLBACK PostKeys(HWND wnd, UINT, UINT_PTR id, DWORD) {
    KillTimer(wnd, id);
    for (WORD key : PendingKeys)
        PostMessageW(wnd, WM_KEYDOWN, key, 1);
    PendingKeys.clear();
}

void CALLBACK EndOpenMenu(HWND wnd, UINT, UINT_PTR id, DWORD) {
    KillTimer(wnd, id);
    MenuTimedOut = true;
    EndMenu();
}

} // namespace

bool TypeIntoMenu(HWND owner, const std::vector<WORD> &keys, const std::function<void()> &show) {
    PendingKeys = keys;
    MenuTimedOut = false;
    SetTimer(owner, KeysTimer, 50, PostKeys);
    SetTimer(owner, EndTimer, 5000, EndOpenMenu);
    show();
    KillTimer(owner, KeysTimer);
    KillTimer(owner, EndTimer);
    bool keysLeft = !PendingKeys.empty();
    PendingKeys.clear();
    MSG msg;
    while (PeekMessageW(&msg, owner, WM_KEYDOWN, WM_KEYDOWN, PM_REMOVE))
        keysLeft = true;
    return !MenuTimedOut && !keysLeft;
}

bool PumpApplicationUntil(const std::function<bool()> &done, DWORD timeoutMs) {
    const DWORD start = GetTickCount();
    for (;;) {
        // What already waits is handled even when this thread got to run only after the time
        // was up (a loaded machine), so a posted click is never left behind by a short pump.
        Application->ProcessMessages();
        if (done()) return true;
        const DWORD elapsed = GetTickCount() - start;
        if (elapsed >= timeoutMs) return false;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, timeoutMs - elapsed, QS_ALLINPUT);
    }
}
