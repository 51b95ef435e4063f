// Tests that move the real mouse or press real keys (SetCursorPos, SendInput, xdotool) share one
// display with every other test program, so they take turns: one named mutex, held by a scope.
// A test whose focused window counts every key it gets holds it as well.
#pragma once

#include "classlib/Handles.h"

#include <windows.h>

#include <functional>
#include <initializer_list>
#include <string>

class TRealInputLock {
public:
    // Waits (up to a minute, then goes on unlocked) for the other holders to finish.
    TRealInputLock();
    ~TRealInputLock();
    TRealInputLock(const TRealInputLock &) = delete;
    TRealInputLock &operator=(const TRealInputLock &) = delete;

private:
    THandle FMutex;
    bool FOwned = false;
};

// What the system holds down (the modifiers and these keys) and which window is in front, for
// a press that never arrived.
std::string HeldKeysText(std::initializer_list<int> keys = {});

// Presses keys on the X server with xdotool ("ctrl+alt+shift+F3") after giving Focus the
// foreground and the X input focus (keys reach the system only through a focused window; Wine
// does not hand the X focus over again to a window it already takes for the foreground, after a
// modal dialog closed, say), and waits until Arrived says true. Another program may take
// the focus for a while: the keys are pressed again then. False when they never arrived.
bool PressHostKeys(HWND focus, const std::wstring &keys, const std::function<bool()> &arrived,
                   int attempts = 8);
