/*
 * Creates the shared OK, Cancel and Help buttons of a setup dialog on the first three bounds of a
 * row and returns them. The row must hold at least three bounds.
 */
#include "SetupDialogButtons.h"

#include "classlib/StdCtrls.h"
#include "framework/MyGenericForm.h"

TSetupDialogButtons AddSetupDialogButtons(TMyGenericForm *dialog, const std::vector<TBounds> &row,
                                          TNotifyHandler onOk) {
    TSetupDialogButtons buttons;
    // Designated initializers run in order, so onOk is tested for ModalResult before OnClick moves
    // it away. With a handler, OK gets mrNone and closes the dialog only if the handler sets the
    // result.
    buttons.Ok = new TButton(dialog, {.Parent = dialog,
                                      .Bounds = row[0],
                                      .Caption = L"OK",
                                      .Name = L"OKBtn",
                                      .Hint = L"Close the dialog and apply the changes.",
                                      .Default = true,
                                      .ModalResult = onOk ? mrNone : mrOk,
                                      .OnClick = std::move(onOk)});
    buttons.Cancel = new TButton(dialog, {.Parent = dialog,
                                          .Bounds = row[1],
                                          .Caption = L"Cancel",
                                          .Name = L"CancelBtn",
                                          .Hint = L"Close the dialog and abandon all changes.",
                                          .Cancel = true,
                                          .ModalResult = mrCancel});
    // Help gets no caption of its own; it runs the form's help action.
    buttons.Help = new TButton(
        dialog,
        {.Parent = dialog, .Bounds = row[2], .Name = L"HelpBtn", .Action = dialog->FormHelp});
    return buttons;
}
