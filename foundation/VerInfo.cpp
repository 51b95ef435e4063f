/*
 * Reads a file's version resource once into a byte block, picks one translation from its table,
 * and answers string lookups through the StringFileInfo path built from that translation. The free
 * helpers keep the text rules apart from the system calls. The GetApp functions pass values of one
 * shared TVerInfo for the running module through those helpers.
 */
#include "VerInfo.h"

#include "FileUtils.h"
#include "MathUtils.h"
#include "classlib/SysUtils.h"

#include <memory>

const wchar_t *const DefaultYearRange = L"2026";

TVerInfo::TVerInfo(std::wstring fileName) : FFileName(std::move(fileName)) {
    LoadVersionInfo();
}

// Cleared first so a reload of a file without a resource or without a translation table keeps
// nothing from an earlier read.
void TVerInfo::LoadVersionInfo() {
    FBlock.clear();
    FTranslation.clear();
    if (FFileName.empty()) return;
    DWORD handle = 0;
    DWORD size = GetFileVersionInfoSizeW(FFileName.c_str(), &handle);
    if (size == 0) return;
    std::vector<BYTE> block(size);
    if (!GetFileVersionInfoW(FFileName.c_str(), 0, size, block.data())) RaiseLastOSError();
    FBlock = std::move(block);
    void *data = nullptr;
    UINT len = 0;
    if (!VerQueryValueW(FBlock.data(), L"\\VarFileInfo\\Translation", &data, &len) || !data ||
        len < sizeof(DWORD))
        return;
    std::vector<DWORD> table(len / sizeof(DWORD));
    memcpy(table.data(), data, table.size() * sizeof(DWORD));
    FTranslation = ChooseTranslation(table, GetUserDefaultLangID());
}

std::wstring TVerInfo::GetValue(const std::wstring &name) const {
    if (FBlock.empty() || FTranslation.empty()) return {};
    std::wstring path = L"\\StringFileInfo\\" + FTranslation + L"\\" + name;
    void *data = nullptr;
    UINT len = 0;
    if (!VerQueryValueW(FBlock.data(), path.c_str(), &data, &len) || !data || len == 0) return {};
    const wchar_t *text = static_cast<const wchar_t *>(data);
    // The length is in characters and may count the terminating null, so wcsnlen stops at the
    // first null within it.
    return std::wstring(text, wcsnlen(text, len));
}

std::wstring TVerInfo::GetTrimmedValue(const std::wstring &name) const {
    return Trim(GetValue(name));
}

std::wstring ChooseTranslation(const std::vector<DWORD> &table, LANGID userLanguage) {
    if (table.empty()) return {};
    // Entry 0 is the default and is never compared. The loop walks back from the last entry to
    // index 1, so the later of two matches wins, and a one-entry table skips the loop.
    DWORD chosen = table[0];
    for (size_t i = table.size() - 1; i >= 1; --i)
        if (LOWORD(table[i]) == userLanguage) {
            chosen = table[i];
            break;
        }
    return Format(L"%08lX", static_cast<unsigned long>(SwapWords(chosen)));
}

std::wstring DecorateProductVersion(const std::wstring &version, const std::wstring &comments) {
    if (!comments.empty() && comments[0] == L'\x01') return comments.substr(1) + L" " + version;
    if (!comments.empty()) return version + L" " + comments;
    return version;
}

std::wstring BuildNumberOf(const std::wstring &fileVersion) {
    size_t pos = 0;
    for (int i = 0; i < 3; ++i) {
        pos = fileVersion.find(L'.', pos);
        if (pos == std::wstring::npos) return {};
        ++pos;
    }
    return fileVersion.substr(pos);
}

std::wstring ExtractYearRange(const std::wstring &text) {
    size_t start = text.find_first_of(L"0123456789");
    if (start == std::wstring::npos) return {};
    size_t end = text.find_first_not_of(L"0123456789-", start);
    return text.substr(start, end == std::wstring::npos ? std::wstring::npos : end - start);
}

TVerInfo &GetAppVerInfo() {
    // Built on the first call; if the constructor throws, the static stays unbuilt and the next
    // call tries again.
    static std::unique_ptr<TVerInfo> info = std::make_unique<TVerInfo>(GetModuleFileNameStr());
    return *info;
}

std::wstring GetAppProductName() {
    return GetAppVerInfo().GetValue(L"ProductName");
}

std::wstring GetAppProductVersion() {
    return DecorateProductVersion(GetAppVerInfo().GetValue(L"ProductVersion"),
                                  GetAppVerInfo().GetValue(L"Comments"));
}

std::wstring GetAppBuildNumber() {
    return BuildNumberOf(GetAppVerInfo().GetValue(L"FileVersion"));
}

std::wstring GetAppVersionBuildText() {
    return GetAppProductVersion() + L" Build " + GetAppBuildNumber();
}

std::wstring GetAppYearRange() {
    std::wstring range = ExtractYearRange(GetAppVerInfo().GetValue(L"LegalCopyright"));
    return range.empty() ? DefaultYearRange : range;
}
