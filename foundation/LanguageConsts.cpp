#include "LanguageConsts.h"

// Until language files are read, every constant gives its built-in default.
std::wstring GetLocalizedText(const std::wstring &constant) {
    auto eq = constant.find(L'=');
    return eq == std::wstring::npos ? std::wstring() : constant.substr(eq + 1);
}

void RegisterLanguageConstants(std::initializer_list<const wchar_t *>) {}
