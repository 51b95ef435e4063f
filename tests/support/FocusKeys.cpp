/*
 * Watches a control's focus messages through a message hook and drives key presses to see where
 * the focus goes. TabMovesFocus posts Tab and then pumps messages until the target reports
 * WM_SETFOCUS. FocusAfterKey sends the key and reads the focus at once.
 */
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
    // The WParam of WM_KILLFOCUS is the window that takes the focus, or null when there is none.
    if (message.Msg == WM_KILLFOCUS) LostTo.push_back(reinterpret_cast<HWND>(message.WParam));
}

bool TabMovesFocus(TWinControl *from, TWinControl *to) {
    from->SetFocus();
    if (GetFocus() != from->Handle()) return false;
    TFocusWatch reached(to);
    // The key is posted rather than sent, so it passes through the application's message loop like
    // a real press; WaitUntil then pumps messages for up to 5 s.
    PostMessageW(from->Handle(), WM_KEYDOWN, VK_TAB, 1);
    Application->WaitUntil([&] { return reached.Gained; }, 5000);
    return reached.Gained && GetFocus() == to->Handle();
}

TWinControl *FocusAfterKey(TWinControl *from, WORD key) {
    from->SetFocus();
    if (GetFocus() != from->Handle()) return nullptr;
    // Sent synchronously, so the focus is settled when GetFocus is read on the next line.
    SendMessageW(from->Handle(), WM_KEYDOWN, key, 1);
    const HWND focus = GetFocus();
    return focus ? TWinControl::FindControl(focus) : nullptr;
}
