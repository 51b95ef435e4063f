/*
 * Builds the helpers the view tests share: a shell drop packed into movable global memory, a test
 * form sized in client terms, and a screenshot taken once queued messages have run. ShowNow
 * belongs after the controls are created, since it completes loading before showing and repainting
 * the form with its children.
 */
#include "ViewsTestSupport.h"

#include "classlib/Application.h"
#include "classlib/SysUtils.h"
#include "foundation/AppIni.h"
#include "support/Screenshot.h"

#include <shlobj.h>

#include <cstring>

HGLOBAL MakeDrop(const std::vector<std::wstring> &names) {
    // Starts at one for the zero that ends the whole list; each name adds its length plus its own
    // ending zero, so {"a", "bc"} needs 1 + 2 + 3 = 6 wide characters.
    size_t chars = 1;
    for (auto &name : names)
        chars += name.size() + 1;
    HGLOBAL memory = GlobalAlloc(GHND, sizeof(DROPFILES) + chars * sizeof(wchar_t));
    auto *drop = static_cast<DROPFILES *>(GlobalLock(memory));
    drop->pFiles = sizeof(DROPFILES);
    drop->fWide = TRUE;
    auto *text = reinterpret_cast<wchar_t *>(reinterpret_cast<char *>(drop) + sizeof(DROPFILES));
    for (auto &name : names) {
        // The copy includes each name's ending zero, and the final list zero comes from GHND
        // zeroing the block.
        std::memcpy(text, name.c_str(), (name.size() + 1) * sizeof(wchar_t));
        text += name.size() + 1;
    }
    GlobalUnlock(memory);
    return memory;
}

TTestForm::TTestForm(const std::wstring &name, int clientWidth, int clientHeight) : TForm(nullptr) {
    SetName(name);
    SetBorderStyle(bsSizeable);
    SetLeft(0);
    SetTop(0);
    SetClientWidth(clientWidth);
    SetClientHeight(clientHeight);
    SetCaption(name);
}

void TTestForm::ShowNow() {
    FinishLoad();
    Show();
    Application->ProcessMessages();
    RedrawWindow(Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
}

void Screenshot(HWND window, const std::wstring &name) {
    Application->ProcessMessages();
    SaveWindowScreenshot(window, name); // paints the window itself first
}
