/*
 * Helpers over forms and their windows: the work area of a form's monitor and fitting rectangles
 * into it, centring a control, converting points between controls, and picking the active or main
 * form. The tray helpers read whether ApplicationWindow is visible to tell whether the program
 * sits in the notification area. RestoreApplication restores, then shows, then brings to the
 * front, in that order. Forms are found by walking Screen's forms, or a component's owner and
 * parents.
 */
#include "FormFunctions.h"

#include "classlib/Application.h"
#include "controls/FormPlacement.h"
#include "foundation/WindowUtils.h"

namespace {

HMONITOR MonitorOf(TCustomForm *form) {
    // Null for a form without a window handle. MONITOR_DEFAULTTONULL also gives null for a window
    // on no monitor, and both send callers to the desktop fallbacks.
    if (!form || !form->HandleAllocated()) return nullptr;
    return MonitorFromWindow(form->Handle(), MONITOR_DEFAULTTONULL);
}

HWND OrActiveForm(HWND window) {
    if (window) return window;
    TCustomForm *form = GetActiveOrMainForm();
    return form ? form->Handle() : nullptr;
}

} // namespace

RECT GetFormWorkArea(TCustomForm *form) {
    RECT area{};
    if (HMONITOR monitor = MonitorOf(form)) {
        MONITORINFO info{};
        info.cbSize = sizeof(info);
        if (GetMonitorInfoW(monitor, &info)) return info.rcWork;
    }
    // The second step of the fallbacks: after the monitor's work area comes the desktop work area
    // from SystemParametersInfoW, and last the full screen size from system metrics.
    if (SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0)) return area;
    return {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
}

RECT FitRectToWorkArea(TCustomForm *form, const RECT &rect, bool inflateByFrame) {
    RECT result{};
    if (HMONITOR monitor = MonitorOf(form))
        FitRectToMonitor(monitor, rect, inflateByFrame, result);
    else
        FitRectToDesktop(rect, inflateByFrame, result);
    return result;
}

void CenterControlInParent(TWinControl *control, bool horizontally, bool vertically) {
    if (!control || !control->Parent()) return;
    TWinControl *parent = control->Parent();
    int left = control->Left(), top = control->Top();
    // Integer halving: a parent client width of 300 and a control 101 wide give left 99. A control
    // wider than the client gets a negative offset.
    if (horizontally) left = (parent->ClientWidth() - control->Width()) / 2;
    if (vertically) top = (parent->ClientHeight() - control->Height()) / 2;
    control->SetBounds(left, top, control->Width(), control->Height());
}

POINT ConvertClientPoint(POINT point, TWinControl *from, TWinControl *to) {
    if (!from || !to) return point;
    // The point goes through screen coordinates, so the two controls need not share a parent.
    ClientToScreen(from->Handle(), &point);
    ScreenToClient(to->Handle(), &point);
    return point;
}

TCustomForm *GetActiveOrMainForm() {
    if (TCustomForm *active = Screen->ActiveForm()) return active;
    return Application->MainForm();
}

HWND ApplicationWindow() {
    TCustomForm *main = Application->MainForm();
    if (main && main->HandleAllocated()) return main->Handle();
    return Application->Handle();
}

void AnimateRestoreFromTray(HWND window) {
    window = OrActiveForm(window);
    // A hidden application window means the program is in the notification area, so only then does
    // the caption fly out of it.
    if (window && !IsWindowVisible(ApplicationWindow())) AnimateToTrayArea(window, false);
}

void AnimateMinimizeToTray(HWND window) {
    window = OrActiveForm(window);
    // The mirror test: only a visible program animates into the tray.
    if (window && IsWindowVisible(ApplicationWindow())) AnimateToTrayArea(window, true);
}

// A form is shown through its own Visible, never behind it by the foreground call.
void RestoreApplication(bool animateFromTray, bool showMainForm) {
    HWND app = ApplicationWindow();
    if (IsIconic(app)) {
        TCustomForm *active = Screen->ActiveForm();
        if (animateFromTray && active && active->HandleAllocated())
            AnimateRestoreFromTray(active->Handle());
        // ShowWindow comes after the animation, so the caption flies before the window reappears.
        ShowWindow(app, SW_RESTORE);
    }
    TCustomForm *main = Application->MainForm();
    if (showMainForm && main && !main->Visible()) {
        // The program sat hidden in the notification area: the caption flies from there.
        if (animateFromTray) AnimateRestoreFromTray(main->Handle());
        main->Show();
    }
    // A hidden active form (a dialog on its way out) leaves the front to the main form.
    TCustomForm *active = Screen->ActiveForm();
    TCustomForm *form = active && active->Visible() ? active : main;
    if (form && form->Visible()) ForceForegroundWindow(form->Handle(), true);
}

bool FindVisibleFormExcept(const std::function<bool(const TCustomForm *)> &except, bool activate) {
    for (int i = 0; i < Screen->FormCount(); ++i) {
        TCustomForm *form = Screen->Forms(i);
        // Forms without a handle or with a hidden window are skipped before except is asked, and
        // the first remaining form in Screen's order wins.
        if (!form->HandleAllocated() || !IsWindowVisible(form->Handle())) continue;
        if (except && except(form)) continue;
        if (activate) ForceForegroundWindow(form->Handle(), true);
        return true;
    }
    return false;
}

void EnableDropShadow(TCustomForm *form) {
    if (form) AddDropShadowStyle(form->Handle());
}

void DisableDropShadow(TCustomForm *form) {
    if (form) RemoveDropShadowStyle(form->Handle());
}

bool IsParentFormActive(TWinControl *control) {
    TCustomForm *form = GetParentForm(control);
    return form && form->Active();
}

TCustomForm *GetParentFormOf(TComponent *component) {
    // The owner is taken only one step: a non-control owned by another non-control yields nullptr.
    if (component && !dynamic_cast<TWinControl *>(component)) component = component->Owner();
    for (auto *control = dynamic_cast<TWinControl *>(component); control;
         control = control->Parent())
        if (auto *form = dynamic_cast<TCustomForm *>(control)) return form;
    return nullptr;
}

void ScaleFrameToOwnerForm(TFrame *frame) {
    int m = 1, d = 1;
    // ScaleBy takes the size limits along with the bounds.
    if (frame && GetFormDesignScale(frame->Owner(), m, d)) frame->ScaleBy(m, d);
}
