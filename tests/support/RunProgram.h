// Runs a helper program to its end, for the tests and the benchmarks.
#pragma once

#include <windows.h>

#include <string>

#include "classlib/Handles.h"
#include "classlib/SysUtils.h"

// The program's exit code; a run that hangs (a message box) is ended after 30 s and gives 99.
inline DWORD RunProgram(const std::wstring &exe, const std::wstring &args) {
    std::wstring command = L"\"" + exe + L"\" " + args;
    STARTUPINFOW si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si,
                        &pi))
        RaiseLastOSError();
    THandle process(pi.hProcess), thread(pi.hThread);
    if (WaitForSingleObject(process.Get(), 30000) != WAIT_OBJECT_0) {
        TerminateProcess(process.Get(), 99);
        return 99;
    }
    DWORD code = 0;
    GetExitCodeProcess(process.Get(), &code);
    return code;
}
