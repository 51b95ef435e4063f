/*
 * Wraps GetOpenFileNameW. Execute turns the component's strings into an OPENFILENAMEW whose filter
 * list and buffers live for the call. It shows the dialog through the virtual ShowDialog and
 * copies the results back only on success.
 */
#include "CommonDialogs.h"

#include "classlib/Application.h"

#include <algorithm>
#include <iterator>
#include <vector>

const TClassInfo &TOpenDialog::StaticClassInfo() {
    static const TClassInfo info =
        TClassInfoBuilder<TOpenDialog>(L"TOpenDialog", TComponent::StaticClassInfo())
            .String(L"DefaultExt", &TOpenDialog::DefaultExt, &TOpenDialog::DefaultExt)
            .String(L"FileName", &TOpenDialog::FileName, &TOpenDialog::FileName)
            .String(L"Filter", &TOpenDialog::Filter, &TOpenDialog::Filter)
            .Integer(L"FilterIndex", &TOpenDialog::FilterIndex, &TOpenDialog::FilterIndex, 1)
            .String(L"InitialDir", &TOpenDialog::InitialDir, &TOpenDialog::InitialDir)
            .String(L"Title", &TOpenDialog::Title, &TOpenDialog::Title)
            .Build();
    return info;
}

ECommonDialogError::ECommonDialogError(DWORD code)
    : Exception(Format(L"The file dialog could not be shown (error 0x%lX).", code)),
      FErrorCode(code) {}

std::wstring MakeDialogFilter(const std::wstring &filter) {
    if (filter.empty()) return {};
    std::wstring list = filter;
    // E.g. "Text|*.txt" becomes Text, NUL, *.txt, NUL, NUL; the string keeps the embedded NULs,
    // and c_str adds one more.
    std::replace(list.begin(), list.end(), L'|', L'\0');
    list += L'\0';
    list += L'\0';
    return list;
}

TOpenDialog::TOpenDialog(TComponent *owner) : TComponent(owner) {}

BOOL TOpenDialog::ShowDialog(OPENFILENAMEW &dialog) {
    return GetOpenFileNameW(&dialog);
}

bool TOpenDialog::Execute() {
    // Room for a long path; the initial name is cut to fit.
    std::vector<wchar_t> file(32 * 1024, L'\0');
    // The buffer starts all NUL and at most size - 1 characters are copied, so the name always
    // ends in a NUL.
    std::copy_n(FileName.begin(), std::min(FileName.size(), file.size() - 1), file.begin());
    std::wstring filter = MakeDialogFilter(Filter);
    std::wstring defaultExt =
        !DefaultExt.empty() && DefaultExt[0] == L'.' ? DefaultExt.substr(1) : DefaultExt;
    HWND owner = OwnerWindow;
    // Without an owner window, the active form's window is used if it has one.
    if (!owner && Screen->ActiveForm() && Screen->ActiveForm()->HandleAllocated())
        owner = Screen->ActiveForm()->Handle();

    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof(OPENFILENAMEW);
    dialog.hwndOwner = owner;
    dialog.lpstrFilter = filter.empty() ? nullptr : filter.c_str();
    // A negative index is passed as 0.
    dialog.nFilterIndex = static_cast<DWORD>(std::max(FilterIndex, 0));
    dialog.lpstrFile = file.data();
    // nMaxFile counts characters, not bytes.
    dialog.nMaxFile = static_cast<DWORD>(std::size(file));
    dialog.lpstrInitialDir = InitialDir.empty() ? nullptr : InitialDir.c_str();
    dialog.lpstrTitle = Title.empty() ? nullptr : Title.c_str();
    dialog.Flags = Options | OFN_EXPLORER;
    dialog.lpstrDefExt = defaultExt.empty() ? nullptr : defaultExt.c_str();

    if (ShowDialog(dialog)) {
        // Only what the system filled in comes back.
        FileName = file.data();
        FilterIndex = static_cast<int>(dialog.nFilterIndex);
        return true;
    }
    // A zero code means the user cancelled; any other code means the dialog failed.
    if (DWORD error = CommDlgExtendedError()) throw ECommonDialogError(error);
    return false;
}
