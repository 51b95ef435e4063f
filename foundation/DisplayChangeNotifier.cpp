#include "DisplayChangeNotifier.h"

namespace {
const wchar_t ClassName[] = L"OrvixDisplayChangeNotifier";
}

TMyDisplayChangeNotifier::TMyDisplayChangeNotifier() {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = WndProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = ClassName;
    RegisterClassExW(&wc);
    // A hidden popup, never shown: broadcasts reach top-level windows only.
    FHandle = CreateWindowExW(WS_EX_TOOLWINDOW, ClassName, L"", WS_POPUP, 0, 0, 0, 0, nullptr,
                              nullptr, wc.hInstance, nullptr);
    if (FHandle) SetWindowLongPtrW(FHandle, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

TMyDisplayChangeNotifier::~TMyDisplayChangeNotifier() {
    if (FHandle) {
        SetWindowLongPtrW(FHandle, GWLP_USERDATA, 0);
        DestroyWindow(FHandle);
    }
}

void TMyDisplayChangeNotifier::AddListener(const TNotifyEvent &method) {
    FListeners.Add(method);
}

void TMyDisplayChangeNotifier::RemoveListener(const TNotifyEvent &method) {
    FListeners.Remove(method);
}

LRESULT CALLBACK TMyDisplayChangeNotifier::WndProc(HWND wnd, UINT msg, WPARAM wp, LPARAM lp) {
    auto *self =
        reinterpret_cast<TMyDisplayChangeNotifier *>(GetWindowLongPtrW(wnd, GWLP_USERDATA));
    if (self &&
        (msg == WM_DISPLAYCHANGE || (msg == WM_SETTINGCHANGE && wp == SPI_SETNONCLIENTMETRICS))) {
        try {
            self->FListeners.Call(nullptr);
        } catch (...) {
            // a listener's failure stays here
        }
    }
    return DefWindowProcW(wnd, msg, wp, lp);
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
