// The adjustment dialog driven through ShowAdjustResults: the figures at a fixed clock, the
// reason texts, the stored offset on its way in and out, and what the caller's clock gets by
// the answer (a recording clock, never the host's).
#include "DialogScript.h"

#include "app/AdjustResultsDialog.h"
#include "app/AdjustResultsText.h"
#include "app/BiasEditFrame.h"
#include "classlib/ExtCtrls.h"
#include "controls/CheckBoxEx.h"
#include "controls/OncePerSecondTimer.h"
#include "support/FakeClock.h"
#include "support/PostedMessages.h"
#include "timesync/OrvCfg.h"
#include "timesync/SystemClock.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr double Ms = 1.0 / 86400000;
constexpr double Second = 1.0 / 86400;
constexpr double Minute = 1.0 / 1440;

const TDateTime Noon = EncodeDateTime(2026, 12, 14, 10, 30, 15, 0);

// What the dialog showed and answered.
struct TShown {
    bool Accepted = false, NeedAdjust = false, Finished = false;
    double Offset = 0;
    std::wstring CurrentTime, Inaccuracy, SuggestedTime, Reason;
    bool ReasonShown = false, OffsetChecked = false, OffsetEditorShown = false;
    int OffsetMinutes = 0;
    int ClientHeight = 0, Heights = 0;
    bool TimerOn = false, LabelsFit = true, LaidOut = true;
};

bool TextFits(TLabel *label) {
    return label->Width() >= TextExtent(label->Font().Handle(), label->Caption()).cx;
}

// Shows the dialog; once it is up the clock is fixed at Noon, Act may change it, and the
// button named Press closes it.
TShown ShowDialog(double offset, TAdjustReason reason, double inaccuracy, const wchar_t *press,
                  const std::function<void(TAdjustResultsDialog &)> &act = {}) {
    TShown shown;
    shown.Offset = offset;
    TDialogScript script({[&] {
        TAdjustResultsDialog *dialog = VisibleForm<TAdjustResultsDialog>();
        if (!dialog) return false;
        dialog->Clock = [] { return Noon; };
        shown.OffsetChecked = dialog->ApplyCustomOffsetCheck->Checked();
        shown.OffsetEditorShown = dialog->CustomOffsetEdit->Visible();
        shown.OffsetMinutes = dialog->CustomOffsetEdit->GetMinutes();
        if (act) act(*dialog);
        dialog->RefreshTimes();
        shown.CurrentTime = dialog->lbCurrTime->Caption();
        shown.Inaccuracy = dialog->lbInaccuracy->Caption();
        shown.SuggestedTime = dialog->lbSuggTime->Caption();
        shown.Reason = dialog->MsgLabel->Caption();
        shown.ReasonShown = dialog->MsgPanel->Visible();
        shown.ClientHeight = dialog->ClientHeight();
        shown.Heights = dialog->BtnPanel->Height() + dialog->MainPanel->Height() +
                        (shown.ReasonShown ? dialog->MsgPanel->Height() : 0);
        shown.TimerOn = dialog->MyOncePerSecondTimer1->Enabled();
        for (TLabel *label : {dialog->Label1, dialog->lbCurrTime, dialog->Label3,
                              dialog->lbInaccuracy, dialog->Label5, dialog->lbSuggTime})
            shown.LabelsFit = shown.LabelsFit && TextFits(label);
        // Nothing sticks out of the panel, and the box leaves room for the editor.
        const RECT client = dialog->MainPanel->ClientRect();
        for (int i = 0; i < dialog->MainPanel->ControlCount(); ++i) {
            TWinControl *c = dialog->MainPanel->Controls(i);
            shown.LaidOut = shown.LaidOut && c->Left() >= 0 &&
                            c->Left() + c->Width() <= client.right &&
                            c->Top() + c->Height() <= client.bottom;
        }
        shown.LaidOut = shown.LaidOut && dialog->ApplyCustomOffsetCheck->Left() +
                                                 dialog->ApplyCustomOffsetCheck->Width() <=
                                             dialog->CustomOffsetEdit->Left();
        ClickButton(dialog, press);
        return true;
    }});
    shown.Accepted = ShowAdjustResults(shown.Offset, reason, shown.NeedAdjust, true, inaccuracy);
    shown.Finished = script.Finished();
    return shown;
}

class AdjustResultsDialog : public testing::Test {
protected:
    TTestSettingsKey Settings{L"App"};
    TOrvCfg Cfg;
};

} // namespace

// A manual run against a server 2.5 s ahead, and others; Accept hands the correction to the
// caller, which corrects the clock by it; Cancel changes nothing.
TEST_F(AdjustResultsDialog, FiguresAndTheAnswerThatTheCallerActsOn) {
    struct {
        double Inaccuracy;
        const wchar_t *Press;
        bool Accepted, NeedAdjust;
        const wchar_t *InaccuracyText, *Suggested;
        long long ShiftMs; // what the recording clock is set by; -1: not set
    } cases[] = {
        {-2.5 * Second, L"Button1", true, true, L"-2 second(s) 500 ms", L"10:30:17.500", 2500},
        {-2.5 * Second, L"Button2", false, true, L"-2 second(s) 500 ms", L"10:30:17.500", -1},
        {-1005 * Ms, L"Button1", true, true, L"-1 second(s) 5 ms", L"10:30:16.005", 1005},
        {5 * Ms, L"Button1", true, false, L"Less than 1/50s (20ms)", L"No adjustment required", -1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.Inaccuracy / Ms << " ms, " << c.Press);
        TShown shown = ShowDialog(0, TAdjustReason::Manual, c.Inaccuracy, c.Press);
        ASSERT_TRUE(shown.Finished);
        EXPECT_EQ(shown.Accepted, c.Accepted);
        EXPECT_EQ(shown.NeedAdjust, c.NeedAdjust);
        EXPECT_EQ(shown.Inaccuracy, c.InaccuracyText);
        EXPECT_NE(shown.SuggestedTime.find(c.Suggested), std::wstring::npos) << shown.SuggestedTime;
        EXPECT_NE(shown.CurrentTime.find(L"10:30:15"), std::wstring::npos) << shown.CurrentTime;
        EXPECT_EQ(shown.CurrentTime.find(L'.'), std::wstring::npos) << shown.CurrentTime;
        EXPECT_FALSE(shown.ReasonShown);
        EXPECT_TRUE(shown.TimerOn);
        EXPECT_TRUE(shown.LabelsFit);
        EXPECT_TRUE(shown.LaidOut);
        EXPECT_EQ(shown.Offset, 0);

        // The run's part: correct the clock by the answer.
        TFakeClock clock;
        if (shown.Accepted && shown.NeedAdjust)
            SetClockBy(clock, ClockCorrection(c.Inaccuracy, shown.Offset));
        if (c.ShiftMs < 0) {
            EXPECT_TRUE(clock.Sets.empty());
        } else {
            ASSERT_EQ(clock.Sets.size(), 1u);
            EXPECT_NEAR(MsBetween(clock.Now, clock.Sets[0]), c.ShiftMs, 2);
        }
    }
}

TEST_F(AdjustResultsDialog, TheReasonNamesTheWarningThreshold) {
    struct {
        TAdjustReason Reason;
        int Threshold;
        TDuration Unit;
        const wchar_t *Text;
    } cases[] = {
        {TAdjustReason::Manual, 30, durMinutes, L""},
        {TAdjustReason::LargeInaccuracy, 30, durMinutes,
         L"There is a more than 30 minute(s) difference detected. Please check the adjustment:"},
        {TAdjustReason::LargeInaccuracy, 2, durWeeks,
         L"There is a more than 2  difference detected. Please check the adjustment:"},
        {TAdjustReason::FirstOrForced, 30, durMinutes,
         L"This is a first time you synchronize time automatically with Internet Time servers. "
         L"Please check the adjustment:"},
    };
    int manualHeight = 0;
    for (const auto &c : cases) {
        Cfg.Sync.WarnThreshold = c.Threshold;
        Cfg.Sync.WarnThresholdUnit = c.Unit;
        TShown shown = ShowDialog(0, c.Reason, 45 * Minute, L"Button2");
        ASSERT_TRUE(shown.Finished);
        EXPECT_EQ(shown.Reason, c.Text);
        EXPECT_EQ(shown.ReasonShown, c.Reason != TAdjustReason::Manual);
        EXPECT_EQ(shown.ClientHeight, shown.Heights);
        if (c.Reason == TAdjustReason::Manual)
            manualHeight = shown.ClientHeight;
        else
            EXPECT_GT(shown.ClientHeight, manualHeight);
    }
}

// The stored offset in days, also one out of the editor's range, in and out of the dialog.
TEST_F(AdjustResultsDialog, TheCustomOffsetInAndOut) {
    struct {
        double Stored;
        bool Checked;
        int Minutes;
        double Accepted;
    } cases[] = {
        {0, false, 0, 0},
        {-90 * Minute, true, -90, -90 * Minute},
        {3.0, true, 1439, 1439 * Minute}, // put into the store by hand
        {-1e300, true, -1439, -1439 * Minute},
        {NAN, false, 0, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Stored);
        TShown shown = ShowDialog(c.Stored, TAdjustReason::Manual, 2 * Second, L"Button1");
        ASSERT_TRUE(shown.Finished);
        EXPECT_EQ(shown.OffsetChecked, c.Checked);
        EXPECT_EQ(shown.OffsetEditorShown, c.Checked);
        EXPECT_EQ(shown.OffsetMinutes, c.Minutes);
        EXPECT_TRUE(shown.Accepted);
        EXPECT_DOUBLE_EQ(shown.Offset, c.Accepted);
        // Cancel leaves even a value out of range as it was.
        TShown cancelled = ShowDialog(c.Stored, TAdjustReason::Manual, 2 * Second, L"Button2");
        EXPECT_FALSE(cancelled.Accepted);
        EXPECT_TRUE(c.Stored == cancelled.Offset ||
                    (std::isnan(c.Stored) && std::isnan(cancelled.Offset)));
    }

    // Ticking the box with an offset equal to the inaccuracy leaves nothing to correct; Cancel
    // still reports that.
    TShown shown = ShowDialog(0, TAdjustReason::Manual, 60 * Minute, L"Button2",
                              [](TAdjustResultsDialog &dialog) {
                                  dialog.CustomOffsetEdit->SetMinutes(60);
                                  PostAndHandle(dialog.ApplyCustomOffsetCheck->Handle(), BM_CLICK);
                              });
    EXPECT_EQ(shown.SuggestedTime, L"No adjustment required");
    EXPECT_FALSE(shown.NeedAdjust);
    EXPECT_FALSE(shown.Accepted);
}
