/*
 * Picks the rich edit window class by which system library loads: the 2.0 library is tried once
 * and kept for the process, and when it fails the control uses the 1.0 class, loading that library
 * on first need. TCustomRichEditEx adds a character-from-point query, skips background erasing,
 * and on a right-button release with nothing selected moves the caret to the character under the
 * mouse. TRichEditEx registers the streamed properties with their defaults.
 */
#include "RichEditEx.h"

#include "classlib/Handles.h"
#include "foundation/FileUtils.h"
#include "foundation/StrUtilsEx.h"

#include <windowsx.h>

namespace {

// A library of the system folder, never one of the same name beside the program; no
// critical-error box when it is missing.
HMODULE LoadSystemLibrary(const wchar_t *name) {
    // Suppresses the critical-error and open-file boxes only for this load, then restores the
    // previous mode.
    UINT oldMode = SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
    HMODULE module = LoadLibraryW(JoinPath(GetSystemFolder(), name).c_str());
    SetErrorMode(oldMode);
    return module;
}

// Never freed: windows of its classes may outlive the last static destructor that could.
struct TRichEditLibrary {
    TRichEditLibrary() : Module(LoadSystemLibrary(L"riched20.dll")) {}
    HMODULE Module;
};

TRichEditLibrary &RichEditLibrary() {
    static TRichEditLibrary *library = new TRichEditLibrary;
    return *library;
}

void LoadRichEdit1Library() {
    // Static, so the 1.0 library loads at most once, on the first request for the 1.0 class, and
    // is kept.
    static HMODULE module = LoadSystemLibrary(L"riched32.dll");
    (void)module;
}

} // namespace

int RichEditLibraryVersion() {
    return RichEditLibrary().Module ? 2 : 1;
}

const TClassInfo &TRichEditEx::StaticClassInfo() {
    static const TClassInfo info =
        TClassInfoBuilder<TRichEditEx>(L"TRichEditEx", TWinControl::StaticClassInfo())
            .Bool(L"RightClickSelect", &TCustomRichEditEx::RightClickSelect,
                  &TCustomRichEditEx::SetRightClickSelect, true)
            .Bool(L"ReadOnly", &TCustomRichEdit::ReadOnly, &TCustomRichEdit::SetReadOnly, false)
            .Bool(L"HideSelection", &TCustomRichEdit::HideSelection,
                  &TCustomRichEdit::SetHideSelection, true)
            .Bool(L"WantReturns", &TCustomRichEdit::WantReturns, &TCustomRichEdit::SetWantReturns,
                  true)
            .Bool(L"AutoURLDetect", &TCustomRichEdit::AutoURLDetect,
                  &TCustomRichEdit::SetAutoURLDetect, false)
            .Build();
    return info;
}

TCustomRichEditEx::TCustomRichEditEx(TComponent *owner) : TCustomRichEdit(owner) {}

TCustomRichEditEx::TCustomRichEditEx(TComponent *owner, const TRichEditArgs &args)
    : TCustomRichEdit(owner, args) {
    if (args.Parent) SetParent(args.Parent);
}

std::wstring TCustomRichEditEx::RichEditClassName() {
    // Any version other than 1 uses the Unicode 2.0 class.
    if (LibraryVersion() != 1) return RICHEDIT_CLASSW;
    LoadRichEdit1Library();
    return L"RichEdit";
}

int TCustomRichEditEx::CharFromPos(int x, int y) {
    if (!HandleAllocated()) return 0;
    // EM_CHARFROMPOS on a rich edit takes a pointer to a POINTL in lParam and returns the
    // character index.
    POINTL point{x, y};
    return static_cast<int>(
        SendMessageW(Handle(), EM_CHARFROMPOS, 0, reinterpret_cast<LPARAM>(&point)));
}

LRESULT TCustomRichEditEx::WndProc(UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case WM_ERASEBKGND:
        return 1; // the control paints its whole area itself
    case WM_RBUTTONUP:
        // Only with no selection, so a right click on selected text keeps the selection.
        if (FRightClickSelect && SelLength() == 0) {
            // GET_X_LPARAM and GET_Y_LPARAM keep the sign of coordinates left of or above the
            // client area.
            int index = CharFromPos(GET_X_LPARAM(lp), GET_Y_LPARAM(lp));
            SetSelection(index, index);
        }
        break;
    default:
        break;
    }
    // Right-button releases still reach the base handling after the caret moves.
    return TCustomRichEdit::WndProc(msg, wp, lp);
}
