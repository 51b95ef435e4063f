#include "WaitCursor.h"

namespace {

// A nesting counter shared by BeginWait and EndWait; only the outermost pair saves and restores
// the screen's cursor.
int Nesting = 0;
TCursor Saved = crDefault;

} // namespace

void BeginWait() {
    if (Nesting == 0) {
        Saved = Screen->Cursor();
        Screen->SetCursor(crHourGlass);
    }
    ++Nesting;
}

void EndWait() noexcept {
    if (Nesting == 0) return;
    if (--Nesting == 0) Screen->SetCursor(Saved);
}
