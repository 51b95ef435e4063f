// Shared pieces of the window tests: message pumping with a deadline, language files beside
// the test program, and a private settings key.
#pragma once

#include "support/Pump.h"
#include "support/SettingsKey.h"

#include <windows.h>

#include <functional>
#include <string>

// A language file "<name>.lng" beside the test program, removed at the end. The name is made
// unique per process so that tests running at the same time do not share files.
class TTestLanguage {
public:
    TTestLanguage(const std::wstring &stem, const std::string &content);
    ~TTestLanguage();
    TTestLanguage(const TTestLanguage &) = delete;
    TTestLanguage &operator=(const TTestLanguage &) = delete;
    const std::wstring &Name() const { return FName; }

private:
    std::wstring FName;
    std::wstring FPath;
};

// When ORVIX_SHOW_MS is set, keeps the windows up that long (for screenshots taken by hand).
void HoldForScreenshot();
