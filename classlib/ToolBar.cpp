/*
 * Keeps a list of TToolButton objects on a TToolBar and mirrors it in the system toolbar control.
 * Changes that alter layout delete and re-add every native button in list order, so a button's
 * list index is also its native index. Other changes update one button's state and image by that
 * index. Each button carries its own command id, which maps a reflected command back to it.
 * Controls sit over separators and are moved to their item rectangles after every change. Custom
 * draw adds divider lines, the erase message can paint a gradient, and tool tips are answered from
 * the buttons' hints.
 */
#include "ToolBar.h"

#include "classlib/CommandIds.h"

#include <algorithm>

namespace {

// Both styles become BTNS_SEP; a divider also gets an etched line from PaintDividers.
bool IsGap(TToolButtonStyle style) {
    return style == tbsSeparator || style == tbsDivider;
}

BYTE ButtonStyle(TToolButtonStyle style) {
    switch (style) {
    case tbsCheck:
        return BTNS_CHECK;
    case tbsDropDown:
        return BTNS_DROPDOWN;
    case tbsSeparator:
    case tbsDivider:
        return BTNS_SEP;
    default:
        // Any other style, including plain buttons, is a push button.
        return BTNS_BUTTON;
    }
}

std::wstring ShortHint(const std::wstring &hint) {
    // Keeps the text before the first '|'; with no '|', find gives npos and the whole hint is
    // kept. For example, "Open|Opens a file" gives "Open".
    return hint.substr(0, hint.find(L'|'));
}

} // namespace

// --- buttons --------------------------------------------------------------------------------

TToolButton::TToolButton(TComponent *owner) : TComponent(owner), FCommand(AllocateCommandId()) {}

TToolButton::~TToolButton() {
    // The button leaves its bar, which deletes its native button, before its command id is
    // released, so the id is never free while the bar still uses it.
    Destroying();
    SetToolBar(nullptr);
    FActionLink.reset();
    ReleaseCommandId(FCommand);
}

void TToolButton::SetToolBar(TToolBar *value) {
    // A repeated bar returns early, so a button is never listed twice on one bar.
    if (value == FToolBar) return;
    if (FToolBar) FToolBar->Remove(this);
    FToolBar = value;
    if (!value) return;
    // Appended at the end of the new bar's list; without a window, the native button is made later
    // by CreateWndDone.
    value->FButtons.push_back(this);
    if (value->HandleAllocated()) value->RebuildButtons();
}

int TToolButton::Index() const {
    // Returns -1 when the button is on no bar.
    if (!FToolBar) return -1;
    auto &buttons = FToolBar->FButtons;
    auto it = std::find(buttons.begin(), buttons.end(), this);
    return it == buttons.end() ? -1 : static_cast<int>(it - buttons.begin());
}

void TToolButton::Changed(bool rebuild) {
    // Nothing is sent until the bar has a window. Rebuild is for changes to size or layout; the
    // rest update only state and image.
    if (!FToolBar || !FToolBar->HandleAllocated()) return;
    if (rebuild)
        FToolBar->RebuildButtons();
    else
        FToolBar->UpdateButton(this);
}

void TToolButton::SetCaption(const std::wstring &value) {
    if (value == FCaption) return;
    FCaption = value;
    // The layout changes only when captions are shown; otherwise the caption is stored for the
    // next rebuild.
    Changed(FToolBar && FToolBar->ShowCaptions());
}

void TToolButton::SetImageIndex(int value) {
    if (value == FImageIndex) return;
    FImageIndex = value;
    Changed(false);
}

void TToolButton::SetStyle(TToolButtonStyle value) {
    if (value == FStyle) return;
    FStyle = value;
    Changed(true);
}

void TToolButton::SetEnabled(bool value) {
    if (value == FEnabled) return;
    FEnabled = value;
    Changed(false);
}

bool TToolButton::Down() const {
    // The control toggles a check button on each click, so its checked state is read from the bar
    // rather than from FDown.
    if (FToolBar && FToolBar->HandleAllocated() && FStyle == tbsCheck)
        return SendMessageW(FToolBar->Handle(), TB_ISBUTTONCHECKED, FCommand, 0) != 0;
    return FDown;
}

void TToolButton::SetDown(bool value) {
    // No early return, because FDown can lag the bar's own check state and comparing against it
    // could skip a needed update.
    FDown = value;
    Changed(false);
}

void TToolButton::SetVisible(bool value) {
    if (value == FVisible) return;
    FVisible = value;
    Changed(false);
    // A control placed over this button is shown or hidden along with it.
    if (FControl) FControl->SetVisible(value);
}

void TToolButton::SetWidth(int value) {
    if (value == FWidth) return;
    FWidth = value;
    Changed(true);
}

TBasicAction *TToolButton::Action() const {
    return FActionLink ? FActionLink->Action() : nullptr;
}

void TToolButton::SetAction(TBasicAction *value) {
    // ActionChange runs only when Attach reports a change, with default checking tied to whether
    // the component is loading.
    if (TToolButtonActionLink::Attach(*this, FActionLink, value))
        ActionChange(value, (ComponentState() & csLoading) != 0);
}

void TToolButton::ActionChange(TBasicAction *sender, bool checkDefaults) {
    TToolButtonActionLink::TakeValues(*this, sender, checkDefaults);
}

void TToolButton::Notification(TComponent *component, TOperation operation) {
    TComponent::Notification(component, operation);
    if (operation != opRemove) return;
    TToolButtonActionLink::ActionFreed(FActionLink);
    // Clearing FControl stops PositionControls from touching a freed control.
    if (component == FControl) FControl = nullptr;
}

void TToolButton::Click() {
    TToolButtonActionLink::Click(*this, OnClick, FActionLink.get());
}

// --- the bar --------------------------------------------------------------------------------

TToolBar::TToolBar(TComponent *owner) : TWinControl(owner) {
    // The default bar is 150 by 29 pixels and aligned to the top.
    SetBounds(0, 0, 150, 29);
    SetAlign(alTop);
    // Any change to the image list re-applies it to the native bar.
    FImagesLink.OnChange = [this](TObject *) { ApplyImages(); };
}

TToolBar::TToolBar(TComponent *owner, const TToolBarArgs &args) : TToolBar(owner) {
    ApplyControlArgs(*this, args);
    SetImages(args.Images);
    SetShowCaptions(args.ShowCaptions);
    SetList(args.List);
    SetFlat(args.Flat);
    SetDrawingStyle(args.DrawingStyle);
    for (const TToolButtonArgs &b : args.Buttons) {
        // AddButton sets style and caption before the button joins the bar; the other values go
        // through the setters afterwards.
        TToolButton *button = AddButton(b.Style, b.Caption);
        button->SetHint(b.Hint);
        button->SetImageIndex(b.ImageIndex);
        button->SetAction(b.Action);
        button->OnClick = b.OnClick;
    }
    // The parent is set last, after every button is in the list.
    if (args.Parent) SetParent(args.Parent);
}

// The buttons may outlive the bar (their owner frees them): they leave it first.
TToolBar::~TToolBar() {
    Destroying();
    FDestroying = true;
    for (TToolButton *button : FButtons)
        button->FToolBar = nullptr;
    FButtons.clear();
}

TToolButton *TToolBar::Buttons(int index) const {
    // Out-of-range and negative indexes give null; HintAt relies on this for hit-test misses.
    if (index < 0 || index >= ButtonCount()) return nullptr;
    return FButtons[static_cast<size_t>(index)];
}

TToolButton *TToolBar::AddButton(TToolButtonStyle style, const std::wstring &caption) {
    // The bar owns the button. Style and caption are set directly so that joining the bar sends
    // the native button once, with no extra Changed call.
    auto *button = new TToolButton(this);
    button->FStyle = style;
    button->FCaption = caption;
    button->SetToolBar(this);
    return button;
}

TToolButton *TToolBar::AddControl(TWinControl *control) {
    auto *button = new TToolButton(this);
    button->FStyle = tbsSeparator;
    // The separator is as wide as the control, leaving a gap of that size for it.
    button->FWidth = control->Width();
    button->FControl = control;
    // Lets the button learn when the control is freed, in Notification.
    button->FreeNotification(control);
    button->SetToolBar(this);
    control->SetParent(this);
    PositionControls();
    return button;
}

TToolButton *TToolBar::ButtonOfCommand(UINT command) const {
    // A linear search; a command of no button gives null.
    for (TToolButton *button : FButtons)
        if (button->FCommand == command) return button;
    return nullptr;
}

void TToolBar::Remove(TToolButton *button) {
    auto it = std::find(FButtons.begin(), FButtons.end(), button);
    if (it == FButtons.end()) return;
    if (HandleAllocated())
        SendMessageW(Handle(), TB_DELETEBUTTON, static_cast<WPARAM>(it - FButtons.begin()), 0);
    FButtons.erase(it);
    PositionControls();
}

void TToolBar::CreateParams(TCreateParams &params) {
    TWinControl::CreateParams(params);
    params.WinClassName = TOOLBARCLASSNAMEW;
    params.OwnClass = false;
    // The layer places the bar; the bar does not size or move itself.
    params.Style |= CCS_NOPARENTALIGN | CCS_NORESIZE | CCS_NODIVIDER | TBSTYLE_TOOLTIPS;
    // Flat and list come from the fields, so a recreated window keeps them.
    if (FFlat) params.Style |= TBSTYLE_FLAT;
    if (FList) params.Style |= TBSTYLE_LIST;
}

void TToolBar::CreateWndDone() {
    TWinControl::CreateWndDone();
    HWND wnd = Handle();
    // The toolbar control needs the TBBUTTON size before any buttons are added, so this is sent
    // first.
    SendMessageW(wnd, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
    // Draws the arrow of tbsDropDown buttons as a separate part.
    SendMessageW(wnd, TB_SETEXTENDEDSTYLE, 0, TBSTYLE_EX_DRAWDDARROWS);
    ApplyImages();
    // Images are set before buttons are added.
    RebuildButtons();
}

void TToolBar::RebuildButtons() {
    if (!HandleAllocated()) return;
    HWND wnd = Handle();
    // Every native button is deleted from index 0 until none is left, then the whole list is added
    // again.
    while (SendMessageW(wnd, TB_BUTTONCOUNT, 0, 0) > 0)
        SendMessageW(wnd, TB_DELETEBUTTON, 0, 0);
    std::vector<TBBUTTON> buttons;
    for (TToolButton *b : FButtons) {
        TBBUTTON tb{};
        const bool gap = IsGap(b->FStyle);
        // For a separator, iBitmap holds its width in pixels; a negative image index means no
        // image.
        tb.iBitmap = gap ? b->FWidth : b->FImageIndex >= 0 ? b->FImageIndex : I_IMAGENONE;
        tb.idCommand = static_cast<int>(b->FCommand);
        tb.fsState = static_cast<BYTE>(
            (b->FEnabled ? TBSTATE_ENABLED : 0) | (b->FVisible ? 0 : TBSTATE_HIDDEN) |
            (b->FDown ? (b->FStyle == tbsCheck ? TBSTATE_CHECKED : TBSTATE_PRESSED) : 0));
        tb.fsStyle = static_cast<BYTE>(ButtonStyle(b->FStyle) |
                                       (!gap && FShowCaptions && FList ? BTNS_AUTOSIZE : 0));
        // Without captions, -1 gives the button no string.
        tb.iString = !gap && FShowCaptions ? reinterpret_cast<INT_PTR>(b->FCaption.c_str()) : -1;
        buttons.push_back(tb);
    }
    // Skipped for an empty list.
    if (!buttons.empty())
        SendMessageW(wnd, TB_ADDBUTTONSW, buttons.size(), reinterpret_cast<LPARAM>(buttons.data()));
    PositionControls();
    Invalidate();
}

void TToolBar::UpdateButton(TToolButton *button) {
    const int index = button->Index();
    if (!HandleAllocated() || index < 0) return;
    TBBUTTONINFOW info{};
    info.cbSize = sizeof(info);
    // Only state and, for non-gaps, the image are changed; a gap's iBitmap is its width and is
    // left alone.
    info.dwMask = TBIF_BYINDEX | TBIF_STATE;
    info.fsState = static_cast<BYTE>(
        (button->FEnabled ? TBSTATE_ENABLED : 0) | (button->FVisible ? 0 : TBSTATE_HIDDEN) |
        (button->FDown ? (button->FStyle == tbsCheck ? TBSTATE_CHECKED : TBSTATE_PRESSED) : 0));
    if (!IsGap(button->FStyle)) {
        info.dwMask |= TBIF_IMAGE;
        info.iImage = button->FImageIndex >= 0 ? button->FImageIndex : I_IMAGENONE;
    }
    SendMessageW(Handle(), TB_SETBUTTONINFOW, static_cast<WPARAM>(index),
                 reinterpret_cast<LPARAM>(&info));
    PositionControls();
}

void TToolBar::PositionControls() {
    if (!HandleAllocated()) return;
    for (int i = 0; i < ButtonCount(); ++i) {
        TWinControl *control = FButtons[static_cast<size_t>(i)]->FControl;
        // A control the button no longer parents is left where it is.
        if (!control || control->Parent() != this) continue;
        RECT r{};
        // If the bar gives no rectangle for the item, the control keeps its old bounds.
        if (Perform(TB_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&r)))
            control->SetBounds(r.left, r.top, r.right - r.left, r.bottom - r.top);
    }
}

void TToolBar::SetImages(TCustomImageList *value) {
    if (value == FImages) return;
    // The free notification moves from the old list to the new one.
    if (FImages) RemoveFreeNotification(FImages);
    FImages = value;
    FImagesLink.SetImages(value);
    if (value) FreeNotification(value);
    ApplyImages();
}

void TToolBar::ChangeScale(int m, int d) {
    // A separator's width is in the bar's pixels, as a placed control's is.
    for (TToolButton *button : FButtons)
        if (IsGap(button->FStyle)) button->FWidth = MulDiv(button->FWidth, m, d);
    ApplyImages();
    RebuildButtons();
}

void TToolBar::ApplyImages() {
    if (!HandleAllocated()) return;
    HWND wnd = Handle();
    SendMessageW(wnd, TB_SETIMAGELIST, 0,
                 reinterpret_cast<LPARAM>(FImagesShown.Update(FImages, CurrentPixelsPerInch())));
    // With no images the bitmap size is 0 by 0, so buttons keep no room for an image.
    if (!FImages) SendMessageW(wnd, TB_SETBITMAPSIZE, 0, MAKELPARAM(0, 0));
    PositionControls();
    Invalidate();
}

void TToolBar::Notification(TComponent *component, TOperation operation) {
    TWinControl::Notification(component, operation);
    if (operation == opRemove && component && component == FImages) {
        FImages = nullptr;
        // No re-apply while the bar itself is being destroyed.
        if (!(ComponentState() & csDestroying)) ApplyImages();
    }
}

void TToolBar::ApplyStyle(DWORD style, bool on) {
    if (!HandleAllocated()) return;
    HWND wnd = Handle();
    DWORD current = static_cast<DWORD>(SendMessageW(wnd, TB_GETSTYLE, 0, 0));
    // Read, change and write back only the given style bits, then rebuild because list and flat
    // change the button sizes.
    SendMessageW(wnd, TB_SETSTYLE, 0, on ? current | style : current & ~style);
    RebuildButtons();
}

void TToolBar::SetShowCaptions(bool value) {
    if (value == FShowCaptions) return;
    FShowCaptions = value;
    RebuildButtons();
}

void TToolBar::SetList(bool value) {
    if (value == FList) return;
    FList = value;
    ApplyStyle(TBSTYLE_LIST, value);
}

void TToolBar::SetFlat(bool value) {
    if (value == FFlat) return;
    FFlat = value;
    ApplyStyle(TBSTYLE_FLAT, value);
}

void TToolBar::SetDrawingStyle(TTBDrawingStyle value) {
    if (value == FDrawingStyle) return;
    FDrawingStyle = value;
    // Repaints so the erase message applies the new style.
    Invalidate();
}

std::wstring TToolBar::HintAt(POINT clientPoint) const {
    if (HandleAllocated()) {
        auto index =
            static_cast<int>(SendMessageW(const_cast<TToolBar *>(this)->Handle(), TB_HITTEST, 0,
                                          reinterpret_cast<LPARAM>(&clientPoint)));
        if (TToolButton *button = Buttons(index); button && !button->FHint.empty())
            return button->FHint;
    }
    // Falls back to the bar's own hint when the button has none or no button is hit.
    return Hint();
}

void TToolBar::GetButtonTip(TToolButton *button, std::wstring &tip) {
    // The tool tip shows only the short part of the hint.
    tip = ShortHint(button->FHint);
}

void TToolBar::PaintDividers(HDC dc) {
    for (int i = 0; i < ButtonCount(); ++i) {
        TToolButton *button = FButtons[static_cast<size_t>(i)];
        RECT r{};
        if (button->FStyle != tbsDivider || !button->FVisible ||
            !SendMessageW(Handle(), TB_GETITEMRECT, static_cast<WPARAM>(i),
                          reinterpret_cast<LPARAM>(&r)))
            continue;
        r.left = (r.left + r.right) / 2 - 1;
        r.right = r.left + 2;
        DrawEdge(dc, &r, EDGE_ETCHED, BF_LEFT);
    }
}

LRESULT TToolBar::WndProc(UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case CN_COMMAND:
        if (TToolButton *button = ButtonOfCommand(LOWORD(wp))) {
            // A button linked to its action's check mark shows the action's, whatever the bar
            // did on the click.
            auto *action = dynamic_cast<TCustomAction *>(button->Action());
            const bool followsCheck = action && button->FActionLink->IsCheckedLinked();
            // FDown is taken from the bar before Click, so handlers see the state the click just
            // toggled.
            button->FDown = button->Down();
            button->Click();
            // Index is checked again because the click handler may have taken the button off the
            // bar.
            if (followsCheck && button->Index() >= 0) button->SetDown(action->Checked());
            return 0;
        }
        break;
    case CN_NOTIFY: {
        auto *draw = reinterpret_cast<NMCUSTOMDRAW *>(lp);
        if (draw->hdr.code != NM_CUSTOMDRAW) break;
        // Asks for a post-paint notification so the dividers are drawn over the bar's own
        // painting.
        if (draw->dwDrawStage == CDDS_PREPAINT) return CDRF_NOTIFYPOSTPAINT;
        if (draw->dwDrawStage == CDDS_POSTPAINT) PaintDividers(draw->hdc);
        return CDRF_DODEFAULT;
    }
    case WM_NOTIFY: {
        // The bar's tool tip asks the bar itself for a button's text.
        auto *info = reinterpret_cast<NMTTDISPINFOW *>(lp);
        if (info->hdr.code != TTN_GETDISPINFOW ||
            info->hdr.hwndFrom !=
                reinterpret_cast<HWND>(SendMessageW(Handle(), TB_GETTOOLTIPS, 0, 0)))
            break;
        // FTip is a member, so the text pointer stays valid after the message returns.
        FTip.clear();
        if (TToolButton *button = ButtonOfCommand(static_cast<UINT>(info->hdr.idFrom)))
            GetButtonTip(button, FTip);
        info->hinst = nullptr;
        // With hinst null and szText empty, the tip reads lpszText.
        info->szText[0] = L'\0';
        info->lpszText = FTip.data();
        return 0;
    }
    case WM_ERASEBKGND:
        if (FDrawingStyle == tbdsGradient) {
            // Top to bottom from the window colour to the button face.
            auto dc = reinterpret_cast<HDC>(wp);
            RECT r;
            GetClientRect(Handle(), &r);
            const COLORREF from = ColorToRGB(clWindow), to = ColorToRGB(clBtnFace);
            // A height of at least 1 keeps the division below from dividing by zero.
            const int height = std::max(1L, r.bottom - r.top);
            for (int y = 0; y < height; ++y) {
                // Interpolates by row with integer division; for example, from 255 to 240 over 20
                // rows, row 10 gives 255 + (-150 / 20) = 248.
                auto mix = [&](int a, int b) { return a + (b - a) * y / height; };
                RECT line{r.left, y, r.right, y + 1};
                HBRUSH brush = CreateSolidBrush(RGB(mix(GetRValue(from), GetRValue(to)),
                                                    mix(GetGValue(from), GetGValue(to)),
                                                    mix(GetBValue(from), GetBValue(to))));
                FillRect(dc, &line, brush);
                // One brush per row, deleted as soon as it is used.
                DeleteObject(brush);
            }
            // Returning 1 marks the background as erased, so the default erase is skipped.
            return 1;
        }
        break;
    default:
        break;
    }
    return TWinControl::WndProc(msg, wp, lp);
}
