#include "support/Pump.h"

#include "classlib/Application.h"

bool PumpUntil(const std::function<bool()> &done, DWORD timeoutMs) {
    return Application->WaitUntil(done, timeoutMs).Kind == TWaitResult::Stopped;
}

void PumpFor(DWORD ms) {
    Application->WaitUntil(nullptr, ms);
}
