/*
 * Finds the taskbar's notification area and its clock by window class; the result is null when any
 * window in the chain is missing.
 */
#include "TrayClock.h"

HWND FindNotifyAreaWindow() {
    HWND tray = FindWindowW(L"Shell_TrayWnd", nullptr);
    return tray ? FindWindowExW(tray, nullptr, L"TrayNotifyWnd", nullptr) : nullptr;
}

HWND FindTrayClockWindow() {
    HWND notify = FindNotifyAreaWindow();
    return notify ? FindWindowExW(notify, nullptr, L"TrayClockWClass", nullptr) : nullptr;
}
