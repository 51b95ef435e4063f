// The dialog in which the user checks a correction before a synchronization sets the clock:
// the current time, the measured inaccuracy and the time the clock would be set to, refreshed
// at every change of the clock's second, with an optional custom clock offset. It only
// decides: the caller corrects the clock (or not) by the answer.
#pragma once

#include "app/AdjustDecision.h"
#include "classlib/DateTime.h"
#include "framework/ClockGenForm.h"

#include <functional>

class TBiasEditFrame;
class TButton;
class TCheckBoxEx;
class TLabel;
class TMyOncePerSecondTimer;
class TPanel;

class TAdjustResultsDialog : public TClockGenForm {
public:
    explicit TAdjustResultsDialog(TComponent *owner);

    // Shows the dialog modally. CustomOffset (days) fills the offset editor (clamped to what
    // it holds); accepted, it becomes the editor's offset, or 0 when the box is clear. True
    // only for Accept. NeedAdjust is the last refresh's answer, also after Cancel.
    bool Execute(double &customOffset, TAdjustReason reason, bool isSntp, bool &needAdjust,
                 double inaccuracy);
    // The figures again, for the time Clock gives now.
    void RefreshTimes();

    // The combined measurement in days, positive when the local clock is ahead.
    double Inaccuracy = 0;
    // The last refresh found a correction beyond the protocol's threshold.
    bool NeedAdjust = false;
    bool IsSntp = true;
    // The current local time (Now unless a test sets another clock).
    std::function<TDateTime()> Clock;

    TPanel *MsgPanel, *MainPanel, *BtnPanel;
    TLabel *MsgLabel;
    TPanel *MainLabel;
    TLabel *Label1, *lbCurrTime, *Label3, *lbInaccuracy, *Label5, *lbSuggTime;
    TCheckBoxEx *ApplyCustomOffsetCheck;
    TBiasEditFrame *CustomOffsetEdit;
    TButton *Button1, *Button2, *Button3;
    TMyOncePerSecondTimer *MyOncePerSecondTimer1;

protected:
    void FormShow(TObject *sender) override;
    LRESULT WndProc(UINT msg, WPARAM wp, LPARAM lp) override;

private:
    void UpdateOffsetEditor();
    void FitWidth();
    void FitHeight();
    void FitMessage();
    void ArrangeColumns();
    void GrowBy(int excess);
    int ContentRight() const;
    // Where the figures and the offset editor start at the least, in pixels at 96 pixels per
    // inch.
    int FValueLeft = 0, FEditorLeft = 0;
};

// Creates the dialog, runs Execute and frees it: true when the user accepted. Reason Manual
// shows no reason text; LargeInaccuracy names the warning threshold of the settings.
bool ShowAdjustResults(double &customOffset, TAdjustReason reason, bool &needAdjust, bool isSntp,
                       double inaccuracy);
