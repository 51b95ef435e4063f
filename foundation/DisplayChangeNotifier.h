// Tells registered components about changes of the display mode and of the window-frame
// metrics, through one hidden top-level window (message-only windows get no broadcasts).
#pragma once

#include "classlib/Component.h"
#include "classlib/HiddenWindow.h"
#include "classlib/MethodList.h"

#include <windows.h>

#include <functional>
#include <memory>

class TMyDisplayChangeNotifier {
public:
    TMyDisplayChangeNotifier();
    ~TMyDisplayChangeNotifier();
    TMyDisplayChangeNotifier(const TMyDisplayChangeNotifier &) = delete;
    TMyDisplayChangeNotifier &operator=(const TMyDisplayChangeNotifier &) = delete;

    void AddListener(const TNotifyEvent &method);
    void RemoveListener(const TNotifyEvent &method);
    HWND Handle() const { return FWindow ? FWindow->Handle() : nullptr; }

private:
    bool HandleMessage(UINT msg, WPARAM wp);
    std::unique_ptr<THiddenWindow> FWindow; // none when it could not be made
    TMethodList FListeners;
};

// The program's notifier, made on first use.
TMyDisplayChangeNotifier &DisplayChangeNotifier();

class TMyDisplayChangeMonitor : public TComponent {
    DECLARE_CLASS_INFO
public:
    explicit TMyDisplayChangeMonitor(TComponent *owner);
    ~TMyDisplayChangeMonitor() override;
    std::function<void(TObject *sender)> OnDisplayChange;

private:
    void DisplayChanged(TObject *sender);
};
