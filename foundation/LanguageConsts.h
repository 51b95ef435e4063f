// Language constants: "Section.Key=Default text" strings compiled into the program and looked
// up in the active language at the point of use.
#pragma once

#include <initializer_list>
#include <string>

// The translated text of a constant; empty for an empty constant.
std::wstring GetLocalizedText(const std::wstring &constant);
// Called by each unit at start-up with its constants (collects them in dump mode).
void RegisterLanguageConstants(std::initializer_list<const wchar_t *> constants);
