// The OK, Cancel and Help row that the setup dialogs share.
#pragma once

#include "classlib/Controls.h"

#include <vector>

class TButton;
class TMyGenericForm;

struct TSetupDialogButtons {
    TButton *Ok;
    TButton *Cancel;
    TButton *Help;
};

// Three buttons in the row's bounds. OK ends the dialog with mrOk, unless onOk is given: then
// OK runs it, and it decides whether the dialog ends (a check of the input, for example).
TSetupDialogButtons AddSetupDialogButtons(TMyGenericForm *dialog, const std::vector<TBounds> &row,
                                          TNotifyHandler onOk = nullptr);
