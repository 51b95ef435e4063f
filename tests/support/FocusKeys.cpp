#include "FocusKeys.h"

#include "classlib/Application.h"

TFocusWatch::TFocusWatch(TWinControl *control) : FControl(control) {
    FControl->AddMessageHook(TMessageHook(this, &TFocusWatch::Hook));
}

TFocusWatch::~TFocusWatch() {
    FControl->RemoveMessageHook(TMessageHook(this, &TFocusWatch::Hook));
}

void TFocusWatch::Hook(TObject *, TMessage &message, bool &) {
    if (message.Msg == WM_SETFOCUS) Gained = true;
    if (message.Msg == WM_KILLFOCUS) LostTo.push_back(reinterpret_cast<HWND>(message.WParam));
}

bool TabMovesFocus(TWinControl *from, TWinControl *to) {
    for (int attempt = 0; attempt < 5; ++attempt) {
        from->SetFocus();
        if (GetFocus() != from->Handle()) continue;
        TFocusWatch left(from), reached(to);
        PostMessageW(from->Handle(), WM_KEYDOWN, VK_TAB, 1);
        Application->WaitUntil([&] { return reached.Gained || !left.LostTo.empty(); }, 3000);
        if (reached.Gained) return true;
        if (left.LostTo.empty()) return false; // the key did not move it
    }
    return false;
}
