// The clock of the taskbar's notification area, which the program's balloons point at.
#pragma once

#include <windows.h>

// The notification area inside the taskbar; null when the shell has no taskbar or no area.
HWND FindNotifyAreaWindow();
// The clock window inside the notification area; null when the shell has no taskbar or no
// clock.
HWND FindTrayClockWindow();
