/*
 * Builds the dialog that moves time servers between an active list and a master list, and the
 * options-page frame that shows the active list. CustomizeActiveServers copies the active list,
 * creates the dialog, binds both lists through SetLists and shows it modally. The dialog's actions
 * edit the active list in place and set MasterChanged when the master list is edited. Once the
 * dialog is gone, the caller saves the master list if it changed, and a guard object puts the
 * active list back unless the dialog was accepted. Arrange sets button widths from their captions
 * after each localization, and ArrangeHeights shares the sheet's height between the two lists
 * after each resize.
 */
#include "ActiveServerLists.h"

#include "app/DialogArrange.h"
#include "app/SyncCommands.h"
#include "app/TsListView.h"
#include "classlib/ActnList.h"
#include "classlib/Application.h"
#include "classlib/DialogLayout.h"
#include "classlib/Graphics.h"
#include "classlib/Menus.h"
#include "classlib/PageControl.h"
#include "classlib/StdCtrls.h"
#include "controls/AppIniFormPos.h"
#include "controls/ImageListUtils.h"
#include "controls/MenusEx.h"
#include "controls/MyActions.h"
#include "controls/MyButtons.h"
#include "controls/StatusBarEx.h"
#include "foundation/Localizer.h"
#include "framework/ProgramImages.h"
#include "timesync/OrvCfg.h"
#include "timesync/TimeServers.h"

#include <algorithm>
#include <memory>

namespace {

// The image of every server row.
const wchar_t RowImage[] = L"web";
// Help context given to both popup menus.
const wchar_t PopupHelp[] = L"!App.Dialogs.Options.TimeSync.Servers.Customize.Popup";

// Dialog units of the customize dialog's sheet.
constexpr int Gap = 2;
constexpr int CountGap = 7; // pixels at 96 pixels per inch between a caption and its count

// A 16×16 image list owned by owner and filled with the named resource icons; rows and actions
// later find their images in it by name.
TNewImageList *NewRowImages(TComponent *owner, std::initializer_list<const wchar_t *> names) {
    auto *images = new TNewImageList(owner);
    images->SetName(L"ImageList1");
    images->SetSize(16, 16);
    AddResourceIcons(*images, names);
    return images;
}

} // namespace

// The check runs against active as it grows, so a host that appears twice in chosen is added once.
// For example, with chosen {a, b, a} and active {b}, one copy of a is added and answered. Null
// entries are skipped, and an empty chosen answers an empty vector.
std::vector<TTimeServer *> AddServersToActive(TTimeServers &active,
                                              const std::vector<TTimeServer *> &chosen) {
    std::vector<TTimeServer *> added;
    for (const TTimeServer *server : chosen) {
        if (!server || active.FindByHost(server->Host())) continue;
        // The new entry belongs to active, and Assign fills it from the chosen server, so the
        // active list does not point into the master list.
        TTimeServer *copy = active.Add();
        copy->Assign(server);
        added.push_back(copy);
    }
    return added;
}

// ---------------------------------------------------------------------------------------------
// TCustomizeActiveTimeServerListDialog

TCustomizeActiveTimeServerListDialog::TCustomizeActiveTimeServerListDialog(TComponent *owner)
    : TClockGenPageControlDialog(owner) {
    SetName(L"CustomizeActiveTimeServerListDialog");
    FormLocalizer->SetDesignOwnerName(L"CustomizeActiveTimeServerListDialog");
    // A new language changes caption widths, so the buttons and the count labels are measured and
    // placed again.
    FormLocalizer->OnLocalize = [this](TObject *) { Arrange(); };
    SetCaption(L"Customize time servers list");
    SetHint(L"!App.Dialogs.Options.TimeSync.Servers.Customize");
    SetBorderStyle(bsSizeable);
    Constraints().SetMinWidth(440);
    Constraints().SetMinHeight(414);
    SetClientWidth(560);
    SetClientHeight(440);
    MainSheet->SetCaption(L"Time servers");

    // Needed before BuildActions and the views, because actions and rows look their images up in
    // this list.
    ImageList1 = NewRowImages(this, {L"WEB", L"ADDTOACTIVE", L"REMOVEFROMACTIVE", L"SYNC", L"TEST",
                                     L"ADD", L"EDIT", L"DELETE"});
    // Actions first, because the menus hold action pointers and the views take both the menus and
    // the actions for double-click.
    BuildActions();
    BuildMenus();

    auto caption = [this](const wchar_t *name, const wchar_t *text, bool bold) {
        auto *label = new TLabel(this, {.Parent = MainSheet, .Caption = text, .Name = name});
        if (bold) label->Font().SetStyle(fsBold);
        return label;
    };
    // Both views share one setup, differing in name, hint, popup menu and the action that a
    // double-click runs.
    auto view = [this](const wchar_t *name, const wchar_t *hint, TMyPopupMenu *menu,
                       TMyAction *onDouble) {
        auto *list =
            new TTsListView(this, {.Parent = MainSheet,
                                   .Name = name,
                                   .Hint = hint,
                                   .ShowCompatible = true,
                                   .CustomDrawScheme = dsWithRed,
                                   .MultiSelect = true,
                                   .Images = ImageList1,
                                   .ImageIndex = GetImageIndexByTitle(ImageList1, RowImage),
                                   .OnDblClick = [onDouble](TObject *) { onDouble->Execute(); }});
        list->ListViewEx1->SetPopupMenu(menu);
        return list;
    };
    auto button = [this](TMyAction *action) {
        return new TMyActionBitBtn(this, {.Parent = MainSheet, .Action = action});
    };

    // The count labels start at left 0 here; PlaceCounts moves each one to the right of its
    // caption.
    Label1 = caption(L"Label1", L"Active servers:", true);
    lbActiveCount = caption(L"lbActiveCount", L"0", false);
    ActiveServersView = view(L"ActiveServersView",
                             L"List of time servers used for synchronization. Double-click to "
                             L"remove server from this list.",
                             PopupMenu1, RemoveFromActive);
    btnAddToActive = button(AddToActive);
    btnRemoveFromActive = button(RemoveFromActive);
    btnSync = button(Sync);
    btnPingActiveAll = button(PingActiveAll);
    Label2 = caption(L"Label2", L"Available servers:", true);
    lbAvailableCount = caption(L"lbAvailableCount", L"0", false);
    AvailableServersView = view(L"AvailableServersView",
                                L"List of unused time servers that you may use for "
                                L"synchronization. Double-click to add server to the active list.",
                                PopupMenu2, AddToActive);
    btnAddServer = button(AddServer);
    btnRemoveServer = button(RemoveServer);
    btnEditServer = button(EditServer);
    btnPingAvailAll = button(PingAvailAll);

    // Created before the layout below, which subtracts its height from the client height.
    StatusBarEx1 =
        new TStatusBarEx(this, {.Parent = this, .Name = L"StatusBarEx1", .Align = alBottom});
    btnOk = new TButton(this,
                        {.Parent = this, .Name = L"btnOk", .Default = true, .Action = AcceptForm});
    btnCancel = new TButton(
        this, {.Parent = this, .Name = L"btnCancel", .Cancel = true, .Action = CancelForm});

    // The page control and the buttons above the status bar, the buttons at the bottom right.
    const TDialogUnits du(*this);
    const int mx = du.X(TDialogLayout::Margin), my = du.Y(TDialogLayout::Margin);
    const int bw = du.X(TDialogLayout::ButtonWidth), bh = du.Y(TDialogLayout::ButtonHeight);
    const int spacing = du.X(TDialogLayout::Spacing);
    const int bottom = ClientHeight() - StatusBarEx1->Height();
    // For example, a client height of 440, a status bar of 20, a margin of 11 and a button height
    // of 23 give bottom 420 and buttonsTop 386.
    const int buttonsTop = bottom - my - bh;
    // The page control ends four dialog units above the button row.
    PageControl1->SetBounds(mx, my, ClientWidth() - 2 * mx, buttonsTop - my - du.Y(4));
    // Laid out right to left: Help against the right margin, then Cancel and OK one spacing apart.
    btnHelp->SetBounds(ClientWidth() - mx - bw, buttonsTop, bw, bh);
    btnCancel->SetBounds(btnHelp->Left() - spacing - bw, buttonsTop, bw, bh);
    btnOk->SetBounds(btnCancel->Left() - spacing - bw, buttonsTop, bw, bh);
    // With these anchors a resize keeps the buttons at the bottom right while the page control
    // stretches.
    for (TButton *b : {btnOk, btnCancel, btnHelp})
        b->SetAnchors(akRight | akBottom);
    PageControl1->SetAnchors(akLeft | akTop | akRight | akBottom);

    AppIniFormPos1 = new TAppIniFormPos(this);
    AppIniFormPos1->SetName(L"AppIniFormPos1");
    AppIniFormPos1->SetInitSize(75);

    // Only the heights follow a resize; button widths depend on captions and change only in
    // Arrange.
    MainSheet->OnResize = [this](TObject *) { ArrangeHeights(); };
    OnShow = [this](TObject *) { FormShow(); };
    // Arrange calls PlaceCounts again after moving the captions; both run now for the design
    // captions.
    PlaceCounts();
    Arrange();
}

// Each action takes its enabled state from a predicate checked in OnUpdate, and its work from an
// execute callback.
void TCustomizeActiveTimeServerListDialog::BuildActions() {
    ActionList1 = new TActionList(this);
    ActionList1->SetName(L"ActionList1");
    ActionList1->SetImages(ImageList1);
    auto action = [this](const wchar_t *name, const wchar_t *caption, const wchar_t *hint,
                         const wchar_t *image, std::function<bool()> enabled,
                         std::function<void()> execute) {
        auto *a = new TMyAction(this);
        a->SetName(name);
        a->SetCaption(caption);
        a->SetHint(hint);
        a->SetActionList(ActionList1);
        if (image) a->SetImageName(image);
        // The action is captured by pointer; it belongs to the dialog and lives as long as the
        // dialog does.
        a->OnUpdate = [a, enabled](TObject *) { a->SetEnabled(enabled()); };
        a->OnExecute = [execute](TObject *) { execute(); };
        return a;
    };
    // The views do not exist yet when the actions are built, so these lambdas read the members
    // each time a predicate runs.
    auto active = [this] { return ActiveServersView; };
    auto available = [this] { return AvailableServersView; };
    AddToActive = action(
        L"AddToActive", L"Add to a&ctive",
        L"Add the currently selected unused server(s) to the active list.", L"addtoactive",
        [available] { return available()->HasSelection(); }, [this] { AddToActiveExecute(); });
    RemoveFromActive = action(
        L"RemoveFromActive", L"&Remove",
        L"Remove the currently selected active server(s) from the active list.",
        L"removefromactive", [active] { return active()->HasSelection(); },
        [this] { RemoveFromActiveExecute(); });
    PingActiveSel = action(
        L"PingActiveSel", L"Test selection...",
        L"Test response time of the currently selected time server(s) in the active list.", L"test",
        [active] { return active()->HasSelection(); },
        [this] { TestServers(ActiveServersView, true); });
    PingActiveAll = action(
        L"PingActiveAll", L"&Test servers...",
        L"Test response time of all time servers in the active list.", L"test",
        [active] { return active()->Count() > 0; },
        [this] { TestServers(ActiveServersView, false); });
    Sync = action(
        L"Sync", L"&Synchronize...", L"Synchronize clock with servers in the active list.", L"sync",
        [active] { return active()->Count() > 0; }, [] { StartManualSync(); });
    PingAvailSel = action(
        L"PingAvailSel", L"Test selection...",
        L"Test response time of the currently selected time server(s) in the unused list.", L"test",
        [available] { return available()->HasSelection(); },
        [this] { TestServers(AvailableServersView, true); });
    PingAvailAll = action(
        L"PingAvailAll", L"Test ser&vers...",
        L"Test response time of all time servers in the unused list.", L"test",
        [available] { return available()->Count() > 0; },
        [this] { TestServers(AvailableServersView, false); });
    AddServer = action(
        L"AddServer", L"&Add...", L"Add new time server to the list of available time servers.",
        L"add", [] { return true; },
        [this] {
            // When the view answers false, the master list is not marked changed and the counts
            // stay as they are.
            if (!AvailableServersView->AddServer()) return;
            // Read by CustomizeActiveServers after the dialog closes to decide whether the master
            // list is saved.
            MasterChanged = true;
            UpdateCounts();
        });
    RemoveServer = action(
        L"RemoveServer", L"&Delete...",
        L"Delete the selected time server(s) from the list of available time servers.", L"delete",
        [available] { return available()->CanDelete(); },
        [this] {
            if (!AvailableServersView->DeleteSelected()) return;
            MasterChanged = true;
            UpdateCounts();
        });
    EditServer = action(
        L"EditServer", L"&Edit...",
        L"Edit the selected time server in the list of available time servers.", L"edit",
        [available] { return available()->CanEdit(); },
        [this] {
            if (!AvailableServersView->EditSelected()) return;
            MasterChanged = true;
            // Every row is redrawn after an edit, not only the edited one.
            AvailableServersView->RefreshAllRows();
            UpdateCounts();
        });
}

// Each null action in an entry list becomes a separator; the item marked default is the action the
// view also runs on double-click.
void TCustomizeActiveTimeServerListDialog::BuildMenus() {
    auto menu = [this](const wchar_t *name,
                       std::initializer_list<std::pair<TMyAction *, bool>> entries) {
        auto *popup = new TMyPopupMenu(this);
        popup->SetName(name);
        popup->SetImages(ImageList1);
        popup->SetHelpContextEx(PopupHelp);
        for (const auto &[action, isDefault] : entries) {
            auto *item = new TMenuItem(this);
            if (action) {
                item->SetAction(action);
                item->SetDefault(isDefault);
            } else {
                item->SetCaption(L"-");
            }
            popup->Items()->Add(item);
        }
        return popup;
    };
    PopupMenu1 = menu(L"PopupMenu1", {{RemoveFromActive, true},
                                      {nullptr, false},
                                      {PingActiveSel, false},
                                      {nullptr, false},
                                      {Sync, false},
                                      {PingActiveAll, false}});
    PopupMenu2 = menu(L"PopupMenu2", {{AddToActive, true},
                                      {nullptr, false},
                                      {PingAvailSel, false},
                                      {nullptr, false},
                                      {AddServer, false},
                                      {EditServer, false},
                                      {nullptr, false},
                                      {RemoveServer, false},
                                      {nullptr, false},
                                      {PingAvailAll, false}});
}

void TCustomizeActiveTimeServerListDialog::PlaceCounts() {
    // The gap is scaled from 96 pixels per inch: at 192 it is MulDiv(7, 192, 96) = 14 pixels.
    const int gap = MulDiv(CountGap, PixelsPerInch(), 96);
    // The count starts after the caption's measured text, not after the label's bounds.
    lbActiveCount->SetLeft(Label1->Left() + CaptionExtent(Label1) + gap);
    lbAvailableCount->SetLeft(Label2->Left() + CaptionExtent(Label2) + gap);
}

void TCustomizeActiveTimeServerListDialog::Arrange() {
    // Each half's buttons on one line under its list, as wide as their captions; where the
    // dialog cannot widen for them, the layout rules (DialogLayout.h) break them into more.
    const TDialogUnits du(*this);
    const int mx = du.X(TDialogLayout::Margin), bh = du.Y(TDialogLayout::ButtonHeight);
    // The buttons' 16-pixel images, as designed at 96 pixels per inch.
    const int imageRoom = MulDiv(16, PixelsPerInch(), 96) + du.X(10);
    // Every button gets top 0 here; ArrangeHeights moves each row under its list.
    auto placeRow = [&](std::initializer_list<TMyActionBitBtn *> buttons) {
        int left = mx;
        for (TMyActionBitBtn *b : buttons) {
            // At least the standard width plus ten dialog units, or wider when caption and image
            // need more room.
            const int w =
                std::max(du.X(TDialogLayout::ButtonWidth + 10), CaptionExtent(b) + imageRoom);
            b->SetBounds(left, 0, w, bh);
            left += w + du.X(TDialogLayout::Spacing);
        }
    };
    Label1->SetLeft(mx);
    Label2->SetLeft(mx);
    // The counts are placed from the captions' lefts, so this follows the two SetLeft calls.
    PlaceCounts();
    placeRow({btnAddToActive, btnRemoveFromActive, btnSync, btnPingActiveAll});
    placeRow({btnAddServer, btnRemoveServer, btnEditServer, btnPingAvailAll});
    ArrangeHeights();
}

void TCustomizeActiveTimeServerListDialog::ArrangeHeights() {
    // Two halves, each a caption over its list over its buttons (on the lines they take); the
    // lists share what is left.
    const TDialogUnits du(*this);
    const int mx = du.X(TDialogLayout::Margin), my = du.Y(TDialogLayout::Margin);
    // Clamped so a sheet narrower than both margins does not give the lists a negative width.
    const int width = std::max(MainSheet->ClientWidth() - 2 * mx, 0);
    const int labelH = du.Y(TDialogLayout::LabelHeight);
    const int gap = du.Y(Gap), spacing = du.Y(TDialogLayout::Spacing);
    struct TButtons {
        std::vector<TMyActionBitBtn *> Row;
        int Top = 0, Height = 0;
    };
    // The vertical span of a row from its buttons' current tops; it needs at least one button and
    // keeps any extra lines the row has taken.
    auto buttons = [](std::initializer_list<TMyActionBitBtn *> row) {
        TButtons b{row};
        b.Top = row.begin()[0]->Top();
        int bottom = b.Top;
        for (TMyActionBitBtn *button : row) {
            b.Top = std::min(b.Top, button->Top());
            bottom = std::max(bottom, button->Top() + button->Height());
        }
        b.Height = bottom - b.Top;
        return b;
    };
    const TButtons active =
        buttons({btnAddToActive, btnRemoveFromActive, btnSync, btnPingActiveAll});
    const TButtons available =
        buttons({btnAddServer, btnRemoveServer, btnEditServer, btnPingAvailAll});
    // Everything but the two lists: two captions with their gaps, two button rows, the outer
    // margins and the spacing around them.
    const int fixed =
        2 * (labelH + gap + spacing) + active.Height + available.Height + 2 * my + 2 * spacing;
    // The lists share what is left equally but never drop below 20 dialog units. For example, a
    // sheet height of 400 with 160 fixed gives each list 120.
    const int listH = std::max((MainSheet->ClientHeight() - fixed) / 2, du.Y(20));
    auto placeHalf = [&](int top, TLabel *label, TLabel *count, TTsListView *list,
                         const TButtons &row) {
        label->SetTop(top);
        count->SetTop(top);
        list->SetBounds(mx, top + labelH + gap, width, listH);
        const int buttonsTop = list->Top() + listH + spacing;
        for (TMyActionBitBtn *b : row.Row)
            b->SetTop(buttonsTop + b->Top() - row.Top);
        // The next half starts two spacings below this half's buttons.
        return buttonsTop + row.Height + 2 * spacing;
    };
    const int next = placeHalf(my, Label1, lbActiveCount, ActiveServersView, active);
    placeHalf(next, Label2, lbAvailableCount, AvailableServersView, available);
}

// The pointers are not owned. Until this is called, FActive and FMaster stay null and both move
// commands return at once.
void TCustomizeActiveTimeServerListDialog::SetLists(TTimeServers *active, TTimeServers *master) {
    FActive = active;
    FMaster = master;
    ActiveServersView->SetServers(active);
    AvailableServersView->SetServers(master);
    // Hosts in the active list get no row in the available view.
    AvailableServersView->SetExcluded(active);
}

// Rows are built on show, because SetLists runs after construction.
void TCustomizeActiveTimeServerListDialog::FormShow() {
    ActiveServersView->Refresh();
    AvailableServersView->Refresh();
    UpdateCounts();
    ActiveServersView->SetFocus();
}

void TCustomizeActiveTimeServerListDialog::UpdateCounts() {
    // The counts are of view rows, so the available count leaves out hosts already active.
    lbActiveCount->SetCaption(std::to_wstring(ActiveServersView->Count()));
    lbAvailableCount->SetCaption(std::to_wstring(AvailableServersView->Count()));
}

void TCustomizeActiveTimeServerListDialog::AddToActiveExecute() {
    if (!FActive || !AvailableServersView->HasSelection()) return;
    // Remembered so that, after the moved rows vanish, the selection stays at the same position in
    // the available list.
    const int first = AvailableServersView->GetSelectedIndex();
    const std::vector<TTimeServer *> added =
        AddServersToActive(*FActive, AvailableServersView->SelectedData());
    for (TTimeServer *server : added) {
        // The new active copy gets its row.
        ActiveServersView->RefreshServer(server, false);
        // Its host is excluded now: the available row goes.
        if (FMaster)
            if (TTimeServer *master = FMaster->FindByHost(server->Host()))
                AvailableServersView->RefreshServer(master, false);
    }
    // Restored even when nothing was added.
    AvailableServersView->SetSelectedIndex(first);
    // When every chosen host was already active, the active view is left unsorted and untouched.
    if (added.empty()) return;
    ActiveServersView->Resort();
    ActiveServersView->ListViewEx1->ClearSelection();
    // The last server added ends up selected.
    ActiveServersView->SelectServer(added.back());
    UpdateCounts();
}

void TCustomizeActiveTimeServerListDialog::RemoveFromActiveExecute() {
    if (!FActive || !ActiveServersView->HasSelection()) return;
    std::vector<std::wstring> hosts;
    // Hosts are collected before any row is removed, so the loop below does not read from selected
    // servers after removing them.
    for (const TTimeServer *server : ActiveServersView->SelectedData())
        hosts.push_back(server->Host());
    TTimeServer *shown = nullptr;
    for (const std::wstring &host : hosts) {
        // Looked up before the removal, so the matching master server can reappear in the
        // available view.
        TTimeServer *master = FMaster ? FMaster->FindByHost(host) : nullptr;
        ActiveServersView->RemoveServerRow(FActive->FindByHost(host));
        // A host missing from the master list gets no available row.
        if (!master) continue;
        AvailableServersView->RefreshServer(master, false);
        // The last server to reappear is the one selected below.
        shown = master;
    }
    if (shown) {
        AvailableServersView->Resort();
        AvailableServersView->ListViewEx1->ClearSelection();
        AvailableServersView->SelectServer(shown);
    }
    UpdateCounts();
}

void TCustomizeActiveTimeServerListDialog::TestServers(TTsListView *view, bool selected) {
    // The test runs on copies, either of the selected rows or of every row.
    const std::unique_ptr<TTimeServers> copies =
        selected ? view->SelectedServers() : view->AllServers();
    // The response times live by host, so the other list shows them too.
    if (TestServerResponses(*copies)) {
        // The rows are redrawn only when the test reports a change.
        view->RefreshAllRows();
        (view == ActiveServersView ? AvailableServersView : ActiveServersView)->RefreshAllRows();
    }
}

bool CustomizeActiveServers() {
    // Without a configuration, no dialog opens and the answer is false.
    if (!SyncCfg) return false;
    TSyncCfg &cfg = *SyncCfg;
    TTimeServers &active = cfg.GetActiveServers();
    // Taken before the dialog opens; it is what Cancel, or an exception, puts back.
    auto backup = std::make_unique<TTimeServers>();
    backup->Assign(&active);
    bool accepted = false, masterChanged = false;
    // The active list comes back unless the dialog was accepted, also when anything raises;
    // both lists then follow the master list.
    struct TRestore {
        TSyncCfg &Cfg;
        TTimeServers &Active;
        std::unique_ptr<TTimeServers> &Backup;
        ~TRestore() {
            try {
                if (Backup) Active.Assign(Backup.get());
                Cfg.RefreshActiveServers();
            } catch (...) {
                // a destructor lets nothing through
            }
        }
    } restore{cfg, active, backup};
    {
        TCustomizeActiveTimeServerListDialog dialog(Application);
        // FinishLoad completes the form before the lists are bound and it is shown.
        dialog.FinishLoad();
        dialog.SetLists(&active, &MasterTimeServers());
        accepted = dialog.ShowModal() == mrOk;
        masterChanged = dialog.MasterChanged;
    }
    // Dropping the backup on acceptance is what keeps the guard from restoring it.
    if (accepted) backup.reset();
    // The save runs before the guard, so an exception from it still leaves the active list
    // restored when it reaches the caller.
    if (masterChanged) SaveTimeServerList();
    return accepted;
}

// ---------------------------------------------------------------------------------------------
// TTimeServersFrameNew

TTimeServersFrameNew::TTimeServersFrameNew(TComponent *owner) : TFrame(owner) {
    SetBounds(0, 0, 320, 120);
    Images = NewRowImages(this, {L"WEB"});
    // Single selection only; the frame shows the list and has no move commands.
    TsListView1 = new TTsListView(this, {.Parent = this,
                                         .Name = L"TsListView1",
                                         .Align = alClient,
                                         .ShowCompatible = true,
                                         .CustomDrawScheme = dsWithRed,
                                         .MultiSelect = false});
}

// The image list is applied here, so rows show their image only after Init.
void TTimeServersFrameNew::Init() {
    TsListView1->SetImages(Images);
    TsListView1->SetImageIndex(GetImageIndexByTitle(Images, RowImage));
    ShowActiveServers();
}

void TTimeServersFrameNew::ShowActiveServers() {
    // With no configuration, the view gets no list and shows no rows.
    TsListView1->SetServers(SyncCfg ? &SyncCfg->GetActiveServers() : nullptr);
    TsListView1->Refresh();
}

bool TTimeServersFrameNew::HasServers() const {
    return TsListView1->Count() > 0;
}

void TTimeServersFrameNew::Customize() {
    // The dialog may put the active list back from its copy, so the view is bound again on success
    // and also before an exception is passed on.
    try {
        CustomizeActiveServers();
    } catch (...) {
        ShowActiveServers();
        throw;
    }
    ShowActiveServers();
}

void TTimeServersFrameNew::TestServers() {
    const std::unique_ptr<TTimeServers> copies = TsListView1->AllServers();
    // Tests copies of every row, then binds and refreshes the list again when any response time
    // changed.
    if (TestServerResponses(*copies)) ShowActiveServers();
}
