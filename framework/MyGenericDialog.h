// Generic dialogs: a dialog border with the system menu and the "?" button, centred on the
// screen; and the same with a page control filling it above a Help button.
#pragma once

#include "framework/MyGenericForm.h"

class TButton;
class TPageControl;
class TTabSheet;

class TMyGenericDialog : public TMyGenericForm {
public:
    explicit TMyGenericDialog(TComponent *owner);

protected:
    void CreateParams(TCreateParams &params) override;
};

// PageControl1 grows with the dialog; btnHelp (the FormHelp action) keeps to the bottom right.
// Descendants put their controls on MainSheet and their buttons left of btnHelp.
class TMyGenericPageControlDialog : public TMyGenericDialog {
public:
    explicit TMyGenericPageControlDialog(TComponent *owner);

    TPageControl *PageControl1;
    TTabSheet *MainSheet;
    TButton *btnHelp;
};
