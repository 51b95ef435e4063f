// Small Windows helpers shared by both programs: result checks, privileges, overlapped I/O
// with a time-out and an abort event, optional entry points, message pumping.
#pragma once

#include <windows.h>

#include <cstdint>
#include <span>
#include <string>

#include "classlib/SysUtils.h"

// Value unchanged when it is not zero (or not null); otherwise raises the last system error.
template <typename T> T CheckApiResult(T value) {
    if (!value) RaiseLastOSError();
    return value;
}

// The state of one privilege before EnablePrivilege changed it; PrivilegeCount 0 means there
// is nothing to restore.
struct TPrivilegeRecord {
    TOKEN_PRIVILEGES State{}; // room for exactly one entry
    bool Empty() const noexcept { return State.PrivilegeCount == 0; }
};

// Enables the named privilege in the process token. True only when the privilege is now
// enabled; on failure Previous is empty.
bool EnablePrivilege(const std::wstring &name, TPrivilegeRecord &previous);
// Puts back what EnablePrivilege changed; errors are ignored.
void RestorePrivilege(const TPrivilegeRecord &previous);

// Overlapped read and write on a handle opened for overlapped I/O. AbortEvent may be
// INVALID_HANDLE_VALUE (or null) for none; TimeOutMs may be INFINITE. On false the last error
// says why: ERROR_TIMEOUT (1460), ERROR_OPERATION_ABORTED (995) or the failing call's error.
// A timed-out or aborted operation is cancelled and has finished before they return.
bool OverlappedReadFile(HANDLE handle, void *buffer, DWORD count, HANDLE abortEvent,
                        DWORD timeOutMs, DWORD &read);
bool OverlappedWriteFile(HANDLE handle, const void *buffer, DWORD count, HANDLE abortEvent,
                         DWORD timeOutMs, DWORD &written);
// Completes a call that was started with the overlapped record: a call that finished or
// failed at once is returned as it is, a pending one is waited for.
bool FinishOverlapped(BOOL callResult, HANDLE handle, OVERLAPPED &overlapped, HANDLE abortEvent,
                      DWORD timeOutMs, DWORD &transferred);
bool WaitOverlapped(HANDLE handle, OVERLAPPED &overlapped, DWORD &transferred, HANDLE abortEvent,
                    DWORD timeOutMs);

// Function pointer conversions without the cast warnings of FARPROC.
template <typename F> F *ProcCast(FARPROC proc) noexcept {
    return reinterpret_cast<F *>(reinterpret_cast<void (*)()>(proc));
}
template <typename F> FARPROC ToFarProc(F *proc) noexcept {
    return reinterpret_cast<FARPROC>(reinterpret_cast<void (*)()>(proc));
}

// True when Module exports Name; Proc is null otherwise.
bool GetProcAddr(HMODULE module, const char *name, FARPROC &proc);
template <typename F> bool GetProcAddr(HMODULE module, const char *name, F *&proc) {
    FARPROC p;
    bool found = GetProcAddr(module, name, p);
    proc = ProcCast<F>(p);
    return found;
}

// Looks only in modules already loaded in the process (nothing is loaded).
bool GetModuleProc(const wchar_t *moduleName, const char *procName, FARPROC &proc);
template <typename F>
bool GetModuleProc(const wchar_t *moduleName, const char *procName, F *&proc) {
    FARPROC p;
    bool found = GetModuleProc(moduleName, procName, p);
    proc = ProcCast<F>(p);
    return found;
}

// Looks up every name in order. True only when all exist; otherwise every entry of Procs is
// set to its stub (same signature, fails politely), so callers may always call through them.
// The three lists must have the same length.
bool GetProcsFromModule(HMODULE module, std::span<const char *const> names,
                        std::span<const FARPROC> stubs, std::span<FARPROC> procs);
bool GetModuleProcs(const wchar_t *moduleName, std::span<const char *const> names,
                    std::span<const FARPROC> stubs, std::span<FARPROC> procs);

// AllowSetForegroundWindow when the system has it (user32 already loaded), else 0.
BOOL AllowSetForeground(DWORD processId);

// Ticks elapsed from B to A across a wrap-around of the 32-bit tick counter.
constexpr uint32_t TickDiff(uint32_t a, uint32_t b) noexcept {
    return a - b;
}

// Handles every message waiting for Window (and its children) through the application's loop
// (Application->ProcessMessages), then returns. Thread messages such as WM_QUIT stay in the
// queue; a null Window does nothing.
void ProcessWindowMessages(HWND window);

// S begins with Prefix, compared without regard to case in the user's locale.
bool StartsText(const std::wstring &prefix, const std::wstring &s);
// Deletes Prefix from the front of S when StartsText; true when it did.
bool RemovePrefix(const std::wstring &prefix, std::wstring &s);
