/*
 * Lays out the "Please wait..." window in code: a dialog layout 200 units wide stacks the title
 * label and the path-style progress label, the inherited Cancel button goes centred below them,
 * and the form is sized to fit. A localizer named after the form is attached. SetTitle fills the
 * upper label and SetProgressText the lower one.
 */
#include "ProgressForm.h"

#include "classlib/DialogLayout.h"
#include "classlib/StdCtrls.h"
#include "controls/LabelEx.h"
#include "foundation/Localizer.h"

TProgressForm::TProgressForm(TComponent *owner) : TGenericProgressForm(owner) {
    SetName(L"ProgressForm");
    SetCaption(L"Please wait...");
    SetBorderStyle(bsDialog);
    SetPosition(poScreenCenter);
    Font().SetName(L"Tahoma");
    Font().SetSize(8, PixelsPerInch());

    TDialogLayout layout(*this, 200);
    Label1 = new TLabel(this, {.Parent = this,
                               .Bounds = layout.Row(TDialogLayout::LabelHeight),
                               .Caption = L"Now scanning:",
                               .Name = L"Label1"});
    LabelEx1 = new TLabelEx(this);
    LabelEx1->SetName(L"LabelEx1");
    LabelEx1->Place(layout.Row(TDialogLayout::LabelHeight));
    LabelEx1->SetShowPath(true);
    LabelEx1->SetShowAccelChar(false);
    LabelEx1->SetParent(this);
    layout.Skip(2);
    TBounds cancel = layout.ButtonRow(1).front();
    // Centres the single button across the window's width, which is the 200-unit content plus a
    // margin on each side, converted to pixels by the layout's units.
    cancel.Left = (layout.Units().X(200 + 2 * TDialogLayout::Margin) - cancel.Width) / 2;
    Button1->Place(cancel);
    Button1->SetParent(this);
    layout.FitContainer();

    Localizer = new TNewLocalizer(this);
    Localizer->SetName(L"Localizer");
    Localizer->SetDesignOwnerName(L"ProgressForm");
}

void TProgressForm::SetProgressText(const std::wstring &text) {
    LabelEx1->SetCaption(text);
}

void TProgressForm::SetTitle(const std::wstring &text) {
    Label1->SetCaption(text);
}
