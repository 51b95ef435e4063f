// Messages posted to a window of the test as the system or another program posts them, and
// handled through the application's loop before the call returns, with what waited before them
// and what their handling posted in turn.
#pragma once

#include <windows.h>

void PostAndHandle(HWND window, UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
// A click (button down, then up) at a client point.
void PostClickAndHandle(HWND window, POINT point, bool right = false);
