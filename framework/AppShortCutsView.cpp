/*
 * Shows shortcuts in a list view: one row per TAppShortCut of the collection given to
 * SetShortCuts, with its description, its key text and a check box. The list view fills itself
 * through its refresh callback, Fill. After that, the collection's OnUpdate hook routes each
 * change to CollectionUpdated, which refills just that row. The view takes over check-box clicks:
 * it changes the row's state and reports the new state through OnEnabledChange. FFilling keeps
 * rows filled by code from being taken as clicks.
 */
#include "AppShortCutsView.h"

#include "controls/ImageListUtils.h"
#include "controls/ListViewEx.h"
#include "foundation/LanguageConsts.h"
#include "foundation/Localizer.h"
#include "framework/AppShortcuts.h"
#include "framework/ProgramImages.h"

const wchar_t *const AppShortCutsViewTitle = L"AppShortCutsView.Title=Title";
const wchar_t *const AppShortCutsViewShortcut = L"AppShortCutsView.Shortcut=Shortcut";

namespace {

// Runs once, during static initialization, so the column captions are known to the language system
// before any view exists.
const bool ConstantsRegistered = [] {
    RegisterLanguageConstants({AppShortCutsViewTitle, AppShortCutsViewShortcut});
    return true;
}();

bool IsChecked(int stateIndex) {
    // States 2 and 4 count as checked; FillItem writes 2 for an enabled shortcut and 1 for a
    // disabled one.
    return stateIndex == 2 || stateIndex == 4;
}

} // namespace

const TClassInfo &TAppShortCutsView::StaticClassInfo() {
    static const TClassInfo info =
        TClassInfoBuilder<TAppShortCutsView>(L"TAppShortCutsView", TFrame::StaticClassInfo())
            .Build();
    return info;
}

TAppShortCutsView::TAppShortCutsView(TComponent *owner) : TFrame(owner) {
    SetBounds(0, 0, 380, 200);
    ImageList1 = new TNewImageList(this);
    ImageList1->SetName(L"ImageList1");
    AddResourceIcons(*ImageList1, {L"KEYS"});
    ListViewEx1 = new TListViewEx(
        this,
        {.Parent = this,
         .Name = L"ListViewEx1",
         .Hint = L"This is a list of system-wide keyboard shortcuts available in this "
                 L"application. Remove a checkmark to disable the particular shortcut. "
                 L"Double-click a shortcut to edit its properties.",
         .Align = alClient,
         .Columns = {{.Caption = L"Title", .Width = 200}, {.Caption = L"Shortcut", .Width = 150}},
         .ReadOnly = true,
         .RowSelect = true,
         .HideSelection = false,
         .SmallImages = ImageList1,
         .AutoStore = false,
         .AutoColSetup = false,
         .AutoSelectFirst = true,
         .CheckBoxesEx = true,
         .SortColumn = 0,
         .RefreshWhenReady = true,
         // The shortcuts' titles are what the list is of.
         .ColumnFit = true,
         .KeyColumn = 0,
         .OnRefreshAddItems = [this](TObject *sender) { Fill(sender); },
         .OnAllowUserChangeState =
             [this](TObject *, TListItem *item, bool &allow) {
                 auto *shortCut = dynamic_cast<TAppShortCut *>(item->Data());
                 // A click already refused, a state set while filling, or a row with no shortcut
                 // is left to the list view.
                 if (!allow || FFilling || !shortCut) return;
                 // The row changes here, before the handler changes the shortcut (and the
                 // collection's update fills the row again), not after it.
                 allow = false;
                 // NextCheckState gives the state after the current one, and IsChecked turns it
                 // into the flag that is reported.
                 const int state = ListViewEx1->NextCheckState(item->StateIndex());
                 item->SetStateIndex(state);
                 if (OnEnabledChange) OnEnabledChange(this, shortCut, IsChecked(state));
             }});
    ListViewEx1->OnDblClick = [this](TObject *) {
        if (OnDblClick) OnDblClick(this);
    };
    NewLocalizer1 = new TNewLocalizer(this);
    NewLocalizer1->SetName(L"NewLocalizer1");
    NewLocalizer1->Constants().Add(AppShortCutsViewTitle);
    NewLocalizer1->Constants().Add(AppShortCutsViewShortcut);
    NewLocalizer1->OnLocalize = [this](TObject *) { Localized(); };
    Localized();
}

TAppShortCutsView::~TAppShortCutsView() {
    Destroying();
    // The flag makes CollectionUpdated do nothing from here on, and OnUpdate is cleared so that
    // the collection no longer calls into this frame.
    FDestroying = true;
    if (FShortCuts) FShortCuts->OnUpdate = nullptr;
}

void TAppShortCutsView::Localized() {
    ListViewEx1->SetColumnCaption(0, GetLocalizedText(AppShortCutsViewTitle));
    ListViewEx1->SetColumnCaption(1, GetLocalizedText(AppShortCutsViewShortcut));
}

void TAppShortCutsView::SetShortCuts(TAppShortCuts *shortCuts) {
    // The old collection's hook is removed before the switch, so only one collection calls into
    // this view.
    if (FShortCuts) FShortCuts->OnUpdate = nullptr;
    FShortCuts = shortCuts;
    if (FShortCuts)
        FShortCuts->OnUpdate = [this](TObject *, TCollectionItem *item) {
            CollectionUpdated(item);
        };
    // The rebuild goes through Fill; with no collection, Fill adds nothing and the list stays
    // empty.
    ListViewEx1->RefreshItems(true);
}

void TAppShortCutsView::FillItem(TListItem *item, TAppShortCut *shortCut) {
    item->SetImageIndex(0);
    item->SetCaption(shortCut->Description());
    // The first fill adds the key column and later fills replace it, so each row keeps exactly one
    // sub-item.
    if (item->SubItemCount() == 0)
        item->AddSubItem(shortCut->GetShortCutText());
    else
        item->SetSubItem(0, shortCut->GetShortCutText());
    item->SetStateIndex(shortCut->Enabled() ? 2 : 1);
    // The row's data is the shortcut itself, which FindItemByData and SelectedShortCut rely on.
    item->SetData(shortCut);
}

void TAppShortCutsView::Fill(TObject *) {
    if (!FShortCuts) return;
    // FFilling is cleared on the exception path as well, or every later click would be ignored.
    FFilling = true;
    try {
        for (int i = 0; i < FShortCuts->Count(); ++i)
            FillItem(ListViewEx1->Items().Add(), FShortCuts->Items(i));
    } catch (...) {
        FFilling = false;
        throw;
    }
    FFilling = false;
}

void TAppShortCutsView::CollectionUpdated(TCollectionItem *changed) {
    // Changes are ignored while the frame is being destroyed and before its window exists.
    if (FDestroying || !HandleAllocated()) return;
    auto *shortCut = dynamic_cast<TAppShortCut *>(changed);
    // A null item, or one that is not a shortcut, rebuilds the whole list.
    if (!shortCut) {
        ListViewEx1->RefreshItems(true);
        return;
    }
    TListItem *item = ListViewEx1->FindItemByData(shortCut);
    FFilling = true;
    try {
        // A shortcut that has no row yet gets a new one.
        if (!item) item = ListViewEx1->Items().Add();
        FillItem(item, shortCut);
    } catch (...) {
        FFilling = false;
        throw;
    }
    FFilling = false;
    ListViewEx1->SelectItem(item);
    // The changed description may move the row, so the list is sorted again and its columns are
    // fitted.
    ListViewEx1->Sort(true);
    ListViewEx1->FitColumns();
}

TAppShortCut *TAppShortCutsView::SelectedShortCut() const {
    return dynamic_cast<TAppShortCut *>(ListViewEx1->GetSelectedData());
}

void TAppShortCutsView::DoEnter() {
    TFrame::DoEnter();
    // Focus entering the frame passes on to the list.
    ListViewEx1->SetFocus();
}
