/*
 * Gives each TMessageWindow one hidden message-only window. A static procedure routes that
 * window's messages to the object's Dispatch. Dispatch runs one-shot timers from a map keyed by
 * timer id and hands every other message to the user handler, then to the default procedure. The
 * free functions drain or briefly wait on the thread's queue, or measure tick spans.
 */
#include "MessageWindow.h"

#include "SysUtils.h"

namespace {
const wchar_t WindowClassName[] = L"OrvixMessageWindow";

void RegisterWindowClass() {
    // The class is registered once per process; a registration of the same name that already
    // exists is accepted.
    static bool registered = false;
    if (registered) return;
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = DefWindowProcW;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = WindowClassName;
    if (!RegisterClassExW(&wc) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) RaiseLastOSError();
    registered = true;
}
} // namespace

TMessageWindow::TMessageWindow(THandler handler) : FHandler(std::move(handler)) {
    RegisterWindowClass();
    FHandle = CreateWindowExW(0, WindowClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                              GetModuleHandleW(nullptr), nullptr);
    if (!FHandle) RaiseLastOSError();
    // The object pointer is stored before the procedure is swapped, so WndProc finds it from the
    // first routed message; messages of the creation itself went to DefWindowProcW.
    SetWindowLongPtrW(FHandle, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    SetWindowLongPtrW(FHandle, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&TMessageWindow::WndProc));
}

TMessageWindow::~TMessageWindow() {
    for (auto &timer : FTimers)
        KillTimer(FHandle, timer.first);
    // Clearing the pointer first sends the messages of the destruction to DefWindowProcW instead
    // of into this object.
    SetWindowLongPtrW(FHandle, GWLP_USERDATA, 0);
    DestroyWindow(FHandle);
}

UINT_PTR TMessageWindow::StartTimer(UINT ms, TTimerProc proc) {
    // Ids start at 1, so a returned 0 can only mean that SetTimer failed.
    UINT_PTR id = FNextTimerId++;
    if (!SetTimer(FHandle, id, ms, nullptr)) return 0;
    FTimers[id] = std::move(proc);
    return id;
}

void TMessageWindow::StopTimer(UINT_PTR id) noexcept {
    if (FTimers.erase(id)) KillTimer(FHandle, id);
}

LRESULT CALLBACK TMessageWindow::WndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    auto *self = reinterpret_cast<TMessageWindow *>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (!self) return DefWindowProcW(hwnd, msg, wParam, lParam);
    return self->Dispatch(msg, wParam, lParam);
}

LRESULT TMessageWindow::Dispatch(UINT msg, WPARAM wParam, LPARAM lParam) {
    // Nothing may leave a window procedure: a failing handler only loses its own event.
    try {
        if (msg == WM_TIMER) {
            // A timer set on Handle() by the owner goes on to the handler.
            auto it = FTimers.find(wParam);
            if (it != FTimers.end()) {
                // The entry is taken out and the timer killed before the call, so the procedure
                // runs once and may start new timers or stop its own id without effect.
                TTimerProc proc = std::move(it->second);
                FTimers.erase(it);
                KillTimer(FHandle, wParam);
                proc();
                return 0;
            }
        }
        LRESULT result = 0;
        if (FHandler && FHandler(msg, wParam, lParam, result)) return result;
    } catch (...) {
        return 0;
    }
    return DefWindowProcW(FHandle, msg, wParam, lParam);
}

bool ProcessPendingMessages() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            PostQuitMessage(static_cast<int>(msg.wParam));
            return false;
        }
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    return true;
}

bool WaitAndProcessMessages(DWORD ms) {
    // The wait's result is not looked at: a message, the time-out or a failure all go on to
    // draining the queue.
    MsgWaitForMultipleObjectsEx(0, nullptr, ms, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
    return ProcessPendingMessages();
}

DWORD TicksSince(DWORD start) noexcept {
    return GetTickCount() - start;
}
