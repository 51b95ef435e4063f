// Work areas of the desktop and the monitors, keeping rectangles on screen, the caption
// animation to the notification area, foreground and taskbar helpers, shell and
// common-controls versions, and small screen and input queries.
#pragma once

#include <windows.h>

#include <string>

void GetWorkArea(RECT &rect); // raises the system error when it cannot be read
void GetDesktopWorkArea(bool inflateByFrame, RECT &rect);
void GetMonitorWorkArea(HMONITOR monitor, RECT &rect);
void GetMonitorWorkAreaEx(HMONITOR monitor, bool inflateByFrame, RECT &rect);
HMONITOR MonitorFromRectNearest(const RECT &rect);
// Moves rect into the work area: an edge outside comes in, a side larger than the area is
// cut to its size only when one of its edges lies outside.
RECT FitRectToArea(const RECT &area, const RECT &rect);
void FitRectToMonitor(HMONITOR monitor, const RECT &rect, bool inflateByFrame, RECT &result);
void FitRectToDesktop(const RECT &rect, bool inflateByFrame, RECT &result);
void FitRectToNearestMonitor(const RECT &rect, bool inflateByFrame, RECT &result);

// Target == (HWND)-1 stands for the notification area.
void AnimateWindowRects(HWND window, HWND target, bool toTarget);
void AnimateToTrayArea(HWND window, bool toTray);
bool ForceForegroundWindow(HWND window, bool restoreIfIconic);
void ShowWindowNoAnimation(HWND window, int showCommand);
void HideFromTaskbar(HWND window);
void ShowInTaskbar(HWND window);
void AddDropShadowStyle(HWND window);
void RemoveDropShadowStyle(HWND window);
bool IsWindowTopMost(HWND window);

// 4.0 when the library, its DllGetVersion or the call fails.
void GetDllVersion(const std::wstring &dllName, DWORD &major, DWORD &minor);
void GetShellVersion(DWORD &major, DWORD &minor);
bool VersionAtLeast(DWORD major, DWORD minor, DWORD wantMajor, DWORD wantMinor);
bool ShellVersionAtLeast(DWORD major, DWORD minor);
DWORD GetComCtl32Version(); // major * 65536 + minor, read once
ULONG_PTR MakeIntResourceId(int id);

int GetColorDepth(HDC dc);
int GetScreenColorDepth();
int GetScreenCharset();
bool GetCursorPosSafe(POINT &point);
bool MouseButtonsSwapped();
void TrimWorkingSet();
void CancelWindowMode(HWND window, bool send);
void InvalidateWindowTree(HWND window, bool erase);
bool IsKeyPressed(int virtualKey);
bool IsKeyDown(int virtualKey);
