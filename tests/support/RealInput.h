// Tests that move the real mouse or press real keys (SetCursorPos, SendInput, xdotool) share one
// display with every other test program, so they take turns: one named mutex, held by a scope.
// A test whose focused window counts every key it gets holds it as well.
#pragma once

#include "classlib/Handles.h"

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
