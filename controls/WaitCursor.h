// The hourglass over the program's forms while a slow call (the shell, a program start) runs.
#pragma once

#include "classlib/Application.h"

// Calls nest: the outermost BeginWait keeps the screen's cursor and shows the hourglass, and
// the EndWait that closes it puts that cursor back. An EndWait without a BeginWait does
// nothing.
void BeginWait();
void EndWait() noexcept;

// BeginWait for its lifetime, EndWait on every path out, a failure or an exception included.
class TWaitCursor {
public:
    TWaitCursor() { BeginWait(); }
    ~TWaitCursor() { EndWait(); }
    TWaitCursor(const TWaitCursor &) = delete;
    TWaitCursor &operator=(const TWaitCursor &) = delete;
};
