// Pieces the options tests share: a settings key of the test process and language files beside
// the test program.
#pragma once

#include <string>

// Points the settings store at a fresh key under HKCU\Software\OrvixTests for the test and
// removes it afterwards.
class TTestSettings {
public:
    TTestSettings();
    ~TTestSettings();
    TTestSettings(const TTestSettings &) = delete;
    TTestSettings &operator=(const TTestSettings &) = delete;

private:
    std::wstring FKey;
};

// A language file "<stem><process id>.lng" beside the test program, removed at the end.
class TTestLanguageFile {
public:
    TTestLanguageFile(const std::wstring &stem, const std::string &utf8Content);
    ~TTestLanguageFile();
    TTestLanguageFile(const TTestLanguageFile &) = delete;
    TTestLanguageFile &operator=(const TTestLanguageFile &) = delete;
    const std::wstring &Name() const { return FName; }

private:
    std::wstring FName;
    std::wstring FPath;
};
