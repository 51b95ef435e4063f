// Forms and windows on the desktop: work areas and placement, the active or main form, the
// caption animation to and from the notification area, bringing the program back, drop
// shadows, and finding forms and components.
#pragma once

#include "classlib/Forms.h"

#include <functional>

// The work area of the form's monitor; without a form (or a window) the desktop's work area,
// or the whole screen when the system does not tell it.
RECT GetFormWorkArea(TCustomForm *form);
// The rectangle moved (and, where it is too large, cut) into the work area of the form's
// monitor, or of the desktop without a form; inflateByFrame lets a sizing frame hang outside.
RECT FitRectToWorkArea(TCustomForm *form, const RECT &rect, bool inflateByFrame);
// Centres the control in its parent's client area along the axes asked for; nothing without
// a control or a parent.
void CenterControlInParent(TWinControl *control, bool horizontally, bool vertically);
// A client point of From in the client coordinates of To.
POINT ConvertClientPoint(POINT point, TWinControl *from, TWinControl *to);

// The screen's active form, else the application's main form (nullptr when neither exists).
TCustomForm *GetActiveOrMainForm();
// The window that stands for the program on the taskbar: the main form's, or the application
// window while there is no main form window. It is hidden while the program sits in the
// notification area and minimized while the program is.
HWND ApplicationWindow();
// The caption flies from the notification area to the window (null: the active or main form)
// when the program is hidden there, or from the window to it while the program is visible.
void AnimateRestoreFromTray(HWND window = nullptr);
void AnimateMinimizeToTray(HWND window = nullptr);
// Brings the program back: a minimized program is restored (the caption flying from the
// notification area first, with animateFromTray and an active form); with showMainForm a
// hidden main form is shown (with animateFromTray, its caption flying from the notification
// area); then the active form, or else the main form, when shown, comes to the front.
void RestoreApplication(bool animateFromTray, bool showMainForm);

// The first of the screen's forms whose window is visible and for which except says false; it
// comes to the front with activate. False when there is none.
bool FindVisibleFormExcept(const std::function<bool(const TCustomForm *)> &except, bool activate);
// The same, leaving out the forms of the classes given: FindVisibleFormExcept<TAboutBox>(true).
template <class... TExcept> bool FindVisibleFormExcept(bool activate) {
    return FindVisibleFormExcept(
        []([[maybe_unused]] const TCustomForm *form) {
            return (dynamic_cast<const TExcept *>(form) || ...);
        },
        activate);
}

void EnableDropShadow(TCustomForm *form);
void DisableDropShadow(TCustomForm *form);
// The form of the control exists and is the active window.
bool IsParentFormActive(TWinControl *control);
// The form a component belongs to: a control's form up its parents, another component's
// through its owner; nullptr when there is none.
TCustomForm *GetParentFormOf(TComponent *component);
// The first component owned by Owner that is a T; nullptr when none (or no owner).
template <class T> T *FindComponentOfClass(const TComponent *owner) {
    if (!owner) return nullptr;
    for (int i = 0; i < owner->ComponentCount(); ++i)
        if (auto *found = dynamic_cast<T *>(owner->Components(i))) return found;
    return nullptr;
}

// A frame made at run time for a form that runs scaled at other than 96 pixels per inch
// (GetFormDesignScale of the frame's owner) is scaled the same way, its size limits with it.
void ScaleFrameToOwnerForm(TFrame *frame);
