/*
 * Creates a language file named uniquely for this process and removes it again, clearing the
 * language-file cache each time so that later lookups see the change. It also keeps windows up for
 * as long as an environment variable names.
 */
#include "support/WindowsTestSupport.h"

#include "classlib/Application.h"
#include "classlib/SysUtils.h"
#include "foundation/AppIni.h"
#include "foundation/LanguageFile.h"
#include "support/TestUtils.h"

#include <cstdlib>

TTestLanguage::TTestLanguage(const std::wstring &stem, const std::string &content)
    : FName(stem + IntToStr(GetCurrentProcessId())), FPath(GetLanguageFileName(FName)) {
    WriteFileBytes(FPath, content);
    ClearLanguageFileCache();
}

TTestLanguage::~TTestLanguage() {
    DeleteFileW(FPath.c_str());
    ClearLanguageFileCache();
}

void HoldForScreenshot() {
    if (const char *ms = std::getenv("ORVIX_SHOW_MS")) PumpFor(static_cast<DWORD>(std::atoi(ms)));
}
