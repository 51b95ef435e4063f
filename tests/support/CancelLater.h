// A user who presses Stop while a time query waits: a thread timer cancels the query.
#pragma once

#include <windows.h>

#include "timesync/TimeQuery.h"

// Cancels Query once, Ms milliseconds after it was made (while this thread's messages run, as
// they do inside a query); a timer that has not fired by the end of the object's life never
// fires. One at a time.
class TCancelLater {
public:
    TCancelLater(ITimeQuery &query, UINT ms) {
        State().Query = &query;
        State().Timer = SetTimer(nullptr, 0, ms, &Fire);
    }
    ~TCancelLater() {
        if (State().Timer) KillTimer(nullptr, State().Timer);
        State() = {};
    }
    TCancelLater(const TCancelLater &) = delete;
    TCancelLater &operator=(const TCancelLater &) = delete;

private:
    struct TState {
        ITimeQuery *Query = nullptr;
        UINT_PTR Timer = 0;
    };
    static TState &State() {
        static TState state;
        return state;
    }
    static void CALLBACK Fire(HWND, UINT, UINT_PTR id, DWORD) {
        KillTimer(nullptr, id);
        State().Timer = 0;
        if (State().Query) State().Query->Cancel();
    }
};
