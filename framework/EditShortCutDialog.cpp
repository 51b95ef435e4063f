/*
 * Builds the dialog for one keyboard shortcut in code, laid out with TDialogLayout in dialog
 * units. EditShortCut creates it, fills the description, the enabled box and the keys frame from a
 * TAppShortCut, shows it modally, and writes the state and keys back only on OK. The check box
 * drives the enabled state of the keys frame and its label through EnabledClicked. Two steps
 * adjust the layout to localised text: OnLocalize fits the description beside its translated
 * label, and DoShow widens the dialog when the keys frame needs more room.
 */
#include "EditShortCutDialog.h"

#include "classlib/DialogLayout.h"
#include "classlib/PageControl.h"
#include "classlib/StdCtrls.h"
#include "foundation/Localizer.h"
#include "framework/AppShortcuts.h"
#include "framework/ShortcutSettingFrame.h"

#include <memory>

const TClassInfo &TEditShortCutDialog::StaticClassInfo() {
    static const TClassInfo info = TClassInfoBuilder<TEditShortCutDialog>(
                                       L"TEditShortCutDialog", TCustomForm::StaticClassInfo())
                                       .Build();
    return info;
}

TEditShortCutDialog::TEditShortCutDialog(TComponent *owner) : TMyGenericForm(owner) {
    SetName(L"EditShortCutDialog");
    FormLocalizer->SetDesignOwnerName(L"EditShortCutDialog");
    SetCaption(L"Edit keyboard shortcut");
    // The hint has no "|", so all of it is the long part; a search for a control's F1 topic that
    // climbs to the form yields this reference.
    SetHint(L"!App.Dialogs.Options.Keys.EditShortcut");
    SetBorderStyle(bsDialog);
    SetPosition(poScreenCenter);

    TDialogLayout layout(*this, 236);
    const TDialogUnits &u = layout.Units();
    const TBounds pages = layout.Row(96);
    PageControl1 =
        new TPageControl(this, {.Parent = this, .Bounds = pages, .Name = L"PageControl1"});
    TabSheet1 = new TTabSheet(
        this, {.PageControl = PageControl1, .Caption = L"Keyboard shortcut", .Name = L"TabSheet1"});
    // The sheet's controls are placed inside the tabs and the frame of the page control.
    const int left = u.X(6), width = pages.Width - u.X(16);
    Label1 = new TLabel(this, {.Parent = TabSheet1,
                               .Bounds = {left, u.Y(6), 0, 0},
                               .Caption = L"Action:",
                               .Name = L"Label1"});
    Label1->Font().SetStyle(fsBold);
    // The initial left edge is a placeholder 34 units right of the label; OnLocalize recomputes it
    // from the translated label's width.
    DescriptionLabel =
        new TLabel(this, {.Parent = TabSheet1,
                          .Bounds = {left + u.X(34), u.Y(6), width - u.X(34), u.Y(8)},
                          .Name = L"DescriptionLabel",
                          .EllipsisPosition = epEndEllipsis});
    // The action's description as the list of shortcuts shows it: data, "&" included.
    DescriptionLabel->SetShowAccelChar(false);
    GroupBox1 = new TGroupBox(
        this,
        {.Parent = TabSheet1, .Bounds = {left, u.Y(20), width, u.Y(52)}, .Name = L"GroupBox1"});
    // The box stands in the group's caption.
    CheckBox1 = new TCheckBox(this, {.Parent = GroupBox1,
                                     .Bounds = {u.X(6), 0, u.X(60), u.Y(10)},
                                     .Caption = L"&Enabled",
                                     .Name = L"CheckBox1",
                                     .Hint = L"Enable/disable this keyboard shortcut.",
                                     .OnClick = [this](TObject *) { EnabledClicked(); }});
    Label3 = new TLabel(this, {.Parent = GroupBox1,
                               .Bounds = {u.X(8), u.Y(14), 0, 0},
                               .Caption = L"Specify keys to activate this action",
                               .Name = L"Label3"});
    // The frame is given its bounds with Place before it is parented into the group box.
    ShortcutSettingFrame1 = new TShortcutSettingFrame(this);
    ShortcutSettingFrame1->SetName(L"ShortcutSettingFrame1");
    ShortcutSettingFrame1->SetHint(L"Check whether Shift, Ctrl, Alt or Win keys should be hold "
                                   L"down, when you press a key specified in the box.");
    ShortcutSettingFrame1->Place({u.X(8), u.Y(28), width - u.X(16), u.Y(14)});
    ShortcutSettingFrame1->SetParent(GroupBox1);

    // Three equal button slots in one row, filled in order by OK, Cancel and Help.
    const std::vector<TBounds> buttons = layout.ButtonRow(3);
    btnOk = new TButton(this, {.Parent = this,
                               .Bounds = buttons[0],
                               .Caption = L"OK",
                               .Name = L"btnOk",
                               .Hint = L"Accept changes and close the dialog.",
                               .Default = true,
                               .ModalResult = mrOk});
    btnCancel = new TButton(this, {.Parent = this,
                                   .Bounds = buttons[1],
                                   .Caption = L"Cancel",
                                   .Name = L"btnCancel",
                                   .Hint = L"Close the dialog and abandon all changes.",
                                   .Cancel = true,
                                   .ModalResult = mrCancel});
    btnHelp = new TButton(
        this, {.Parent = this, .Bounds = buttons[2], .Name = L"btnHelp", .Action = FormHelp});
    SetDefaultButton(btnOk);
    SetCancelButton(btnCancel);
    // Runs after all controls exist, so the container is sized to everything placed above.
    layout.FitContainer();
    // The description follows its label, whose width comes with the language.
    FormLocalizer->OnLocalize = [this](TObject *) {
        // The right edge stays fixed while the left edge follows the label. For example, with the
        // label at 10 and 40 wide, 4 units as 6 pixels and the right edge at 300, the description
        // spans 56..300, 244 wide.
        const int right = DescriptionLabel->Left() + DescriptionLabel->Width();
        const int left = Label1->Left() + Label1->Width() + TDialogUnits(*this).X(4);
        DescriptionLabel->SetBounds(left, DescriptionLabel->Top(), right - left,
                                    DescriptionLabel->Height());
    };
}

void TEditShortCutDialog::DoShow() {
    // Arrange returns the width the keys row needs. The dialog widens by the difference, for
    // example 20 when 320 is needed and the frame has 300, and the frame is arranged again at its
    // new width.
    const int keys = ShortcutSettingFrame1->Arrange();
    WidenDialog(*this, keys - ShortcutSettingFrame1->Width(),
                {PageControl1, GroupBox1, ShortcutSettingFrame1, DescriptionLabel},
                {btnOk, btnCancel, btnHelp});
    ShortcutSettingFrame1->Arrange();
    TMyGenericForm::DoShow();
}

void TEditShortCutDialog::EnabledClicked() {
    // The keys frame and its label follow the box, so keys cannot be edited while the shortcut is
    // off.
    ShortcutSettingFrame1->SetEnabled(CheckBox1->Checked());
    Label3->SetEnabled(CheckBox1->Checked());
}

bool EditShortCut(TAppShortCut *shortCut) {
    // With no owner, the unique_ptr alone destroys the dialog on every return path.
    auto dialog = std::make_unique<TEditShortCutDialog>(nullptr);
    dialog->FinishLoad();
    dialog->DescriptionLabel->SetCaption(shortCut->Description());
    dialog->CheckBox1->SetChecked(shortCut->Enabled());
    dialog->ShortcutSettingFrame1->SetShortCut(shortCut->ShortCut());
    // The frame and the keys label are set straight from the shortcut, the same state that
    // EnabledClicked gives when the box is clicked.
    dialog->ShortcutSettingFrame1->SetEnabled(shortCut->Enabled());
    dialog->Label3->SetEnabled(shortCut->Enabled());
    if (dialog->ShowModal() != mrOk) return false;
    // The state and keys are written together only after OK; Cancel or closing the dialog leaves
    // the shortcut untouched.
    shortCut->SetEnabledAndShortCut(dialog->CheckBox1->Checked(),
                                    dialog->ShortcutSettingFrame1->ShortCut());
    return true;
}
