/*
 * Builds the sheet of connection, synchronization and background-run settings, laid out in three
 * group boxes, each sized by the number of rows it holds. Load fills the controls from both
 * TSyncCfg and TAdvancedCfg. StoreLive writes only the time-out into the advanced config, and
 * Store writes the warning, custom offset, balloon and animation into the sync config. The three
 * check boxes that ReadChoices reports call RulesChanged when clicked. ApplyStates shows the
 * offset editor and enables the warning period and the balloon button from the states it receives,
 * and Arrange may give the warning period a row of its own, growing its group.
 */
#include "TimeSyncConnectionSheet.h"

#include "app/AdjustResultsText.h"
#include "app/BiasEditFrame.h"
#include "app/DialogArrange.h"
#include "app/SyncBalloonSetupDialog.h"
#include "app/TimeSyncOptions.h"
#include "classlib/ExtCtrls.h"
#include "classlib/PageControl.h"
#include "classlib/StdCtrls.h"
#include "controls/CheckBoxEx.h"
#include "controls/ControlFunctions.h"
#include "controls/EditTimeFrame.h"
#include "timesync/OrvCfg.h"

using namespace TimeSyncLayout;

TTimeSyncConnectionSheet::TTimeSyncConnectionSheet(TTimeSyncOptions &page)
    : TTimeSyncSheet(page, L"ConnectionSheet", L"Co&nnection",
                     L"!App.Dialogs.Options.TimeSync.Connection") {
    const TDialogUnits du(Page);
    TDialogLayout layout(*Tab, SheetContentWidth);
    // Each group takes a layout row tall enough for its rows: GroupTop, plus RowStep per row, plus
    // 2 more units. With 2 rows that is GroupTop + 2*RowStep + 2, the same height Arrange
    // recomputes for the background group. Right anchoring lets the group widen with the tab.
    auto group = [&](const wchar_t *name, const wchar_t *caption, int rows) {
        return new TGroupBox(&Page, {.Parent = Tab,
                                     .Bounds = layout.Row(GroupTop + rows * RowStep + 2),
                                     .Caption = caption,
                                     .Name = name,
                                     .Anchors = akLeft | akTop | akRight});
    };
    // Gives the vertical pixel offset of a row, counted from the group's top. Check boxes and
    // labels add 3 or 4 units so they sit lower than the editors beside them.
    auto row = [&](int index) { return du.Y(GroupTop + index * RowStep); };
    // Wired only to the three check boxes whose states ReadChoices reports. The other controls
    // send Changed or nothing at all.
    auto rulesChanged = [this](TObject *) { RulesChanged(); };

    ConnectionGroup = group(L"ConnectionGroup", L" Connection settings ", 1);
    lbTimeOut = new TLabel(&Page, {.Parent = ConnectionGroup,
                                   .Bounds = {du.X(GroupLeft), row(0) + du.Y(3), 0, 0},
                                   .Caption = L"&Timeout after:",
                                   .Name = L"lbTimeOut"});
    // Starts at 3 in durSeconds until Load sets the stored time-out and its unit.
    edTimeOutPeriod = new TEditTimeFrame(
        &Page, {.Parent = ConnectionGroup,
                .Bounds = {0, row(0), 0, 0},
                .Name = L"edTimeOutPeriod",
                .Hint = L"How long to wait for the answer of a time server.",
                .IncludedDurations = MakeDurations({durMilliseconds, durSeconds, durMinutes}),
                .QuickDurations = MakeDurations({durSeconds, durMinutes}),
                .Duration = durSeconds,
                .Value = 3,
                .OnChange = [this](TObject *) { Changed(); }});

    SyncOptionsGroup = group(L"SyncOptionsGroup", L" Synchronization options ", 2);
    ApplyCustomOffsetCheck =
        new TCheckBoxEx(&Page, {.Parent = SyncOptionsGroup,
                                .Bounds = {du.X(GroupLeft), row(0) + du.Y(3), 0, 0},
                                .Caption = L"A&pply custom offset",
                                .Name = L"ApplyCustomOffsetCheck",
                                .Hint = L"Keep the clock this far from the time of the servers.",
                                .OnClick = rulesChanged});
    // Its left of 0 is replaced in Arrange, where the editor is moved after the check box's
    // caption.
    CustomOffsetEdit = new TBiasEditFrame(
        &Page,
        {.Parent = SyncOptionsGroup, .Bounds = {0, row(0), 0, 0}, .Name = L"CustomOffsetEdit"});
    // Has no click handler, so the animation choice reaches the config only through Store.
    chkShowAnim = new TCheckBoxEx(&Page, {.Parent = SyncOptionsGroup,
                                          .Bounds = {du.X(GroupLeft), row(1) + du.Y(3), 0, 0},
                                          .Caption = L"Show &animation during synchronization",
                                          .Name = L"chkShowAnim",
                                          .Hint = L"Animate the tray icon while a run goes on."});

    BackgroundGroup = group(L"BackgroundGroup", L" Background synchronization options ", 2);
    chkTSWarn30 = new TCheckBoxEx(&Page, {.Parent = BackgroundGroup,
                                          .Bounds = {du.X(GroupLeft), row(0) + du.Y(4), 0, 0},
                                          .Caption = L"&Warn if inaccuracy more than",
                                          .Name = L"chkTSWarn30",
                                          .Hint = L"Ask before a large correction of the clock.",
                                          .OnClick = rulesChanged});
    // Starts at 30 in durMinutes and has no change handler of its own.
    edWarnPeriod = new TEditTimeFrame(
        &Page, {.Parent = BackgroundGroup,
                .Bounds = {0, row(0), 0, 0},
                .Name = L"edWarnPeriod",
                .Hint = L"The inaccuracy above which a background run asks first.",
                .IncludedDurations = MakeDurations({durSeconds, durMinutes, durHours}),
                .QuickDurations = MakeDurations({durMinutes, durHours}),
                .Duration = durMinutes,
                .Value = 30});
    chkShowBalloon =
        new TCheckBoxEx(&Page, {.Parent = BackgroundGroup,
                                .Bounds = {du.X(GroupLeft), row(1) + du.Y(3), 0, 0},
                                .Caption = L"Show balloon t&ip on completion",
                                .Name = L"chkShowBalloon",
                                .Hint = L"Tell the result of a background run in a balloon tip.",
                                .OnClick = rulesChanged});
    // The button passes no config: EditBalloonOptions is called with no arguments.
    btnBalMore = new TButton(&Page, {.Parent = BackgroundGroup,
                                     .Bounds = {0, row(1), du.X(TDialogLayout::ButtonWidth),
                                                du.Y(TDialogLayout::ButtonHeight)},
                                     .Caption = L"Mo&re...",
                                     .Name = L"btnBalMore",
                                     .Hint = L"When the balloon tip shows.",
                                     .OnClick = [](TObject *) { EditBalloonOptions(); }});
}

// A stored offset that comes out as 0 minutes loads with the check box cleared, so a zero offset
// and no offset look the same on this sheet.
void TTimeSyncConnectionSheet::Load(const TSyncCfg &syncCfg, const TAdvancedCfg &advancedCfg) {
    edTimeOutPeriod->SetDuration(advancedCfg.TimeOutDuration);
    edTimeOutPeriod->SetValue(advancedCfg.TimeOut);
    const int offset = OffsetEditorMinutes(syncCfg.CustomClockOffset);
    ApplyCustomOffsetCheck->SetChecked(offset != 0);
    CustomOffsetEdit->SetMinutes(offset);
    chkShowAnim->SetChecked(syncCfg.ShowAnimation);
    chkTSWarn30->SetChecked(syncCfg.WarnOnLargeInaccuracy);
    edWarnPeriod->SetDuration(syncCfg.WarnThresholdUnit);
    edWarnPeriod->SetValue(syncCfg.WarnThreshold);
    chkShowBalloon->SetChecked(syncCfg.ShowBalloon);
}

// Only the time-out is written here, into the advanced config; every other field goes through
// Store.
void TTimeSyncConnectionSheet::StoreLive(TSyncCfg &, TAdvancedCfg &advancedCfg) {
    advancedCfg.TimeOut = edTimeOutPeriod->Value();
    advancedCfg.TimeOutDuration = edTimeOutPeriod->Duration();
}

void TTimeSyncConnectionSheet::Store(TSyncCfg &syncCfg, TAdvancedCfg &) {
    syncCfg.WarnOnLargeInaccuracy = chkTSWarn30->Checked();
    syncCfg.WarnThreshold = edWarnPeriod->Value();
    syncCfg.WarnThresholdUnit = edWarnPeriod->Duration();
    // The check box and the minutes pass together through AcceptedCustomOffset, so the stored
    // offset depends on both of them.
    syncCfg.CustomClockOffset =
        AcceptedCustomOffset(ApplyCustomOffsetCheck->Checked(), CustomOffsetEdit->GetMinutes());
    syncCfg.ShowBalloon = chkShowBalloon->Checked();
    syncCfg.ShowAnimation = chkShowAnim->Checked();
}

void TTimeSyncConnectionSheet::ReadChoices(TTimeSyncChoices &choices) const {
    choices.ApplyOffset = ApplyCustomOffsetCheck->Checked();
    choices.Warn = chkTSWarn30->Checked();
    choices.ShowBalloon = chkShowBalloon->Checked();
}

void TTimeSyncConnectionSheet::ApplyStates(const TTimeSyncControlStates &s) {
    // The offset editor is hidden, not disabled, when its state is off.
    CustomOffsetEdit->SetVisible(s.OffsetEditor);
    EnableControlWithColor(edWarnPeriod, s.WarnPeriod);
    btnBalMore->SetEnabled(s.BalloonMore);
}

void TTimeSyncConnectionSheet::Arrange() {
    const TDialogUnits du(Page);
    // The gap between a caption and the control that follows it, in pixels for this page.
    const int gap = du.X(TDialogLayout::Spacing);
    PlaceAfterCaption(lbTimeOut, edTimeOutPeriod, gap);
    PlaceAfterCaption(ApplyCustomOffsetCheck, CustomOffsetEdit, gap);
    // The warning's period follows its check box's caption while it fits in the group, and
    // otherwise takes a row of its own under the caption; the balloon's row moves down then.
    // The rows as laid out, in the units of the font the sheet has now (scaled or not).
    const int warnTop = du.Y(GroupTop), balloonRowTop = du.Y(GroupTop + RowStep);
    const int backgroundHeight = du.Y(GroupTop + 2 * RowStep + 2);
    // Resets the period onto the first row before measuring, so a repeated call does not test from
    // a shifted position.
    edWarnPeriod->SetTop(warnTop);
    // Example: if the period's right edge lands at 290 pixels and the group's client width less
    // GroupLeft is 280, ownRow is true. The period then moves to the second row, indented, and
    // both the balloon row and the group's height grow by one RowStep.
    const bool ownRow = PlaceAfterCaption(chkTSWarn30, edWarnPeriod, gap) >
                        BackgroundGroup->ClientWidth() - du.X(GroupLeft);
    const int down = ownRow ? du.Y(RowStep) : 0;
    if (ownRow)
        edWarnPeriod->SetBounds(chkTSWarn30->Left() + du.X(Indent), balloonRowTop,
                                edWarnPeriod->Width(), edWarnPeriod->Height());
    BackgroundGroup->SetHeight(backgroundHeight + down);
    // The balloon check box keeps its 3-unit drop below its row, as set in the constructor.
    chkShowBalloon->SetTop(balloonRowTop + du.Y(3) + down);
    btnBalMore->SetTop(balloonRowTop + down);
    PlaceAfterCaption(chkShowBalloon, btnBalMore, gap);
    // The button is fitted to its caption after it has been placed on its row.
    FitToCaptions({btnBalMore});
}
