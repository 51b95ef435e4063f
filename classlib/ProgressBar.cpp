/*
 * Keeps range and position in fields and mirrors them into the system progress control. The
 * setters clamp and store the values and send them at once if a window exists, and CreateWndDone
 * sends both again for each new window.
 */
#include "ProgressBar.h"

#include <commctrl.h>

#include <algorithm>

const TClassInfo &TProgressBar::StaticClassInfo() {
    static const TClassInfo info =
        TClassInfoBuilder<TProgressBar>(L"TProgressBar", TWinControl::StaticClassInfo()).Build();
    return info;
}

TProgressBar::TProgressBar(TComponent *owner) : TWinControl(owner) {
    SetBounds(0, 0, 150, 16);
    SetTabStop(false);
}

TProgressBar::TProgressBar(TComponent *owner, const TProgressBarArgs &args) : TProgressBar(owner) {
    ApplyControlArgs(*this, args);
    SetRange(args.Min, args.Max);
    SetPosition(args.Position);
    if (args.Parent) SetParent(args.Parent);
}

void TProgressBar::SetRange(int min, int max) {
    FMin = min;
    FMax = std::max(min, max);
    // Max below min collapses the range: SetRange(10, 5) gives 10..10, and a position of 50 is
    // then clamped to 10.
    FPosition = std::clamp(FPosition, FMin, FMax);
    if (HandleAllocated()) {
        SendMessageW(Handle(), PBM_SETRANGE32, static_cast<WPARAM>(FMin), FMax);
        SendMessageW(Handle(), PBM_SETPOS, static_cast<WPARAM>(FPosition), 0);
    }
}

void TProgressBar::SetPosition(int value) {
    value = std::clamp(value, FMin, FMax);
    if (value == FPosition) return;
    FPosition = value;
    if (HandleAllocated()) SendMessageW(Handle(), PBM_SETPOS, static_cast<WPARAM>(FPosition), 0);
}

void TProgressBar::CreateParams(TCreateParams &params) {
    TWinControl::CreateParams(params);
    params.WinClassName = PROGRESS_CLASSW;
    params.OwnClass = false;
}

void TProgressBar::CreateWndDone() {
    TWinControl::CreateWndDone();
    // The range goes first, so the control does not clamp the position against its previous range.
    SendMessageW(Handle(), PBM_SETRANGE32, static_cast<WPARAM>(FMin), FMax);
    SendMessageW(Handle(), PBM_SETPOS, static_cast<WPARAM>(FPosition), 0);
}
