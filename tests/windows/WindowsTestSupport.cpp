/*
 * Implements the window-test helpers: message pumping through Application->WaitUntil with a
 * deadline, a language file named per process that clears the language cache when written and when
 * removed, and a settings key named per process that is deleted on destruction.
 */
#include "WindowsTestSupport.h"

#include "classlib/Application.h"
#include "classlib/SysUtils.h"
#include "foundation/AppIni.h"
#include "foundation/LanguageFile.h"
#include "support/TestUtils.h"

#include <cstdlib>

bool PumpUntil(const std::function<bool()> &done, DWORD timeoutMs) {
    // True only when the wait stopped because done() returned true, not on timeout.
    return Application->WaitUntil(done, timeoutMs).Kind == TWaitResult::Stopped;
}

void PumpFor(DWORD ms) {
    PumpUntil([] { return false; }, ms);
}

TTestLanguage::TTestLanguage(const std::wstring &stem, const std::string &content)
    : FName(stem + IntToStr(GetCurrentProcessId())), FPath(GetLanguageFileName(FName)) {
    WriteFileBytes(FPath, content);
    ClearLanguageFileCache();
}

TTestLanguage::~TTestLanguage() {
    DeleteFileW(FPath.c_str());
    ClearLanguageFileCache();
}

TTestSettingsKey::TTestSettingsKey()
    : FKey(L"\\OrvixTests\\Windows" + IntToStr(GetCurrentProcessId())) {
    AppIni->SetAppKey(FKey);
}

TTestSettingsKey::~TTestSettingsKey() {
    AppIni->SetAppKey(L"");
    RegDeleteTreeW(HKEY_CURRENT_USER, (L"Software" + FKey).c_str());
}

void HoldForScreenshot() {
    // Nothing happens without ORVIX_SHOW_MS; a value that is not a number gives 0 ms.
    if (const char *ms = std::getenv("ORVIX_SHOW_MS")) PumpFor(static_cast<DWORD>(std::atoi(ms)));
}
