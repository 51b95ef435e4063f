#include "support/Pump.h"

#include "classlib/Application.h"
#include "classlib/HiddenWindow.h"

bool PumpUntil(const std::function<bool()> &done, DWORD timeoutMs) {
    return Application->WaitUntil(done, timeoutMs).Kind == TWaitResult::Stopped;
}

bool PumpUntilSeen(const std::function<bool()> &done, DWORD timeoutMs, DWORD lookMs) {
    // The wait looks at done() before each message: a timer brings one now and then.
    THiddenWindow look(nullptr);
    look.StartRepeatingTimer(lookMs, [] {});
    return PumpUntil(done, timeoutMs);
}

void PumpFor(DWORD ms) {
    Application->WaitUntil(nullptr, ms);
}

bool WaitForPostedMessage(const std::function<void()> &cause, DWORD timeoutMs) {
    GetQueueStatus(QS_POSTMESSAGE); // what is queued already is no longer new
    cause();
    return MsgWaitForMultipleObjects(0, nullptr, FALSE, timeoutMs, QS_POSTMESSAGE) == WAIT_OBJECT_0;
}
