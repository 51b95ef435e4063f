#include "Timer.h"

namespace {
constexpr UINT_PTR TimerId = 1;
}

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
    FWindow = std::make_unique<THiddenWindow>(
        [this](UINT msg, WPARAM wParam, LPARAM, LRESULT &) {
            if (msg != WM_TIMER || wParam != TimerId) return false;
            // A tick already queued when the timer stopped is dropped.
            if (FEnabled && FInterval > 0) Timer();
            return true;
        },
        THiddenWindowKind::MessageOnly, THandlerErrors::Report);
    UpdateTimer();
}

TTimer::~TTimer() {
    KillTimer(FWindow->Handle(), TimerId);
}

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

// SetTimer on a running id starts its count again with the new interval.
void TTimer::UpdateTimer() {
    if (FEnabled && FInterval > 0) {
        if (!SetTimer(FWindow->Handle(), TimerId, FInterval, nullptr)) RaiseLastOSError();
    } else {
        KillTimer(FWindow->Handle(), TimerId);
    }
}

void TTimer::Timer() {
    if (OnTimer) OnTimer(this);
}
