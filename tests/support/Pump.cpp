#include "support/Pump.h"

#include "classlib/Application.h"

bool PumpUntil(const std::function<bool()> &done, DWORD timeoutMs) {
    return Application->WaitUntil(done, timeoutMs).Kind == TWaitResult::Stopped;
}

bool PumpUntilSeen(const std::function<bool()> &done, DWORD timeoutMs, DWORD lookMs) {
    // The wait looks at done() before each message: a thread timer brings one now and then.
    const UINT_PTR look = SetTimer(nullptr, 0, lookMs, nullptr);
    const bool seen = PumpUntil(done, timeoutMs);
    KillTimer(nullptr, look);
    return seen;
}

void PumpFor(DWORD ms) {
    Application->WaitUntil(nullptr, ms);
}

bool WaitForPostedMessage(const std::function<void()> &cause, DWORD timeoutMs) {
    GetQueueStatus(QS_POSTMESSAGE); // what is queued already is no longer new
    cause();
    return MsgWaitForMultipleObjects(0, nullptr, FALSE, timeoutMs, QS_POSTMESSAGE) == WAIT_OBJECT_0;
}
