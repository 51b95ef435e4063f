#include "OptionsTestSupport.h"

#include "classlib/Application.h"
#include "classlib/Handles.h"
#include "classlib/SysUtils.h"
#include "foundation/AppIni.h"
#include "foundation/LanguageFile.h"
#include "support/TestUtils.h"
#include "support/RealInput.h"

#include <windows.h>

TTestSettings::TTestSettings() : FKey(L"\\OrvixTests\\Options" + IntToStr(GetCurrentProcessId())) {
    RegDeleteTreeW(HKEY_CURRENT_USER, (L"Software" + FKey).c_str());
    AppIni->SetAppKey(FKey);
}

TTestSettings::~TTestSettings() {
    AppIni->SetAppKey(L"");
    RegDeleteTreeW(HKEY_CURRENT_USER, (L"Software" + FKey).c_str());
}

TTestLanguageFile::TTestLanguageFile(const std::wstring &stem, const std::string &utf8Content)
    : FName(stem + IntToStr(GetCurrentProcessId())), FPath(GetLanguageFileName(FName)) {
    WriteFileBytes(FPath, utf8Content);
    ClearLanguageFileCache();
}

TTestLanguageFile::~TTestLanguageFile() {
    DeleteFileW(FPath.c_str());
    ClearLanguageFileCache();
}

namespace {

DWORD RunHostProgram(const std::wstring &commandLine) {
    std::wstring buffer = commandLine;
    STARTUPINFOW si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    if (!CreateProcessW(nullptr, buffer.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si,
                        &pi))
        return 100;
    THandle process(pi.hProcess), thread(pi.hThread);
    const HANDLE handles[] = {process.Get()};
    if (Application->Wait(handles, 10000, nullptr).Kind != TWaitResult::Signaled) return 99;
    DWORD code = 0;
    GetExitCodeProcess(process.Get(), &code);
    return code;
}

} // namespace

bool PressHostKeys(TForm &focus, const std::wstring &keys, const std::function<bool()> &arrived,
                   int attempts) {
    TRealInputLock keyboard;
    for (int attempt = 0; attempt < attempts; ++attempt) {
        SetForegroundWindow(focus.Handle());
        Application->WaitUntil([] { return false; }, 100);
        if (RunHostProgram(L"start.exe /wait /unix /usr/bin/xdotool key " + keys) != 0)
            return false;
        if (Application->WaitUntil(arrived, 2000).Kind == TWaitResult::Stopped) return true;
    }
    return false;
}
