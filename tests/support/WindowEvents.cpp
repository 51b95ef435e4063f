#include "support/WindowEvents.h"

#include "classlib/Application.h"

namespace {

// Only wakes the wait: the events come as messages to this thread.
void CALLBACK WindowEvent(HWINEVENTHOOK, DWORD, HWND, LONG, LONG, DWORD, DWORD) {}

} // namespace

bool PumpUntilWindowsChange(const std::function<bool()> &done, DWORD timeoutMs) {
    HWINEVENTHOOK hook = SetWinEventHook(EVENT_OBJECT_CREATE, EVENT_OBJECT_HIDE, nullptr,
                                         WindowEvent, 0, 0, WINEVENT_OUTOFCONTEXT);
    const bool reached = Application->WaitUntil(done, timeoutMs).Kind == TWaitResult::Stopped;
    if (hook) UnhookWinEvent(hook);
    return reached;
}
