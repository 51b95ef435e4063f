// A settings store of the test's own: the program's settings go to a fresh key of this test
// process while the object lives, and the key is removed afterwards.
#pragma once

#include <string>

class TTestSettingsKey {
public:
    // HKCU\Software\OrvixTests\<Name><process id>.
    explicit TTestSettingsKey(const std::wstring &name);
    ~TTestSettingsKey();
    TTestSettingsKey(const TTestSettingsKey &) = delete;
    TTestSettingsKey &operator=(const TTestSettingsKey &) = delete;
    // The key as the settings store takes it (AppIni->SetAppKey).
    const std::wstring &Key() const { return FKey; }

private:
    std::wstring FKey;
};
