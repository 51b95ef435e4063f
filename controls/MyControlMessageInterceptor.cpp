#include "MyControlMessageInterceptor.h"

#include <algorithm>
#include <map>
#include <vector>

// The one hook of a control that its interceptors share. It frees itself when the last one
// leaves, and not before a message under way has passed it.
class TInterceptorProxy : public TObject {
public:
    // The control's proxy, made and hooked in when it has none.
    static TInterceptorProxy *Of(TWinControl *control);
    void Join(TMyControlMessageInterceptor *interceptor);
    void Leave(TMyControlMessageInterceptor *interceptor) noexcept;

private:
    explicit TInterceptorProxy(TWinControl *control) : FControl(control) {}
    static std::map<TWinControl *, TInterceptorProxy *> &Proxies();
    TMessageHook AsHook() { return TMessageHook(this, &TInterceptorProxy::Hook); }
    void Hook(TObject *sender, TMessage &message, bool &handled);
    void Dispatch(TMessage &message, bool &handled);

    TWinControl *FControl;
    std::vector<TMyControlMessageInterceptor *> FInterceptors; // in the order they joined
    int FDispatching = 0;
    bool FUnhooked = false;
};

std::map<TWinControl *, TInterceptorProxy *> &TInterceptorProxy::Proxies() {
    static std::map<TWinControl *, TInterceptorProxy *> proxies;
    return proxies;
}

TInterceptorProxy *TInterceptorProxy::Of(TWinControl *control) {
    auto &proxies = Proxies();
    if (auto it = proxies.find(control); it != proxies.end()) return it->second;
    auto *proxy = new TInterceptorProxy(control);
    proxies[control] = proxy;
    control->AddMessageHook(proxy->AsHook());
    return proxy;
}

void TInterceptorProxy::Join(TMyControlMessageInterceptor *interceptor) {
    FInterceptors.push_back(interceptor);
}

// Unhooking cannot fail on the hook chain. A control that is being destroyed has already lost
// its chain, so it is not called then.
void TInterceptorProxy::Leave(TMyControlMessageInterceptor *interceptor) noexcept {
    FInterceptors.erase(std::remove(FInterceptors.begin(), FInterceptors.end(), interceptor),
                        FInterceptors.end());
    if (!FInterceptors.empty() || FUnhooked) return;
    FUnhooked = true;
    if (!(FControl->ComponentState() & csDestroying)) FControl->RemoveMessageHook(AsHook());
    Proxies().erase(FControl);
    if (FDispatching == 0) delete this;
}

void TInterceptorProxy::Hook(TObject *, TMessage &message, bool &handled) {
    ++FDispatching;
    try {
        Dispatch(message, handled);
    } catch (...) {
        if (--FDispatching == 0 && FUnhooked) delete this;
        throw;
    }
    if (--FDispatching == 0 && FUnhooked) delete this;
}

void TInterceptorProxy::Dispatch(TMessage &message, bool &handled) {
    TWinControl *control = FControl;
    const TMessageHook hook = AsHook();
    const TWndMethod original = [control, hook](TMessage &m) { control->CallNextHook(hook, m); };
    const std::vector<TMyControlMessageInterceptor *> interceptors = FInterceptors;
    for (auto it = interceptors.rbegin(); it != interceptors.rend() && !handled; ++it) {
        // One that left during the message (or was freed) is not asked any more.
        if (std::find(FInterceptors.begin(), FInterceptors.end(), *it) == FInterceptors.end())
            continue;
        // A copy: the handler may free its own interceptor.
        const TMyControlMessageInterceptorMessageEvent handler = (*it)->OnWindowProc;
        if (handler) handler(*it, message, handled, original);
    }
}

const TClassInfo &TMyControlMessageInterceptor::StaticClassInfo() {
    using C = TMyControlMessageInterceptor;
    static const TClassInfo info =
        TClassInfoBuilder<C>(L"TMyControlMessageInterceptor", TComponent::StaticClassInfo())
            .Object(L"TargetControl", &C::TargetControl, &C::SetTargetControl)
            .Event(L"OnWindowProc")
            .Build();
    return info;
}

TMyControlMessageInterceptor::TMyControlMessageInterceptor(TComponent *owner) : TComponent(owner) {}

TMyControlMessageInterceptor::~TMyControlMessageInterceptor() {
    Destroying();
    Leave();
}

void TMyControlMessageInterceptor::SetTargetControl(TWinControl *value) {
    if (value == FTargetControl) return;
    Leave();
    if (FTargetControl) RemoveFreeNotification(FTargetControl);
    FTargetControl = value;
    if (value) {
        FreeNotification(value);
        Join();
    }
}

void TMyControlMessageInterceptor::Loaded() {
    TComponent::Loaded();
    Join();
}

void TMyControlMessageInterceptor::Notification(TComponent *component, TOperation operation) {
    TComponent::Notification(component, operation);
    if (operation == opRemove && component && component == FTargetControl) {
        Leave();
        FTargetControl = nullptr;
    }
}

void TMyControlMessageInterceptor::Join() {
    if (FProxy || !FTargetControl || (ComponentState() & csLoading)) return;
    FProxy = TInterceptorProxy::Of(FTargetControl);
    FProxy->Join(this);
}

void TMyControlMessageInterceptor::Leave() noexcept {
    if (TInterceptorProxy *proxy = std::exchange(FProxy, nullptr)) proxy->Leave(this);
}
