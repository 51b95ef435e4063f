/*
 * Runs the program's message loop and reports its errors, and answers questions about the screen.
 * The constructor installs a pre-translate hook, so every message taken from the queue first
 * passes FilterMessage. FilterMessage tries, in order, the message filters, the tooltip relay, the
 * mouse hint, the shortcut chain, key preview and dialog keys. Run repeats HandleMessage until
 * Terminate or WM_QUIT sets FTerminated, idling whenever the queue is empty. TScreen keeps
 * registered cursors, a cached pixel density, an optional work-area override and the list of
 * forms.
 */
#include "Application.h"

#include "classlib/SysUtils.h"

#include <commctrl.h>
#include <windowsx.h>

#include <algorithm>

namespace {

// The screen outlives the application: forms freed at exit still leave its list.
TScreen TheScreen;
// Statics in one translation unit are destroyed in reverse order of definition, so the
// application's destructor, which deletes the remaining forms, runs while TheScreen still exists.
TApplication TheApplication;

// The application window only owns forms and shows the icon; every message gets default
// processing.
LRESULT CALLBACK AppWndProc(HWND wnd, UINT msg, WPARAM wp, LPARAM lp) {
    return DefWindowProcW(wnd, msg, wp, lp);
}

// The key messages that a form with KeyPreview sees before its focused control.
bool IsKeyMessage(UINT msg) {
    return msg == WM_KEYDOWN || msg == WM_SYSKEYDOWN || msg == WM_KEYUP || msg == WM_SYSKEYUP ||
           msg == WM_CHAR;
}

} // namespace

TApplication *const Application = &TheApplication;
TScreen *const Screen = &TheScreen;

// The common controls every form may use, registered once for the whole run. Every message
// taken from the queue, in a wait too, passes the loop's steps, and exceptions in window
// procedures come here.
TApplication::TApplication() : TComponent(nullptr) {
    INITCOMMONCONTROLSEX icc{};
    icc.dwSize = sizeof(icc);
    icc.dwICC = ICC_WIN95_CLASSES | ICC_STANDARD_CLASSES | ICC_DATE_CLASSES | ICC_LINK_CLASS |
                ICC_USEREX_CLASSES | ICC_COOL_CLASSES;
    InitCommonControlsEx(&icc);
    // The hook is noexcept because FilterMessage catches everything itself; a true result means
    // one of the steps handled the message.
    SetPreTranslate([](MSG &msg) noexcept { return Application->FilterMessage(msg); });
    SetWindowExceptionHandler([]() noexcept { Application->HandleException(Application); });
}

TApplication::~TApplication() {
    // Forms still alive at exit go with their owner before the application window.
    while (ComponentCount() > 0)
        delete Components(ComponentCount() - 1);
    // The window goes after the forms, since it owns their windows.
    if (FHandle) DestroyWindow(FHandle);
    SetWindowExceptionHandler(nullptr);
    SetPreTranslate(nullptr);
}

HWND TApplication::Handle() {
    if (!FHandle) {
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof(wc);
        wc.lpfnWndProc = AppWndProc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = L"OrvixApplication";
        // An existing class is accepted, so a second registration during the run does not fail.
        if (!RegisterClassExW(&wc) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS)
            RaiseLastOSError();
        // A hidden popup of zero size: owner of the forms, never shown.
        FHandle = CreateWindowExW(0, wc.lpszClassName, FTitle.c_str(),
                                  WS_POPUP | WS_CAPTION | WS_CLIPSIBLINGS | WS_SYSMENU, 0, 0, 0, 0,
                                  nullptr, nullptr, wc.hInstance, nullptr);
        if (!FHandle) RaiseLastOSError();
        // The icon of the program in the task switcher, for the forms this window owns.
        ShowIconOn(FHandle);
    }
    return FHandle;
}

HICON TApplication::Icon(WPARAM size) {
    if (!FIconLoaded) {
        // Set before loading, so an icon that fails to load is not retried and its size stays
        // null.
        FIconLoaded = true;
        // Each size is picked from the group's images, not stretched from one of them.
        auto load = [](int width, int height) {
            return static_cast<HICON>(LoadImageW(GetModuleHandleW(nullptr), L"MAINICON", IMAGE_ICON,
                                                 width, height, LR_DEFAULTCOLOR));
        };
        FIcon.Reset(load(GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON)));
        FSmallIcon.Reset(load(GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON)));
    }
    // Any size other than ICON_SMALL gets the big icon.
    return size == ICON_SMALL ? FSmallIcon.Get() : FIcon.Get();
}

void TApplication::ShowIconOn(HWND window) {
    for (WPARAM size : {ICON_BIG, ICON_SMALL})
        if (HICON icon = Icon(size))
            SendMessageW(window, WM_SETICON, size, reinterpret_cast<LPARAM>(icon));
}

void TApplication::SetTitle(const std::wstring &value) {
    FTitle = value;
    if (FHandle) SetWindowTextW(FHandle, value.c_str());
}

void TApplication::Terminate() {
    // The flag ends Run after the current HandleMessage, and the posted WM_QUIT wakes a
    // WaitMessage so that happens at once.
    FTerminated = true;
    PostQuitMessage(0);
}

TMethodListOf<void(TObject *, MSG &, bool &)> &TApplication::Filters(TFilterStage stage) {
    // Any stage other than Message selects the shortcut filters.
    return stage == TFilterStage::Message ? FMessageFilters : FShortCutFilters;
}

void TApplication::AddMessageFilter(TFilterStage stage, const TMessageFilter &filter) {
    Filters(stage).Add(filter);
}

void TApplication::RemoveMessageFilter(TFilterStage stage, const TMessageFilter &filter) noexcept {
    Filters(stage).Remove(filter);
}

void TApplication::AddTooltipRelay(HWND tooltip) {
    // Null handles and duplicates are ignored, so one Remove always takes a tooltip out.
    if (tooltip && std::find(FTooltips.begin(), FTooltips.end(), tooltip) == FTooltips.end())
        FTooltips.push_back(tooltip);
}

void TApplication::RemoveTooltipRelay(HWND tooltip) noexcept {
    FTooltips.erase(std::remove(FTooltips.begin(), FTooltips.end(), tooltip), FTooltips.end());
}

void TApplication::AddIdleHandler(const TIdleEvent &handler) {
    FIdleHandlers.Add(handler);
}

void TApplication::RemoveIdleHandler(const TIdleEvent &handler) noexcept {
    FIdleHandlers.Remove(handler);
}

void TApplication::RelayToTooltips(MSG &msg) noexcept {
    if (msg.message < WM_MOUSEFIRST || msg.message > WM_MOUSELAST || FTooltips.empty()) return;
    // Iterates over a copy so a tooltip removed while it is told leaves the loop intact; destroyed
    // windows are skipped.
    for (HWND tip : std::vector<HWND>(FTooltips))
        if (IsWindow(tip)) SendMessageW(tip, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&msg));
}

// Returns the part after the first bar, or the whole hint without one: "Open|Opens a file" gives
// "Opens a file".
std::wstring LongHintOf(const std::wstring &hint) {
    size_t bar = hint.find(L'|');
    return bar == std::wstring::npos ? hint : hint.substr(bar + 1);
}

void TApplication::SetHint(const std::wstring &value) {
    if (value == FHint) return;
    FHint = value;
    // Hint handlers run only when the text really changes.
    FHintHandlers.Call(this);
}

void TApplication::AddHintHandler(const TNotifyEvent &handler) {
    FHintHandlers.Add(handler);
}

void TApplication::RemoveHintHandler(const TNotifyEvent &handler) noexcept {
    FHintHandlers.Remove(handler);
}

void TApplication::HintFromMouse(const MSG &msg) {
    TWinControl *control = TWinControl::FindOwningControl(msg.hwnd);
    if (!control || !control->HandleAllocated()) {
        SetHint(L"");
        return;
    }
    POINT point{GET_X_LPARAM(msg.lParam), GET_Y_LPARAM(msg.lParam)};
    // WM_MOUSEMOVE coordinates are relative to msg.hwnd, so a point from a child window is mapped
    // into the owning control first.
    if (msg.hwnd != control->Handle()) MapWindowPoints(msg.hwnd, control->Handle(), &point, 1);
    std::wstring hint = control->HintAt(point);
    // An empty hint is taken from the nearest parent that has one.
    for (TWinControl *c = control->Parent(); hint.empty() && c; c = c->Parent())
        hint = c->Hint();
    SetHint(LongHintOf(hint));
}

bool TApplication::IsShortCut(MSG &msg) {
    TWinControl *control = TWinControl::FindOwningControl(msg.hwnd);
    // Popup menus are tried from the control outward, and only when menu hooks provide IsShortCut.
    if (const TMenuHooks &hooks = MenuHooks(); hooks.IsShortCut)
        for (TWinControl *c = control; c; c = c->Parent())
            if (c->PopupMenu() && hooks.IsShortCut(c->PopupMenu(), msg)) return true;
    if (TCustomForm *form = GetParentForm(control); form && form->IsShortCut(msg)) return true;
    bool handled = false;
    // Filters run until one sets handled, after the form had its chance.
    FShortCutFilters.CallUntil([&] { return handled; }, this, msg, handled);
    return handled;
}

bool TApplication::FilterMessage(MSG &msg) noexcept {
    try {
        bool handled = false;
        FMessageFilters.CallUntil([&] { return handled; }, this, msg, handled);
        // A filter that handles the message skips every later step, the tooltip relay and hint
        // included.
        if (handled) return true;
        RelayToTooltips(msg);
        if (msg.message == WM_MOUSEMOVE) HintFromMouse(msg);
        if ((msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN) && IsShortCut(msg))
            return true;
        if (IsKeyMessage(msg.message)) {
            TWinControl *control = TWinControl::FindOwningControl(msg.hwnd);
            TCustomForm *form = GetParentForm(control);
            // Applies only when the key is not sent to the form itself; a false PreviewKey
            // swallows the key.
            if (form && form != control && form->KeyPreview() && !form->PreviewKey(msg))
                return true;
        }
        if (msg.hwnd) {
            // Dialog keys go to the form of the top-level window, even when the key's control sits
            // on an embedded form.
            auto *form = dynamic_cast<TCustomForm *>(
                TWinControl::FindControl(GetAncestor(msg.hwnd, GA_ROOT)));
            if (form && form->DialogKey(msg)) return true;
        }
        return false;
    } catch (...) {
        HandleException(this);
        return true;
    }
}

bool TApplication::Idle() {
    // Handlers may clear done to get another idle pass instead of waiting; after an exception the
    // value set so far stands.
    bool done = true;
    try {
        if (OnIdle) OnIdle(this, done);
        FIdleHandlers.Call(this, done);
    } catch (...) {
        HandleException(this);
    }
    return done;
}

void TApplication::HandleMessage() {
    MSG msg;
    if (TakeMessage(msg, nullptr)) {
        if (msg.message == WM_QUIT) FTerminated = true;
        return;
    }
    // Waits only when the idle handlers are done, so a handler asking for more work is called
    // again next turn.
    if (Idle() && !FTerminated) WaitMessage();
}

void TApplication::ProcessMessages() {
    MSG msg;
    // Drains the queue without idle processing; WM_QUIT stops at once and ends Run.
    while (TakeMessage(msg, nullptr)) {
        if (msg.message == WM_QUIT) {
            FTerminated = true;
            break;
        }
    }
}

void TApplication::ProcessMessages(HWND window) {
    if (!window) return;
    MSG msg;
    while (TakeMessage(msg, window)) {
        // Wine hands out WM_QUIT even to a peek for one window: it goes back for the loop.
        if (msg.message == WM_QUIT) {
            // Reposted with its exit code so the main loop still ends.
            PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
    }
}

void TApplication::Run() {
    if (!FMainForm) return;
    // The main form is shown here only when it is not visible already.
    if (FShowMainForm && !FMainForm->Visible()) FMainForm->Show();
    while (!FTerminated)
        HandleMessage();
}

bool TApplication::HelpContext(int context) {
    // A zero context never reaches OnHelp; without a handler the result is false.
    return context != 0 && OnHelp && OnHelp(this, context);
}

void TApplication::HandleException(TObject *sender) noexcept {
    try {
        try {
            // Rethrows the exception being handled, so this must be called inside a catch block;
            // outside one, throw; ends the program.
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
    // Adds a closing period: "File not found" becomes "File not found.".
    if (!text.empty() && text.back() != L'.') text += L'.';
    // Owned by the main form's window when it exists, otherwise by the application window, which
    // this call may create.
    MessageBoxW(FMainForm && FMainForm->HandleAllocated() ? FMainForm->Handle() : Handle(),
                text.c_str(), FTitle.c_str(), MB_OK | MB_ICONSTOP);
}

namespace {

// The system cursors behind the negative cursor ids.
LPCWSTR SystemCursorName(TCursor id) {
    // The split cursors share the sizing arrows, and any id not listed here gets the plain arrow.
    switch (id) {
    case crCross:
        return IDC_CROSS;
    case crIBeam:
        return IDC_IBEAM;
    case crSizeNESW:
        return IDC_SIZENESW;
    case crSizeNS:
    case crVSplit:
        return IDC_SIZENS;
    case crSizeNWSE:
        return IDC_SIZENWSE;
    case crSizeWE:
    case crHSplit:
        return IDC_SIZEWE;
    case crUpArrow:
        return IDC_UPARROW;
    case crHourGlass:
        return IDC_WAIT;
    case crNo:
        return IDC_NO;
    case crAppStart:
        return IDC_APPSTARTING;
    case crHelp:
        return IDC_HELP;
    case crHandPoint:
        return IDC_HAND;
    case crSizeAll:
        return IDC_SIZEALL;
    default:
        return IDC_ARROW;
    }
}

} // namespace

HCURSOR TScreen::Cursors(TCursor id) const {
    // A registered cursor wins over the system one, even for crNone.
    if (auto it = FCursors.find(id); it != FCursors.end()) return it->second;
    // A null cursor hides the mouse pointer when passed to SetCursor.
    if (id == crNone) return nullptr;
    return LoadCursorW(nullptr, SystemCursorName(id));
}

void TScreen::SetCursors(TCursor id, HCURSOR cursor) {
    // A null cursor drops the registration, so the id falls back to its system cursor.
    if (cursor)
        FCursors[id] = cursor;
    else
        FCursors.erase(id);
}

void TScreen::SetCursor(TCursor value) {
    FCursor = value;
    if (value == crDefault) {
        // The window under the mouse chooses again, as when the mouse moves.
        POINT p;
        HWND wnd = GetCursorPos(&p) ? WindowFromPoint(p) : nullptr;
        // Only windows of this thread are asked, so that no message waits on another program.
        if (wnd && GetWindowThreadProcessId(wnd, nullptr) == GetCurrentThreadId()) {
            LRESULT hit = SendMessageW(wnd, WM_NCHITTEST, 0,
                                       MAKELPARAM(static_cast<WORD>(p.x), static_cast<WORD>(p.y)));
            SendMessageW(wnd, WM_SETCURSOR, reinterpret_cast<WPARAM>(wnd),
                         MAKELPARAM(static_cast<WORD>(hit), WM_MOUSEMOVE));
            return;
        }
    }
    ::SetCursor(Cursors(value));
}

int TScreen::PixelsPerInch() {
    if (!FPixelsPerInch) {
        HDC dc = GetDC(nullptr);
        // Read once and cached; 96 when no screen device context is available.
        FPixelsPerInch = dc ? GetDeviceCaps(dc, LOGPIXELSY) : 96;
        if (dc) ReleaseDC(nullptr, dc);
    }
    return FPixelsPerInch;
}

namespace {

BOOL CALLBACK AddMonitor(HMONITOR monitor, HDC, LPRECT, LPARAM lp) {
    MONITORINFO mi{};
    mi.cbSize = sizeof(mi);
    // A monitor whose info fails is skipped; TRUE keeps the enumeration going.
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
    // A non-empty FWorkArea overrides the system's work area.
    if (!IsRectEmpty(&FWorkArea)) return FWorkArea;
    // Preset to the primary screen, so that rectangle is kept when SystemParametersInfoW fails.
    RECT r{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &r, 0);
    return r;
}

RECT TScreen::MonitorWorkArea(HMONITOR monitor) const {
    MONITORINFO mi{};
    mi.cbSize = sizeof(mi);
    // The override applies to every monitor; a null or unknown monitor falls back as well.
    if (!IsRectEmpty(&FWorkArea) || !monitor || !GetMonitorInfoW(monitor, &mi))
        return WorkAreaRect();
    return mi.rcWork;
}

RECT TScreen::DesktopRect() const {
    // The virtual screen may start at negative coordinates: with a 1920-pixel monitor left of the
    // primary one, x is -1920.
    int x = GetSystemMetrics(SM_XVIRTUALSCREEN), y = GetSystemMetrics(SM_YVIRTUALSCREEN);
    return {x, y, x + GetSystemMetrics(SM_CXVIRTUALSCREEN),
            y + GetSystemMetrics(SM_CYVIRTUALSCREEN)};
}

void TScreen::RemoveForm(TCustomForm *form) {
    // Removes every entry of the form, and clears the active form when it is this one.
    FForms.erase(std::remove(FForms.begin(), FForms.end(), form), FForms.end());
    if (FActiveForm == form) FActiveForm = nullptr;
}
