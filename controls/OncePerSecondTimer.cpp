/*
 * Drives a chain of timer ticks that follows the local clock's seconds. Rearm builds a fresh
 * TTimer whenever Enabled changes or loading ends. Its first interval is 1 ms or the time left to
 * the next second. Each Tick then resets the interval before calling OnTimer.
 */
#include "OncePerSecondTimer.h"

#include <algorithm>

UINT MsToNextSecond(int milliseconds) {
    // 1000 minus the milliseconds, kept in 1..1000: at 250 the wait is 750, at 0 it is the full
    // 1000.
    return static_cast<UINT>(std::clamp(1000 - milliseconds, 1, 1000));
}

namespace {

UINT MsToNextSecondNow() {
    SYSTEMTIME now;
    GetLocalTime(&now);
    return MsToNextSecond(now.wMilliseconds);
}

} // namespace

const TClassInfo &TMyOncePerSecondTimer::StaticClassInfo() {
    static const TClassInfo info =
        TClassInfoBuilder<TMyOncePerSecondTimer>(L"TMyOncePerSecondTimer",
                                                 TComponent::StaticClassInfo())
            .Bool(L"Enabled", &TMyOncePerSecondTimer::Enabled, &TMyOncePerSecondTimer::SetEnabled,
                  false)
            .Bool(L"StartImmediately", &TMyOncePerSecondTimer::StartImmediately,
                  &TMyOncePerSecondTimer::SetStartImmediately, true)
            .Event(L"OnTimer")
            .Build();
    return info;
}

TMyOncePerSecondTimer::TMyOncePerSecondTimer(TComponent *owner) : TComponent(owner) {}

TMyOncePerSecondTimer::~TMyOncePerSecondTimer() = default;

void TMyOncePerSecondTimer::SetEnabled(bool value) {
    if (value == FEnabled) return;
    FEnabled = value;
    Rearm();
}

void TMyOncePerSecondTimer::Loaded() {
    TComponent::Loaded();
    Rearm();
}

void TMyOncePerSecondTimer::Rearm() {
    // Loaded calls Rearm again once every property has been read.
    if (IsLoading(this)) return;
    // The old timer is dropped first, so disabling leaves no timer and re-enabling never keeps
    // two.
    FTimer.reset();
    if (!FEnabled) return;
    FTimer = std::make_unique<TTimer>(nullptr);
    // Kept off while the interval and the handler are set, and started only after both are in
    // place.
    FTimer->SetEnabled(false);
    FTimer->SetInterval(FStartImmediately ? 1 : MsToNextSecondNow());
    FTimer->OnTimer = [this](TObject *sender) { Tick(sender); };
    FTimer->SetEnabled(true);
}

// The interval is measured anew at every tick, so the ticks stay just after the second changes.
void TMyOncePerSecondTimer::Tick(TObject *) {
    FTimer->SetInterval(MsToNextSecondNow());
    if (OnTimer) OnTimer(this);
}
