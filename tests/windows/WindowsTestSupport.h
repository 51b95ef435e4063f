// Shared pieces of the window tests: message pumping with a deadline, language files beside
// the test program, and a private settings key.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

// Runs messages until done() or the time is up; true when done() became true.
bool PumpUntil(const std::function<bool()> &done, DWORD timeoutMs = 5000);
// Runs messages for a while (lets windows paint).
void PumpFor(DWORD ms);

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

// Points the settings store at a fresh registry key for the test and removes it afterwards.
class TTestSettingsKey {
public:
    TTestSettingsKey();
    ~TTestSettingsKey();

private:
    std::wstring FKey;
};

// When ORVIX_SHOW_MS is set, keeps the windows up that long (for screenshots taken by hand).
void HoldForScreenshot();
