/*
 * Wraps the system hot-key control. The value and rules are kept in FHotKey, FInvalid and
 * FReplacement, and are pushed into the window when it is made. They are read back from the window
 * on each change and before it is destroyed, so a later window shows the same keys.
 */
#include "HotKey.h"

#include <commctrl.h>

const TClassInfo &THotKey::StaticClassInfo() {
    static const TClassInfo info =
        TClassInfoBuilder<THotKey>(L"THotKey", TWinControl::StaticClassInfo()).Build();
    return info;
}

THotKey::THotKey(TComponent *owner) : TWinControl(owner) {
    SetTabStop(true);
    SetBounds(0, 0, 121, 21);
}

// Parent is set last, after the fields are filled, so the value and rules are already stored
// whenever CreateWndDone sends them.
THotKey::THotKey(TComponent *owner, const THotKeyArgs &args) : THotKey(owner) {
    ApplyControlArgs(*this, args);
    FHotKey = args.HotKey;
    FInvalid = args.InvalidCombinations;
    FReplacement = args.ReplacementModifiers;
    OnChange = args.OnChange;
    if (args.Parent) SetParent(args.Parent);
}

void THotKey::CreateParams(TCreateParams &params) {
    TWinControl::CreateParams(params);
    params.WinClassName = HOTKEY_CLASSW;
    params.OwnClass = false;
    params.ExStyle |= WS_EX_CLIENTEDGE;
}

void THotKey::CreateWndDone() {
    TWinControl::CreateWndDone();
    SendMessageW(Handle(), HKM_SETRULES, FInvalid, MAKELPARAM(FReplacement, 0));
    SendMessageW(Handle(), HKM_SETHOTKEY, FHotKey, 0);
}

void THotKey::WindowDestroying() {
    // Copies the window's keys into FHotKey while the window still exists.
    HotKey();
}

WORD THotKey::HotKey() {
    if (HandleAllocated()) FHotKey = static_cast<WORD>(SendMessageW(Handle(), HKM_GETHOTKEY, 0, 0));
    return FHotKey;
}

void THotKey::SetHotKey(WORD value) {
    FHotKey = value;
    if (HandleAllocated()) SendMessageW(Handle(), HKM_SETHOTKEY, value, 0);
}

void THotKey::SetRules(WORD invalidCombinations, WORD replacementModifiers) {
    FInvalid = invalidCombinations;
    FReplacement = replacementModifiers;
    if (HandleAllocated())
        SendMessageW(Handle(), HKM_SETRULES, FInvalid, MAKELPARAM(FReplacement, 0));
}

LRESULT THotKey::WndProc(UINT msg, WPARAM wp, LPARAM lp) {
    // The cached value is refreshed before OnChange, so it already holds the new keys when the
    // handler runs.
    if (msg == CN_COMMAND && HIWORD(wp) == EN_CHANGE) {
        HotKey();
        if (OnChange) OnChange(this);
        return 0;
    }
    return TWinControl::WndProc(msg, wp, lp);
}
