/*
 * Shows a working copy of the program's shortcuts in a list view, where they are edited through
 * the CmdEdit action (button, F2, double-click, context menu) or switched on and off by their
 * check state. LoadOptions fills the copy from the live configuration and clears the change flag.
 * Edits change only the copy and set FChanged. SaveOptions writes the copy back and applies it
 * only when FChanged is set.
 */
#include "HotKeysOptionsPage.h"

#include "classlib/ActnList.h"
#include "classlib/ClassRegistry.h"
#include "classlib/DialogLayout.h"
#include "classlib/Menus.h"
#include "classlib/StdCtrls.h"
#include "controls/ListViewEx.h"
#include "controls/MenusEx.h"
#include "controls/MyActions.h"
#include "foundation/Localizer.h"
#include "framework/AppShortCutsView.h"
#include "framework/EditShortCutDialog.h"

namespace {

// The lambda runs once during static initialisation; the bool exists only so that the frame class
// gets registered before anything asks for it.
const bool Registered = [] {
    RegisterComponentClass<THotKeysOptionsPageFrame>();
    return true;
}();

} // namespace

const TClassInfo &THotKeysOptionsPageFrame::StaticClassInfo() {
    static const TClassInfo info =
        TClassInfoBuilder<THotKeysOptionsPageFrame>(L"THotKeysOptionsPageFrame",
                                                    TOptionsPageFrame::StaticClassInfo())
            .Build();
    return info;
}

THotKeysOptionsPageFrame::THotKeysOptionsPageFrame(TComponent *owner) : TOptionsPageFrame(owner) {
    Localizer()->SetDesignOwnerName(L"HotKeysOptionsPageFrame");
    Localizer()->Filter().Add(L"+ActionList1.Caption");
    Localizer()->Filter().Add(L"+ActionList1.Hint");
    SetHint(L"Application keyboard shortcuts.|!App.Dialogs.Options.Keys");
    Constraints().SetMinWidth(233);
    Constraints().SetMinHeight(242);

    ActionList1 = new TActionList(this);
    ActionList1->SetName(L"ActionList1");
    CmdEdit = new TMyAction(this);
    CmdEdit->SetName(L"CmdEdit");
    CmdEdit->SetCaption(L"Ch&ange...");
    CmdEdit->SetHint(L"Edit shortcut properties.");
    CmdEdit->SetShortCut(VK_F2);
    CmdEdit->SetActionList(ActionList1);
    // The action is enabled only while the page's parent window exists and is visible and the list
    // has a selection, so F2 does nothing while the page is not shown.
    CmdEdit->OnUpdate = [this](TObject *) {
        CmdEdit->SetEnabled(Parent() && Parent()->HandleAllocated() &&
                            IsWindowVisible(Parent()->Handle()) &&
                            AppShortCutsView1->HasSelection());
    };
    // FChanged is set only when a shortcut is selected and EditShortCut returns true; a null
    // selection or a false result leaves the page unchanged.
    CmdEdit->OnExecute = [this](TObject *) {
        if (TAppShortCut *shortCut = AppShortCutsView1->SelectedShortCut();
            shortCut && EditShortCut(shortCut))
            FChanged = true;
    };

    PopupMenu1 = new TMyPopupMenu(this);
    PopupMenu1->SetName(L"PopupMenu1");
    PopupMenu1->SetHelpContextEx(L"!App.Dialogs.Options.Keys");
    auto *change = new TMenuItem(this);
    change->SetName(L"Change1");
    change->SetAction(CmdEdit);
    PopupMenu1->Items()->Add(change);

    // Each Row call takes the next band below the one before; FitContainer at the end sizes the
    // frame to the rows that were taken.
    TDialogLayout layout(*this, 160);
    TitleLabel = new TLabel(this, {.Parent = this,
                                   .Bounds = layout.Row(12),
                                   .Caption = L"Keyboard shortcuts",
                                   .Name = L"TitleLabel"});
    TitleLabel->Font().SetStyle(fsBold);
    TitleLabel->Font().SetSize(10, 96);
    Label2 = new TLabel(this, {.Parent = this,
                               .Bounds = layout.Row(TDialogLayout::LabelHeight),
                               .Caption = L"This is a list of application keyboard shortcuts",
                               .Name = L"Label2"});
    const TBounds list = layout.Row(110);
    AppShortCutsView1 = new TAppShortCutsView(this);
    AppShortCutsView1->SetName(L"AppShortCutsView1");
    AppShortCutsView1->Place(list);
    // Anchored on all four sides, the list alone grows and shrinks with the page, while the button
    // stays at the bottom right.
    AppShortCutsView1->SetAnchors(akLeft | akTop | akRight | akBottom);
    AppShortCutsView1->SetParent(this);
    AppShortCutsView1->ListViewEx1->SetPopupMenu(PopupMenu1);
    AppShortCutsView1->OnDblClick = [this](TObject *) { CmdEdit->Execute(); };
    AppShortCutsView1->OnEnabledChange = [this](TObject *, TAppShortCut *shortCut, bool state) {
        // The copy registers nothing; the live shortcuts change when the options are accepted.
        shortCut->SetEnabled(state);
        FChanged = true;
    };
    Button1 = new TButton(this, {.Parent = this,
                                 .Bounds = layout.ButtonRow(1, 60)[0],
                                 .Name = L"Button1",
                                 .Anchors = akRight | akBottom,
                                 .Action = CmdEdit});
    layout.FitContainer();
}

// The list goes with the frame's components, after the copy it shows.
THotKeysOptionsPageFrame::~THotKeysOptionsPageFrame() {
    Destroying();
    // FShortCuts is destroyed as soon as this body ends, but the view is freed later with the base
    // class's components, so its pointer to the copy is cleared first.
    AppShortCutsView1->SetShortCuts(nullptr);
}

void THotKeysOptionsPageFrame::LoadOptions() {
    AppShortCutsCfg().LoadFromManager();
    // The view is pointed at the copy only after Assign, so it shows the fresh contents; FChanged
    // is reset because the copy now matches the live shortcuts.
    FShortCuts.Assign(&AppShortCutsCfg().ShortCuts());
    AppShortCutsView1->SetShortCuts(&FShortCuts);
    FChanged = false;
}

void THotKeysOptionsPageFrame::SaveOptions() {
    if (!FChanged) return;
    // The copy is stored before Apply, so Apply works on the edited shortcuts.
    AppShortCutsCfg().SetShortCuts(FShortCuts);
    AppShortCutsCfg().Apply();
}
