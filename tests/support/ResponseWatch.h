// Sends WM_NULL to a window from a thread of its own every 10 ms, as the system and other
// programs do, and keeps the longest time an answer took: a window whose thread waits in the
// message wait answers at once, one whose thread blocks does not.
#pragma once

#include <windows.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "classlib/Handles.h"

class TResponseWatch {
public:
    explicit TResponseWatch(HWND window) : FWindow(window), FThread([this] { Watch(); }) {}
    ~TResponseWatch() { Stop(); }
    TResponseWatch(const TResponseWatch &) = delete;
    TResponseWatch &operator=(const TResponseWatch &) = delete;

    // Ends the watch; the figures are final after it. The window's thread keeps answering
    // while it waits, so a send already on its way is not held for its whole time-out.
    void Stop() {
        SetEvent(FStop.Get());
        if (!FThread.joinable()) return;
        HANDLE finished = FFinished.Get();
        while (MsgWaitForMultipleObjects(1, &finished, FALSE, INFINITE, QS_SENDMESSAGE) ==
               WAIT_OBJECT_0 + 1) {
            MSG msg;
            PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
        }
        FThread.join();
    }
    long long LongestMs = 0;
    int Sent = 0, Unanswered = 0; // unanswered within 2 s

private:
    void Watch() {
        do {
            const auto start = std::chrono::steady_clock::now();
            DWORD_PTR result = 0;
            if (!SendMessageTimeoutW(FWindow, WM_NULL, 0, 0, SMTO_NORMAL, 2000, &result))
                ++Unanswered;
            const auto took = std::chrono::steady_clock::now() - start;
            LongestMs = std::max<long long>(
                LongestMs, std::chrono::duration_cast<std::chrono::milliseconds>(took).count());
            ++Sent;
        } while (WaitForSingleObject(FStop.Get(), 10) == WAIT_TIMEOUT);
        SetEvent(FFinished.Get());
    }
    HWND FWindow;
    THandle FStop{CreateEventW(nullptr, TRUE, FALSE, nullptr)};
    THandle FFinished{CreateEventW(nullptr, TRUE, FALSE, nullptr)};
    std::thread FThread;
};
