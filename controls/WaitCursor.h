// The hourglass over the program's forms while a slow call (the shell, a program start) runs.
#pragma once

#include "classlib/Application.h"

// Shows the hourglass for its lifetime and puts back the cursor that was shown before, on every
// path out, a failure or an exception included. Scopes nest: each restores what it found.
class TWaitCursor {
public:
    TWaitCursor() : FSaved(Screen->Cursor()) { Screen->SetCursor(crHourGlass); }
    ~TWaitCursor() { Screen->SetCursor(FSaved); }
    TWaitCursor(const TWaitCursor &) = delete;
    TWaitCursor &operator=(const TWaitCursor &) = delete;

private:
    TCursor FSaved;
};
