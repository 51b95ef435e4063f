/*
 * Edits a keyboard shortcut with four modifier check boxes in a row followed by a hot-key control
 * that takes the key alone. ShortCut combines the boxes and the key into one value. SetShortCut
 * splits a value back out, and FUpdating keeps that fill from reaching OnChange. Arrange widens
 * the boxes to their captions at run time, starting from FBoxWidth and FLeastKeyWidth, and
 * ChangeScale keeps those two widths at the current scale. The frame's enabled state is passed to
 * its children when the window is created and on each WM_ENABLE.
 */
#include "ShortcutSettingFrame.h"

#include "classlib/DialogLayout.h"
#include "classlib/HotKey.h"
#include "classlib/StdCtrls.h"
#include "controls/CheckBoxEx.h"
#include "controls/ControlFunctions.h"
#include "foundation/Localizer.h"
#include "framework/AppShortcuts.h"

#include <commctrl.h>

#include <algorithm>

const TClassInfo &TShortcutSettingFrame::StaticClassInfo() {
    static const TClassInfo info = TClassInfoBuilder<TShortcutSettingFrame>(
                                       L"TShortcutSettingFrame", TFrame::StaticClassInfo())
                                       .Build();
    return info;
}

TShortcutSettingFrame::TShortcutSettingFrame(TComponent *owner) : TFrame(owner) {
    TDialogLayout layout(*this, 200, 0);
    const TDialogUnits &u = layout.Units();
    const TBounds row = layout.Row(TDialogLayout::EditHeight);
    // The designed box width of 34 dialog units in pixels, kept so that Arrange can use it as each
    // box's least width.
    const int boxWidth = FBoxWidth = u.X(34);
    // Centres the check boxes in the edit-high row: a row of 20 pixels with check boxes of 14 puts
    // them 3 pixels down.
    const int boxTop = row.Top + (row.Height - u.Y(TDialogLayout::CheckHeight)) / 2;
    // Box i starts i box widths from the row's left edge, and every click on it goes through
    // Changed.
    auto box = [&](int i, const wchar_t *name, const wchar_t *caption) {
        return new TCheckBox(this, {.Parent = this,
                                    .Bounds = {row.Left + i * boxWidth, boxTop, boxWidth,
                                               u.Y(TDialogLayout::CheckHeight)},
                                    .Caption = caption,
                                    .Name = name,
                                    .OnClick = [this](TObject *) { Changed(); }});
    };
    chkShift = box(0, L"chkShift", L"Shift +");
    chkCtrl = box(1, L"chkCtrl", L"Ctrl +");
    chkAlt = box(2, L"chkAlt", L"Alt +");
    chkWin = box(3, L"chkWin", L"Win +");
    // The key alone: every combination with a modifier becomes the bare key.
    const WORD withModifiers =
        HKCOMB_S | HKCOMB_C | HKCOMB_A | HKCOMB_SC | HKCOMB_SA | HKCOMB_CA | HKCOMB_SCA;
    // The key box takes the row's width left after the four boxes, and its right anchor lets it
    // grow with the frame.
    HotKey1 = new THotKey(
        this, {.Parent = this,
               .Bounds = {row.Left + 4 * boxWidth, row.Top, row.Width - 4 * boxWidth, row.Height},
               .Name = L"HotKey1",
               .Anchors = akLeft | akTop | akRight,
               .InvalidCombinations = withModifiers,
               .ReplacementModifiers = 0,
               .OnChange = [this](TObject *) { Changed(); }});
    // The key box width as laid out, which Arrange never shrinks the key box below.
    FLeastKeyWidth = HotKey1->Width();
    layout.FitContainer();
    // The frame is made at run time, so it translates itself.
    NewLocalizer1 = new TNewLocalizer(this);
    NewLocalizer1->SetName(L"NewLocalizer1");
    NewLocalizer1->SetDesignOwnerName(L"ShortcutSettingFrame");
    NewLocalizer1->SetForceFrameSave(true);
}

void TShortcutSettingFrame::ChangeScale(int m, int d) {
    // Scales the stored widths by m/d so they match the current control sizes: 68 at m = 144 and d
    // = 96 becomes 102.
    FBoxWidth = MulDiv(FBoxWidth, m, d);
    FLeastKeyWidth = MulDiv(FLeastKeyWidth, m, d);
}

// Lays the boxes out from chkShift's left edge, each one max(FBoxWidth, caption need) wide. For
// example, widths 68, 80, 68 and 68 from 0 give left = 284, and the result is 284 +
// FLeastKeyWidth.
int TShortcutSettingFrame::Arrange() {
    int left = chkShift->Left();
    for (TCheckBox *box : {chkShift, chkCtrl, chkAlt, chkWin}) {
        const int needed = CheckBoxSizeForText(TextExtent(box->Font().Handle(), box->Caption()),
                                               GetCheckMarkSize(), GetSystemMetrics(SM_CYBORDER))
                               .cx;
        box->SetBounds(left, box->Top(), std::max(FBoxWidth, needed), box->Height());
        left += box->Width();
    }
    // The key box fills up to the client's right edge but never drops below its designed width,
    // even if it then runs past the edge.
    HotKey1->SetBounds(left, HotKey1->Top(), std::max(ClientWidth() - left, FLeastKeyWidth),
                       HotKey1->Height());
    return left + FLeastKeyWidth;
}

TShortCut TShortcutSettingFrame::ShortCut() {
    UINT modifiers = 0;
    if (chkAlt->Checked()) modifiers |= MOD_ALT;
    if (chkCtrl->Checked()) modifiers |= MOD_CONTROL;
    if (chkShift->Checked()) modifiers |= MOD_SHIFT;
    if (chkWin->Checked()) modifiers |= MOD_WIN;
    // Only the low byte, the virtual-key code, is taken; the modifiers come from the four boxes.
    const UINT key = LOBYTE(HotKey1->HotKey());
    // With no key the result is 0, even when modifier boxes are checked.
    return key ? HotKeyToShortCut(key, modifiers) : TShortCut(0);
}

void TShortcutSettingFrame::SetShortCut(TShortCut value) {
    UINT key = 0, modifiers = 0;
    ShortCutToHotKey(value, key, modifiers);
    // SetHotKey and SetChecked can raise the controls' change and click handlers, and Changed
    // ignores them while this flag is set.
    FUpdating = true;
    HotKey1->SetHotKey(static_cast<WORD>(key));
    chkAlt->SetChecked(modifiers & MOD_ALT);
    chkCtrl->SetChecked(modifiers & MOD_CONTROL);
    chkShift->SetChecked(modifiers & MOD_SHIFT);
    chkWin->SetChecked(modifiers & MOD_WIN);
    FUpdating = false;
}

void TShortcutSettingFrame::Changed() {
    if (!FUpdating && OnChange) OnChange(this);
}

void TShortcutSettingFrame::ChildrenFollow(bool enabled) {
    for (int i = 0; i < ControlCount(); ++i)
        Controls(i)->SetEnabled(enabled);
    // HotKey1 was already enabled in the loop. This call also sets its colour to match the state.
    EnableControlWithColor(HotKey1, enabled);
}

// WM_ENABLE comes only when the state changes, so the state the frame has when its window is made
// is passed on here.
void TShortcutSettingFrame::CreateWndDone() {
    TFrame::CreateWndDone();
    ChildrenFollow(Enabled());
}

LRESULT TShortcutSettingFrame::WndProc(UINT msg, WPARAM wp, LPARAM lp) {
    // In WM_ENABLE, a nonzero wParam means enabled. The base class still handles the message
    // afterwards.
    if (msg == WM_ENABLE) ChildrenFollow(wp != 0);
    return TFrame::WndProc(msg, wp, lp);
}
