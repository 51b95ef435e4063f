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

TMenuKeys::TMenuKeys(HWND owner, std::vector<WORD> keys, UINT timeoutMs) : FOwner(owner) {
    PendingKeys = std::move(keys);
    MenuTimedOut = false;
    SetTimer(owner, KeysTimer, 50, PostKeys);
    SetTimer(owner, EndTimer, timeoutMs, EndOpenMenu);
}

TMenuKeys::~TMenuKeys() {
    KillTimer(FOwner, KeysTimer);
    KillTimer(FOwner, EndTimer);
    PendingKeys.clear();
}

bool TMenuKeys::TimedOut() {
    return MenuTimedOut;
}

bool PumpApplicationUntil(const std::function<bool()> &done, DWORD timeoutMs) {
    DWORD start = GetTickCount();
    while (!done()) {
        DWORD elapsed = GetTickCount() - start;
        if (elapsed >= timeoutMs) return false;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, timeoutMs - elapsed, QS_ALLINPUT);
        Application->ProcessMessages();
    }
    return true;
}
