// A repeating timer component.
#pragma once

#include "classlib/Component.h"
#include "classlib/HiddenWindow.h"
#include "classlib/MethodList.h"

#include <memory>

// Runs OnTimer every Interval milliseconds while Enabled, on the thread that made it: the
// ticks are a repeating timer of a message-only hidden window of its own, through the message
// loop (so also while Application->Wait waits). Published: Enabled, Interval, OnTimer.
class TTimer : public TComponent {
    DECLARE_CLASS_INFO
public:
    explicit TTimer(TComponent *owner);
    ~TTimer() override;

    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool value);
    // Milliseconds between ticks (default 1000); 0 stops the ticks. A new value starts the
    // count again.
    UINT Interval() const { return FInterval; }
    void SetInterval(UINT value);

    // Each tick; an exception goes to the application's handler. The handler may change,
    // disable or free the timer.
    TNotifyHandler OnTimer;

protected:
    // Fires OnTimer.
    virtual void Timer();

private:
    void UpdateTimer();

    std::unique_ptr<THiddenWindow> FWindow;
    UINT_PTR FTimerId = 0; // 0 while stopped
    bool FEnabled = true;
    UINT FInterval = 1000;
};
