// What the setup dialogs of the options pages share: their frame and texts, a page control whose
// sheets are laid out in dialog units, the OK, Cancel and Help row, and how they are run.
#pragma once

#include "classlib/Application.h"
#include "classlib/DialogLayout.h"

#include <tuple>

class TButton;
class TMyGenericForm;
class TPageControl;

struct TSetupDialogArgs {
    const wchar_t *Name = L""; // the form's, and the owner of its texts in language files
    const wchar_t *Caption = L"";
    const wchar_t *HelpTopic = L""; // the form's hint, as the context help takes it
    int Width = 0;                  // of the content (of a sheet, with pages), in dialog units
    int SheetHeight = 0;            // of a sheet's content; 0: no page control
};

// Lays a setup dialog out from the top down, in dialog units of its font: first the page
// control, when there is one, then the dialog's own rows, last the button row.
class TSetupDialogLayout {
public:
    // The page control's frame around a sheet, and a sheet's margin, in dialog units.
    static constexpr int SheetFrame = 4;
    // What the page control's own borders take from a sheet's width, in dialog units.
    static constexpr int PageBorders = 4;

    // Names the dialog and gives it its texts, a fixed frame and a place in the middle of the
    // screen; with a SheetHeight, a page control across the top (no Tab stop: Tab goes through
    // the controls of the sheet).
    TSetupDialogLayout(TMyGenericForm &dialog, const TSetupDialogArgs &args);

    const TDialogUnits &Units() const { return FRows.Units(); }
    // The rows below the page control, as wide as the dialog's content.
    TDialogLayout &Rows() { return FRows; }
    TPageControl *Pages() const { return FPages; }
    // The rows of a sheet of the page control.
    TDialogLayout SheetRows(TWinControl &sheet) const;

    // OK, Cancel and Help at the bottom right, in that order, and the dialog fitted around all;
    // the buttons keep to the right edge, and the page control stretches along with it.
    // OK ends the dialog with mrOk, unless onOk is given: then OK runs it, and it decides
    // whether the dialog ends (a check of the input, for example).
    std::tuple<TButton *, TButton *, TButton *> AddButtons(TNotifyHandler onOk = nullptr);

private:
    TMyGenericForm &FDialog;
    int FSheetWidth;
    TDialogLayout FRows;
    TPageControl *FPages = nullptr;
};

// Makes the dialog, finishes its loading (its texts in the program's language) and runs its
// Execute with the arguments; what Execute answers.
template <class TDialog, class... TArgs> bool ExecuteSetupDialog(TArgs &&...args) {
    TDialog dialog(Application);
    dialog.FinishLoad();
    return dialog.Execute(std::forward<TArgs>(args)...);
}
