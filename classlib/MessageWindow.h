// A hidden message-only window that hands its messages to a callback, with one-shot timers,
// and the message waits of the GUI thread that block in the system instead of spinning.
#pragma once

#include <windows.h>

#include <functional>
#include <map>

class TMessageWindow {
public:
    // Returns true when it handled the message (Result then holds the answer). It also sees
    // WM_TIMER for timers set directly on Handle(), not for those of StartTimer.
    using THandler = std::function<bool(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT &Result)>;
    using TTimerProc = std::function<void()>;

    // Raises EOSError when the window cannot be created.
    explicit TMessageWindow(THandler handler);
    ~TMessageWindow();
    TMessageWindow(const TMessageWindow &) = delete;
    TMessageWindow &operator=(const TMessageWindow &) = delete;

    HWND Handle() const noexcept { return FHandle; }
    // Calls Proc once after Ms milliseconds; 0 when no timer could be set.
    UINT_PTR StartTimer(UINT ms, TTimerProc proc);
    void StopTimer(UINT_PTR id) noexcept;

private:
    static LRESULT CALLBACK WndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    LRESULT Dispatch(UINT msg, WPARAM wParam, LPARAM lParam);

    HWND FHandle = nullptr;
    THandler FHandler;
    std::map<UINT_PTR, TTimerProc> FTimers;
    UINT_PTR FNextTimerId = 1;
};

// Dispatches every message waiting in this thread's queue. False when WM_QUIT was taken (it is
// posted again so that the outer loop still ends).
bool ProcessPendingMessages();
// Blocks until a message arrives or Ms milliseconds pass, then dispatches what is waiting.
// False when the application is quitting.
bool WaitAndProcessMessages(DWORD ms);
// Milliseconds from Start to now on the tick count, right across its 32-bit wrap.
DWORD TicksSince(DWORD start) noexcept;
