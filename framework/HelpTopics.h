// The program's help topics and help variables. Help components add their lines to one global
// store; a topic is a header line "[Name]" followed by its text lines up to the next line that
// begins with "[". The first text line is the topic's title line; a title line "!Other" makes
// the topic an alias of topic Other.
#pragma once

#include "classlib/StringList.h"

#include <string>
#include <vector>

// Every help line of the program, in the order the components added them; each line's object
// is the component that added it (or none). Lives until the process ends. Its OnChange belongs
// to the store (it keeps the lookup index up to date).
TStringList &GlobalHelpTopics();
// Lines "name=value"; a variable exists once its line exists, even with an empty value.
TStringList &GlobalHelpVariables();

// Compares ignoring the case of the letters A to Z only, as topic names are compared.
bool SameHelpName(const std::wstring &a, const std::wstring &b);
bool StartsWithHelpName(const std::wstring &s, const std::wstring &prefix);

// Index of the first header "[name]", -1 when there is none.
int FindHelpTopic(const std::wstring &name);
// The header index after following aliases; -1 for a missing target or an alias cycle.
int ResolveHelpTopic(int index);
// The header line without its brackets; empty for an index out of range.
std::wstring GetHelpTopicName(int index);
// The text of the topic at a header index (not resolved), lines joined with CR LF.
std::wstring GetHelpTopicTextAt(int index);
// The size of that text, known without building it.
size_t GetHelpTopicTextSize(int index);
// The text of the resolved topic; empty when unknown.
std::wstring GetHelpTopicText(const std::wstring &name);
// Header indices of the direct children ("P.X" with no "." in X), in store order.
void GetHelpTopicChildren(int index, std::vector<int> &children);

void AddHelpVariable(const std::wstring &name, const std::wstring &value);
std::wstring GetHelpVariable(const std::wstring &name); // empty when undefined
bool HelpVariableExists(const std::wstring &name);

// Hint of the options dialog's page list (a language constant of the help unit).
extern const wchar_t *const OptionsDialogListBoxHint;
