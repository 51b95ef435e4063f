// A user who presses Stop while a time query waits: a timer cancels the query.
#pragma once

#include "classlib/HiddenWindow.h"
#include "timesync/TimeQuery.h"

// Cancels Query once, Ms milliseconds after it was made (while this thread's messages run, as
// they do inside a query); a timer that has not fired by the end of the object's life never
// fires.
class TCancelLater {
public:
    TCancelLater(ITimeQuery &query, UINT ms) {
        FTimers.StartTimer(ms, [&query] { query.Cancel(); });
    }

private:
    THiddenWindow FTimers{nullptr};
};
