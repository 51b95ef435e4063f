#include "TrayClock.h"

HWND FindTrayClockWindow() {
    HWND tray = FindWindowW(L"Shell_TrayWnd", nullptr);
    HWND notify = tray ? FindWindowExW(tray, nullptr, L"TrayNotifyWnd", nullptr) : nullptr;
    return notify ? FindWindowExW(notify, nullptr, L"TrayClockWClass", nullptr) : nullptr;
}
