// Input for window tests: mouse and keyboard messages as the system sends them, keys typed
// into a menu loop, and messages run through the application's own loop (its shortcut and
// dialog-key filters included).
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

// A click (button down, then up) posted to a window at a client point.
void PostClick(HWND window, POINT point, bool right = false);
// A left press at Down, a move to Up and the release there, posted as the mouse sends them.
void PostDrag(HWND window, POINT down, POINT up);
// A mouse move to a client point, posted and taken by the application's loop, which passes the
// hint of what is under the mouse on.
void MoveMouseOver(HWND window, POINT point);
// Characters typed into a window, WM_CHAR by WM_CHAR.
void SendChars(HWND window, const std::wstring &text);

// Types keys into the menu loop that show opens (a popup menu's Popup, a context-menu request
// sent to a control): a timer posts them (WM_KEYDOWN) to the menu's owner window once the loop
// runs. False when the menu ended before it took all keys, or when it was still open after
// five seconds (it is ended then, so a test that misses fails instead of hanging).
bool TypeIntoMenu(HWND owner, const std::vector<WORD> &keys, const std::function<void()> &show);

// Runs Post once from the menu loop that Show opens (a timer fires in it), as input that comes
// while the menu is open. False when Post said it could not post, or when a menu was still open
// after five seconds (it is ended then).
bool PostWhileMenuOpen(const std::function<bool()> &post, const std::function<void()> &show);
// Runs Run; a menu it opens and leaves open is ended after Ms, so that a test whose menu opens
// by mistake fails instead of hanging. False when a menu had to be ended.
bool RunEndingMenus(UINT ms, const std::function<void()> &run);

// Runs messages through Application until done() or the time is up; true when done() became
// true.
bool PumpApplicationUntil(const std::function<bool()> &done, DWORD timeoutMs = 5000);
