/*
 * Changes a privilege in the process token and puts it back, runs file reads and writes as
 * overlapped calls bounded by a time-out and an abort event, looks up optional entry points, and
 * tests prefixes in the user's locale. A read or write goes through RunOverlapped, which gives it
 * a fresh event, then FinishOverlapped, which hands a pending call to WaitOverlapped.
 */
#include "WinUtils.h"

#include "classlib/Handles.h"
#include "classlib/SystemProc.h"

bool EnablePrivilege(const std::wstring &name, TPrivilegeRecord &previous) {
    // Cleared first so every false return leaves an empty record.
    previous = {};
    THandle token;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY, token.Put()))
        return false;
    TOKEN_PRIVILEGES wanted{};
    wanted.PrivilegeCount = 1;
    wanted.Privileges[0].Attributes = SE_PRIVILEGE_ENABLED;
    if (!LookupPrivilegeValueW(nullptr, name.c_str(), &wanted.Privileges[0].Luid)) return false;
    TOKEN_PRIVILEGES old{};
    DWORD oldSize = 0;
    SetLastError(ERROR_SUCCESS);
    // Succeeds with ERROR_NOT_ALL_ASSIGNED when the account lacks the privilege.
    BOOL ok = AdjustTokenPrivileges(token.Get(), FALSE, &wanted, sizeof(old), &old, &oldSize);
    if (!ok || GetLastError() != ERROR_SUCCESS) return false;
    // When the privilege was already enabled nothing is modified, so old holds no entries and
    // RestorePrivilege later leaves it as it was.
    previous.State = old;
    return true;
}

void RestorePrivilege(const TPrivilegeRecord &previous) {
    if (previous.Empty()) return;
    THandle token;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES, token.Put())) return;
    TOKEN_PRIVILEGES state = previous.State;
    AdjustTokenPrivileges(token.Get(), FALSE, &state, 0, nullptr, nullptr);
}

namespace {

// INVALID_HANDLE_VALUE is also the current-process pseudo handle, which a wait would hold until
// the process ends; it and null both mean no abort event.
bool HasAbortEvent(HANDLE abortEvent) {
    return abortEvent != nullptr && abortEvent != INVALID_HANDLE_VALUE;
}

const TSystemProc<BOOL WINAPI(HANDLE, LPOVERLAPPED)> &CancelIoExProc() {
    static const TSystemProc<BOOL WINAPI(HANDLE, LPOVERLAPPED)> proc(L"kernel32.dll", "CancelIoEx");
    return proc;
}

// Starts one read or write with its own event and finishes it under the time-out.
template <typename Start>
bool RunOverlapped(HANDLE handle, HANDLE abortEvent, DWORD timeOutMs, DWORD &transferred,
                   Start start) {
    // Manual-reset and initially clear; one event per call keeps two operations on the same handle
    // from signalling each other.
    THandle event(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    if (!event) return false;
    OVERLAPPED overlapped{};
    overlapped.hEvent = event.Get();
    BOOL result = start(overlapped);
    bool ok = FinishOverlapped(result, handle, overlapped, abortEvent, timeOutMs, transferred);
    // Closing the event may change the last error, so the result's error is kept across it.
    DWORD error = GetLastError();
    event.Reset();
    SetLastError(error);
    return ok;
}

} // namespace

bool OverlappedReadFile(HANDLE handle, void *buffer, DWORD count, HANDLE abortEvent,
                        DWORD timeOutMs, DWORD &read) {
    read = 0;
    return RunOverlapped(handle, abortEvent, timeOutMs, read, [&](OVERLAPPED &ov) {
        return ReadFile(handle, buffer, count, &read, &ov);
    });
}

bool OverlappedWriteFile(HANDLE handle, const void *buffer, DWORD count, HANDLE abortEvent,
                         DWORD timeOutMs, DWORD &written) {
    written = 0;
    return RunOverlapped(handle, abortEvent, timeOutMs, written, [&](OVERLAPPED &ov) {
        return WriteFile(handle, buffer, count, &written, &ov);
    });
}

bool FinishOverlapped(BOOL callResult, HANDLE handle, OVERLAPPED &overlapped, HANDLE abortEvent,
                      DWORD timeOutMs, DWORD &transferred) {
    DWORD error = callResult ? ERROR_SUCCESS : GetLastError();
    if (error == ERROR_IO_PENDING)
        return WaitOverlapped(handle, overlapped, transferred, abortEvent, timeOutMs);
    // Finished at once: the count is in the record, also for the part of a longer message
    // (ERROR_MORE_DATA) that must not be reported as nothing read.
    if (callResult || error == ERROR_MORE_DATA) {
        DWORD count = 0;
        // A no-wait read of the count. With ERROR_MORE_DATA it returns FALSE, yet a nonzero count
        // is kept, so a 100-byte message read into 64 bytes gives 64 transferred, false, and that
        // error.
        if (GetOverlappedResult(handle, &overlapped, &count, FALSE) || count != 0)
            transferred = count;
    }
    // Restores the call's own error over whatever GetOverlappedResult left.
    SetLastError(error);
    return callResult != FALSE;
}

bool WaitOverlapped(HANDLE handle, OVERLAPPED &overlapped, DWORD &transferred, HANDLE abortEvent,
                    DWORD timeOutMs) {
    HANDLE handles[2] = {overlapped.hEvent, abortEvent};
    DWORD count = HasAbortEvent(abortEvent) ? 2 : 1;
    // With no abort event only the I/O event is passed. When both are signalled the lower index is
    // reported, so a finished transfer wins over an abort.
    DWORD wait = WaitForMultipleObjects(count, handles, FALSE, timeOutMs);
    DWORD error;
    switch (wait) {
    case WAIT_OBJECT_0:
        return GetOverlappedResult(handle, &overlapped, &transferred, TRUE) != FALSE;
    case WAIT_OBJECT_0 + 1:
        error = ERROR_OPERATION_ABORTED;
        break;
    case WAIT_TIMEOUT:
        error = ERROR_TIMEOUT;
        break;
    default:
        error = GetLastError();
        break;
    }
    // The system still owns the buffer and the record until the cancelled call has ended.
    if (const auto &cancelEx = CancelIoExProc())
        cancelEx(handle, &overlapped);
    else
        CancelIo(handle);
    DWORD discarded = 0;
    // Waits until the cancelled call has ended. The CancelIo fallback only reaches I/O issued by
    // the calling thread, which holds because RunOverlapped starts and waits on the same thread.
    GetOverlappedResult(handle, &overlapped, &discarded, TRUE);
    SetLastError(error);
    return false;
}

bool GetProcAddr(HMODULE module, const char *name, FARPROC &proc) {
    proc = TSystemLibrary(module).Address(name);
    return proc != nullptr;
}

bool GetModuleProc(const wchar_t *moduleName, const char *procName, FARPROC &proc) {
    proc = TSystemLibrary::Loaded(moduleName).Address(procName);
    return proc != nullptr;
}

bool GetProcsFromModule(HMODULE module, std::span<const char *const> names,
                        std::span<const FARPROC> stubs, std::span<FARPROC> procs) {
    if (names.size() != procs.size() || stubs.size() != procs.size())
        throw EAssertionFailed(L"GetProcsFromModule: names, stubs and procs differ in length");
    bool all = module != nullptr;
    for (size_t i = 0; all && i < names.size(); ++i)
        all = GetProcAddr(module, names[i], procs[i]);
    // After any miss, found entries are overwritten too, so the table is either all real or all
    // stubs; a null module gives all stubs without lookups.
    if (!all)
        for (size_t i = 0; i < procs.size(); ++i)
            procs[i] = stubs[i];
    return all;
}

bool GetModuleProcs(const wchar_t *moduleName, std::span<const char *const> names,
                    std::span<const FARPROC> stubs, std::span<FARPROC> procs) {
    return GetProcsFromModule(TSystemLibrary::Loaded(moduleName).Handle(), names, stubs, procs);
}

BOOL AllowSetForeground(DWORD processId) {
    static const TSystemProc<BOOL WINAPI(DWORD)> allow(L"user32.dll", "AllowSetForegroundWindow");
    return allow ? allow(processId) : FALSE;
}

bool StartsText(const std::wstring &prefix, const std::wstring &s) {
    // Checked first so the n characters of s read below exist; an empty prefix then matches any
    // string.
    if (s.size() < prefix.size()) return false;
    if (prefix.empty()) return true;
    int n = static_cast<int>(prefix.size());
    // Only the first n characters of s are compared: "ab" matches "ABc".
    return CompareStringW(LOCALE_USER_DEFAULT, NORM_IGNORECASE, s.data(), n, prefix.data(), n) ==
           CSTR_EQUAL;
}

bool RemovePrefix(const std::wstring &prefix, std::wstring &s) {
    if (!StartsText(prefix, s)) return false;
    s.erase(0, prefix.size());
    return true;
}
