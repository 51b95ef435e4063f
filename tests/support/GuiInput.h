// Input for window tests: keys typed into a menu loop, and messages run through the
// application's own loop (its shortcut and dialog-key filters included).
#pragma once

#include <windows.h>

#include <functional>
#include <vector>

// While it lives, a timer on owner posts the keys (WM_KEYDOWN) to owner once a menu loop runs,
// and a second timer ends a menu that is still open after timeoutMs, so that a test that
// misses fails instead of hanging.
class TMenuKeys {
public:
    TMenuKeys(HWND owner, std::vector<WORD> keys, UINT timeoutMs = 5000);
    ~TMenuKeys();
    TMenuKeys(const TMenuKeys &) = delete;
    TMenuKeys &operator=(const TMenuKeys &) = delete;
    // Whether the menu was ended by the time-out.
    static bool TimedOut();

private:
    HWND FOwner;
};

// Runs messages through Application until done() or the time is up; true when done() became
// true.
bool PumpApplicationUntil(const std::function<bool()> &done, DWORD timeoutMs = 5000);
