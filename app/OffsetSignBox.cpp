/*
 * Implements the focusable box that shows the sign of an offset, highlighted while it has the
 * focus. User actions go through ChooseSign, which sets the value and then fires OnChange.
 * SetPositive alone changes the value silently, and repaints only when the value actually changes.
 */
#include "OffsetSignBox.h"

const TClassInfo &TOffsetSignBox::StaticClassInfo() {
    static const TClassInfo info =
        TClassInfoBuilder<TOffsetSignBox>(L"TOffsetSignBox", TWinControl::StaticClassInfo())
            .Build();
    return info;
}

TOffsetSignBox::TOffsetSignBox(TComponent *owner) : TCustomControl(owner) {
    SetTabStop(true);
    SetColor(clWindow);
}

void TOffsetSignBox::CreateParams(TCreateParams &params) {
    TCustomControl::CreateParams(params);
    params.WinClassName = L"OrvixOffsetSign";
    // The sunken edge of the picker beside it: the two read as one box.
    params.ExStyle |= WS_EX_CLIENTEDGE;
}

void TOffsetSignBox::SetPositive(bool value) {
    if (value == FPositive) return;
    FPositive = value;
    Invalidate();
}

void TOffsetSignBox::ChooseSign(bool positive) {
    SetPositive(positive);
    if (OnChange) OnChange(this);
}

LRESULT TOffsetSignBox::WndProc(UINT msg, WPARAM wp, LPARAM lp) {
    // The sign is drawn as selected while the box has the focus.
    if (msg == WM_SETFOCUS || msg == WM_KILLFOCUS) Invalidate();
    return TCustomControl::WndProc(msg, wp, lp);
}

void TOffsetSignBox::Paint(HDC dc) {
    RECT r{};
    GetClientRect(Handle(), &r);
    const bool enabled = Enabled();
    FillRect(dc, &r, GetSysColorBrush(enabled ? COLOR_WINDOW : COLOR_BTNFACE));
    const wchar_t *sign = FPositive ? L"+" : L"-";
    const SIZE size = TextExtent(Font().Handle(), L"+");
    // The field is the width of "+" plus 2 pixels, centred in the client area, so the highlight
    // has the same size for either sign. For example, a client area 20 wide with "+" 8 wide gives
    // a field from 5 to 15.
    RECT field{(r.right - size.cx) / 2 - 1, (r.bottom - size.cy) / 2, 0, 0};
    field.right = field.left + size.cx + 2;
    field.bottom = field.top + size.cy;
    const bool selected = enabled && GetFocus() == Handle();
    if (selected) FillRect(dc, &field, GetSysColorBrush(COLOR_HIGHLIGHT));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(!enabled   ? COLOR_GRAYTEXT
                                 : selected ? COLOR_HIGHLIGHTTEXT
                                            : COLOR_WINDOWTEXT));
    DrawTextW(dc, sign, -1, &field, DT_CENTER | DT_SINGLELINE | DT_NOPREFIX);
}

void TOffsetSignBox::KeyDown(TKeyEventArgs &args) {
    TCustomControl::KeyDown(args);
    // Keys with Alt or Ctrl are left untouched for the default handling.
    if (args.Shift & (ssAlt | ssCtrl)) return;
    const bool shift = (args.Shift & ssShift) != 0;
    switch (args.Key) {
    case VK_END:
    case VK_SUBTRACT:
    case VK_OEM_MINUS:
        ChooseSign(false);
        break;
    case VK_HOME:
    case VK_ADD:
        ChooseSign(true);
        break;
    case VK_OEM_PLUS: // "+" is its shifted character on most layouts
        if (!shift) return;
        ChooseSign(true);
        break;
    case VK_UP:
    // Up and Down each flip the sign, whichever it is.
    case VK_DOWN:
        ChooseSign(!FPositive);
        break;
    case VK_RIGHT:
        // Right moves the focus to the next tab stop within the parent window. It does nothing
        // when the box is the only stop.
        if (HWND next = GetNextDlgTabItem(GetParent(Handle()), Handle(), FALSE);
            next && next != Handle())
            ::SetFocus(next);
        break;
    default:
        return;
    }
    // Clearing Key marks the key as handled. Keys that match no case return above with Key
    // unchanged.
    args.Key = 0;
}

// The sign keys were taken as keys; their characters would only beep.
void TOffsetSignBox::KeyPress(TKeyPressEventArgs &args) {
    TCustomControl::KeyPress(args);
    if (args.Key == L'+' || args.Key == L'-') args.Key = 0;
}

void TOffsetSignBox::MouseDown(const TMouseEventArgs &args) {
    TCustomControl::MouseDown(args);
    if (args.Button != mbLeft || !Enabled()) return;
    // A left click takes the focus and then flips the sign.
    SetFocus();
    ChooseSign(!FPositive);
}

void TOffsetSignBox::WantKeys(UINT &code, const MSG *msg) {
    TCustomControl::WantKeys(code, msg);
    // Asking for arrows and characters keeps the dialog from using the arrows for navigation, and
    // lets "+" and "-" reach KeyPress.
    code |= DLGC_WANTARROWS | DLGC_WANTCHARS;
}
