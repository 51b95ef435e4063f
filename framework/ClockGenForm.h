// The bases of the time dialogs (synchronization, adjustment, server editor, active-list
// editor): each decides its own taskbar button through NeedsTaskbarButton, asked every time its
// window is made.
#pragma once

#include "framework/MyGenericDialog.h"
#include "framework/MyGenericForm.h"

class TClockGenForm : public TMyGenericForm {
public:
    explicit TClockGenForm(TComponent *owner);

protected:
    void BeforeCreateParams() override;
    // The OnShow handler of the time dialogs; a descendant that overrides it calls it first.
    virtual void FormShow(TObject *sender);
};

class TClockGenPageControlDialog : public TMyGenericPageControlDialog {
public:
    using TMyGenericPageControlDialog::TMyGenericPageControlDialog;

protected:
    void BeforeCreateParams() override;
};
