#include "ViewsTestSupport.h"

#include "classlib/Application.h"
#include "classlib/SysUtils.h"
#include "foundation/AppIni.h"
#include "support/Screenshot.h"

#include <shlobj.h>

#include <cstring>

HGLOBAL MakeDrop(const std::vector<std::wstring> &names) {
    size_t chars = 1;
    for (auto &name : names)
        chars += name.size() + 1;
    HGLOBAL memory = GlobalAlloc(GHND, sizeof(DROPFILES) + chars * sizeof(wchar_t));
    auto *drop = static_cast<DROPFILES *>(GlobalLock(memory));
    drop->pFiles = sizeof(DROPFILES);
    drop->fWide = TRUE;
    auto *text = reinterpret_cast<wchar_t *>(reinterpret_cast<char *>(drop) + sizeof(DROPFILES));
    for (auto &name : names) {
        std::memcpy(text, name.c_str(), (name.size() + 1) * sizeof(wchar_t));
        text += name.size() + 1;
    }
    GlobalUnlock(memory);
    return memory;
}

void PostClick(HWND window, POINT point, bool right) {
    const LPARAM at = MAKELPARAM(point.x, point.y);
    PostMessageW(window, right ? WM_RBUTTONDOWN : WM_LBUTTONDOWN, right ? MK_RBUTTON : MK_LBUTTON,
                 at);
    PostMessageW(window, right ? WM_RBUTTONUP : WM_LBUTTONUP, 0, at);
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
    PumpFor(50);
}

void Screenshot(HWND window, const std::wstring &name) {
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
    PumpFor(150);
    SaveWindowScreenshot(window, name);
}
