#include "GuiInput.h"

#include "classlib/Application.h"

namespace {

constexpr UINT_PTR KeysTimer = 0x4B31;
constexpr UINT_PTR EndTimer = 0x4B32;
constexpr UINT_PTR PostTimer = 0x4B33;
std::vector<WORD> PendingKeys;
bool MenuTimedOut = false;
std::function<bool()> PendingPost;
bool Posted = false;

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

void CALLBACK RunPendingPost(HWND wnd, UINT, UINT_PTR id, DWORD) {
    KillTimer(wnd, id);
    if (PendingPost) Posted = PendingPost();
    PendingPost = nullptr;
}

} // namespace

void PostClick(HWND window, POINT point, bool right) {
    const LPARAM at = MAKELPARAM(point.x, point.y);
    PostMessageW(window, right ? WM_RBUTTONDOWN : WM_LBUTTONDOWN, right ? MK_RBUTTON : MK_LBUTTON,
                 at);
    PostMessageW(window, right ? WM_RBUTTONUP : WM_LBUTTONUP, 0, at);
}

void PostDrag(HWND window, POINT down, POINT up) {
    PostMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(down.x, down.y));
    PostMessageW(window, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(up.x, up.y));
    PostMessageW(window, WM_LBUTTONUP, 0, MAKELPARAM(up.x, up.y));
}

void MoveMouseOver(HWND window, POINT point) {
    PostMessageW(window, WM_MOUSEMOVE, 0, MAKELPARAM(point.x, point.y));
    Application->ProcessMessages();
}

void SendChars(HWND window, const std::wstring &text) {
    for (wchar_t c : text)
        SendMessageW(window, WM_CHAR, c, 1);
}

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

bool PostWhileMenuOpen(HWND owner, const std::function<bool()> &post,
                       const std::function<void()> &show) {
    PendingPost = post;
    Posted = false;
    SetTimer(owner, PostTimer, 50, RunPendingPost);
    const bool ended = RunEndingMenus(owner, 5000, show);
    KillTimer(owner, PostTimer);
    PendingPost = nullptr;
    return ended && Posted;
}

bool RunEndingMenus(HWND owner, UINT ms, const std::function<void()> &run) {
    MenuTimedOut = false;
    SetTimer(owner, EndTimer, ms, EndOpenMenu);
    run();
    KillTimer(owner, EndTimer);
    return !MenuTimedOut;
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
