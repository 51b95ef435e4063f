// Runs a helper program to its end, for the tests and the benchmarks.
#pragma once

#include <windows.h>

#include <string>

#include "classlib/Application.h"
#include "classlib/Handles.h"
#include "classlib/SysUtils.h"

// Runs a command line; false when it cannot start (GetLastError tells why). One that has not
// ended after timeoutMs is ended with exit code 99. With serveMessages this process handles
// its messages meanwhile (for a program that talks to its windows).
inline bool RunCommandLine(const std::wstring &commandLine, DWORD timeoutMs, bool serveMessages,
                           DWORD &exitCode) {
    std::wstring buffer = commandLine;
    STARTUPINFOW si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    if (!CreateProcessW(nullptr, buffer.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si,
                        &pi))
        return false;
    THandle process(pi.hProcess), thread(pi.hThread);
    const HANDLE handles[] = {process.Get()};
    const bool ended =
        serveMessages ? Application->Wait(handles, timeoutMs, nullptr).Kind == TWaitResult::Signaled
                      : WaitForSingleObject(process.Get(), timeoutMs) == WAIT_OBJECT_0;
    exitCode = 99;
    if (!ended)
        TerminateProcess(process.Get(), 99);
    else
        GetExitCodeProcess(process.Get(), &exitCode);
    return true;
}

// The program's exit code; a run that hangs (a message box) is ended after 30 s and gives 99.
inline DWORD RunProgram(const std::wstring &exe, const std::wstring &args) {
    DWORD code = 0;
    if (!RunCommandLine(L"\"" + exe + L"\" " + args, 30000, false, code)) RaiseLastOSError();
    return code;
}

// The exit code of a command line run while this process handles its messages: 100 when it
// cannot start, 99 when it had to be ended after timeoutMs.
inline DWORD RunServingMessages(const std::wstring &commandLine, DWORD timeoutMs) {
    DWORD code = 0;
    return RunCommandLine(commandLine, timeoutMs, true, code) ? code : 100;
}
