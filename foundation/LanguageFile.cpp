/*
 * Keeps INI-style language files whole in memory and reads their texts through chains of template
 * languages. TFastIniFile parses a file into a case-insensitive map of TFastIniSection objects.
 * Each section keeps its values in file order, with an index to the first value of each key, and
 * GetText writes them back sorted. A process-wide cache, keyed case-insensitively by path, gives
 * every TLanguageFile one shared TFastIniFile per file. ClearLanguageFileCache frees those
 * objects, so a reference from GetCachedLanguageFile must not be kept across it. TLanguageFile
 * maps a language to Folder\Language.lng and falls back from a file to its template, then to that
 * file's template.
 */
#include "LanguageFile.h"

#include "FileUtils.h"
#include "StrUtilsEx.h"
#include "classlib/SysUtils.h"

#include <windows.h>

#include <shellapi.h>

#include <climits>

const wchar_t *const DefaultLanguage = L"Default";
const wchar_t *const TemplateSection = L"Template section";
const wchar_t *const TemplateKey = L"Template";
const wchar_t *const StringConstantsSection = L"String constants section";

bool TTextLess::operator()(const std::wstring &a, const std::wstring &b) const {
    // An ordinal comparison with case ignored, used as the ordering of every map here, so "Main"
    // and "MAIN" are the same section or key.
    return CompareStringOrdinal(a.data(), static_cast<int>(a.size()), b.data(),
                                static_cast<int>(b.size()), TRUE) == CSTR_LESS_THAN;
}

std::wstring TFastIniSection::KeyOf(const std::wstring &text) {
    return Trim(text);
}

void TFastIniSection::Add(const std::wstring &key, const std::wstring &value) {
    FValues.emplace_back(KeyOf(key), value);
    // std::map::emplace does not replace an entry, but the pair is still appended. Example:
    // Add("A","1") then Add(" a ","2") leaves two pairs in FValues, while the index maps "A" to 0,
    // so Find returns "1".
    FIndex.emplace(FValues.back().first, FValues.size() - 1); // keeps an existing entry
}

const std::wstring *TFastIniSection::Find(const std::wstring &key) const {
    auto it = FIndex.find(KeyOf(key));
    return it == FIndex.end() ? nullptr : &FValues[it->second].second;
}

void TFastIniSection::Delete(const std::wstring &text) {
    const std::wstring key = KeyOf(text);
    // A key without an index entry has no values, so nothing else needs to change.
    if (FIndex.erase(key) == 0) return;
    std::vector<std::pair<std::wstring, std::wstring>> kept;
    // Every pair of the key goes, not only the indexed first one. Later positions shift, so the
    // index is rebuilt from scratch.
    for (auto &v : FValues)
        if (!SameText(v.first, key)) kept.push_back(std::move(v));
    FValues = std::move(kept);
    FIndex.clear();
    for (size_t i = 0; i < FValues.size(); ++i)
        FIndex.emplace(FValues[i].first, i);
}

TFastIniFile::TFastIniFile(std::wstring fileName) : FFileName(std::move(fileName)) {
    try {
        // A missing file leaves the object empty with FUnreadable false, so UpdateFile will create
        // the file.
        if (FileExists(FFileName)) SetText(ReadTextFile(FFileName, MaxLanguageFileSize));
    } catch (const Exception &) {
        // Reached when the read fails or the file is larger than MaxLanguageFileSize, as far as
        // that failure raises Exception.
        FUnreadable = true; // reads as empty; writing it back would lose what it holds
    }
}

void TFastIniFile::SetText(const std::wstring &text) {
    FSections.clear();
    TFastIniSection *current = nullptr;
    for (const std::wstring &line : TextToLines(text)) {
        // Lines are not trimmed before this test, so only a ";" in column one marks a comment; "
        // ;x" becomes a key, trimmed to ";x".
        if (line.empty() || line[0] == L';') continue;
        if (line[0] == L'[' && line.back() == L']' && line.size() >= 2) {
            std::wstring name = line.substr(1, line.size() - 2);
            // FSections ignores case, so "[main]" after "[Main]" is a repeat. Setting current to
            // null drops every line up to the next section header.
            if (FSections.count(name)) {
                current = nullptr; // a repeated section: its block is ignored
            } else {
                auto section = std::make_unique<TFastIniSection>(name);
                current = section.get();
                FSections.emplace(name, std::move(section));
            }
            continue;
        }
        // Lines before the first section header belong to no section and are dropped.
        if (!current) continue;
        size_t eq = line.find(L'=');
        // A line without "=" becomes a key with an empty value. Key and value are both trimmed,
        // the key inside Add.
        if (eq == std::wstring::npos)
            current->Add(line, L"");
        else
            current->Add(line.substr(0, eq), Trim(line.substr(eq + 1)));
    }
}

// Sections come out in case-insensitive sorted order, and keys in index order, which is also
// sorted rather than in file order. Only the first value of a repeated key is written, and
// sections with no keys are left out.
std::wstring TFastIniFile::GetText() const {
    std::wstring text;
    for (const auto &[name, section] : FSections) {
        if (section->Empty()) continue;
        text += L"[" + name + L"]\r\n";
        for (const auto &[key, index] : section->Index()) {
            // A leading blank, dropped again on reading, keeps such a key from being read as
            // a comment or a section header.
            if (!key.empty() && (key[0] == L';' || key[0] == L'[')) text += L' ';
            text += key + L"=" + section->Values()[index].second + L"\r\n";
        }
    }
    return text;
}

const TFastIniSection *TFastIniFile::FindSection(const std::wstring &name) const {
    auto it = FSections.find(name);
    return it == FSections.end() ? nullptr : it->second.get();
}

bool TFastIniFile::SectionExists(const std::wstring &section) const {
    return FindSection(section) != nullptr;
}

bool TFastIniFile::ValueExists(const std::wstring &section, const std::wstring &ident) const {
    const TFastIniSection *s = FindSection(section);
    return s && s->Find(ident);
}

std::wstring TFastIniFile::ReadString(const std::wstring &section, const std::wstring &ident,
                                      const std::wstring &defaultValue) const {
    const TFastIniSection *s = FindSection(section);
    const std::wstring *v = s ? s->Find(ident) : nullptr;
    return v ? *v : defaultValue;
}

int TFastIniFile::ReadInteger(const std::wstring &section, const std::wstring &ident,
                              int defaultValue) const {
    // Example: "42" gives 42. "42x" stops after 2 of 3 characters and gives the default, and so
    // does "3000000000", which is above INT_MAX. Text stoll cannot read throws and is caught
    // below.
    std::wstring text = Trim(ReadString(section, ident, L""));
    if (text.empty()) return defaultValue;
    try {
        size_t used = 0;
        long long v = std::stoll(text, &used, 10);
        if (used == text.size() && v >= INT_MIN && v <= INT_MAX) return static_cast<int>(v);
    } catch (const std::exception &) {
    }
    return defaultValue;
}

void TFastIniFile::WriteString(const std::wstring &section, const std::wstring &ident,
                               const std::wstring &value) {
    auto it = FSections.find(section);
    // A section is created on first write; its name is kept as the caller spelled it.
    if (it == FSections.end())
        it = FSections.emplace(section, std::make_unique<TFastIniSection>(section)).first;
    // Add leaves an existing key's value as it is, so this call only adds keys that are new to the
    // section.
    it->second->Add(ident, value);
}

void TFastIniFile::ReadSection(const std::wstring &section, std::vector<std::wstring> &keys) const {
    keys.clear();
    if (const TFastIniSection *s = FindSection(section))
        for (size_t i = 0; i < s->Values().size(); ++i)
            if (s->Index().at(s->Values()[i].first) == i) keys.push_back(s->Values()[i].first);
}

void TFastIniFile::ReadSections(std::vector<std::wstring> &sections) const {
    sections.clear();
    for (const auto &entry : FSections)
        sections.push_back(entry.first);
}

void TFastIniFile::ReadSectionValues(const std::wstring &section,
                                     std::vector<std::wstring> &lines) const {
    lines.clear();
    if (const TFastIniSection *s = FindSection(section))
        for (const auto &[key, value] : s->Values())
            lines.push_back(key + L"=" + value);
}

void TFastIniFile::DeleteKey(const std::wstring &section, const std::wstring &ident) {
    auto it = FSections.find(section);
    if (it == FSections.end()) return;
    it->second->Delete(ident);
    // An emptied section is removed, so SectionExists no longer reports it.
    if (it->second->Empty()) FSections.erase(it);
}

void TFastIniFile::EraseSection(const std::wstring &section) {
    FSections.erase(section);
}

void TFastIniFile::UpdateFile() {
    // A file that exists but could not be read stays untouched on disk.
    if (FUnreadable) return;
    try {
        // ReplaceFileContents writes a temporary file first, so a failed write leaves the previous
        // contents under the name.
        ReplaceFileContents(FFileName, WideToUtf8(GetText()));
    } catch (const Exception &) {
        // the data stays in memory; the caller learns nothing, as documented
    }
}

std::wstring GetExeFolder() {
    return ExtractFolder(GetModuleFileNameStr());
}

std::wstring GetLanguageFileName(const std::wstring &language) {
    return GetExeFolder() + L"\\" + language + L".lng";
}

bool GetLanguageFiles(const std::wstring &folder, std::vector<std::wstring> *list) {
    if (!list) return false;
    FindFiles(folder, L"*.lng", *list);
    for (auto &name : *list) {
        // Only the last extension is removed: "Deutsch.lng" gives "Deutsch" and "a.b.lng" gives
        // "a.b".
        size_t dot = name.rfind(L'.');
        if (dot != std::wstring::npos) name.resize(dot);
    }
    return true;
}

namespace {

std::map<std::wstring, std::unique_ptr<TFastIniFile>, TTextLess> &Cache() {
    static std::map<std::wstring, std::unique_ptr<TFastIniFile>, TTextLess> cache;
    return cache;
}

} // namespace

TFastIniFile &GetCachedLanguageFile(const std::wstring &fileName) {
    auto &cache = Cache();
    auto it = cache.find(fileName);
    if (it == cache.end())
        it = cache.emplace(fileName, std::make_unique<TFastIniFile>(fileName)).first;
    return *it->second;
}

void ClearLanguageFileCache() {
    Cache().clear();
}

TLanguageFile::TLanguageFile() : TLanguageFile(GetExeFolder()) {}

TLanguageFile::TLanguageFile(std::wstring folder)
    : FFolder(std::move(folder)), FLanguage(DefaultLanguage) {}

std::wstring TLanguageFile::FileOf(const std::wstring &language) const {
    return FFolder + L"\\" + language + L".lng";
}

std::wstring TLanguageFile::TemplateOf(const std::wstring &language) const {
    // The template is the value of "Template" in "Template section" of that language's own file;
    // reading it loads the file into the cache.
    return GetCachedLanguageFile(FileOf(language)).ReadString(TemplateSection, TemplateKey, L"");
}

void TLanguageFile::SetLanguage(const std::wstring &language) {
    // The comparison is case-sensitive; a new language also refreshes the first-level template
    // kept in FTemplateLanguage.
    if (language == FLanguage) return;
    FLanguage = language;
    FTemplateLanguage = TemplateOf(language);
}

std::wstring TLanguageFile::Read(const std::wstring &language, const std::wstring &visited,
                                 bool first, const std::wstring &section, const std::wstring &key,
                                 const std::wstring &defaultValue) {
    // An empty value counts as missing, so a key written with an empty text still falls through to
    // the template.
    std::wstring value = GetCachedLanguageFile(FileOf(language)).ReadString(section, key, L"");
    if (!value.empty()) return value;
    if (language == DefaultLanguage) return defaultValue;
    // A template named in the path already visited would loop back.
    std::wstring templ = first ? FTemplateLanguage : TemplateOf(language);
    if (templ.empty() || visited.find(templ) != std::wstring::npos) return defaultValue;
    // The default passed down is empty, so that an empty result means "not found anywhere" and the
    // caller's own default applies.
    std::wstring fromTemplate = Read(templ, visited + L"/" + templ, false, section, key, L"");
    return fromTemplate.empty() ? defaultValue : fromTemplate;
}

std::wstring TLanguageFile::ReadValue(const std::wstring &section, const std::wstring &key,
                                      const std::wstring &defaultValue) {
    return Read(FLanguage, L"", true, section, key, defaultValue);
}

std::wstring TLanguageFile::ReadText(const std::wstring &section, const std::wstring &key,
                                     const std::wstring &defaultValue) {
    try {
        // A one-character marker tells apart "not found" from a value found. The caller's default
        // is then returned unchanged, and only values found in a file are decoded from a comma
        // list into CR LF lines.
        const std::wstring marker(1, L'\x01');
        std::wstring value = ReadValue(section, key, marker);
        if (value == marker) return defaultValue;
        return LinesToText(CommaListToLines(value));
    } catch (const std::exception &) {
        return defaultValue;
    }
}

bool TLanguageFile::WriteValue(const std::wstring &section, const std::wstring &key,
                               const std::wstring &value) {
    try {
        // The write goes to the file of the active language, and the whole file is rewritten on
        // every call.
        TFastIniFile &file = GetCachedLanguageFile(FileOf(FLanguage));
        file.WriteString(section, key, value);
        file.UpdateFile();
        return true;
    } catch (const std::exception &) {
        return false;
    }
}

bool TLanguageFile::WriteText(const std::wstring &section, const std::wstring &key,
                              const std::wstring &text) {
    try {
        // The inverse of ReadText: the text's lines are stored as one comma list.
        return WriteValue(section, key, LinesToCommaList(TextToLines(text)));
    } catch (const std::exception &) {
        return false;
    }
}

void TLanguageFile::EraseSection(const std::wstring &section) {
    // Only the cached copy changes; the file keeps the section until the next write through this
    // cache entry.
    GetCachedLanguageFile(FileOf(FLanguage)).EraseSection(section);
}

bool FindSwitchIn(const std::vector<std::wstring> &params, const std::wstring &name) {
    for (const std::wstring &p : params) {
        // Example: "-dumpconstants" and "/DumpConstants" both match "dumpconstants". The rest
        // after the first sign must equal the name as a whole, so "--dumpconstants" does not
        // match.
        if (p.empty() || (p[0] != L'-' && p[0] != L'/')) continue;
        if (CompareStringW(LOCALE_USER_DEFAULT, NORM_IGNORECASE, p.c_str() + 1,
                           static_cast<int>(p.size() - 1), name.c_str(),
                           static_cast<int>(name.size())) == CSTR_EQUAL)
            return true;
    }
    return false;
}

bool FindCmdSwitch(const std::wstring &name) {
    int argc = 0;
    // CommandLineToArgvW allocates the array that LocalFree releases. Entry 0 is the program and
    // is skipped; the texts are copied before the array is freed.
    LPWSTR *argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    if (!argv) return false;
    std::vector<std::wstring> params;
    for (int i = 1; i < argc; ++i)
        params.emplace_back(argv[i]);
    LocalFree(argv);
    return FindSwitchIn(params, name);
}
