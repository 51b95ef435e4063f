/*
 * Edits the three balloon conditions of the automatic synchronization. The form is built with
 * TSetupDialogLayout, with no page control: one group box holding a wrapped label and three check
 * boxes, then the shared button row. Execute loads the settings, keeps "no inaccuracy" enabled
 * only while "success" is ticked, and writes all three back after OK. EditBalloonOptions runs it
 * on the global settings.
 */
#include "SyncBalloonSetupDialog.h"

#include "app/SetupDialogLayout.h"
#include "classlib/DialogLayout.h"
#include "classlib/StdCtrls.h"
#include "controls/CheckBoxEx.h"
#include "timesync/OrvCfg.h"

namespace {

// Dialog units.
constexpr int ContentWidth = 220;
constexpr int GroupLeft = 8;
// Each check box row is its height plus a four-unit gap.
constexpr int CheckStep = TDialogLayout::CheckHeight + 4;

} // namespace

TSyncBalloonSetupDialog::TSyncBalloonSetupDialog(TComponent *owner) : TClockGenForm(owner) {
    TSetupDialogLayout layout(*this,
                              {.Name = L"SyncBalloonSetupDialog",
                               .Caption = L"Balloon Options...",
                               .HelpTopic = L"!App.Dialogs.Options.TimeSync.AutoAdjust.Balloon",
                               .Width = ContentWidth});
    const TDialogUnits &du = layout.Units();
    // The label starts 12 units down and takes two label lines, so the first check box starts 4
    // units below its end.
    const int labelTop = 12, firstCheck = labelTop + 2 * TDialogLayout::LabelHeight + 4;
    // The group box is tall enough for the three check box steps below firstCheck, plus a 2-unit
    // bottom margin.
    GroupBox1 = new TGroupBox(this, {.Parent = this,
                                     .Bounds = layout.Rows().Row(firstCheck + 3 * CheckStep + 2),
                                     .Caption = L" Balloon Options ",
                                     .Name = L"GroupBox1"});
    // The label's width is the group box's width less the left margin on both sides, and WordWrap
    // lets its text use both lines.
    Label1 = new TLabel(
        this, {.Parent = GroupBox1,
               .Bounds = {du.X(GroupLeft), du.Y(labelTop), GroupBox1->Width() - 2 * du.X(GroupLeft),
                          du.Y(2 * TDialogLayout::LabelHeight)},
               .Caption = L"Please specify additional conditions for balloon tip display:",
               .Name = L"Label1",
               .WordWrap = true});
    auto check = [&](int row, const wchar_t *name, const wchar_t *caption, const wchar_t *hint) {
        return new TCheckBoxEx(this, {.Parent = GroupBox1,
                                      .Bounds = du.Bounds(GroupLeft, firstCheck + row * CheckStep,
                                                          0, TDialogLayout::CheckHeight),
                                      .Caption = caption,
                                      .Name = name,
                                      .Hint = hint});
    };
    chkErrors = check(0, L"chkErrors", L"Show on &errors",
                      L"Show the balloon when an automatic synchronization fails.");
    chkSuccess = check(1, L"chkSuccess", L"Show on &success",
                       L"Show the balloon when an automatic synchronization adjusted the clock.");
    chkNoDiff = check(2, L"chkNoDiff", L"Show on success when no &inaccuracy detected",
                      L"Show the balloon also when the clock needed no adjustment.");
    // Only the success box changes another control, so it alone has a handler.
    chkSuccess->OnClick = [this](TObject *) { UpdateControls(); };

    // No onOk is given, so OK ends the dialog with mrOk at once.
    std::tie(OKBtn, CancelBtn, HelpBtn) = layout.AddButtons();
    SetActiveControl(chkErrors);
}

void TSyncBalloonSetupDialog::UpdateControls() {
    chkNoDiff->SetEnabled(chkSuccess->Checked());
}

bool TSyncBalloonSetupDialog::Execute(TSyncCfg &cfg) {
    chkErrors->SetChecked(cfg.BalloonOnError);
    chkNoDiff->SetChecked(cfg.BalloonOnNoAdjustment);
    chkSuccess->SetChecked(cfg.BalloonOnSuccess);
    // Sets the enabled state to match the values just loaded, before the dialog is shown.
    UpdateControls();
    if (ShowModal() != mrOk) return false;
    cfg.BalloonOnError = chkErrors->Checked();
    // The "no inaccuracy" tick is stored even while its box is disabled.
    cfg.BalloonOnNoAdjustment = chkNoDiff->Checked();
    cfg.BalloonOnSuccess = chkSuccess->Checked();
    return true;
}

bool EditBalloonOptions() {
    // Without settings there is nothing to edit, so no dialog is shown.
    if (!SyncCfg) return false;
    return ExecuteSetupDialog<TSyncBalloonSetupDialog>(*SyncCfg);
}
