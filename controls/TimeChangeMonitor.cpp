#include "TimeChangeMonitor.h"

TMyTimeChangeNotifier::TMyTimeChangeNotifier() {
    try {
        FWindow = std::make_unique<THiddenWindow>(
            [this](UINT msg, WPARAM, LPARAM, LRESULT &) {
                if (msg == WM_TIMECHANGE) FListeners.Call(this);
                return false;
            },
            THiddenWindowKind::TopLevel, THandlerErrors::Swallow);
    } catch (const Exception &) {
        // Without a window no change is reported.
    }
}

TMyTimeChangeNotifier::~TMyTimeChangeNotifier() = default;

TMyTimeChangeNotifier &TimeChangeNotifier() {
    // Kept until the process ends: monitors freed at exit still leave the list.
    static auto *notifier = new TMyTimeChangeNotifier;
    return *notifier;
}

const TClassInfo &TMyTimeChangeMonitor::StaticClassInfo() {
    static const TClassInfo info = TClassInfoBuilder<TMyTimeChangeMonitor>(
                                       L"TMyTimeChangeMonitor", TComponent::StaticClassInfo())
                                       .Event(L"OnTimeChange")
                                       .Build();
    return info;
}

TMyTimeChangeMonitor::TMyTimeChangeMonitor(TComponent *owner) : TComponent(owner) {
    TimeChangeNotifier().AddListener(TNotifyEvent(this, &TMyTimeChangeMonitor::TimeChanged));
}

TMyTimeChangeMonitor::~TMyTimeChangeMonitor() {
    TimeChangeNotifier().RemoveListener(TNotifyEvent(this, &TMyTimeChangeMonitor::TimeChanged));
}

// A failing handler of one form is dropped here, so that the other forms still hear.
void TMyTimeChangeMonitor::TimeChanged(TObject *) {
    try {
        if (OnTimeChange) OnTimeChange(this);
    } catch (...) {
    }
}
