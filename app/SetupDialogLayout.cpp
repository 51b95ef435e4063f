/*
 * Gives a setup dialog its name, texts, fixed frame and centred place, then lays it out top down
 * in dialog units. An optional page control comes first, then the caller's rows, and AddButtons
 * ends the layout. The constructor must run before any row is taken, and AddButtons must be called
 * last, because it fits the form around everything placed.
 */
#include "SetupDialogLayout.h"

#include "classlib/PageControl.h"
#include "classlib/StdCtrls.h"
#include "framework/MyGenericForm.h"
#include "foundation/Localizer.h"

namespace {

// Dialog units.
constexpr int TabsHeight = 14;

// The form's texts and frame come first: the layout takes its units from the form's font.
TMyGenericForm &Named(TMyGenericForm &dialog, const TSetupDialogArgs &args) {
    // These run before FRows is built, because FRows takes its dialog units from the form.
    dialog.SetName(args.Name);
    dialog.FormLocalizer->SetDesignOwnerName(args.Name);
    dialog.SetCaption(args.Caption);
    dialog.SetHint(args.HelpTopic);
    dialog.SetBorderStyle(bsDialog);
    dialog.SetPosition(poScreenCenter);
    return dialog;
}

} // namespace

// Members are initialized in declaration order, so FDialog and Named come first and the row layout
// is built after the form is set up. With sheets, the rows are wider than a sheet by its frame and
// the page borders. Example: Width 220 gives 220 + 8 + 4 = 232 units.
TSetupDialogLayout::TSetupDialogLayout(TMyGenericForm &dialog, const TSetupDialogArgs &args)
    : FDialog(Named(dialog, args)), FSheetWidth(args.Width),
      FRows(dialog, args.SheetHeight ? args.Width + 2 * SheetFrame + PageBorders : args.Width) {
    // With no SheetHeight there is no page control and FPages stays null, which AddButtons checks.
    if (!args.SheetHeight) return;
    // The page control's height is the sheet content plus the tabs and the frame, so SheetHeight
    // 100 takes 118 units.
    FPages =
        new TPageControl(&dialog, {.Parent = &dialog,
                                   .Bounds = FRows.Row(args.SheetHeight + TabsHeight + SheetFrame),
                                   .Name = L"PageControl1"});
    FPages->SetTabStop(false);
}

TDialogLayout TSetupDialogLayout::SheetRows(TWinControl &sheet) const {
    // Each sheet gets a fresh layout of the plain sheet width with the same margin, starting at
    // the sheet's top.
    return TDialogLayout(sheet, FSheetWidth, SheetFrame);
}

std::tuple<TButton *, TButton *, TButton *> TSetupDialogLayout::AddButtons(TNotifyHandler onOk) {
    const std::vector<TBounds> row = FRows.ButtonRow(3);
    auto *ok = new TButton(&FDialog, {.Parent = &FDialog,
                                      .Bounds = row[0],
                                      .Caption = L"OK",
                                      .Name = L"OKBtn",
                                      .Hint = L"Close the dialog and apply the changes.",
                                      .Default = true,
                                      .ModalResult = onOk ? mrNone : mrOk,
                                      .OnClick = std::move(onOk)});
    auto *cancel = new TButton(&FDialog, {.Parent = &FDialog,
                                          .Bounds = row[1],
                                          .Caption = L"Cancel",
                                          .Name = L"CancelBtn",
                                          .Hint = L"Close the dialog and abandon all changes.",
                                          .Cancel = true,
                                          .ModalResult = mrCancel});
    auto *help = new TButton(
        &FDialog,
        {.Parent = &FDialog, .Bounds = row[2], .Name = L"HelpBtn", .Action = FDialog.FormHelp});
    // A dialog that widens for a translation's longer texts (DialogLayout.h) takes its pages
    // along, and keeps its buttons at the right.
    if (FPages) FPages->SetAnchors(akLeft | akTop | akRight);
    // Anchored right, the buttons follow the right edge when the form is widened.
    for (TButton *button : {ok, cancel, help})
        button->SetAnchors(akRight | akTop);
    // Fitting comes after the anchors are set, and after the last row, so the form encloses the
    // buttons.
    FRows.FitContainer();
    return {ok, cancel, help};
}
