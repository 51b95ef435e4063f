// The tip of the day: one short usage tip at a time, from the help topic "App.Tips" (one tip per
// "{\b"), in random order, with the next and previous tip and the choice whether tips are
// offered at start-up (setting "Options"/"ShowTipsOfTheDay").
#pragma once

#include "classlib/Forms.h"

#include <functional>
#include <string>
#include <vector>

class TAppIniFormFont;
class TButton;
class TCheckBoxEx;
class TContextHelpEx;
class THintHelpView;
class TLabel;
class TNewLocalizer;
class TPanel;

extern const wchar_t *const TipOfTheDayDialogCaption; // "TipOfTheDay.DialogCaption=..."

// Puts the tips in random order: for each place I but the last, the tip at I changes places
// with one at I + random(N - I), where random(n) gives 0..n-1. Fewer than two tips stay.
void ShuffleTips(std::vector<std::wstring> &tips, const std::function<int(int n)> &random);

// Built like the program's other forms: the caption and the tips come with FinishLoad.
class TTipOfTheDayDialog : public TForm {
public:
    explicit TTipOfTheDayDialog(TComponent *owner);

    // The tips in the order they are shown, and the one shown (-1 before the first).
    const std::vector<std::wstring> &Tips() const { return FTips; }
    int TipIndex() const { return FIndex; }
    // Moves by delta tips, round from the last to the first and back.
    void StepTip(int delta);
    // The state of the start-up box as the dialog opens; closing writes the setting only when
    // the box was changed.
    void SetShowOnStartup(bool value);

    THintHelpView *HintHelpView1;
    TCheckBoxEx *ShowOnStartupCheck;
    TButton *Button1; // "&Next Tip"
    TButton *Button2; // "&Close"
    TButton *Button3; // "&Prev Tip"
    TLabel *Label1;   // "Did you know..."
    TPanel *Bevel1;   // the line under the heading
    TContextHelpEx *ContextHelpEx1;
    TAppIniFormFont *AppIniFormFont1;
    TNewLocalizer *NewLocalizer1;

protected:
    // The buttons grow to their captions, which come with the language and the font.
    void DoShow() override;

private:
    void LoadTips();
    std::vector<std::wstring> FTips;
    int FIndex = -1;
    bool FInitialCheck = true;
};

// The dialog, modal, unless atStartup and the setting says no; nothing when there are no tips.
void ShowTipOfTheDay(bool atStartup);
