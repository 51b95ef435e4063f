// Language files: INI-style text files beside the program, one per language ("<Language>.lng"),
// held in memory by TFastIniFile and read with template fallback by TLanguageFile.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "CommaList.h"

// Orders texts without regard to letter case.
struct TTextLess {
    bool operator()(const std::wstring &a, const std::wstring &b) const;
};

// One section: its values in file order and an index from key to the first value of that key.
// Keys are trimmed (blanks and control characters at either end) wherever they come in, read
// from a file or given by a caller, so that a key reads back the same after a write.
class TFastIniSection {
public:
    static std::wstring KeyOf(const std::wstring &text);
    explicit TFastIniSection(std::wstring name) : FName(std::move(name)) {}
    const std::wstring &Name() const { return FName; }
    // Adds a value; a key that is already present keeps its first value.
    void Add(const std::wstring &key, const std::wstring &value);
    // The first value of the key, or nullptr.
    const std::wstring *Find(const std::wstring &key) const;
    void Delete(const std::wstring &key);
    bool Empty() const { return FIndex.empty(); }
    const std::vector<std::pair<std::wstring, std::wstring>> &Values() const { return FValues; }
    const std::map<std::wstring, size_t, TTextLess> &Index() const { return FIndex; }

private:
    std::wstring FName;
    std::vector<std::pair<std::wstring, std::wstring>> FValues;
    std::map<std::wstring, size_t, TTextLess> FIndex;
};

// A language file holds some hundred texts, well below a megabyte; its in-memory index costs
// many times the size of short lines, so a larger file is taken as not ours.
constexpr size_t MaxLanguageFileSize = 4u * 1024u * 1024u;

// An INI file kept whole in memory. Reading happens in the constructor (a missing or unreadable
// file reads as empty); UpdateFile writes it back sorted, as UTF-8, unless the file exists but
// could not be read: then it is left as it is.
class TFastIniFile {
public:
    explicit TFastIniFile(std::wstring fileName);
    const std::wstring &FileName() const { return FFileName; }

    // Loads INI text: sections, comments in column one, first occurrence wins.
    void SetText(const std::wstring &text);
    // The text UpdateFile writes.
    std::wstring GetText() const;

    bool SectionExists(const std::wstring &section) const;
    bool ValueExists(const std::wstring &section, const std::wstring &ident) const;
    std::wstring ReadString(const std::wstring &section, const std::wstring &ident,
                            const std::wstring &defaultValue) const;
    int ReadInteger(const std::wstring &section, const std::wstring &ident, int defaultValue) const;
    void WriteString(const std::wstring &section, const std::wstring &ident,
                     const std::wstring &value);
    // Keys of the section in file order.
    void ReadSection(const std::wstring &section, std::vector<std::wstring> &keys) const;
    // Names of all sections in sorted order.
    void ReadSections(std::vector<std::wstring> &sections) const;
    // "key=value" lines of the section in file order.
    void ReadSectionValues(const std::wstring &section, std::vector<std::wstring> &lines) const;
    void DeleteKey(const std::wstring &section, const std::wstring &ident);
    void EraseSection(const std::wstring &section);
    // Writes the file back; a failure is silent (the data stays in memory).
    void UpdateFile();

private:
    const TFastIniSection *FindSection(const std::wstring &name) const;
    std::wstring FFileName;
    bool FUnreadable = false;
    std::map<std::wstring, std::unique_ptr<TFastIniSection>, TTextLess> FSections;
};

extern const wchar_t *const DefaultLanguage;        // "Default"
extern const wchar_t *const TemplateSection;        // "Template section"
extern const wchar_t *const TemplateKey;            // "Template"
extern const wchar_t *const StringConstantsSection; // "String constants section"

// Folder of the program file, without trailing backslash.
std::wstring GetExeFolder();
// Program folder + "\" + Language + ".lng".
std::wstring GetLanguageFileName(const std::wstring &language);
// Names without extension of the "*.lng" files of Folder; false when list is missing.
bool GetLanguageFiles(const std::wstring &folder, std::vector<std::wstring> *list);

// The cached file of a path (loaded on first use); the cache owns it.
TFastIniFile &GetCachedLanguageFile(const std::wstring &fileName);
// Frees every cached file; the next use reads them from disk again.
void ClearLanguageFileCache();

// The files of one language with the template chain of each.
class TLanguageFile {
public:
    TLanguageFile(); // program folder, language "Default"
    explicit TLanguageFile(std::wstring folder);

    const std::wstring &Folder() const { return FFolder; }
    const std::wstring &Language() const { return FLanguage; }
    const std::wstring &TemplateLanguage() const { return FTemplateLanguage; }
    void SetLanguage(const std::wstring &language);

    // The raw value with template fallback; Default when none is found.
    std::wstring ReadValue(const std::wstring &section, const std::wstring &key,
                           const std::wstring &defaultValue);
    // The value as lines joined by CR LF; Default when absent or on error.
    std::wstring ReadText(const std::wstring &section, const std::wstring &key,
                          const std::wstring &defaultValue);
    // Write into the active language's file and write the file back; false on errors.
    bool WriteValue(const std::wstring &section, const std::wstring &key,
                    const std::wstring &value);
    bool WriteText(const std::wstring &section, const std::wstring &key, const std::wstring &text);
    // Removes the section from the cached file (written back with the next write).
    void EraseSection(const std::wstring &section);

private:
    std::wstring FileOf(const std::wstring &language) const;
    std::wstring TemplateOf(const std::wstring &language) const;
    std::wstring Read(const std::wstring &language, const std::wstring &visited, bool first,
                      const std::wstring &section, const std::wstring &key,
                      const std::wstring &defaultValue);
    std::wstring FFolder;
    std::wstring FLanguage;
    std::wstring FTemplateLanguage;
};

// True when some command-line parameter is "-Name" or "/Name" (case ignored).
bool FindCmdSwitch(const std::wstring &name);
// The same test over a given parameter list (the program's path excluded).
bool FindSwitchIn(const std::vector<std::wstring> &params, const std::wstring &name);
