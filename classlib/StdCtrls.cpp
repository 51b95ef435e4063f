/*
 * Implements the standard controls: a self-painting base, push button, check box, radio button,
 * group box, label and static text. Each one picks its window class and styles in CreateParams.
 * Where the object holds state, CreateWndDone writes it back into each new window, so the state
 * survives recreation. Notifications arrive reflected as CN_ messages and are handled in WndProc.
 * CaptionNeeds measures each caption for layout. Radio buttons handle their group in code:
 * checking one unchecks its siblings, and arrow keys move the choice.
 */
#include "StdCtrls.h"

#include "classlib/AccessKeyText.h"
#include "classlib/Forms.h"
#include "classlib/ReadingOrder.h"
#include "classlib/TextEllipsis.h"
#include "classlib/TextMeasures.h"
#include "classlib/Themes.h"

#include <algorithm>
#include <vector>

namespace {

// A check box or radio button of a right-to-left text: some systems draw a button's text left
// to right whatever the window's reading order, which scrambles a Hebrew caption with Latin
// words or signed numbers in it; an embedding reads it right to left everywhere.
std::wstring ReadingOrderMarked(const std::wstring &text, bool rightToLeft) {
    return rightToLeft ? RightToLeftReadingText(text) : text;
}

} // namespace

void TCustomControl::CreateParams(TCreateParams &params) {
    TWinControl::CreateParams(params);
    // Redraws the whole client area on any resize, because Paint routines such as the group box
    // frame draw relative to the control's size.
    params.ClassStyle |= CS_HREDRAW | CS_VREDRAW;
}

LRESULT TCustomControl::WndProc(UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_PAINT || msg == WM_PRINTCLIENT) {
        PAINTSTRUCT ps;
        // WM_PAINT gets its DC from BeginPaint, while WM_PRINTCLIENT brings one in wp and needs no
        // BeginPaint or EndPaint.
        HDC dc = msg == WM_PAINT ? BeginPaint(Handle(), &ps) : reinterpret_cast<HDC>(wp);
        // The control's font is selected around Paint, so Paint draws in it, and the previous
        // object is restored afterwards.
        HGDIOBJ old = SelectObject(dc, Font().Handle());
        Paint(dc);
        SelectObject(dc, old);
        if (msg == WM_PAINT) EndPaint(Handle(), &ps);
        return 0;
    }
    return TWinControl::WndProc(msg, wp, lp);
}

const TClassInfo &TButton::StaticClassInfo() {
    // Built once, on the first call. The Action setter gets a plain object and casts it, so an
    // object that is not a TBasicAction becomes null.
    static const TClassInfo info =
        TClassInfoBuilder<TButton>(L"TButton", TWinControl::StaticClassInfo())
            .String(L"Caption", &TWinControl::Caption, &TWinControl::SetCaption)
            .Object(L"Action", &TButton::Action,
                    [](TButton &button, TObject *value) {
                        button.SetAction(dynamic_cast<TBasicAction *>(value));
                    })
            .Build();
    return info;
}

TButton::TButton(TComponent *owner) : TWinControl(owner) {
    // A tab stop, 75 by 25 pixels by default.
    SetTabStop(true);
    SetBounds(0, 0, 75, 25);
}

TButton::TButton(TComponent *owner, const TButtonArgs &args) : TButton(owner) {
    ApplyControlArgs(*this, args);
    FDefault = args.Default;
    FCancel = args.Cancel;
    FModalResult = args.ModalResult;
    // Default and Cancel are stored before the parent is set, and UpdateForm registers them with
    // the form once the window is created.
    SetAction(args.Action);
    OnClick = args.OnClick;
    if (args.Parent) SetParent(args.Parent);
}

TButton::~TButton() = default;

TBasicAction *TButton::Action() const {
    return FActionLink ? FActionLink->Action() : nullptr;
}

void TButton::SetAction(TBasicAction *value) {
    // Only when Attach returns true are the action's values taken, with checkDefaults set while
    // the component is loading.
    if (TButtonActionLink::Attach(*this, FActionLink, value, [this] { return CreateActionLink(); }))
        ActionChange(value, (ComponentState() & csLoading) != 0);
}

std::unique_ptr<TButtonActionLink> TButton::CreateActionLink() {
    return std::make_unique<TButtonActionLink>(this);
}

void TButton::ActionChange(TBasicAction *sender, bool checkDefaults) {
    TButtonActionLink::TakeValues(*this, sender, checkDefaults);
}

void TButton::Notification(TComponent *component, TOperation operation) {
    TWinControl::Notification(component, operation);
    if (operation == opRemove) TButtonActionLink::ActionFreed(FActionLink);
}

void TButton::CreateParams(TCreateParams &params) {
    TWinControl::CreateParams(params);
    params.WinClassName = L"BUTTON";
    params.OwnClass = false;
    // The default style is chosen once, at creation. SetDefault changes it later with BM_SETSTYLE.
    params.Style |= FDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
}

void TButton::UpdateForm() {
    // Registers this button as the form's default or cancel button. A slot is cleared only if it
    // points at this button, so another button's registration stays. Without a parent form nothing
    // happens.
    if (TCustomForm *form = GetParentForm(this)) {
        if (FDefault)
            form->SetDefaultButton(this);
        else if (form->DefaultButton() == this)
            form->SetDefaultButton(nullptr);
        if (FCancel)
            form->SetCancelButton(this);
        else if (form->CancelButton() == this)
            form->SetCancelButton(nullptr);
    }
}

void TButton::CreateWndDone() {
    // Registration waits until the window exists, because at construction the button may not be on
    // a form yet.
    UpdateForm();
}

void TButton::SetDefault(bool value) {
    FDefault = value;
    UpdateForm();
    if (!HandleAllocated()) return;
    // A button that draws itself keeps its style; it shows the change when it paints again.
    if ((GetWindowLongW(Handle(), GWL_STYLE) & BS_TYPEMASK) == BS_OWNERDRAW)
        Invalidate();
    else
        SendMessageW(Handle(), BM_SETSTYLE, value ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON, TRUE);
}

void TButton::SetCancel(bool value) {
    FCancel = value;
    UpdateForm();
}

void TButton::Click() {
    // The form's modal result is set before OnClick or the action runs, so a handler still sees it
    // and can set another.
    if (FModalResult != 0)
        if (TCustomForm *form = GetParentForm(this)) form->SetModalResult(FModalResult);
    TButtonActionLink::Click(*this, OnClick, FActionLink.get());
}

LRESULT TButton::WndProc(UINT msg, WPARAM wp, LPARAM lp) {
    // The button's BN_CLICKED comes back as CN_COMMAND, and it is taken here instead of passing to
    // the base.
    if (msg == CN_COMMAND && HIWORD(wp) == BN_CLICKED) {
        Click();
        return 0;
    }
    return TWinControl::WndProc(msg, wp, lp);
}

namespace {

// A check box's or radio button's caption beside its mark, on one line.
SIZE MarkedCaptionNeeds(TWinControl &control) {
    // An empty caption needs no room. Otherwise the width is the text plus the check mark plus a
    // 4-pixel gap, and the height is the larger of the two. A 60 by 13 text with a 13-pixel mark
    // needs 77 by 13.
    if (control.Caption().empty()) return {0, 0};
    const SIZE text = MeasureText(control.Font().Handle(), control.Caption(), DT_SINGLELINE);
    return {text.cx + GetSystemMetrics(SM_CXMENUCHECK) + 4,
            std::max<LONG>(text.cy, GetSystemMetrics(SM_CYMENUCHECK))};
}

} // namespace

const TClassInfo &TCheckBox::StaticClassInfo() {
    // Registers Caption and Checked for lookup by name; Checked goes through the getter, which
    // reads the window.
    static const TClassInfo info =
        TClassInfoBuilder<TCheckBox>(L"TCheckBox", TWinControl::StaticClassInfo())
            .String(L"Caption", &TWinControl::Caption, &TWinControl::SetCaption)
            .Bool(L"Checked", &TCheckBox::Checked, &TCheckBox::SetChecked)
            .Build();
    return info;
}

TCheckBox::TCheckBox(TComponent *owner) : TWinControl(owner) {
    SetTabStop(true);
    SetBounds(0, 0, 97, 17);
}

TCheckBox::TCheckBox(TComponent *owner, const TCheckBoxArgs &args) : TCheckBox(owner) {
    ApplyControlArgs(*this, args);
    // FChecked is only stored here; CreateWndDone writes it into the window when it is created.
    FChecked = args.Checked;
    OnClick = args.OnClick;
    if (args.Parent) SetParent(args.Parent);
}

std::wstring TCheckBox::WindowText() const {
    // Only the window's text gets the embedding; Caption keeps the text as it was set.
    return ReadingOrderMarked(Caption(), UseRightToLeftReading());
}

void TCheckBox::CreateParams(TCreateParams &params) {
    TWinControl::CreateParams(params);
    params.WinClassName = L"BUTTON";
    params.OwnClass = false;
    // The automatic style toggles the mark on each click without the object's help, which is why
    // the click handler reads it back.
    params.Style |= BS_AUTOCHECKBOX;
}

void TCheckBox::CreateWndDone() {
    // Writes the stored state into each new window, so a recreated check box keeps its mark.
    SendMessageW(Handle(), BM_SETCHECK, FChecked ? BST_CHECKED : BST_UNCHECKED, 0);
}

SIZE TCheckBox::CaptionNeeds(int) {
    return MarkedCaptionNeeds(*this);
}

bool TCheckBox::Checked() const {
    // With a window, the mark is read back and cached. BST_INDETERMINATE counts as unchecked.
    if (HandleAllocated())
        FChecked =
            SendMessageW(const_cast<TCheckBox *>(this)->Handle(), BM_GETCHECK, 0, 0) == BST_CHECKED;
    return FChecked;
}

void TCheckBox::SetChecked(bool value) {
    FChecked = value;
    if (HandleAllocated())
        SendMessageW(Handle(), BM_SETCHECK, value ? BST_CHECKED : BST_UNCHECKED, 0);
}

LRESULT TCheckBox::WndProc(UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == CN_COMMAND && HIWORD(wp) == BN_CLICKED) {
        // Reading Checked first updates FChecked to the toggle that just happened. OnClick then
        // sees the new state, and it survives recreation.
        Checked();
        if (OnClick) OnClick(this);
        return 0;
    }
    return TWinControl::WndProc(msg, wp, lp);
}

const TClassInfo &TRadioButton::StaticClassInfo() {
    static const TClassInfo info =
        TClassInfoBuilder<TRadioButton>(L"TRadioButton", TWinControl::StaticClassInfo())
            .String(L"Caption", &TWinControl::Caption, &TWinControl::SetCaption)
            .Bool(L"Checked", &TRadioButton::Checked, &TRadioButton::SetChecked)
            .Build();
    return info;
}

TRadioButton::TRadioButton(TComponent *owner) : TWinControl(owner) {
    // No tab stop by default: SetChecked makes the tab stop follow the check, so only the checked
    // button of a group takes one.
    SetBounds(0, 0, 113, 17);
}

TRadioButton::TRadioButton(TComponent *owner, const TRadioButtonArgs &args) : TRadioButton(owner) {
    ApplyControlArgs(*this, args);
    OnClick = args.OnClick;
    if (args.Parent) SetParent(args.Parent);
    // Checked is set after the parent, so that checking can find and uncheck the siblings.
    SetChecked(args.Checked);
}

std::wstring TRadioButton::WindowText() const {
    return ReadingOrderMarked(Caption(), UseRightToLeftReading());
}

void TRadioButton::CreateParams(TCreateParams &params) {
    TWinControl::CreateParams(params);
    params.WinClassName = L"BUTTON";
    params.OwnClass = false;
    // Not the automatic kind: the button checks itself only through SetChecked, so its state is
    // the object's and survives re-creation.
    params.Style |= BS_RADIOBUTTON;
}

void TRadioButton::CreateWndDone() {
    SendMessageW(Handle(), BM_SETCHECK, FChecked ? BST_CHECKED : BST_UNCHECKED, 0);
}

SIZE TRadioButton::CaptionNeeds(int) {
    return MarkedCaptionNeeds(*this);
}

void TRadioButton::SetChecked(bool value) {
    // The early return for an unchanged value ends the recursion. A sibling that is already
    // unchecked returns at once, and one being unchecked stops at the value test below without
    // visiting the others.
    if (value == FChecked) return;
    FChecked = value;
    SetTabStop(value);
    if (HandleAllocated())
        SendMessageW(Handle(), BM_SETCHECK, value ? BST_CHECKED : BST_UNCHECKED, 0);
    if (!value || !Parent()) return;
    // The group is every TRadioButton child of the same parent.
    for (int i = 0; i < Parent()->ControlCount(); ++i)
        if (auto *other = dynamic_cast<TRadioButton *>(Parent()->Controls(i));
            other && other != this)
            other->SetChecked(false);
}

void TRadioButton::Choose() {
    // Checking and OnClick happen only when the choice changes, so clicking a button that is
    // already checked does nothing.
    if (FChecked) return;
    SetChecked(true);
    Click();
}

void TRadioButton::Click() {
    if (OnClick) OnClick(this);
}

void TRadioButton::WantKeys(UINT &code, const MSG *) {
    // Asks the dialog navigation to leave arrow keys to the button, so KeyDown receives them.
    code |= DLGC_WANTARROWS;
}

void TRadioButton::KeyDown(TKeyEventArgs &args) {
    TWinControl::KeyDown(args);
    // Down and Right move forward, Up and Left move back, and other keys are left alone.
    const int step = args.Key == VK_DOWN || args.Key == VK_RIGHT ? 1
                     : args.Key == VK_UP || args.Key == VK_LEFT  ? -1
                                                                 : 0;
    if (step == 0 || !Parent()) return;
    // The arrow key is consumed even if no other button can take the choice.
    args.Key = 0;
    // The next radio button of the parent that can take the choice, round the end.
    std::vector<TRadioButton *> group;
    int self = 0;
    for (int i = 0; i < Parent()->ControlCount(); ++i)
        if (auto *b = dynamic_cast<TRadioButton *>(Parent()->Controls(i))) {
            // self is this button's position among the radio buttons, in the parent's order.
            if (b == this) self = static_cast<int>(group.size());
            group.push_back(b);
        }
    const int n = static_cast<int>(group.size());
    for (int k = 1; k < n; ++k) {
        // Wraps round both ends. With n = 3, self = 0, step = -1 and k = 1: ((0 - 1) % 3 + 3) % 3
        // = 2, the last button. Since k stops before n, this button is never revisited.
        TRadioButton *next = group[static_cast<size_t>(((self + step * k) % n + n) % n)];
        // Disabled, hidden and windowless buttons are passed over. If all are skipped, nothing
        // changes.
        if (!next->Enabled() || !next->Visible() || !next->HandleAllocated()) continue;
        next->SetFocus();
        next->Choose();
        return;
    }
}

LRESULT TRadioButton::WndProc(UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == CN_COMMAND && HIWORD(wp) == BN_CLICKED) {
        // The plain radio style does not check itself, so a click makes the choice through Choose.
        Choose();
        return 0;
    }
    return TWinControl::WndProc(msg, wp, lp);
}

const TClassInfo &TGroupBox::StaticClassInfo() {
    static const TClassInfo info =
        TClassInfoBuilder<TGroupBox>(L"TGroupBox", TCustomControl::StaticClassInfo())
            .String(L"Caption", &TWinControl::Caption, &TWinControl::SetCaption)
            .Build();
    return info;
}

TGroupBox::TGroupBox(TComponent *owner) : TCustomControl(owner) {
    SetBounds(0, 0, 185, 105);
}

TGroupBox::TGroupBox(TComponent *owner, const TGroupBoxArgs &args) : TGroupBox(owner) {
    ApplyControlArgs(*this, args);
    if (args.Parent) SetParent(args.Parent);
}

void TGroupBox::CreateParams(TCreateParams &params) {
    TCustomControl::CreateParams(params);
    params.WinClassName = L"OrvixGroupBox";
    // WS_EX_CONTROLPARENT lets dialog navigation tab into the controls inside the box.
    params.ExStyle |= WS_EX_CONTROLPARENT;
}

LRESULT TGroupBox::WndProc(UINT msg, WPARAM wp, LPARAM lp) {
    // When parent backgrounds are on and themes are enabled, the box shows its parent's
    // background, through the theme if possible, else through PaintParentBackground. Returning 1
    // marks the background as erased.
    if (msg == WM_ERASEBKGND && ParentBackground() && ThemeServices::Enabled()) {
        HDC dc = reinterpret_cast<HDC>(wp);
        RECT r;
        GetClientRect(Handle(), &r);
        if (!ThemeServices::DrawParentBackground(Handle(), dc, &r)) PaintParentBackground(dc);
        return 1;
    }
    return TCustomControl::WndProc(msg, wp, lp);
}

SIZE TGroupBox::CaptionNeeds(int) {
    if (Caption().empty()) return {0, 0};
    // Paint draws the title in from the corner; the frame line needs as much beyond.
    const SIZE text = MeasureText(Font().Handle(), Caption(), DT_SINGLELINE | DT_HIDEPREFIX);
    // Example: a 70-pixel title with an inset of 8 needs 86 pixels of width.
    return {text.cx + 2 * TitleInset(), text.cy};
}

void TGroupBox::Paint(HDC dc) {
    SIZE h = TextExtent(Font().Handle(), L"0");
    // The frame's top edge is half a character height down, less one, so the etched line runs
    // through the middle of the title.
    RECT frame{0, h.cy / 2 - 1, Width(), Height()};
    DrawEdge(dc, &frame, EDGE_ETCHED, BF_RECT);
    if (!Caption().empty()) {
        SIZE t = TextExtent(Font().Handle(), Caption());
        const int inset = TitleInset();
        RECT r{inset, 0, inset + t.cx, h.cy};
        // Moves the title to the right corner. With width 185, a title of 60 and an inset of 8,
        // the title spans 117 to 177, which leaves 8 pixels to the right edge.
        if (UseRightToLeftReading()) OffsetRect(&r, Width() - t.cx - 2 * inset, 0);
        SetBkColor(dc, ColorToRGB(Color()));
        SetTextColor(dc, ColorToRGB(Font().Color()));
        // An opaque background in the control's colour blanks the frame line under the title.
        SetBkMode(dc, OPAQUE);
        DrawAccessKeyText(dc, Caption(), r,
                          DT_SINGLELINE | DT_LEFT | (UseRightToLeftReading() ? DT_RTLREADING : 0));
    }
}

const TClassInfo &TLabel::StaticClassInfo() {
    static const TClassInfo info =
        TClassInfoBuilder<TLabel>(L"TLabel", TWinControl::StaticClassInfo())
            .String(L"Caption", &TWinControl::Caption, &TWinControl::SetCaption)
            .Bool(L"WordWrap", &TLabel::WordWrap, &TLabel::SetWordWrap)
            .Build();
    return info;
}

TLabel::TLabel(TComponent *owner) : TWinControl(owner) {
    SetParentColor(true);
    SetBounds(0, 0, 65, 13);
}

TLabel::TLabel(TComponent *owner, const TLabelArgs &args) : TLabel(owner) {
    // These fields are set before the control arguments are applied, so any sizing or window style
    // derived during that step already sees them.
    FWordWrap = args.WordWrap;
    FEllipsisPosition = args.EllipsisPosition;
    FTransparent = args.Transparent;
    ApplyControlArgs(*this, args);
    OnClick = args.OnClick;
    if (args.Parent) SetParent(args.Parent);
}

void TLabel::CreateParams(TCreateParams &params) {
    TWinControl::CreateParams(params);
    params.WinClassName = L"STATIC";
    params.OwnClass = false;
    // SS_NOTIFY: clicks and mouse messages reach the label instead of passing to its parent.
    // The text type is one value of SS_TYPEMASK: SS_RIGHT with SS_LEFTNOWORDWRAP would make
    // SS_BITMAP and show nothing, so a right-to-left label keeps SS_RIGHT alone (it is sized to
    // its text and does not wrap).
    params.Style |= SS_NOTIFY;
    if (UseRightToLeftReading())
        params.Style |= SS_RIGHT;
    else
        params.Style |= FWordWrap ? SS_LEFT : SS_LEFTNOWORDWRAP;
    if (FEllipsisPosition == epPathEllipsis)
        params.Style |= SS_PATHELLIPSIS;
    else if (FEllipsisPosition == epEndEllipsis)
        params.Style |= SS_ENDELLIPSIS;
    else if (FEllipsisPosition == epWordEllipsis)
        params.Style |= SS_WORDELLIPSIS;
    // Without SS_NOPREFIX, an & in the caption marks the access key instead of showing.
    if (!FShowAccelChar) params.Style |= SS_NOPREFIX;
}

SIZE TLabel::CaptionNeeds(int width) {
    const UINT prefix = FShowAccelChar ? 0 : DT_NOPREFIX;
    // A label that shortens its text shows data, not a caption to fit: only its line's height,
    // which the data will need.
    if (FEllipsisPosition != epNone)
        return {0, MeasureText(Font().Handle(), Caption().empty() ? L"Ag" : Caption(),
                               DT_SINGLELINE | prefix)
                       .cy};
    if (Caption().empty()) return {0, 0};
    if (!FWordWrap) return MeasureText(Font().Handle(), Caption(), DT_SINGLELINE | prefix);
    // A wrapped caption is measured at the offered width, at least 1 pixel.
    return MeasureText(Font().Handle(), Caption(), DT_WORDBREAK | DT_EXPANDTABS | prefix,
                       std::max(width, 1));
}

void TLabel::CreateWndDone() {
    TWinControl::CreateWndDone();
    ShowFittedPath();
}

void TLabel::ShowFittedPath() {
    // Computes the path ellipsis itself, measured with the label's font and flags, and writes it
    // only to the window, so Caption keeps the full text. This runs again on resize, caption
    // change and font change.
    if (FEllipsisPosition != epPathEllipsis || !HandleAllocated()) return;
    const UINT flags = DT_SINGLELINE | (FShowAccelChar ? 0 : DT_NOPREFIX);
    HFONT font = Font().Handle();
    const std::wstring shown =
        PathEllipsis(Caption(), ClientWidth(), [font, flags](const std::wstring &text) {
            return static_cast<int>(MeasureTextNow(font, text, flags).cx);
        });
    SetWindowTextW(Handle(), shown.c_str());
}

void TLabel::SetShowAccelChar(bool value) {
    if (value == FShowAccelChar) return;
    FShowAccelChar = value;
    // Accelerator display, ellipsis and word wrap are creation styles, so changing any of them
    // recreates the window.
    RecreateWnd();
}

void TLabel::Click() {
    if (OnClick) OnClick(this);
}

LRESULT TLabel::WndProc(UINT msg, WPARAM wp, LPARAM lp) {
    // STN_CLICKED arrives only because the style includes SS_NOTIFY.
    if (msg == CN_COMMAND && HIWORD(wp) == STN_CLICKED) {
        Click();
        return 0;
    }
    if (msg == WM_SIZE) {
        // The base handles the resize first, so the path is fitted to the new client width.
        const LRESULT result = TWinControl::WndProc(msg, wp, lp);
        ShowFittedPath();
        return result;
    }
    if (msg == CN_CTLCOLORSTATIC && FTransparent) {
        HDC dc = reinterpret_cast<HDC>(wp);
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, ColorToRGB(Font().Color()));
        // A hollow brush with a transparent background mode lets the parent show through around
        // the text.
        return reinterpret_cast<LRESULT>(GetStockObject(HOLLOW_BRUSH));
    }
    return TWinControl::WndProc(msg, wp, lp);
}

void TLabel::SetEllipsisPosition(TEllipsisPosition value) {
    if (value == FEllipsisPosition) return;
    FEllipsisPosition = value;
    RecreateWnd();
}

void TLabel::SetWordWrap(bool value) {
    FWordWrap = value;
    // The window is recreated for the new style before AdjustBounds, which does nothing while
    // wrapping is on.
    RecreateWnd();
    AdjustBounds();
}

void TLabel::SetAutoSize(bool value) {
    FAutoSize = value;
    AdjustBounds();
}

void TLabel::SetTransparent(bool value) {
    FTransparent = value;
    Invalidate();
}

void TLabel::TextChanged() {
    AdjustBounds();
    ShowFittedPath();
    // A hollow brush never erases, so the old text would remain on the parent. Repainting that
    // area clears it.
    if (FTransparent) RepaintBehind();
}

void TLabel::RepaintBehind() {
    if (!HandleAllocated() || !Parent() || !Parent()->HandleAllocated()) return;
    RECT rect;
    GetWindowRect(Handle(), &rect);
    // The label's screen rectangle is mapped into the parent's client coordinates. The parent then
    // repaints that area and its children at once.
    MapWindowPoints(nullptr, Parent()->Handle(), reinterpret_cast<POINT *>(&rect), 2);
    RedrawWindow(Parent()->Handle(), &rect, nullptr,
                 RDW_ERASE | RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
}

void TLabel::FontChanged() {
    TWinControl::FontChanged();
    AdjustBounds();
    ShowFittedPath();
}

void TLabel::AdjustBounds() {
    // Sizes only an auto-sized label without wrapping or ellipsis. An empty caption is measured as
    // one space, so the label keeps a line's height.
    if (!FAutoSize || FWordWrap || FEllipsisPosition != epNone) return;
    SIZE s = TextExtent(Font().Handle(), Caption().empty() ? L" " : Caption());
    SetBounds(Left(), Top(), s.cx, s.cy);
}

const TClassInfo &TStaticText::StaticClassInfo() {
    static const TClassInfo info =
        TClassInfoBuilder<TStaticText>(L"TStaticText", TWinControl::StaticClassInfo())
            .String(L"Caption", &TWinControl::Caption, &TWinControl::SetCaption)
            .Build();
    return info;
}

TStaticText::TStaticText(TComponent *owner) : TWinControl(owner) {
    SetParentColor(true);
    // Takes the parent's colour, 65 by 17 pixels by default.
    SetBounds(0, 0, 65, 17);
}

void TStaticText::CreateParams(TCreateParams &params) {
    TWinControl::CreateParams(params);
    params.WinClassName = L"STATIC";
    params.OwnClass = false;
    // SS_LEFT wraps the text, and SS_NOTIFY lets clicks reach the control.
    params.Style |= SS_LEFT | SS_NOTIFY;
}

SIZE TStaticText::CaptionNeeds(int width) {
    if (Caption().empty()) return {0, 0};
    // The caption is measured wrapped at the offered width, at least 1 pixel, to match the
    // wrapping style.
    return MeasureText(Font().Handle(), Caption(), DT_WORDBREAK | DT_EXPANDTABS,
                       std::max(width, 1));
}

void TStaticText::SetTransparent(bool value) {
    FTransparent = value;
    // Only invalidates, so the change shows at the next paint.
    Invalidate();
}
