// The dial-up check of automatic synchronizations: which phone-book entry must be connected,
// and whether a run then only goes ahead on a connection or keeps trying until there is one.
// The settings of dialling by itself (mode 2) have no visible controls; they pass through the
// dialog unchanged.
#pragma once

#include "framework/ClockGenForm.h"

#include <string>
#include <vector>

class TButton;
class TComboBox;
class TCheckBoxEx;
class TLabel;
class TNumericEdit;
class TPageControl;
class TRadioButtonEx;
class TStrings;
class TSyncCfg;
class TTabSheet;

// "TimeSync.DialupAny=(any)": the entry that stands for any connection.
extern const wchar_t *const DialupAnyText;

// The entry list: the phone-book entries in order, after "(any)" unless the mode dials by
// itself; and the item to select: Previous when the list has it, else "(any)" (-1 in the
// dialling mode, which has no such item).
struct TDialupEntryChoices {
    std::vector<std::wstring> Items;
    int Selected = -1;
};
TDialupEntryChoices DialupEntryChoices(const std::vector<std::wstring> &entries, bool dialMode,
                                       const std::wstring &previous, const std::wstring &anyText);

class TTimeSyncDialupSetupDialog : public TClockGenForm {
public:
    explicit TTimeSyncDialupSetupDialog(TComponent *owner);

    // Entries are the phone book's entry names (sorted here). Only OK writes the settings.
    bool Execute(TSyncCfg &cfg, const std::vector<std::wstring> &entries);
    // 0, 1 or 2 as the buttons say.
    int Mode() const;
    // The entry the list shows: empty for "(any)" and for none.
    std::wstring SelectedEntry() const;
    // The rule of the controls: the interval follows "Keep trying", the dialling controls
    // follow "Dial automatically", and the list offers "(any)" except when dialling.
    void UpdateControls();

    TPageControl *PageControl1;
    TTabSheet *DialupSheet, *DialSheet;
    TLabel *lbDialupEntry;
    TComboBox *cbDialupEntry;
    TRadioButtonEx *rbAdjustIfDialup, *rbKeepTrying, *rbDialAuto;
    TNumericEdit *edKeepTrying, *edNumOfTries, *edRedialAfter;
    TLabel *lbMins, *lbNumOfTries, *lbRedialAfter, *lbSecs;
    TCheckBoxEx *chkHangUp;
    TButton *OKBtn, *CancelBtn, *HelpBtn;

protected:
    void FormShow(TObject *sender) override;

private:
    void ModeClicked(TRadioButtonEx *button);
    void Arrange();
    std::vector<std::wstring> FEntries;
};

// The dialog over Cfg with the phone book's entries; true when the user accepted.
bool EditDialupSettings(TSyncCfg &cfg);
