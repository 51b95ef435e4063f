// Placing forms on the monitors (centred, sized to a share of the work area, stretched over
// it), the scale of a form laid out at another resolution, and a preferred font for a form.
#pragma once

#include "classlib/Forms.h"

#include <string>

// Centres the form on the whole monitor (not its work area) of Reference, or of the screen's
// active form when Reference is nullptr, or else of the form itself.
void CenterFormOnMonitorOf(TCustomForm *form, TCustomForm *reference);
void CenterFormOnMonitor(TCustomForm *form);
// Sizes the form to Percent of the work area of the active form's monitor (the desktop's when
// there is none): the longer side takes the share, the other keeps the form's aspect ratio, and
// both shrink in proportion where that side would pass its share; the size constraints apply;
// then the form is centred in the work area. The whole window, frame included, lies in it
// (unless its least size is larger).
void SizeFormToWorkArea(TCustomForm *form, int percent);
// Gives the form that work area as its bounds, frame included: a maximised look without the
// maximised state. Both say so to the form (TCustomForm::NoteScreenSizing: the side that took a share
// of the work area, and the side that follows it by the form's shape).
void StretchFormToWorkArea(TCustomForm *form);
// Whether the form holding Component (a non-control goes to its owner, then up its parents)
// scales and runs at other than 96 pixels per inch; then Multiplier/Divisor scale sizes made
// for 96 (else both are 1).
bool GetFormDesignScale(const TComponent *component, int &multiplier, int &divisor);

// Gives the control the first face of FontList (comma-separated) that the system really has,
// with the screen's character set, keeping the size; child controls with their own font
// (ParentFont off) get the same face. When the control has that face already and Force is
// off, only the character set is set (on the control and its owned controls with their own
// font). When no face is available nothing changes.
void ApplyPreferredFont(TWinControl *control, const std::wstring &fontList, bool force);
// Whether the system selects that face itself, not a substitute.
bool IsFontFaceAvailable(const std::wstring &face);
