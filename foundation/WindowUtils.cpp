/*
 * Finds the work area of the primary desktop or of a monitor, optionally grown by the sizing
 * border, and moves rectangles into it through FitRectToArea, which every FitRectTo function
 * shares. Further wrappers animate a caption toward the taskbar's notification window, force
 * activation, change taskbar and shadow styles, read DLL version numbers and query the screen,
 * cursor and keys.
 */
#include "WindowUtils.h"

#include "classlib/SysUtils.h"
#include "classlib/SystemProc.h"
#include "foundation/SysInfo.h"
#include "foundation/WinUtils.h"

#include <shlwapi.h>

#include <algorithm>

namespace {

void InflateBySizingFrame(RECT &rect) {
    // Grows each side by the sizing border. With a 4-pixel frame, 0,0,1920,1040 becomes
    // -4,-4,1924,1044, letting a fitted window's border lie outside the work area.
    InflateRect(&rect, GetSystemMetrics(SM_CXFRAME), GetSystemMetrics(SM_CYFRAME));
}

} // namespace

void GetWorkArea(RECT &rect) {
    if (!SystemParametersInfoW(SPI_GETWORKAREA, 0, &rect, 0)) RaiseLastOSError();
}

void GetDesktopWorkArea(bool inflateByFrame, RECT &rect) {
    GetWorkArea(rect);
    if (inflateByFrame) InflateBySizingFrame(rect);
}

void GetMonitorWorkArea(HMONITOR monitor, RECT &rect) {
    MONITORINFO mi{};
    mi.cbSize = sizeof(mi);
    if (monitor && GetMonitorInfoW(monitor, &mi))
        rect = mi.rcWork;
    else
        GetWorkArea(rect);
}

void GetMonitorWorkAreaEx(HMONITOR monitor, bool inflateByFrame, RECT &rect) {
    GetMonitorWorkArea(monitor, rect);
    if (inflateByFrame) InflateBySizingFrame(rect);
}

HMONITOR MonitorFromRectNearest(const RECT &rect) {
    return MonitorFromRect(&rect, MONITOR_DEFAULTTONEAREST);
}

RECT FitRectToArea(const RECT &w, const RECT &rect) {
    // Each size is first clamped to the area, so every edge correction keeps the result inside it.
    // In area 0,0,1000,800, rect 900,100,1200,300 becomes 700,100,1000,300, and rect
    // -50,0,1100,100 is cut to width 1000 and becomes 0,0,1000,100.
    LONG width = std::min(rect.right - rect.left, w.right - w.left);
    LONG height = std::min(rect.bottom - rect.top, w.bottom - w.top);
    RECT r = rect;
    if (r.right > w.right) {
        r.right = w.right;
        r.left = w.right - width;
    }
    if (r.left < w.left) {
        r.left = w.left;
        r.right = w.left + width;
    }
    if (r.top < w.top) {
        r.top = w.top;
        r.bottom = w.top + height;
    }
    if (r.bottom > w.bottom) {
        r.bottom = w.bottom;
        r.top = w.bottom - height;
    }
    return r;
}

void FitRectToMonitor(HMONITOR monitor, const RECT &rect, bool inflateByFrame, RECT &result) {
    RECT area;
    if (monitor)
        GetMonitorWorkAreaEx(monitor, inflateByFrame, area);
    else
        GetDesktopWorkArea(inflateByFrame, area);
    result = FitRectToArea(area, rect);
}

void FitRectToDesktop(const RECT &rect, bool inflateByFrame, RECT &result) {
    FitRectToMonitor(nullptr, rect, inflateByFrame, result);
}

void FitRectToNearestMonitor(const RECT &rect, bool inflateByFrame, RECT &result) {
    // MONITOR_DEFAULTTONEAREST always yields a monitor, so a rectangle off every screen is fitted
    // to the closest one.
    FitRectToMonitor(MonitorFromRectNearest(rect), rect, inflateByFrame, result);
}

namespace {

bool TrayAreaRect(RECT &rect) {
    // Shell_TrayWnd is the taskbar and TrayNotifyWnd its notification area; false when either
    // window is missing.
    HWND tray = FindWindowW(L"Shell_TrayWnd", nullptr);
    HWND notify = tray ? FindWindowExW(tray, nullptr, L"TrayNotifyWnd", nullptr) : nullptr;
    return notify && GetWindowRect(notify, &rect);
}

} // namespace

void AnimateWindowRects(HWND window, HWND target, bool toTarget) {
    RECT from, to;
    if (!GetWindowRect(window, &from)) return;
    if (target == reinterpret_cast<HWND>(-1)) {
        if (!TrayAreaRect(to)) return;
    } else if (!GetWindowRect(target, &to)) {
        return;
    }
    if (toTarget)
        DrawAnimatedRects(window, IDANI_CAPTION, &from, &to);
    else
        DrawAnimatedRects(window, IDANI_CAPTION, &to, &from);
}

void AnimateToTrayArea(HWND window, bool toTray) {
    RECT unused;
    if (TrayAreaRect(unused)) AnimateWindowRects(window, reinterpret_cast<HWND>(-1), toTray);
}

void ShowWindowNoAnimation(HWND window, int showCommand) {
    ANIMATIONINFO ai{};
    ai.cbSize = sizeof(ai);
    // The minimize and restore animation is a setting for the whole system. It is switched off
    // only when it could be read and was on, is not written to the profile, and is restored right
    // after ShowWindow.
    bool known = SystemParametersInfoW(SPI_GETANIMATION, sizeof(ai), &ai, 0);
    int old = ai.iMinAnimate;
    if (known && old) {
        ai.iMinAnimate = 0;
        SystemParametersInfoW(SPI_SETANIMATION, sizeof(ai), &ai, 0);
    }
    ShowWindow(window, showCommand);
    if (known && old) {
        ai.iMinAnimate = old;
        SystemParametersInfoW(SPI_SETANIMATION, sizeof(ai), &ai, 0);
    }
}

bool ForceForegroundWindow(HWND window, bool restoreIfIconic) {
    if (IsIconic(window)) {
        if (!restoreIfIconic) return false;
        ShowWindowNoAnimation(window, SW_RESTORE);
    }
    if (!IsWindowVisible(window)) ShowWindowNoAnimation(window, SW_SHOW);
    BringWindowToTop(window);
    SetForegroundWindow(window);
    // SetForegroundWindow may be refused by the system's foreground rules. SwitchToThisWindow,
    // resolved once when user32 exports it, is then tried and the outcome checked again.
    if (GetForegroundWindow() == window) return true;
    static const TSystemProc<void WINAPI(HWND, BOOL)> switchTo(L"user32.dll", "SwitchToThisWindow");
    if (switchTo) switchTo(window, TRUE);
    return GetForegroundWindow() == window;
}

void HideFromTaskbar(HWND window) {
    // WS_EX_APPWINDOW would force a taskbar button, so it is always removed. WS_EX_TOOLWINDOW,
    // which also keeps a window off the taskbar, is added only while the window is hidden.
    LONG_PTR ex = GetWindowLongPtrW(window, GWL_EXSTYLE) & ~LONG_PTR(WS_EX_APPWINDOW);
    if (!IsWindowVisible(window)) ex |= WS_EX_TOOLWINDOW;
    SetWindowLongPtrW(window, GWL_EXSTYLE, ex);
}

void ShowInTaskbar(HWND window) {
    LONG_PTR ex = GetWindowLongPtrW(window, GWL_EXSTYLE);
    SetWindowLongPtrW(window, GWL_EXSTYLE, (ex | WS_EX_APPWINDOW) & ~LONG_PTR(WS_EX_TOOLWINDOW));
}

void AddDropShadowStyle(HWND window) {
    // CS_DROPSHADOW is a class style, so it applies to every window of that class.
    if (IsWinXPOrLater())
        SetClassLongPtrW(window, GCL_STYLE, GetClassLongPtrW(window, GCL_STYLE) | CS_DROPSHADOW);
}

void RemoveDropShadowStyle(HWND window) {
    if (IsWinXPOrLater())
        SetClassLongPtrW(window, GCL_STYLE,
                         GetClassLongPtrW(window, GCL_STYLE) & ~ULONG_PTR(CS_DROPSHADOW));
}

bool IsWindowTopMost(HWND window) {
    return (GetWindowLongPtrW(window, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
}

void GetDllVersion(const std::wstring &dllName, DWORD &major, DWORD &minor) {
    major = 4;
    minor = 0;
    TSystemLibrary library = TSystemLibrary::Load(dllName.c_str());
    auto *getVersion = library.Proc<HRESULT CALLBACK(DLLVERSIONINFO *)>("DllGetVersion");
    if (!getVersion) return;
    DLLVERSIONINFO info{};
    info.cbSize = sizeof(info); // 20 bytes
    if (SUCCEEDED(getVersion(&info))) {
        major = info.dwMajorVersion;
        minor = info.dwMinorVersion;
    }
}

void GetShellVersion(DWORD &major, DWORD &minor) {
    GetDllVersion(L"SHELL32.DLL", major, minor);
}

bool VersionAtLeast(DWORD major, DWORD minor, DWORD wantMajor, DWORD wantMinor) {
    // Major decides first: 6.0 is at least 5.80, while 5.81 is not at least 6.0.
    return major > wantMajor || (major == wantMajor && minor >= wantMinor);
}

bool ShellVersionAtLeast(DWORD major, DWORD minor) {
    DWORD ma, mi;
    GetShellVersion(ma, mi);
    return VersionAtLeast(ma, mi, major, minor);
}

DWORD GetComCtl32Version() {
    static DWORD version = [] {
        DWORD ma, mi;
        GetDllVersion(L"COMCTL32.DLL", ma, mi);
        // For 6.10 this is 6*65536+10 = 393226, so the numbers order as the versions do.
        return ma * 65536 + mi;
    }();
    return version;
}

ULONG_PTR MakeIntResourceId(int id) {
    // Keeps the low 16 bits as resource ids need: 70000 gives 4464, -1 gives 65535.
    return static_cast<ULONG_PTR>(static_cast<WORD>(id));
}

int GetColorDepth(HDC dc) {
    return GetDeviceCaps(dc, BITSPIXEL) * GetDeviceCaps(dc, PLANES);
}

int GetScreenColorDepth() {
    HDC dc = GetDC(nullptr);
    if (!dc) return 0;
    int depth = GetColorDepth(dc);
    ReleaseDC(nullptr, dc);
    return depth;
}

int GetScreenCharset() {
    HDC dc = GetDC(nullptr);
    if (!dc) return DEFAULT_CHARSET;
    int charset = GetTextCharset(dc);
    ReleaseDC(nullptr, dc);
    return charset;
}

bool GetCursorPosSafe(POINT &point) {
    if (GetCursorPos(&point)) return true;
    point = {-1, -1};
    return false;
}

bool MouseButtonsSwapped() {
    return GetSystemMetrics(SM_SWAPBUTTON) != 0;
}

void TrimWorkingSet() {
    // Passing -1 for both sizes asks the system to remove as many pages as it can from the working
    // set.
    SetProcessWorkingSetSize(GetCurrentProcess(), static_cast<SIZE_T>(-1), static_cast<SIZE_T>(-1));
}

void CancelWindowMode(HWND window, bool send) {
    if (send)
        SendMessageW(window, WM_CANCELMODE, 0, 0);
    else
        PostMessageW(window, WM_CANCELMODE, 0, 0);
}

void InvalidateWindowTree(HWND window, bool erase) {
    RedrawWindow(window, nullptr, nullptr,
                 RDW_INVALIDATE | RDW_ALLCHILDREN | (erase ? RDW_ERASE : 0));
}

bool IsKeyPressed(int virtualKey) {
    // GetAsyncKeyState reads the key as it is now, while IsKeyDown's GetKeyState gives its state
    // as of the message this thread is handling; the high bit means down.
    return (GetAsyncKeyState(virtualKey) & 0x8000) != 0;
}

bool IsKeyDown(int virtualKey) {
    return (GetKeyState(virtualKey) & 0x8000) != 0;
}
