// A non-visual component that sees, and may swallow, every message of another control without
// subclassing it. Several interceptors of one control share one proxy, which is a hook in the
// control's hook chain (TWinControl::AddMessageHook).
#pragma once

#include "classlib/Controls.h"

class TInterceptorProxy;

// Sender (the interceptor), the message, Handled, and ControlWindowProc: what the control did
// with its messages before the proxy joined it (its older hooks and its window procedure). A
// handler that sets Handled ends the message's way: interceptors that joined earlier and the
// control never see it.
using TMyControlMessageInterceptorMessageEvent = std::function<void(
    TObject *Sender, TMessage &Message, bool &Handled, const TWndMethod &ControlWindowProc)>;

// Published: TargetControl, OnWindowProc.
class TMyControlMessageInterceptor : public TComponent {
    DECLARE_CLASS_INFO
public:
    explicit TMyControlMessageInterceptor(TComponent *owner);
    ~TMyControlMessageInterceptor() override;

    // Setting it leaves the old control and joins the new one (not while loading). Freeing the
    // target sets it to none.
    TWinControl *TargetControl() const { return FTargetControl; }
    void SetTargetControl(TWinControl *value);

    // Asked for each message of the target, the interceptor that joined last first.
    TMyControlMessageInterceptorMessageEvent OnWindowProc;

protected:
    void Loaded() override;
    void Notification(TComponent *component, TOperation operation) override;

private:
    void Join();
    // Never throws: it also runs from destructors.
    void Leave() noexcept;

    TWinControl *FTargetControl = nullptr;
    TInterceptorProxy *FProxy = nullptr;
};
