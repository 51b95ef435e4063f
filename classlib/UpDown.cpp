/*
 * Wraps the system up-down control. Min, Max, Position, Increment and the style flags live in
 * fields, and once a window exists each change is sent to it with the 32-bit messages. Style flags
 * only take effect when the window is made, so changing one reads the live position first and then
 * recreates the window. CreateWndDone then sends the range, the step, the buddy and the position,
 * in that order. The associate is tracked two ways: a free notification drops it when it is freed,
 * and a message hook on it re-attaches a remade window as the buddy.
 */
#include "UpDown.h"

#include <commctrl.h>

#include <algorithm>

const TClassInfo &TUpDown::StaticClassInfo() {
    static const TClassInfo info =
        TClassInfoBuilder<TUpDown>(L"TUpDown", TWinControl::StaticClassInfo())
            .Integer(L"Min", &TUpDown::Min, &TUpDown::SetMin, 0)
            .Integer(L"Max", &TUpDown::Max, &TUpDown::SetMax, 100)
            .Integer(L"Increment", &TUpDown::Increment, &TUpDown::SetIncrement, 1)
            .Bool(L"Wrap", &TUpDown::Wrap, &TUpDown::SetWrap)
            .Build();
    return info;
}

// The width the system gives spin buttons beside an associate at 96 pixels per inch.
TUpDown::TUpDown(TComponent *owner) : TWinControl(owner) {
    // This resolves to the override below, so FOwnWidth starts at 16. AttachBuddy later restores
    // that width after the system resizes the buttons.
    SetBounds(0, 0, 16, 21);
}

TUpDown::TUpDown(TComponent *owner, const TUpDownArgs &args) : TUpDown(owner) {
    ApplyControlArgs(*this, args);
    FMin = args.Min;
    FMax = args.Max;
    // Clamped against the Min and Max set just above, so the order matters. For example, Min 0,
    // Max 10 and Position 15 give 10.
    FPosition = Clamp(args.Position);
    FIncrement = args.Increment;
    FWrap = args.Wrap;
    FThousands = args.Thousands;
    FOrientation = args.Orientation;
    OnChanging = args.OnChanging;
    OnClick = args.OnClick;
    // Registers the hook and the free notification. While no window exists yet, the buddy itself
    // is attached later by CreateWndDone.
    SetAssociate(args.Associate);
    if (args.Parent) SetParent(args.Parent);
}

TUpDown::~TUpDown() {
    // Removes the hook and the free notification from the associate, so that it keeps no reference
    // to this object.
    SetAssociate(nullptr);
}

void TUpDown::CreateParams(TCreateParams &params) {
    TWinControl::CreateParams(params);
    params.WinClassName = UPDOWN_CLASSW;
    params.OwnClass = false;
    // UDS_SETBUDDYINT makes the control write the position into the buddy's text and read it back
    // from there.
    params.Style |= UDS_SETBUDDYINT | (FAlignButton == udRight ? UDS_ALIGNRIGHT : UDS_ALIGNLEFT);
    if (FArrowKeys) params.Style |= UDS_ARROWKEYS;
    if (FWrap) params.Style |= UDS_WRAP;
    // The style is inverted: the system flag switches separators off.
    if (!FThousands) params.Style |= UDS_NOTHOUSANDS;
    if (FOrientation == udHorizontal) params.Style |= UDS_HORZ;
}

// The 32-bit messages throughout: the 16-bit ones cut positions above 32767.
void TUpDown::CreateWndDone() {
    // The range goes first, so the position sent last is not held to the control's default range.
    // The position comes after the buddy so that the buddy's text shows it.
    SendMessageW(Handle(), UDM_SETRANGE32, static_cast<WPARAM>(FMin), FMax);
    // A single acceleration entry with zero seconds makes every step equal to Increment from the
    // first moment.
    UDACCEL accel{0, static_cast<UINT>(FIncrement)};
    SendMessageW(Handle(), UDM_SETACCEL, 1, reinterpret_cast<LPARAM>(&accel));
    AttachBuddy(FAssociate ? FAssociate->Handle() : nullptr);
    SendMessageW(Handle(), UDM_SETPOS32, 0, FPosition);
}

void TUpDown::SetBounds(int left, int top, int width, int height) {
    TWinControl::SetBounds(left, top, width, height);
    FOwnWidth = Width();
}

void TUpDown::ChangeScale(int m, int d) {
    // Scales only the recorded width. For example, 16 at m 144 and d 96 becomes 24, which the next
    // AttachBuddy restores.
    FOwnWidth = MulDiv(FOwnWidth, m, d);
}

// The system gives the buttons a width of its own, the same at every DPI, when their window is
// made and when it puts them at the associate's side; they keep theirs (scaled with the form),
// and the associate gives up the difference on that side.
void TUpDown::AttachBuddy(HWND buddy) {
    SendMessageW(Handle(), UDM_SETBUDDY, reinterpret_cast<WPARAM>(buddy), 0);
    RECT own = BoundsRect();
    // UDM_SETBUDDY may have resized the buttons. For example, with FOwnWidth 24 and a system width
    // of 17, grow is 7.
    const int grow = FOwnWidth - (own.right - own.left);
    if (grow == 0) return;
    // Only an associate that shares the buttons' parent is resized, because both rectangles must
    // be in the same client coordinates.
    const bool beside = buddy && GetParent(buddy) == GetParent(Handle());
    if (beside) {
        RECT other;
        GetWindowRect(buddy, &other);
        // Converts the screen rectangle into the parent's client coordinates.
        MapWindowPoints(nullptr, GetParent(buddy), reinterpret_cast<POINT *>(&other), 2);
        if (FAlignButton == udRight)
            other.right -= grow;
        else
            other.left += grow;
        SetWindowPos(buddy, nullptr, other.left, other.top, other.right - other.left,
                     other.bottom - other.top, SWP_NOZORDER | SWP_NOACTIVATE);
    }
    // With no sibling buddy, or with left alignment, the buttons widen to the right. Right-aligned
    // beside an edit, a left edge of 100 becomes 93, and the edit's right edge also moves from 100
    // to 93.
    if (beside && FAlignButton == udRight)
        own.left -= grow;
    else
        own.right += grow;
    SetBounds(own.left, own.top, own.right - own.left, own.bottom - own.top);
}

void TUpDown::WindowDestroying() {
    // Saves the last position of the dying window into FPosition, so that CreateWndDone can give
    // it to the new window.
    Position();
}

int TUpDown::Clamp(int value) const {
    // The ordered bounds keep std::clamp valid when Min is greater than Max. For example, Min 10,
    // Max 0 and a value of 15 give 10.
    return std::clamp(value, std::min(FMin, FMax), std::max(FMin, FMax));
}

void TUpDown::SetMin(int value) {
    FMin = value;
    FPosition = Clamp(FPosition);
    if (HandleAllocated()) SendMessageW(Handle(), UDM_SETRANGE32, static_cast<WPARAM>(FMin), FMax);
}

void TUpDown::SetMax(int value) {
    FMax = value;
    FPosition = Clamp(FPosition);
    if (HandleAllocated()) SendMessageW(Handle(), UDM_SETRANGE32, static_cast<WPARAM>(FMin), FMax);
}

int TUpDown::Position() {
    if (HandleAllocated()) {
        // UDM_GETPOS32 sets this flag when the buddy's text is not a valid number. The cached
        // FPosition is then returned unchanged.
        BOOL failed = FALSE;
        auto position = static_cast<int>(
            SendMessageW(Handle(), UDM_GETPOS32, 0, reinterpret_cast<LPARAM>(&failed)));
        if (!failed) FPosition = position;
    }
    return FPosition;
}

void TUpDown::SetPosition(int value) {
    FPosition = Clamp(value);
    if (HandleAllocated()) SendMessageW(Handle(), UDM_SETPOS32, 0, FPosition);
}

void TUpDown::SetIncrement(int value) {
    FIncrement = value;
    if (!HandleAllocated()) return;
    UDACCEL accel{0, static_cast<UINT>(FIncrement)};
    SendMessageW(Handle(), UDM_SETACCEL, 1, reinterpret_cast<LPARAM>(&accel));
}

void TUpDown::SetAssociate(TWinControl *value) {
    // The early return stops the hook and the notification from being registered twice for the
    // same control.
    if (value == FAssociate) return;
    if (FAssociate) {
        FAssociate->RemoveMessageHook(TMessageHook(this, &TUpDown::AssociateHook));
        RemoveFreeNotification(FAssociate);
    }
    FAssociate = value;
    if (value) {
        FreeNotification(value);
        value->AddMessageHook(TMessageHook(this, &TUpDown::AssociateHook));
    }
    // While this object is being destroyed, the buddy is not re-attached or resized.
    if (HandleAllocated() && !(ComponentState() & csDestroying))
        AttachBuddy(value ? value->Handle() : nullptr);
}

// Every new window of a control gets its font first (WM_SETFONT): an associate made again (a
// new border, say) is taken as the buddy at once, before it is shown.
void TUpDown::AssociateHook(TObject *, TMessage &message, bool &) {
    if (message.Msg != WM_SETFONT || !HandleAllocated() || !FAssociate->HandleAllocated()) return;
    HWND buddy = FAssociate->Handle();
    // Acts only when the buddy differs, so ordinary font changes on the same window do nothing.
    if (reinterpret_cast<HWND>(SendMessageW(Handle(), UDM_GETBUDDY, 0, 0)) != buddy) {
        // Reads the position before the switch and sends it again after, so that the new window's
        // text shows it.
        Position();
        AttachBuddy(buddy);
        SendMessageW(Handle(), UDM_SETPOS32, 0, FPosition);
    }
}

void TUpDown::SetStyle(bool &field, bool value) {
    // The early return avoids recreating the window when the value is unchanged.
    if (value == field) return;
    Position();
    field = value;
    RecreateWnd();
}

void TUpDown::SetWrap(bool value) {
    SetStyle(FWrap, value);
}

void TUpDown::SetArrowKeys(bool value) {
    SetStyle(FArrowKeys, value);
}

void TUpDown::SetThousands(bool value) {
    SetStyle(FThousands, value);
}

void TUpDown::SetOrientation(TUDOrientation value) {
    if (value == FOrientation) return;
    Position();
    FOrientation = value;
    RecreateWnd();
}

void TUpDown::SetAlignButton(TUDAlignButton value) {
    if (value == FAlignButton) return;
    Position();
    FAlignButton = value;
    RecreateWnd();
}

void TUpDown::Notification(TComponent *component, TOperation operation) {
    TWinControl::Notification(component, operation);
    // The associate is going away, so only the field and the control's buddy are cleared, without
    // touching its hook.
    if (operation == opRemove && component == FAssociate) {
        FAssociate = nullptr;
        if (HandleAllocated()) SendMessageW(Handle(), UDM_SETBUDDY, 0, 0);
    }
}

void TUpDown::Click(TUDBtnType button) {
    if (OnClick) OnClick(this, button);
}

LRESULT TUpDown::WndProc(UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case CN_NOTIFY:
        // UDN_DELTAPOS arrives before the position changes. Returning TRUE cancels the step.
        if (auto *nm = reinterpret_cast<NMUPDOWN *>(lp); nm->hdr.code == UDN_DELTAPOS) {
            // Remembers the direction for the click that follows. For example, a Delta of +1 gives
            // btNext.
            FLastStep = nm->iDelta > 0 ? btNext : btPrev;
            TUDChangingEventArgs args{nm->iPos, nm->iDelta, true};
            if (OnChanging) OnChanging(this, args);
            return args.AllowChange ? FALSE : TRUE;
        }
        break;
    case CN_VSCROLL:
    case CN_HSCROLL:
        // Arrives after a step. The position is refreshed first so that OnClick handlers see the
        // new value.
        if (LOWORD(wp) == SB_THUMBPOSITION) {
            Position();
            Click(FLastStep);
            return 0;
        }
        break;
    default:
        break;
    }
    return TWinControl::WndProc(msg, wp, lp);
}
