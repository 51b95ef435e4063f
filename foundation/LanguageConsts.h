// Language constants: "Section.Key=Default text" strings compiled into the program and looked
// up in the program's language at the point of use. A constant without "." belongs to the
// section "String constants section".
#pragma once

#include <functional>
#include <initializer_list>
#include <string>

// Section, key and default text of a constant.
void SplitLanguageConstant(const std::wstring &constant, std::wstring &section, std::wstring &key,
                           std::wstring &defaultText);
// The translated text of a constant; empty for an empty constant.
std::wstring GetLocalizedText(const std::wstring &constant);
// The translated text of Section/Key in the program's language; Default when the language is
// "Default", has no such text, or no language is set.
std::wstring GetLanguageText(const std::wstring &section, const std::wstring &key,
                             const std::wstring &defaultText);
std::wstring GetLanguageConstant(const std::wstring &key, const std::wstring &defaultText);

// The switch "dumpconstants" was given on the command line.
bool IsDumpConstantsMode();
// Called by each unit at start-up with its constants. In dump mode every constant is written
// into the language file "Default.lng" beside the program (texts already there stay);
// otherwise it does nothing.
void RegisterLanguageConstants(std::initializer_list<const wchar_t *> constants);

// The program's language is owned by the global localizers: their unit installs a source that
// returns the active language of the last-created global localizer, or an empty text while
// none exists. Without a source every lookup gives the built-in default. Passing an empty
// function removes the source.
using TProgramLanguageSource = std::function<std::wstring()>;
void SetProgramLanguageSource(TProgramLanguageSource source);
// The language the lookups use now: the source's answer, "Default" when there is none.
std::wstring GetProgramLanguage();
