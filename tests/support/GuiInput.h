// Input for window tests: keys typed into a menu loop, and messages run through the
// application's own loop (its shortcut and dialog-key filters included).
#pragma once

#include <windows.h>

#include <functional>
#include <vector>

// Types keys into the menu loop that show opens (a popup menu's Popup, a context-menu request
// sent to a control): a timer posts them (WM_KEYDOWN) to the menu's owner window once the loop
// runs. A menu that ends before it took all keys was closed from outside (another program
// took the activation): show then runs again, at most three times in all. False when no run
// took all keys, or when a menu was still open after five seconds (it is ended then, so a
// test that misses fails instead of hanging). Show must put back what a run changes.
bool TypeIntoMenu(HWND owner, const std::vector<WORD> &keys, const std::function<void()> &show);

// Runs messages through Application until done() or the time is up; true when done() became
// true.
bool PumpApplicationUntil(const std::function<bool()> &done, DWORD timeoutMs = 5000);
