#include "Application.h"

#include "classlib/ActnList.h"
#include "classlib/SysUtils.h"

#include <algorithm>

namespace {

// The screen outlives the application: forms freed at exit still leave its list.
TScreen TheScreen;
TApplication TheApplication;

LRESULT CALLBACK AppWndProc(HWND wnd, UINT msg, WPARAM wp, LPARAM lp) {
    return DefWindowProcW(wnd, msg, wp, lp);
}

} // namespace

TApplication *const Application = &TheApplication;
TScreen *const Screen = &TheScreen;

void HandleWindowException() noexcept {
    Application->HandleException(Application);
}

TApplication::TApplication() : TComponent(nullptr) {}

TApplication::~TApplication() {
    // Forms still alive at exit go with their owner before the application window.
    while (ComponentCount() > 0)
        delete Components(ComponentCount() - 1);
    if (FHandle) DestroyWindow(FHandle);
}

HWND TApplication::Handle() {
    if (!FHandle) {
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof(wc);
        wc.lpfnWndProc = AppWndProc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = L"OrvixApplication";
        RegisterClassExW(&wc);
        // A hidden popup of zero size: owner of the forms, never shown.
        FHandle = CreateWindowExW(0, wc.lpszClassName, FTitle.c_str(),
                                  WS_POPUP | WS_CAPTION | WS_CLIPSIBLINGS | WS_SYSMENU, 0, 0, 0, 0,
                                  nullptr, nullptr, wc.hInstance, nullptr);
        if (!FHandle) RaiseLastOSError();
    }
    return FHandle;
}

void TApplication::SetTitle(const std::wstring &value) {
    FTitle = value;
    if (FHandle) SetWindowTextW(FHandle, value.c_str());
}

void TApplication::Terminate() {
    FTerminated = true;
    PostQuitMessage(0);
}

bool TApplication::ProcessMessage(MSG &msg) {
    if (!PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) return false;
    if (msg.message == WM_QUIT) {
        FTerminated = true;
        return true;
    }
    // Shortcuts of the form's menus and action lists come before the dialog keys: a menu item
    // may own Esc.
    try {
        if (IsShortCutMessage(msg)) return true;
    } catch (...) {
        HandleException(this);
        return true;
    }
    // Tab, arrows, Enter and Esc of the form the message is for.
    if (msg.hwnd) {
        HWND root = GetAncestor(msg.hwnd, GA_ROOT);
        if (dynamic_cast<TCustomForm *>(TWinControl::FindControl(root)) &&
            IsDialogMessageW(root, &msg))
            return true;
    }
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
    return true;
}

void TApplication::Idle() {
    bool done = true;
    try {
        TCustomActionList::UpdateAll();
        if (OnIdle) OnIdle(this, done);
    } catch (...) {
        HandleException(this);
    }
    (void)done;
}

void TApplication::HandleMessage() {
    MSG msg;
    if (!ProcessMessage(msg)) {
        Idle();
        if (!FTerminated) WaitMessage();
    }
}

void TApplication::ProcessMessages() {
    MSG msg;
    while (ProcessMessage(msg)) {
        if (msg.message == WM_QUIT) break;
    }
}

void TApplication::Run() {
    if (FMainForm && !FMainForm->Visible()) FMainForm->Show();
    while (!FTerminated)
        HandleMessage();
}

void TApplication::HandleException(TObject *sender) noexcept {
    try {
        try {
            throw;
        } catch (const EAbort &) {
            // ends silently
        } catch (const std::exception &e) {
            if (OnException)
                OnException(sender, e);
            else
                ShowException(e);
        }
    } catch (...) {
        // nothing may leave a window procedure
    }
}

void TApplication::ShowException(const std::exception &e) {
    std::wstring text;
    if (auto *ex = dynamic_cast<const Exception *>(&e))
        text = ex->Message();
    else
        text = Utf8ToWide(e.what());
    if (!text.empty() && text.back() != L'.') text += L'.';
    MessageBoxW(FMainForm && FMainForm->HandleAllocated() ? FMainForm->Handle() : Handle(),
                text.c_str(), FTitle.c_str(), MB_OK | MB_ICONSTOP);
}

void TScreen::SetCursor(LPCWSTR cursor) {
    FCursor = cursor;
    ::SetCursor(LoadCursorW(nullptr, cursor));
}

int TScreen::PixelsPerInch() {
    if (!FPixelsPerInch) {
        HDC dc = GetDC(nullptr);
        FPixelsPerInch = dc ? GetDeviceCaps(dc, LOGPIXELSY) : 96;
        if (dc) ReleaseDC(nullptr, dc);
    }
    return FPixelsPerInch;
}

namespace {

BOOL CALLBACK AddMonitor(HMONITOR monitor, HDC, LPRECT, LPARAM lp) {
    MONITORINFO mi{};
    mi.cbSize = sizeof(mi);
    if (GetMonitorInfoW(monitor, &mi))
        reinterpret_cast<std::vector<TMonitor> *>(lp)->push_back(
            {monitor, mi.rcMonitor, mi.rcWork, (mi.dwFlags & MONITORINFOF_PRIMARY) != 0});
    return TRUE;
}

} // namespace

std::vector<TMonitor> TScreen::Monitors() const {
    std::vector<TMonitor> list;
    EnumDisplayMonitors(nullptr, nullptr, AddMonitor, reinterpret_cast<LPARAM>(&list));
    return list;
}

RECT TScreen::WorkAreaRect() const {
    RECT r{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &r, 0);
    return r;
}

RECT TScreen::DesktopRect() const {
    int x = GetSystemMetrics(SM_XVIRTUALSCREEN), y = GetSystemMetrics(SM_YVIRTUALSCREEN);
    return {x, y, x + GetSystemMetrics(SM_CXVIRTUALSCREEN),
            y + GetSystemMetrics(SM_CYVIRTUALSCREEN)};
}

void TScreen::RemoveForm(TCustomForm *form) {
    FForms.erase(std::remove(FForms.begin(), FForms.end(), form), FForms.end());
    if (FActiveForm == form) FActiveForm = nullptr;
}
