/*
 * Creates a hidden window, either message-only or a top-level tool popup, that passes its messages
 * to a handler and runs timers. The window procedure finds the object through GWLP_USERDATA, which
 * is set at WM_NCCREATE from the creation parameter. Timers get ids counting up from FNextTimerId
 * and are kept in FTimers with their start tick, interval, repeat flag and a shared procedure.
 * WM_TIMER runs one timer, and other messages first sweep one-shot timers that are already
 * overdue. The FAlive flag, set false by the destructor, tells code running after a callback
 * whether the object still exists.
 */
#include "HiddenWindow.h"

#include "classlib/WindowExceptions.h"
#include "classlib/SysUtils.h"

#include <new>
#include <vector>

namespace {

const wchar_t WindowClassName[] = L"OrvixHiddenWindow";

void RegisterWindowClass(WNDPROC proc) {
    // The class is registered once per process. A class that already exists counts as success.
    static bool registered = false;
    if (registered) return;
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = proc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = WindowClassName;
    if (!RegisterClassExW(&wc) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) RaiseLastOSError();
    registered = true;
}

} // namespace

THiddenWindow::THiddenWindow(THandler handler, THiddenWindowKind kind, THandlerErrors errors)
    : FKind(kind), FErrors(errors), FHandler(std::move(handler)) {
    RegisterWindowClass(&THiddenWindow::WndProc);
    // Any other kind gets HWND_MESSAGE as parent, so it is a message-only window. `this` is passed
    // as the creation parameter for WndProc.
    const bool topLevel = kind == THiddenWindowKind::TopLevel;
    // A tool window keeps the top-level kind off the taskbar and out of Alt+Tab.
    FHandle = CreateWindowExW(
        topLevel ? WS_EX_TOOLWINDOW : 0, WindowClassName, L"", topLevel ? WS_POPUP : 0, 0, 0, 0, 0,
        topLevel ? nullptr : HWND_MESSAGE, nullptr, GetModuleHandleW(nullptr), this);
    if (!FHandle) RaiseLastOSError();
}

THiddenWindow::~THiddenWindow() {
    *FAlive = false;
    for (auto &timer : FTimers)
        KillTimer(FHandle, timer.first);
    // The user data is cleared before DestroyWindow, so messages sent during destruction go to
    // DefWindowProcW and not to this object.
    SetWindowLongPtrW(FHandle, GWLP_USERDATA, 0);
    DestroyWindow(FHandle);
}

UINT_PTR THiddenWindow::StartTimer(UINT ms, TTimerProc proc) {
    return AddTimer(ms, std::move(proc), false);
}

UINT_PTR THiddenWindow::StartRepeatingTimer(UINT ms, TTimerProc proc) {
    return AddTimer(ms, std::move(proc), true);
}

UINT_PTR THiddenWindow::AddTimer(UINT ms, TTimerProc proc, bool repeating) {
    auto shared = std::make_shared<const TTimerProc>(std::move(proc));
    UINT_PTR id = FNextTimerId++;
    // If SetTimer fails the result is 0, and the id has still been used up.
    if (!SetTimer(FHandle, id, ms, nullptr)) return 0;
    FTimers[id] = TTimerEntry{GetTickCount(), ms, repeating, std::move(shared)};
    return id;
}

void THiddenWindow::StopTimer(UINT_PTR id) noexcept {
    if (FTimers.erase(id)) KillTimer(FHandle, id);
}

LRESULT CALLBACK THiddenWindow::WndProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    // Messages that come before WM_NCCREATE find no object and get default handling.
    if (msg == WM_NCCREATE) {
        auto *create = reinterpret_cast<CREATESTRUCTW *>(lParam);
        SetWindowLongPtrW(wnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto *self = reinterpret_cast<THiddenWindow *>(GetWindowLongPtrW(wnd, GWLP_USERDATA));
    if (!self) return DefWindowProcW(wnd, msg, wParam, lParam);
    return self->Dispatch(wnd, msg, wParam, lParam);
}

bool THiddenWindow::RunTimer(UINT_PTR id) noexcept {
    auto it = FTimers.find(id);
    if (it == FTimers.end()) return true; // stopped, or already run by a sweep
    // The copied shared_ptr keeps the procedure alive even if the call stops its own timer or
    // destroys this object.
    const std::shared_ptr<const TTimerProc> proc = it->second.Proc;
    // A one-shot timer is removed before it runs, so a nested sweep or a late WM_TIMER cannot run
    // it twice.
    if (!it->second.Repeating) {
        FTimers.erase(it);
        KillTimer(FHandle, id);
    }
    // The alive flag and error mode are copied to locals because the procedure may free this
    // object; the result is false if it did.
    const std::shared_ptr<bool> alive = FAlive;
    const THandlerErrors errors = FErrors;
    try {
        (*proc)();
    } catch (...) {
        if (errors == THandlerErrors::Report) HandleWindowException();
    }
    return *alive;
}

bool THiddenWindow::RunDueTimers() noexcept {
    // A sweep every few milliseconds is enough, however many messages come.
    constexpr DWORD SweepMs = 5;
    if (FTimers.empty()) return true;
    const DWORD now = GetTickCount();
    // Unsigned subtraction handles the tick count wrapping: a last sweep at 0xFFFFFFFE and now at
    // 3 gives 5.
    if (now - FLastSweep < SweepMs) return true;
    FLastSweep = now;
    // Collected first: a procedure may start or stop timers.
    std::vector<UINT_PTR> due;
    try {
        for (const auto &[id, timer] : FTimers)
            if (!timer.Repeating && now - timer.Start >= timer.Ms) due.push_back(id);
    } catch (const std::bad_alloc &) {
        return true; // WM_TIMER still comes
    }
    for (UINT_PTR id : due)
        if (!RunTimer(id)) return false;
    return true;
}

// The handler may free this object: after calling it only locals are used.
LRESULT THiddenWindow::Dispatch(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) noexcept {
    // WM_TIMER ids below FirstTimerId are not this object's own timers and go on to the handler.
    if (msg == WM_TIMER && wParam >= FirstTimerId) {
        RunTimer(wParam);
        return 0;
    }
    if (!RunDueTimers()) return 0;
    const THandlerErrors errors = FErrors;
    try {
        if (FHandler) {
            // The handler is copied so that it stays valid if it replaces FHandler or frees this
            // object.
            THandler handler = FHandler;
            LRESULT result = 0;
            if (handler(msg, wParam, lParam, result)) return result;
        }
    } catch (...) {
        if (errors == THandlerErrors::Report) HandleWindowException();
        return 0;
    }
    return DefWindowProcW(wnd, msg, wParam, lParam);
}
