// A control's input: key and mouse messages turned into events, the cursor, the context menu,
// F1 help, and the focus moving between the controls of a form.
#include "classlib/Controls.h"

#include "classlib/Application.h"
#include "classlib/SysUtils.h"

#include <windowsx.h>

#include <vector>

namespace {

// Walks up the parent chain from control and returns true on reaching ancestor, so a control
// counts as its own ancestor and a null control gives false.
bool IsAncestorOrSelf(const TWinControl *ancestor, const TWinControl *control) {
    for (; control; control = control->Parent())
        if (control == ancestor) return true;
    return false;
}

} // namespace

// GetKeyState sets the high bit, which makes the SHORT negative, when a key is down, so each test
// reads that key's state as of the message being handled.
TShiftState KeyboardShiftState(LPARAM keyData) {
    TShiftState shift = 0;
    if (GetKeyState(VK_SHIFT) < 0) shift |= ssShift;
    if (GetKeyState(VK_CONTROL) < 0) shift |= ssCtrl;
    // Bit 29 of a key message's data: Alt was down when the key came.
    if (GetKeyState(VK_MENU) < 0 || (keyData & (1 << 29))) shift |= ssAlt;
    return shift;
}

// Shift, Ctrl and the buttons come from the message's own flags; Alt has no MK_ flag, so it is
// read from the key state instead.
TShiftState MouseShiftState(WPARAM keys) {
    TShiftState shift = 0;
    if (keys & MK_SHIFT) shift |= ssShift;
    if (keys & MK_CONTROL) shift |= ssCtrl;
    if (keys & MK_LBUTTON) shift |= ssLeft;
    if (keys & MK_RBUTTON) shift |= ssRight;
    if (keys & MK_MBUTTON) shift |= ssMiddle;
    if (GetKeyState(VK_MENU) < 0) shift |= ssAlt;
    return shift;
}

// Returns false when a handler set the key to 0, and WndProc then returns 0 so the class procedure
// never sees the key. wp is written back, so a handler can swap the key passed on. Every other
// message returns true and goes on unchanged.
bool TWinControl::DoKeyMessage(UINT msg, WPARAM &wp, LPARAM lp) {
    switch (msg) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_KEYUP:
    case WM_SYSKEYUP: {
        TKeyEventArgs args{static_cast<WORD>(wp), KeyboardShiftState(lp)};
        if (msg == WM_KEYDOWN || msg == WM_SYSKEYDOWN)
            KeyDown(args);
        else
            KeyUp(args);
        wp = args.Key;
        return args.Key != 0;
    }
    case WM_CHAR: {
        TKeyPressEventArgs args{static_cast<wchar_t>(wp)};
        KeyPress(args);
        wp = args.Key;
        return args.Key != 0;
    }
    default:
        return true;
    }
}

void TWinControl::KeyDown(TKeyEventArgs &args) {
    if (OnKeyDown) OnKeyDown(this, args);
}

void TWinControl::KeyUp(TKeyEventArgs &args) {
    if (OnKeyUp) OnKeyUp(this, args);
}

void TWinControl::KeyPress(TKeyPressEventArgs &args) {
    if (OnKeyPress) OnKeyPress(this, args);
}

void TWinControl::MouseDown(const TMouseEventArgs &args) {
    if (OnMouseDown) OnMouseDown(this, args);
}

void TWinControl::MouseUp(const TMouseEventArgs &args) {
    if (OnMouseUp) OnMouseUp(this, args);
}

void TWinControl::MouseMove(const TMouseMoveEventArgs &args) {
    if (OnMouseMove) OnMouseMove(this, args);
}

void TWinControl::DblClick() {
    if (OnDblClick) OnDblClick(this);
}

void TWinControl::MouseEnter() {
    if (OnMouseEnter) OnMouseEnter(this);
}

void TWinControl::MouseLeave() {
    if (OnMouseLeave) OnMouseLeave(this);
}

void TWinControl::DoEnter() {
    if (OnEnter) OnEnter(this);
}

void TWinControl::DoExit() {
    if (OnExit) OnExit(this);
}

// handled is both input and output: with no OnContextPopup it keeps the caller's value, and
// otherwise the handler can set it to stop the popup menu.
void TWinControl::DoContextPopup(POINT mousePos, bool &handled) {
    if (!OnContextPopup) return;
    TContextPopupEventArgs args{mousePos, handled};
    OnContextPopup(this, args);
    handled = args.Handled;
}

// Leaves the dialog code from the class procedure unchanged; a control that wants more keys
// changes code here.
void TWinControl::WantKeys(UINT &, const MSG *) {}

// Returns true only for the messages it turned into events, including a WM_MOUSELEAVE that ends a
// recorded entry.
bool TWinControl::HandleMouse(UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_MOUSELEAVE) {
        // A leave is only reported after an enter; clearing FMouseInside makes the next move raise
        // MouseEnter and ask for leave tracking again.
        if (!FMouseInside) return false;
        FMouseInside = false;
        MouseLeave();
        return true;
    }
    const TShiftState shift = MouseShiftState(wp);
    const int x = GET_X_LPARAM(lp), y = GET_Y_LPARAM(lp);
    switch (msg) {
    case WM_MOUSEMOVE:
        // Leave tracking needs a window handle, so without FHandle neither MouseEnter nor tracking
        // happens, though MouseMove still fires.
        if (!FMouseInside && FHandle) {
            FMouseInside = true;
            TRACKMOUSEEVENT track{};
            track.cbSize = sizeof(track);
            track.dwFlags = TME_LEAVE;
            track.hwndTrack = FHandle;
            TrackMouseEvent(&track);
            MouseEnter();
        }
        MouseMove({shift, x, y});
        return true;
    case WM_LBUTTONDOWN:
        MouseDown({mbLeft, shift, x, y});
        return true;
    case WM_RBUTTONDOWN:
        MouseDown({mbRight, shift, x, y});
        return true;
    case WM_MBUTTONDOWN:
        MouseDown({mbMiddle, shift, x, y});
        return true;
    case WM_LBUTTONDBLCLK:
        // A double click raises DblClick first, then a MouseDown with ssDouble added to the shift
        // state.
        DblClick();
        MouseDown({mbLeft, shift | ssDouble, x, y});
        return true;
    case WM_RBUTTONDBLCLK:
        MouseDown({mbRight, shift | ssDouble, x, y});
        return true;
    case WM_MBUTTONDBLCLK:
        MouseDown({mbMiddle, shift | ssDouble, x, y});
        return true;
    case WM_LBUTTONUP:
        MouseUp({mbLeft, shift, x, y});
        return true;
    case WM_RBUTTONUP:
        MouseUp({mbRight, shift, x, y});
        return true;
    case WM_MBUTTONUP:
        MouseUp({mbMiddle, shift, x, y});
        return true;
    default:
        return false;
    }
}

// The screen's cursor wins everywhere (also over foreign child windows, which pass the message
// up); a control's own cursor only over its own window.
bool TWinControl::HandleSetCursor(WPARAM wp, LPARAM lp) {
    // Outside the client area the frame's cursor belongs to the class procedure. A crDefault left
    // after both checks also returns false, so the class procedure picks the cursor.
    if (LOWORD(lp) != HTCLIENT) return false;
    TCursor cursor = Screen->Cursor();
    if (cursor == crDefault) {
        if (reinterpret_cast<HWND>(wp) != FHandle) return false;
        cursor = FCursor;
    }
    if (cursor == crDefault) return false;
    ::SetCursor(Screen->Cursors(cursor));
    return true;
}

bool TWinControl::HandleContextMenu(WPARAM, LPARAM lp) {
    POINT screen{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
    // A menu opened from the keyboard arrives as (-1, -1). That point reaches the OnContextPopup
    // handler unconverted, and the menu opens at the control's client origin instead, e.g. (200,
    // 150) on screen when the client area starts there.
    const bool fromKeyboard = screen.x == -1 && screen.y == -1;
    POINT client = screen;
    if (!fromKeyboard && FHandle) ScreenToClient(FHandle, &client);
    bool handled = false;
    DoContextPopup(client, handled);
    if (handled) return true;
    // Without a menu, or without the menu unit's hook, returning false lets the default handler
    // process the message.
    if (!FPopupMenu || !MenuHooks().Popup) return false;
    if (fromKeyboard) {
        screen = {0, 0};
        if (FHandle) ClientToScreen(FHandle, &screen);
    }
    return MenuHooks().Popup(FPopupMenu, this, screen);
}

// F1 on a control: the first help context on the way from it up to its form. Once one is
// found the message ends here, so that the parents do not ask again.
bool TWinControl::HandleHelp(const HELPINFO *info) {
    // Only F1 on a window is handled here; help for a menu item returns false.
    if (!info || info->iContextType != HELPINFO_WINDOW) return false;
    TWinControl *control = nullptr;
    // Climbs from the window the help is for through its child windows to the first one with a
    // control, stopping at a top-level window.
    for (HWND wnd = static_cast<HWND>(info->hItemHandle); wnd && !control;
         wnd = (GetWindowLongW(wnd, GWL_STYLE) & WS_CHILD) ? GetParent(wnd) : nullptr)
        control = FindControl(wnd);
    if (!control) control = this;
    // A help context of 0 means none, so the search goes on upward: an edit with 0 in a panel with
    // 0 on a form with 12 shows topic 12.
    for (TWinControl *c = control; c; c = c->FParent)
        if (c->FHelpContext != 0) {
            Application->HelpContext(c->FHelpContext);
            return true;
        }
    return false;
}

// The form no longer holds the focus inside this control (it leaves the form).
void TWinControl::ForgetFocusInside() {
    if (TWinControl *root = Root(); IsAncestorOrSelf(this, root->FFocusedChild))
        root->FFocusedChild = nullptr;
}

// Focus moves inside one form: the controls it leaves exit, those it reaches enter.
void TWinControl::FocusReceived() {
    // The root remembers its last focused control; focus reaching the root itself, or the same
    // control again, raises no events.
    TWinControl *root = Root();
    TWinControl *previous = root->FFocusedChild;
    if (root == this || previous == this) return;
    root->FFocusedChild = this;
    TWinControl *common = root;
    // Finds the lowest control above previous that also contains this one. With no previous
    // control it stays the root, so every control from this one up to below the root enters.
    for (TWinControl *c = previous; c; c = c->FParent)
        if (IsAncestorOrSelf(c, this)) {
            common = c;
            break;
        }
    // Controls exit innermost first and enter outermost first: from edit A in panel P1 to edit B
    // in panel P2 on one form, A exits, P1 exits, P2 enters, B enters.
    for (TWinControl *c = previous; c && c != common; c = c->FParent)
        c->DoExit();
    std::vector<TWinControl *> entered;
    for (TWinControl *c = this; c && c != common; c = c->FParent)
        entered.push_back(c);
    for (auto it = entered.rbegin(); it != entered.rend(); ++it)
        (*it)->DoEnter();
}

void TWinControl::SetCursor(TCursor value) {
    if (value == FCursor) return;
    FCursor = value;
    // Shown at once when the mouse is over the control.
    POINT p;
    // HTCLIENT with this control's own handle as wp takes HandleSetCursor down the control's own
    // cursor path.
    if (FHandle && GetCursorPos(&p) && WindowFromPoint(p) == FHandle)
        SendMessageW(FHandle, WM_SETCURSOR, reinterpret_cast<WPARAM>(FHandle),
                     MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
}

void TWinControl::SetPopupMenu(TPopupMenu *menu) {
    if (menu == FPopupMenu) return;
    TComponent *component = nullptr;
    if (menu) {
        // It throws before any state changes, so a failed call leaves the old menu in place.
        if (!MenuHooks().PopupMenuComponent)
            throw EAssertionFailed(L"Popup menus need the menu unit");
        component = MenuHooks().PopupMenuComponent(menu);
    }
    if (FPopupMenuComponent) RemoveFreeNotification(FPopupMenuComponent);
    FPopupMenu = menu;
    FPopupMenuComponent = component;
    // The free notification lets Notification clear FPopupMenu when the menu's component is
    // removed, so no pointer to a deleted menu stays behind.
    if (component) FreeNotification(component);
}

void TWinControl::Notification(TComponent *component, TOperation operation) {
    TComponent::Notification(component, operation);
    if (operation == opRemove && component && component == FPopupMenuComponent) {
        FPopupMenu = nullptr;
        FPopupMenuComponent = nullptr;
    }
}

void TWinControl::SetTabStop(bool value) {
    if (value == FTabStop) return;
    // CreateParams reads FTabStop when a window is made; a window that already exists has its
    // style changed here.
    FTabStop = value;
    if (!FHandle) return;
    LONG_PTR style = GetWindowLongPtrW(FHandle, GWL_STYLE);
    SetWindowLongPtrW(FHandle, GWL_STYLE, value ? style | WS_TABSTOP : style & ~WS_TABSTOP);
}

bool TWinControl::Focused() const {
    return FHandle && GetFocus() == FHandle;
}

void TWinControl::SetFocus() {
    // Handle() makes this window, and its parent's, when they do not exist yet, so asking for
    // focus creates the window.
    if (Handle()) ::SetFocus(FHandle);
}
