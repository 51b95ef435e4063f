/*
 * Keeps one process-wide pre-translate hook and pumps this thread's queue through it. TakeMessage
 * handles a single message. WaitForMessages loops through the stop check, the time-out, a blocking
 * wait on the handles and on queue input, and then one TakeMessage per round.
 */
#include "MessageWait.h"

#include "classlib/SysUtils.h"

namespace {

TPreTranslate ThePreTranslate = nullptr;

} // namespace

TPreTranslate SetPreTranslate(TPreTranslate steps) noexcept {
    TPreTranslate previous = ThePreTranslate;
    ThePreTranslate = steps;
    return previous;
}

bool TakeMessage(MSG &msg, HWND window) {
    if (!PeekMessageW(&msg, window, 0, 0, PM_REMOVE)) return false;
    // WM_QUIT is neither translated nor dispatched; for any other message the hook, when set, can
    // take it by returning true.
    if (msg.message != WM_QUIT && !(ThePreTranslate && ThePreTranslate(msg))) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    return true;
}

TWaitResult WaitForMessages(std::span<const HANDLE> handles, DWORD timeOutMs,
                            const std::function<bool()> &stop) {
    // The limit is one below MAXIMUM_WAIT_OBJECTS because the queue takes a wait slot of its own.
    if (handles.size() >= MAXIMUM_WAIT_OBJECTS) throw Exception(L"Too many handles to wait for");
    const auto count = static_cast<DWORD>(handles.size());
    const DWORD start = GetTickCount();
    for (;;) {
        if (stop && stop()) return {TWaitResult::Stopped};
        DWORD left = INFINITE;
        if (timeOutMs != INFINITE) {
            // Unsigned subtraction stays right across the tick count's wrap: start 0xFFFFFF00 and
            // now 0x100 give 512.
            const DWORD elapsed = GetTickCount() - start;
            if (elapsed >= timeOutMs) return {TWaitResult::TimedOut};
            left = timeOutMs - elapsed;
        }
        const DWORD r = MsgWaitForMultipleObjectsEx(count, handles.data(), left, QS_ALLINPUT,
                                                    MWMO_INPUTAVAILABLE);
        // WAIT_OBJECT_0 + count itself means queue input, which falls through to the message
        // below.
        if (r < WAIT_OBJECT_0 + count) return {TWaitResult::Signaled, r - WAIT_OBJECT_0};
        if (r >= WAIT_ABANDONED_0 && r < WAIT_ABANDONED_0 + count)
            return {TWaitResult::Signaled, r - WAIT_ABANDONED_0};
        if (r == WAIT_TIMEOUT) return {TWaitResult::TimedOut};
        if (r == WAIT_FAILED) RaiseLastOSError();
        // One message a round: while messages keep coming, the stop check, the handles and the
        // time-out still come before each of them.
        MSG msg;
        if (TakeMessage(msg, nullptr) && msg.message == WM_QUIT) {
            PostQuitMessage(static_cast<int>(msg.wParam));
            return {TWaitResult::Quit};
        }
    }
}
