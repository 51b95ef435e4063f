// Clicks on a form's buttons as the user's press comes: posted, so that they are handled by
// the loop that runs then (a modal dialog's own, say).
#pragma once

#include <string>

class TCustomForm;
class TWinControl;

// A click posted to a button control.
void PostButtonClick(TWinControl *button);
// A click posted to the form's button of that name; nothing when it has none.
void ClickButton(TCustomForm *form, const std::wstring &name);
