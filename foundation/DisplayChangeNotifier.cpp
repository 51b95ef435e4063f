#include "DisplayChangeNotifier.h"

// Broadcasts reach top-level windows only; a listener's failure stays in the window.
TMyDisplayChangeNotifier::TMyDisplayChangeNotifier() {
    try {
        FWindow = std::make_unique<THiddenWindow>(
            [this](UINT msg, WPARAM wp, LPARAM, LRESULT &) { return HandleMessage(msg, wp); },
            THiddenWindowKind::TopLevel, THandlerErrors::Swallow);
    } catch (const Exception &) {
        // Without a window no change is reported.
    }
}

TMyDisplayChangeNotifier::~TMyDisplayChangeNotifier() = default;

void TMyDisplayChangeNotifier::AddListener(const TNotifyEvent &method) {
    FListeners.Add(method);
}

void TMyDisplayChangeNotifier::RemoveListener(const TNotifyEvent &method) {
    FListeners.Remove(method);
}

// Every message then goes on to the default window procedure.
bool TMyDisplayChangeNotifier::HandleMessage(UINT msg, WPARAM wp) {
    if (msg == WM_DISPLAYCHANGE || (msg == WM_SETTINGCHANGE && wp == SPI_SETNONCLIENTMETRICS))
        FListeners.Call(nullptr);
    return false;
}

TMyDisplayChangeNotifier &DisplayChangeNotifier() {
    // Kept until the process ends: monitors freed at exit still unregister.
    static auto *notifier = new TMyDisplayChangeNotifier;
    return *notifier;
}

const TClassInfo &TMyDisplayChangeMonitor::StaticClassInfo() {
    static const TClassInfo info = TClassInfoBuilder<TMyDisplayChangeMonitor>(
                                       L"TMyDisplayChangeMonitor", TComponent::StaticClassInfo())
                                       .Event(L"OnDisplayChange")
                                       .Build();
    return info;
}

TMyDisplayChangeMonitor::TMyDisplayChangeMonitor(TComponent *owner) : TComponent(owner) {
    DisplayChangeNotifier().AddListener(
        TNotifyEvent(this, &TMyDisplayChangeMonitor::DisplayChanged));
}

TMyDisplayChangeMonitor::~TMyDisplayChangeMonitor() {
    DisplayChangeNotifier().RemoveListener(
        TNotifyEvent(this, &TMyDisplayChangeMonitor::DisplayChanged));
}

void TMyDisplayChangeMonitor::DisplayChanged(TObject *) {
    if (OnDisplayChange) OnDisplayChange(this);
}
