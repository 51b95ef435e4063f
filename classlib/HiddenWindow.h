// A window that is never shown, for code that needs one: the target of socket notifications,
// timers and posted messages, or the receiver of the system's broadcasts.
#pragma once

#include <windows.h>

#include <functional>
#include <map>
#include <memory>

enum class THiddenWindowKind {
    // A message-only window (parent HWND_MESSAGE): sockets, timers, posted messages. It gets
    // no broadcasts and EnumWindows does not list it.
    MessageOnly,
    // An unowned WS_POPUP window that is never shown: it receives the broadcasts sent to
    // top-level windows (WM_TIMECHANGE, WM_DISPLAYCHANGE, WM_SETTINGCHANGE, "TaskbarCreated")
    // and EnumWindows lists it.
    TopLevel,
};

// What the window does with an exception that leaves its handler: hand it to the application's
// handler (shown, or passed to Application->OnException), or drop it, for windows whose
// events may fail quietly. Nothing ever leaves the window procedure.
enum class THandlerErrors { Report, Swallow };

class THiddenWindow {
public:
    // Returns true when it handled the message (Result then holds the answer); other messages
    // go to DefWindowProc. The ticks of the window's own timers never reach it.
    using THandler = std::function<bool(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT &Result)>;
    using TTimerProc = std::function<void()>;

    // Raises EOSError when the window cannot be created.
    explicit THiddenWindow(THandler handler,
                           THiddenWindowKind kind = THiddenWindowKind::MessageOnly,
                           THandlerErrors errors = THandlerErrors::Report);
    ~THiddenWindow();
    THiddenWindow(const THiddenWindow &) = delete;
    THiddenWindow &operator=(const THiddenWindow &) = delete;

    HWND Handle() const noexcept { return FHandle; }
    THiddenWindowKind Kind() const noexcept { return FKind; }

    // The program's one timer path: no other code sets a system timer. Both kinds run Proc on
    // this thread, through its message loop (so also while Application->Wait waits), and
    // return the timer's id (from FirstTimerId up), 0 when no timer could be set; Proc may stop
    // its timer or free the window. An exception leaving Proc is handled as the handler's are.
    static constexpr UINT_PTR FirstTimerId = 0x10000;
    // Calls Proc once after Ms milliseconds. The system makes WM_TIMER only while no other
    // message waits: while messages to this window keep coming, the timers that are due run
    // before the next of them instead.
    UINT_PTR StartTimer(UINT ms, TTimerProc proc);
    // Calls Proc every Ms milliseconds until it is stopped. Its ticks are WM_TIMER only: while
    // messages keep coming, the ticks wait, and missed ones do not pile up.
    UINT_PTR StartRepeatingTimer(UINT ms, TTimerProc proc);
    // A stopped timer's tick that was already due is dropped.
    void StopTimer(UINT_PTR id) noexcept;

private:
    struct TTimerEntry {
        DWORD Start;
        UINT Ms;
        bool Repeating;
        // Shared, so that a running Proc outlives its timer being stopped.
        std::shared_ptr<const TTimerProc> Proc;
    };

    static LRESULT CALLBACK WndProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam);
    LRESULT Dispatch(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) noexcept;
    UINT_PTR AddTimer(UINT ms, TTimerProc proc, bool repeating);
    // Each returns false when a timer's procedure freed this window.
    bool RunTimer(UINT_PTR id) noexcept;
    bool RunDueTimers() noexcept;

    HWND FHandle = nullptr;
    THiddenWindowKind FKind;
    THandlerErrors FErrors;
    THandler FHandler;
    std::map<UINT_PTR, TTimerEntry> FTimers;
    UINT_PTR FNextTimerId = FirstTimerId;
    DWORD FLastSweep = 0;
    // Cleared by the destructor: code that called out checks it before touching members.
    std::shared_ptr<bool> FAlive = std::make_shared<bool>(true);
};
