/*
 * Sets the settings store's key to one named for this test and process on construction. On
 * destruction it sets the key to an empty string and deletes that key's tree under HKCU\Software.
 */
#include "support/SettingsKey.h"

#include "classlib/SysUtils.h"
#include "foundation/AppIni.h"

#include <windows.h>

TTestSettingsKey::TTestSettingsKey(const std::wstring &name)
    : FKey(L"\\OrvixTests\\" + name + IntToStr(GetCurrentProcessId())) {
    AppIni->SetAppKey(FKey);
}

TTestSettingsKey::~TTestSettingsKey() {
    AppIni->SetAppKey(L"");
    RegDeleteTreeW(HKEY_CURRENT_USER, (L"Software" + FKey).c_str());
}
