/*
 * Gives each test process its own settings key and language file, both named with the process id.
 * The constructors clear or create them and the destructors remove them again.
 */
#include "OptionsTestSupport.h"

#include "classlib/SysUtils.h"
#include "foundation/AppIni.h"
#include "foundation/LanguageFile.h"
#include "support/TestUtils.h"

#include <windows.h>

TTestSettings::TTestSettings() : FKey(L"\\OrvixTests\\Options" + IntToStr(GetCurrentProcessId())) {
    // A key left behind by an earlier process with the same id is deleted before the store uses
    // it.
    RegDeleteTreeW(HKEY_CURRENT_USER, (L"Software" + FKey).c_str());
    AppIni->SetAppKey(FKey);
}

TTestSettings::~TTestSettings() {
    // The store is pointed away from the key before the key is deleted.
    AppIni->SetAppKey(L"");
    RegDeleteTreeW(HKEY_CURRENT_USER, (L"Software" + FKey).c_str());
}

TTestLanguageFile::TTestLanguageFile(const std::wstring &stem, const std::string &utf8Content)
    : FName(stem + IntToStr(GetCurrentProcessId())), FPath(GetLanguageFileName(FName)) {
    WriteFileBytes(FPath, utf8Content);
    // The cache is cleared so the new file is read instead of an older cached result.
    ClearLanguageFileCache();
}

TTestLanguageFile::~TTestLanguageFile() {
    DeleteFileW(FPath.c_str());
    ClearLanguageFileCache();
}
