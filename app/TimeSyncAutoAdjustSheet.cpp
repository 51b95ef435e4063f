/*
 * Builds the sheet of automatic synchronization settings: a master check box, the period between
 * runs, once-a-day and start-up options, and a dial-up check with a button that edits its
 * settings. Load copies a TSyncCfg into the controls. StoreLive writes back only the dial-up
 * check, and Store writes the rest of the schedule. ReadChoices reports three check boxes to the
 * caller, and ApplyStates enables controls from the TTimeSyncControlStates it is handed. Arrange
 * moves controls after their captions once those captions have their final text and font.
 */
#include "TimeSyncAutoAdjustSheet.h"

#include "app/DialogArrange.h"
#include "app/DialupSetupDialog.h"
#include "app/TimeSyncOptions.h"
#include "classlib/PageControl.h"
#include "classlib/StdCtrls.h"
#include "controls/CheckBoxEx.h"
#include "controls/ControlFunctions.h"
#include "controls/EditTimeFrame.h"
#include "timesync/OrvCfg.h"

using namespace TimeSyncLayout;

TTimeSyncAutoAdjustSheet::TTimeSyncAutoAdjustSheet(TTimeSyncOptions &page)
    : TTimeSyncSheet(page, L"AutoAdjustSheet", L"A&uto adjust",
                     L"!App.Dialogs.Options.TimeSync.AutoAdjust") {
    // Converts the layout's unit values into this page's pixels, so every offset below scales with
    // the page.
    const TDialogUnits du(Page);
    TDialogLayout layout(*Tab, SheetContentWidth);
    // Every control on this sheet reports edits through Changed, including the three check boxes
    // that ReadChoices reads.
    auto changed = [this](TObject *) { Changed(); };
    chkTSAuto = new TCheckBoxEx(&Page, {.Parent = Tab,
                                        .Bounds = layout.Row(TDialogLayout::CheckHeight),
                                        .Caption = L"Ad&just automatically",
                                        .Name = L"chkTSAuto",
                                        .Hint = L"Synchronize the clock in the background.",
                                        .OnClick = changed});
    // One 14-unit row holds both the label and the period editor. The label sits 3 units lower
    // than the editor, and the editor's left of 0 is replaced in Arrange.
    const TBounds every = layout.Row(14);
    lbEvery = new TLabel(&Page, {.Parent = Tab,
                                 .Bounds = {every.Left + du.X(Indent), every.Top + du.Y(3), 0, 0},
                                 .Caption = L"&Every ",
                                 .Name = L"lbEvery"});
    // Starts at a value of 1 in durHours, which is one hour, until Load sets the stored unit and
    // number.
    edAdjustPeriod = new TEditTimeFrame(
        &Page, {.Parent = Tab,
                .Bounds = {0, every.Top, 0, 0},
                .Name = L"edAdjustPeriod",
                .Hint = L"How often the clock is synchronized.",
                .IncludedDurations = MakeDurations({durSeconds, durMinutes, durHours, durDays}),
                .Duration = durHours,
                .Value = 1,
                .OnChange = changed});
    layout.Skip(2);
    // Returns a check box on a new check-box row, shifted right by Indent units so that it stands
    // under chkTSAuto.
    auto indented = [&](const wchar_t *name, const wchar_t *caption, const wchar_t *hint) {
        TBounds b = layout.Row(TDialogLayout::CheckHeight);
        b.Left += du.X(Indent);
        return new TCheckBoxEx(&Page, {.Parent = Tab,
                                       .Bounds = {b.Left, b.Top, 0, 0},
                                       .Caption = caption,
                                       .Name = name,
                                       .Hint = hint,
                                       .OnClick = changed});
    };
    chkTSOnce = indented(L"chkTSOnce", L"&Once a day",
                         L"Synchronize once a day, at the first chance after a day has passed.");
    chkAdjustAtStartup = indented(L"chkAdjustAtStartup", L"Adjust at &startup",
                                  L"Synchronize the clock when the program starts.");
    layout.Skip(6);
    // The row is a button's height because the settings button shares it. The check box is placed
    // 2 units down inside the row, and Arrange subtracts those units again to find the row top.
    const TBounds dial = layout.Row(TDialogLayout::ButtonHeight);
    cbDialUp = new TCheckBoxEx(
        &Page, {.Parent = Tab,
                .Bounds = {dial.Left, dial.Top + du.Y(2), 0, 0},
                .Caption = L"Check &dial-up connection before synchronization",
                .Name = L"cbDialUp",
                .Hint = L"Synchronize automatically only over an open dial-up connection.",
                .OnClick = changed});
    btnDialupSettings =
        new TButton(&Page, {.Parent = Tab,
                            .Bounds = {0, dial.Top, du.X(TDialogLayout::ButtonWidth), dial.Height},
                            .Caption = L"Sett&ings...",
                            .Name = L"btnDialupSettings",
                            .Hint = L"Choose the dial-up connection and what happens without it.",
                            .OnClick = [this](TObject *) {
                                // LiveSync can return null, and then the click does nothing;
                                // otherwise the settings dialog is handed that config.
                                if (TSyncCfg *sync = LiveSync()) EditDialupSettings(*sync);
                            }});
}

// This sheet makes no use of the advanced config.
void TTimeSyncAutoAdjustSheet::Load(const TSyncCfg &syncCfg, const TAdvancedCfg &) {
    chkTSAuto->SetChecked(syncCfg.AutoAdjust);
    edAdjustPeriod->SetDuration(syncCfg.AutoAdjustPeriodUnit);
    edAdjustPeriod->SetValue(syncCfg.AutoAdjustPeriod);
    chkTSOnce->SetChecked(syncCfg.OnceADay);
    chkAdjustAtStartup->SetChecked(syncCfg.AdjustOnStartup);
    cbDialUp->SetChecked(syncCfg.CheckDialup);
}

// Only the dial-up check is written here; the schedule fields go through Store.
void TTimeSyncAutoAdjustSheet::StoreLive(TSyncCfg &syncCfg, TAdvancedCfg &) {
    syncCfg.CheckDialup = cbDialUp->Checked();
}

void TTimeSyncAutoAdjustSheet::Store(TSyncCfg &syncCfg, TAdvancedCfg &) {
    syncCfg.AutoAdjust = chkTSAuto->Checked();
    syncCfg.AdjustOnStartup = chkAdjustAtStartup->Checked();
    syncCfg.AutoAdjustPeriod = edAdjustPeriod->Value();
    syncCfg.AutoAdjustPeriodUnit = edAdjustPeriod->Duration();
    syncCfg.OnceADay = chkTSOnce->Checked();
}

void TTimeSyncAutoAdjustSheet::ReadChoices(TTimeSyncChoices &choices) const {
    choices.AutoAdjust = chkTSAuto->Checked();
    choices.OnceADay = chkTSOnce->Checked();
    choices.CheckDialup = cbDialUp->Checked();
}

// chkTSAuto is never disabled here. The period editor is toggled through EnableControlWithColor,
// while the label and the two indented check boxes share the AutoAdjustOptions flag.
void TTimeSyncAutoAdjustSheet::ApplyStates(const TTimeSyncControlStates &s) {
    EnableControlWithColor(edAdjustPeriod, s.AdjustPeriod);
    for (TWinControl *c :
         {static_cast<TWinControl *>(chkTSOnce), static_cast<TWinControl *>(lbEvery),
          static_cast<TWinControl *>(chkAdjustAtStartup)})
        c->SetEnabled(s.AutoAdjustOptions);
    cbDialUp->SetEnabled(s.DialUp);
    btnDialupSettings->SetEnabled(s.DialupSettings);
}

void TTimeSyncAutoAdjustSheet::Arrange() {
    const TDialogUnits du(Page);
    // The period editor goes 1 unit after the caption of the "Every" label.
    PlaceAfterCaption(lbEvery, edAdjustPeriod, du.X(1));
    // The settings button follows the check box's caption on its row while it fits there, and
    // stands under the caption otherwise.
    const int rowTop = cbDialUp->Top() - du.Y(2);
    btnDialupSettings->SetTop(rowTop);
    // Fitting the button to its caption before placing it means the width used in the test below
    // is the final one.
    FitToCaptions({btnDialupSettings});
    const int right = PlaceAfterCaption(cbDialUp, btnDialupSettings, du.X(TDialogLayout::Spacing));
    // Example: if the button's right edge comes to 330 pixels and the tab's client width less the
    // margin is 320, the button drops to the next row. It is indented under the caption and
    // lowered by one button height plus spacing.
    if (right > Tab->ClientWidth() - du.X(TDialogLayout::Margin))
        btnDialupSettings->SetBounds(cbDialUp->Left() + du.X(Indent),
                                     rowTop +
                                         du.Y(TDialogLayout::ButtonHeight + TDialogLayout::Spacing),
                                     btnDialupSettings->Width(), btnDialupSettings->Height());
}
