// Tells forms that the system time was changed, by this program or any other.
#pragma once

#include "classlib/Component.h"
#include "classlib/HiddenWindow.h"
#include "classlib/MethodList.h"

#include <memory>

// The program's one receiver of WM_TIMECHANGE: a hidden top-level window (a message-only
// window never receives the broadcast) and its listeners, called in the order they joined with
// the notifier as sender. A listener's exception stays in the window.
class TMyTimeChangeNotifier : public TObject {
public:
    TMyTimeChangeNotifier();
    ~TMyTimeChangeNotifier() override;

    void AddListener(const TNotifyEvent &method) { FListeners.Add(method); }
    void RemoveListener(const TNotifyEvent &method) { FListeners.Remove(method); }
    HWND Handle() const { return FWindow ? FWindow->Handle() : nullptr; }

private:
    std::unique_ptr<THiddenWindow> FWindow; // none when it could not be made
    TMethodList FListeners;
};

// Made on first use, kept until the process ends.
TMyTimeChangeNotifier &TimeChangeNotifier();

// OnTimeChange runs once for every change of the system time while the component lives; an
// exception it raises is dropped.
class TMyTimeChangeMonitor : public TComponent {
    DECLARE_CLASS_INFO
public:
    explicit TMyTimeChangeMonitor(TComponent *owner);
    ~TMyTimeChangeMonitor() override;

    TNotifyHandler OnTimeChange;

private:
    void TimeChanged(TObject *sender);
};
