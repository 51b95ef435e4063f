// The application's own loop run in a test, idle handlers included (Application->HandleMessage),
// for code that works when the program has nothing else to do.
#pragma once

#include <windows.h>

#include <functional>

// Runs the loop until done() or the time is up; true when done() became true. A timer wakes
// the loop meanwhile, so that it looks at done() after idle work too.
bool RunLoopUntil(const std::function<bool()> &done, DWORD timeoutMs = 5000);
// Runs the loop until every idle handler added so far has run once more; false when that did
// not happen within the time.
bool RunLoopUntilIdle(DWORD timeoutMs = 5000);
