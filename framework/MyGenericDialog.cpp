/*
 * Two base dialogs: a dialog-bordered form centred on the screen with the "?" caption button, and
 * a variant holding a page control with one main sheet above a Help button wired to the inherited
 * FormHelp action.
 */
#include "MyGenericDialog.h"

#include "classlib/ActnList.h"
#include "classlib/DialogLayout.h"
#include "classlib/PageControl.h"
#include "classlib/StdCtrls.h"

TMyGenericDialog::TMyGenericDialog(TComponent *owner) : TMyGenericForm(owner) {
    SetBorderStyle(bsDialog);
    SetPosition(poScreenCenter);
}

void TMyGenericDialog::CreateParams(TCreateParams &params) {
    TMyGenericForm::CreateParams(params);
    // Added after the base call, so the taskbar styles the base class sets are kept.
    params.ExStyle |= WS_EX_CONTEXTHELP;
}

TMyGenericPageControlDialog::TMyGenericPageControlDialog(TComponent *owner)
    : TMyGenericDialog(owner) {
    // The page control takes a 160-high row, the Help button a one-button row below it, and
    // FitContainer sizes the client to both.
    TDialogLayout layout(*this, 240);
    PageControl1 = new TPageControl(
        this, {.Parent = this, .Bounds = layout.Row(160), .Name = L"PageControl1"});
    PageControl1->SetTabStop(false);
    MainSheet = new TTabSheet(this, {.PageControl = PageControl1, .Name = L"MainSheet"});
    btnHelp = new TButton(this, {.Parent = this,
                                 .Bounds = layout.ButtonRow(1).front(),
                                 .Name = L"btnHelp",
                                 .Action = FormHelp});
    layout.FitContainer();
    // Anchors keep the distances to the client edges as they are now, so they come last.
    PageControl1->SetAnchors(akLeft | akTop | akRight | akBottom);
    btnHelp->SetAnchors(akRight | akBottom);
}
