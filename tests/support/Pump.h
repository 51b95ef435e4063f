// Running the application's messages in a test while it waits for something to happen.
#pragma once

#include <windows.h>

#include <functional>

// Runs messages until done() or the time is up; true when done() became true.
bool PumpUntil(const std::function<bool()> &done, DWORD timeoutMs = 5000);
// Runs messages until done() or the time is up, and looks at done() every LookMs as well: for
// what no message to this thread announces (another process's windows, a service's state, a
// file another process writes). True when done() became true.
bool PumpUntilSeen(const std::function<bool()> &done, DWORD timeoutMs, DWORD lookMs = 50);
// Runs messages for a while (lets windows paint and timers fire).
void PumpFor(DWORD ms);
// Runs Cause, then waits until a message is posted to this thread, without handling any: what
// is queued stays queued. False when none came within the time.
bool WaitForPostedMessage(const std::function<void()> &cause, DWORD timeoutMs = 5000);
