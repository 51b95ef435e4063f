/*
 * Turns "Section.Key=Default" constants into text of the program's current language and, in dump
 * mode, writes them into the default language file. GetLanguageText asks the installed source for
 * the language and answers "Default" without touching any file. For any other language it switches
 * one shared TLanguageFile to that language before each read. The source and the shared file are
 * statics made on first use.
 */
#include "LanguageConsts.h"

#include "LanguageFile.h"

#include <memory>

namespace {

TProgramLanguageSource &LanguageSource() {
    static TProgramLanguageSource source;
    return source;
}

// The file that lookups of the program's language go through, created on first use.
TLanguageFile &SharedLanguageFile() {
    static std::unique_ptr<TLanguageFile> file = std::make_unique<TLanguageFile>();
    return *file;
}

} // namespace

// Example: "Main.Title=Hello" gives section "Main", key "Title" and text "Hello". "Hello" gives
// key "Hello" in StringConstantsSection with empty text. Only the part before "=" is searched for
// ".", so "Title=a.b" also lands in StringConstantsSection.
void SplitLanguageConstant(const std::wstring &constant, std::wstring &section, std::wstring &key,
                           std::wstring &defaultText) {
    size_t eq = constant.find(L'=');
    std::wstring name = constant.substr(0, eq);
    defaultText = eq == std::wstring::npos ? std::wstring() : constant.substr(eq + 1);
    size_t dot = name.find(L'.');
    section = dot == std::wstring::npos ? std::wstring() : name.substr(0, dot);
    key = dot == std::wstring::npos ? std::wstring() : name.substr(dot + 1);
    if (key.empty()) {
        key = name;
        section = StringConstantsSection;
    }
}

std::wstring GetLocalizedText(const std::wstring &constant) {
    if (constant.empty()) return {};
    std::wstring section, key, defaultText;
    SplitLanguageConstant(constant, section, key, defaultText);
    return GetLanguageText(section, key, defaultText);
}

void SetProgramLanguageSource(TProgramLanguageSource source) {
    LanguageSource() = std::move(source);
}

std::wstring GetProgramLanguage() {
    std::wstring language;
    if (LanguageSource()) language = LanguageSource()();
    // A source that answers with an empty text counts as no language, as the global localizers'
    // source does while none exists.
    return language.empty() ? std::wstring(DefaultLanguage) : language;
}

std::wstring GetLanguageText(const std::wstring &section, const std::wstring &key,
                             const std::wstring &defaultText) {
    try {
        std::wstring language = GetProgramLanguage();
        // The comparison is case-sensitive, so any other spelling of the name goes through the
        // file.
        if (language == DefaultLanguage) return defaultText;
        TLanguageFile &file = SharedLanguageFile();
        // SetLanguage returns at once when the language is unchanged, so the language's template
        // is looked up once per switch and not on every lookup.
        file.SetLanguage(language);
        return file.ReadText(section, key, defaultText);
    } catch (const std::exception &) {
        return defaultText;
    }
}

std::wstring GetLanguageConstant(const std::wstring &key, const std::wstring &defaultText) {
    return GetLanguageText(StringConstantsSection, key, defaultText);
}

bool IsDumpConstantsMode() {
    // The command line is examined only on the first call; later calls return the stored answer.
    static const bool dump = FindCmdSwitch(L"dumpconstants");
    return dump;
}

void RegisterLanguageConstants(std::initializer_list<const wchar_t *> constants) {
    if (!IsDumpConstantsMode()) return;
    // Built with the program folder and language "Default", so every write goes to Default.lng
    // there. TFastIniFile::WriteString keeps a key that is already present, so earlier texts in
    // the file survive, and the file is written back once per constant.
    static std::unique_ptr<TLanguageFile> dumpFile = std::make_unique<TLanguageFile>();
    for (const wchar_t *constant : constants) {
        if (!constant || !*constant) continue;
        std::wstring section, key, defaultText;
        SplitLanguageConstant(constant, section, key, defaultText);
        dumpFile->WriteText(section, key, defaultText);
    }
}
