/*
 * Gives the radio button an AutoSize that fits its bounds to the caption without its accelerator
 * marks. The size is fitted again after loading and after caption or font changes. A FocusControl
 * receives the focus after a BM_CLICK, and free notification clears that reference when the
 * control is destroyed.
 */
#include "RadioButtonEx.h"

#include "classlib/AccessKey.h"
#include "controls/CheckBoxEx.h"

// Keeps only the text part of the caption once its access key is split off.
std::wstring StripAccelerators(const std::wstring &caption) {
    return SplitAccessKey(caption).Text;
}

const TClassInfo &TRadioButtonEx::StaticClassInfo() {
    static const TClassInfo info =
        TClassInfoBuilder<TRadioButtonEx>(L"TRadioButtonEx", TRadioButton::StaticClassInfo())
            .Bool(L"AutoSize", &TRadioButtonEx::AutoSize, &TRadioButtonEx::SetAutoSize, true)
            .Object(L"FocusControl", &TRadioButtonEx::FocusControl,
                    &TRadioButtonEx::SetFocusControl)
            .Build();
    return info;
}

TRadioButtonEx::TRadioButtonEx(TComponent *owner) : TRadioButton(owner) {
    // AdjustSize does nothing while loading; Loaded sizes the button again.
    AdjustSize();
}

TRadioButtonEx::TRadioButtonEx(TComponent *owner, const TRadioButtonArgs &args)
    : TRadioButton(owner, args) {
    AdjustSize();
}

void TRadioButtonEx::SetAutoSize(bool value) {
    if (value == FAutoSize) return;
    FAutoSize = value;
    // Turning AutoSize off keeps the current size.
    if (value) AdjustSize();
}

void TRadioButtonEx::SetFocusControl(TWinControl *value) {
    if (value == FFocusControl) return;
    // The old control's notification is removed first, so its destruction no longer reaches this
    // button.
    if (FFocusControl) RemoveFreeNotification(FFocusControl);
    FFocusControl = value;
    if (value) FreeNotification(value);
}

void TRadioButtonEx::Notification(TComponent *component, TOperation operation) {
    TRadioButton::Notification(component, operation);
    // Without this the pointer would still name a freed control.
    if (operation == opRemove && component == FFocusControl) FFocusControl = nullptr;
}

void TRadioButtonEx::Loaded() {
    TRadioButton::Loaded();
    AdjustSize();
}

void TRadioButtonEx::TextChanged() {
    TRadioButton::TextChanged();
    AdjustSize();
}

void TRadioButtonEx::FontChanged() {
    TRadioButton::FontChanged();
    AdjustSize();
}

// An empty caption is as high as a blank and has no width.
void TRadioButtonEx::AdjustSize() {
    if (!FAutoSize || (ComponentState() & csLoading)) return;
    const std::wstring text = StripAccelerators(Caption());
    SIZE extent = TextExtent(Font().Handle(), text.empty() ? L" " : text);
    if (text.empty()) extent.cx = 0;
    // The size comes from the text extent together with the check mark size and the system's
    // border height.
    const SIZE size =
        CheckBoxSizeForText(extent, GetCheckMarkSize(), GetSystemMetrics(SM_CYBORDER));
    // The position stays; only the width and the height change.
    SetBounds(Left(), Top(), size.cx, size.cy);
}

// The dialog manager clicks a button for its accelerator key (BM_CLICK); the focus then goes
// on to the control the caption stands for.
LRESULT TRadioButtonEx::WndProc(UINT msg, WPARAM wp, LPARAM lp) {
    if (msg != BM_CLICK) return TRadioButton::WndProc(msg, wp, lp);
    // The click is handled first, so its own work is done before the focus moves.
    const LRESULT result = TRadioButton::WndProc(msg, wp, lp);
    // Focus moves only while this button is enabled, and only to a control that is visible,
    // enabled and has a window the system shows.
    if (FFocusControl && Enabled() && FFocusControl->Visible() && FFocusControl->Enabled() &&
        FFocusControl->HandleAllocated() && IsWindowVisible(FFocusControl->Handle()))
        FFocusControl->SetFocus();
    return result;
}
