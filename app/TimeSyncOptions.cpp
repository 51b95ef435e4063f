/*
 * Builds the "Exact time" options page from a fixed table of sheet makers and passes each dialog
 * hook to every sheet in that order. LoadSettings hands the two settings objects to every sheet
 * under a loading flag, then runs the enable rules once. After that, a changed control calls
 * StoreLive, which writes the immediate settings and reruns the rules. The rules take two passes:
 * every sheet adds its choices to one TTimeSyncChoices, then every sheet gets the states computed
 * from it. BackupOptions takes copies of SyncCfg and AdvancedCfg, and RestoreOptions assigns them
 * back so that Cancel undoes the live writes.
 */
#include "TimeSyncOptions.h"

#include "app/SyncCommands.h"
#include "app/TimeSyncAutoAdjustSheet.h"
#include "app/TimeSyncConnectionSheet.h"
#include "app/TimeSyncLocalServerSheet.h"
#include "app/TimeSyncLogSheet.h"
#include "app/TimeSyncServersSheet.h"
#include "classlib/ActnList.h"
#include "classlib/ClassRegistry.h"
#include "classlib/Edits.h"
#include "classlib/PageControl.h"
#include "classlib/StdCtrls.h"
#include "controls/DialogsEx.h"
#include "controls/FormSettings.h"
#include "foundation/Localizer.h"
#include "timesync/OrvCfg.h"

namespace {

// The lambda runs once during static initialization and registers the page class with the class
// registry; the constructor names the flag so the variable counts as used.
const bool Registered = [] {
    RegisterComponentClass<TTimeSyncOptions>();
    return true;
}();

// The sheets in their tab order. A new sheet is a unit of its own and a line here.
using TSheetMaker = std::unique_ptr<TTimeSyncSheet> (*)(TTimeSyncOptions &);
// Each instantiation is a plain function, so the table below holds ordinary function pointers with
// no captures.
template <class T> std::unique_ptr<TTimeSyncSheet> MakeSheet(TTimeSyncOptions &page) {
    return std::make_unique<T>(page);
}
// This order is the tab order, because each sheet's constructor adds its tab to PageControl1.
// Every hook also visits the sheets in this order, so CanCloseDialog reports the first refused
// entry in it.
const TSheetMaker SheetMakers[] = {
    MakeSheet<TTimeSyncServersSheet>,    MakeSheet<TTimeSyncAutoAdjustSheet>,
    MakeSheet<TTimeSyncConnectionSheet>, MakeSheet<TTimeSyncLocalServerSheet>,
    MakeSheet<TTimeSyncLogSheet>,
};

// Where the active sheet is kept between showings.
const wchar_t SheetIdent[] = L"TimeSyncOptions.PageControl1";

} // namespace

const TClassInfo &TTimeSyncOptions::StaticClassInfo() {
    static const TClassInfo info = TClassInfoBuilder<TTimeSyncOptions>(
                                       L"TTimeSyncOptions", TOptionsPageFrame::StaticClassInfo())
                                       .Build();
    return info;
}

// The backups start empty and are filled by BackupOptions.
TTimeSyncOptions::TTimeSyncOptions(TComponent *owner)
    : TOptionsPageFrame(owner), FSyncBackup(std::make_unique<TSyncCfg>(nullptr)),
      FAdvancedBackup(std::make_unique<TAdvancedCfg>(nullptr)) {
    (void)Registered;
    Localizer()->SetDesignOwnerName(L"TimeSyncOptions");
    Localizer()->Filter().Add(L"+Items");
    SetHint(L"Time synchronization settings.|!App.Dialogs.Options.TimeSync");
    const TDialogUnits du(*this);
    SetBounds(0, 0, du.X(TimeSyncLayout::PageWidth), du.Y(TimeSyncLayout::PageHeight));
    // The design size, scaled from dialog units to the font, becomes the minimum, so the page
    // never shrinks below what the sheets were laid out for.
    Constraints().SetMinWidth(Width());
    Constraints().SetMinHeight(Height());

    // A translation's longer tab titles take a second row rather than hide a sheet's tab.
    PageControl1 = new TPageControl(this, {.Parent = this,
                                           .Bounds = {0, 0, Width(), Height()},
                                           .Name = L"PageControl1",
                                           .Anchors = akLeft | akTop | akRight | akBottom,
                                           .MultiLine = true});
    ActionList1 = new TActionList(this);
    ActionList1->SetName(L"ActionList1");
    // PageControl1 and ActionList1 must exist before this loop, because each sheet's constructor
    // adds its tab to the one and its actions to the other.
    for (TSheetMaker make : SheetMakers)
        FSheets.push_back(make(*this));

    // Translated captions change the widths the sheets align to, so Arrange runs again after each
    // localization; the direct call covers the design captions.
    Localizer()->OnLocalize = [this](TObject *) { Arrange(); };
    Arrange();
    // The last active sheet is restored only once every tab exists; index 0 is used when nothing
    // was kept.
    LoadPageControlPage(PageControl1, 0, L"", SheetIdent);
}

TTimeSyncOptions::~TTimeSyncOptions() {
    // A destructor must not throw, so a failure to save the active sheet is swallowed.
    try {
        SavePageControlPage(PageControl1, L"", SheetIdent);
    } catch (...) {
        // the sheet is only a convenience
    }
}

void TTimeSyncOptions::Arrange() {
    for (const auto &sheet : FSheets)
        sheet->Arrange();
}

// ---------------------------------------------------------------------------------------------
// Settings

void TTimeSyncOptions::LoadSettings(TSyncCfg &syncCfg, TAdvancedCfg &advancedCfg) {
    // While FLoading is set, the change handlers fired by filling the controls neither write back
    // nor run the rules. The TDone guard clears the flag even if a sheet's Load throws. The
    // explicit reset below is still needed, because the guard only acts at scope exit and
    // ApplyRules does nothing while loading.
    FLoading = true;
    struct TDone {
        bool &Flag;
        ~TDone() { Flag = false; }
    } done{FLoading};
    // These pointers become the targets of every later live write and of SaveOptions.
    FSyncCfg = &syncCfg;
    FAdvancedCfg = &advancedCfg;
    for (const auto &sheet : FSheets)
        sheet->Load(syncCfg, advancedCfg);
    FLoading = false;
    ApplyRules();
}

void TTimeSyncOptions::StoreLiveSettings(TSyncCfg &syncCfg, TAdvancedCfg &advancedCfg) {
    if (Loading()) return;
    for (const auto &sheet : FSheets)
        sheet->StoreLive(syncCfg, advancedCfg);
}

// Each sheet's on-OK part goes first, then the live part again, so every control ends up in the
// settings even if no change handler ran.
void TTimeSyncOptions::StoreSettings(TSyncCfg &syncCfg, TAdvancedCfg &advancedCfg) {
    for (const auto &sheet : FSheets)
        sheet->Store(syncCfg, advancedCfg);
    StoreLiveSettings(syncCfg, advancedCfg);
}

// Before the first load both pointers are null and nothing is written, but the rules still run.
void TTimeSyncOptions::StoreLive() {
    if (FSyncCfg && FAdvancedCfg) StoreLiveSettings(*FSyncCfg, *FAdvancedCfg);
    ApplyRules();
}

void TTimeSyncOptions::ApplyRules() {
    // Every sheet must add its choices before any sheet applies states, since one state can depend
    // on choices from several sheets.
    if (Loading()) return;
    TTimeSyncChoices choices;
    for (const auto &sheet : FSheets)
        sheet->ReadChoices(choices);
    const TTimeSyncControlStates states = TimeSyncControlStates(choices);
    for (const auto &sheet : FSheets)
        sheet->ApplyStates(states);
}

// ---------------------------------------------------------------------------------------------
// Hooks of the options dialog

void TTimeSyncOptions::PageShown() {
    // The commands show their state from the first paint, not only after the next idle time.
    ActionList1->UpdateActions();
}

void TTimeSyncOptions::BackupOptions() {
    // A null object is skipped, and its backup keeps what it held before.
    if (SyncCfg) FSyncBackup->Assign(SyncCfg);
    if (AdvancedCfg) FAdvancedBackup->Assign(AdvancedCfg);
}

void TTimeSyncOptions::LoadOptions() {
    if (SyncCfg && AdvancedCfg) LoadSettings(*SyncCfg, *AdvancedCfg);
}

void TTimeSyncOptions::SaveOptions() {
    // Nothing is stored before LoadSettings has supplied the targets. The writes go to those
    // objects, not to whatever SyncCfg and AdvancedCfg point at now.
    if (!FSyncCfg || !FAdvancedCfg) return;
    StoreSettings(*FSyncCfg, *FAdvancedCfg);
    ScheduleAutoSyncNow();
}

// The backups are assigned back over the live objects, undoing every immediate write made since
// BackupOptions.
void TTimeSyncOptions::RestoreOptions() {
    if (SyncCfg) {
        SyncCfg->Assign(FSyncBackup.get());
        // The master list may have lost servers meanwhile.
        SyncCfg->RefreshActiveServers();
    }
    if (AdvancedCfg) AdvancedCfg->Assign(FAdvancedBackup.get());
}

std::wstring TTimeSyncOptions::GetHelpTopic() {
    // Each tab's hint is its help topic, set by the sheet's constructor. With no active page or an
    // empty hint, the frame's own topic is used.
    if (TTabSheet *sheet = PageControl1->ActivePage(); sheet && !sheet->Hint().empty())
        return sheet->Hint();
    return TOptionsPageFrame::GetHelpTopic();
}

bool TTimeSyncOptions::CanCloseDialog(int modalResult, bool &showThisPage) {
    // Only OK is checked; any other result closes at once.
    if (modalResult != mrOk) return true;
    for (const auto &sheet : FSheets) {
        // The first sheet with a refused entry stops the loop. Its tab is brought up, showThisPage
        // asks the dialog to show this page, the error is shown, and the edit gets focus with its
        // text selected for retyping. For example, a local server chosen with port "70000" makes
        // the Servers sheet return its port edit, and the dialog stays open.
        const TRefusedEntry refused = sheet->RefusedEntry();
        if (refused.Error.empty()) continue;
        PageControl1->SetActivePage(sheet->Tab);
        showThisPage = true;
        ShowWarning(refused.Error);
        if (TCustomForm *form = GetParentForm(this)) form->SetActiveControl(refused.Edit);
        refused.Edit->SelectAll();
        return false;
    }
    return true;
}
