// Keys pressed on the test's own X server, as a user presses them. Each test program runs on a
// desktop of its own (scripts/test.sh), so no other program takes the focus or the keyboard.
#pragma once

#include <windows.h>

#include <functional>
#include <initializer_list>
#include <string>

// What the system holds down (the modifiers and these keys) and which window is in front, for
// a press that never arrived.
std::string HeldKeysText(std::initializer_list<int> keys = {});

// Presses keys on the X server with xdotool ("ctrl+alt+shift+F3") once, after giving Focus the
// foreground and the X input focus (keys reach the system only through a focused window; Wine
// does not hand the X focus over again to a window it already takes for the foreground, after a
// modal dialog closed, say), and waits until Arrived says true. False when they never arrived.
bool PressHostKeys(HWND focus, const std::wstring &keys, const std::function<bool()> &arrived);
