/*
 * Describes TTimer's published properties and drives its ticks. Each change of Enabled or Interval
 * stops the current repeating timer on the hidden window and, when the timer is enabled with a
 * nonzero interval, starts a fresh one whose ticks call Timer.
 */
#include "Timer.h"

#include <utility>

const TClassInfo &TTimer::StaticClassInfo() {
    static const TClassInfo info =
        TClassInfoBuilder<TTimer>(L"TTimer", TComponent::StaticClassInfo())
            .Bool(L"Enabled", &TTimer::Enabled, &TTimer::SetEnabled, true)
            .Int64(L"Interval", &TTimer::Interval, &TTimer::SetInterval, 1000)
            .Event(L"OnTimer")
            .Build();
    return info;
}

TTimer::TTimer(TComponent *owner) : TComponent(owner) {
    // The window must exist before UpdateTimer, which uses it.
    FWindow = std::make_unique<THiddenWindow>(nullptr, THiddenWindowKind::MessageOnly,
                                              THandlerErrors::Report);
    UpdateTimer();
}

TTimer::~TTimer() = default;

void TTimer::SetEnabled(bool value) {
    if (value == FEnabled) return;
    FEnabled = value;
    UpdateTimer();
}

void TTimer::SetInterval(UINT value) {
    if (value == FInterval) return;
    FInterval = value;
    UpdateTimer();
}

// A new timer each time starts the count again; a tick of the old one that was already due is
// dropped.
void TTimer::UpdateTimer() {
    // std::exchange clears FTimerId before any start, so a disabled timer, a zero interval or a
    // failed start all leave it 0.
    FWindow->StopTimer(std::exchange(FTimerId, 0));
    if (FEnabled && FInterval > 0) {
        FTimerId = FWindow->StartRepeatingTimer(FInterval, [this] { Timer(); });
        // A start that returns 0 is reported through RaiseLastOSError.
        if (!FTimerId) RaiseLastOSError();
    }
}

void TTimer::Timer() {
    // If OnTimer is empty, a tick does nothing.
    if (OnTimer) OnTimer(this);
}
