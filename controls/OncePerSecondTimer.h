// A timer that ticks just after each change of the clock's second, so that a time shown on a
// form changes in step with the real clock.
#pragma once

#include "classlib/Timer.h"

#include <memory>

// Milliseconds from a time whose millisecond part is given to the next whole second (1..1000).
UINT MsToNextSecond(int milliseconds);

// While Enabled, OnTimer runs just after every whole second of the local time; with
// StartImmediately the first tick comes at once. Published: Enabled, StartImmediately, OnTimer.
class TMyOncePerSecondTimer : public TComponent {
    DECLARE_CLASS_INFO
public:
    explicit TMyOncePerSecondTimer(TComponent *owner);
    ~TMyOncePerSecondTimer() override;

    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool value);
    bool StartImmediately() const { return FStartImmediately; }
    void SetStartImmediately(bool value) { FStartImmediately = value; }

    TNotifyHandler OnTimer;

protected:
    void Loaded() override;

private:
    void Rearm();
    void Tick(TObject *sender);
    std::unique_ptr<TTimer> FTimer; // only while enabled
    bool FEnabled = false;
    bool FStartImmediately = true;
};
