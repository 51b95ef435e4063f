// Version resources: the string values of a file's version block in the translation that
// matches the user's language, and the running program's product name, version and years.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

class TVerInfo {
public:
    // Reads the resource at once; a resource that cannot be read raises the system error.
    explicit TVerInfo(std::wstring fileName);

    const std::wstring &FileName() const { return FFileName; }
    // 8 upper-case hex digits: language id then code page ("040904E4"); empty without table.
    const std::wstring &Translation() const { return FTranslation; }
    bool HasVersionInfo() const { return !FBlock.empty(); }

    // "\StringFileInfo\<Translation>\<Name>"; empty when missing.
    std::wstring GetValue(const std::wstring &name) const;
    std::wstring GetTrimmedValue(const std::wstring &name) const;
    void LoadVersionInfo();

private:
    std::wstring FFileName;
    mutable std::vector<BYTE> FBlock; // VerQueryValue takes a non-const block
    std::wstring FTranslation;
};

// The translation to use from a table of entries (language id in the low word, code page in
// the high word): the last entry after the first whose language is the user's, else the first.
std::wstring ChooseTranslation(const std::vector<DWORD> &table, LANGID userLanguage);
// "\x01Beta" + "1.2" -> "Beta 1.2"; "Beta" + "1.2" -> "1.2 Beta".
std::wstring DecorateProductVersion(const std::wstring &version, const std::wstring &comments);
// The text after the third "." of a file version; empty with fewer fields.
std::wstring BuildNumberOf(const std::wstring &fileVersion);
// From the first digit of Text, the run of digits and "-" that follows; empty without digit.
std::wstring ExtractYearRange(const std::wstring &text);

// The running program's own version block, read on first use.
TVerInfo &GetAppVerInfo();
std::wstring GetAppProductName();
std::wstring GetAppProductVersion();
std::wstring GetAppBuildNumber();
std::wstring GetAppVersionBuildText();
// The years of "LegalCopyright", or the built-in range when it holds none.
std::wstring GetAppYearRange();
extern const wchar_t *const DefaultYearRange;
