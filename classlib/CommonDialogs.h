// The system's file-open dialog as a component: filter, default extension, options, initial
// folder and title go in; the chosen file name and filter come out.
#pragma once

#include "classlib/Component.h"

#include <windows.h>

#include <commdlg.h>

#include <string>

// The dialog could not be shown; the code is the one CommDlgExtendedError gave.
class ECommonDialogError : public Exception {
public:
    explicit ECommonDialogError(DWORD code);
    DWORD ErrorCode() const noexcept { return FErrorCode; }

private:
    DWORD FErrorCode;
};

// "Text files|*.txt|All files|*.*" as the dialog takes it: each "|" a NUL, the list ended by
// a second NUL (held in the returned text). Empty for an empty filter.
std::wstring MakeDialogFilter(const std::wstring &filter);

class TOpenDialog : public TComponent {
    DECLARE_CLASS_INFO
public:
    explicit TOpenDialog(TComponent *owner);

    // Shows the dialog modally. True when the user chose a file (FileName and FilterIndex are
    // then the chosen ones), False when the user cancelled (both stay as they were). Raises
    // ECommonDialogError when the system could not show the dialog.
    bool Execute();

    std::wstring DefaultExt; // without or with the leading "."
    std::wstring FileName;   // the initial and the chosen file
    std::wstring Filter;     // pairs of "description|patterns", joined by "|"
    int FilterIndex = 1;     // 1 is the first pair
    std::wstring InitialDir; // empty: the system's choice
    std::wstring Title;      // empty: the system's "Open"
    DWORD Options = OFN_HIDEREADONLY | OFN_ENABLESIZING; // OFN_* flags
    HWND OwnerWindow = nullptr;                          // none: the active form's window

protected:
    // Runs the system's dialog on the filled structure. Descendants add their settings here.
    virtual BOOL ShowDialog(OPENFILENAMEW &dialog);
};
