// When the balloon tip after an automatic synchronization appears: on errors, on success, and
// on success when the clock needed no correction.
#pragma once

#include "framework/ClockGenForm.h"

class TButton;
class TCheckBoxEx;
class TGroupBox;
class TLabel;
class TSyncCfg;

class TSyncBalloonSetupDialog : public TClockGenForm {
public:
    explicit TSyncBalloonSetupDialog(TComponent *owner);

    // Only OK writes the three settings back.
    bool Execute(TSyncCfg &cfg);
    // "Show on success when no inaccuracy detected" is enabled while "Show on success" is
    // checked; its check mark stays either way.
    void UpdateControls();

private:
    // Fits the group to the conditions' captions, in the language shown.

public:
    TGroupBox *GroupBox1;
    TLabel *Label1;
    TCheckBoxEx *chkErrors, *chkSuccess, *chkNoDiff;
    TButton *OKBtn, *CancelBtn, *HelpBtn;
};

// The dialog over the program's synchronization settings; true when the user accepted.
bool EditBalloonOptions();
