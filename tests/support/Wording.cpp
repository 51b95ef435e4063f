#include "Wording.h"

#include "classlib/SysUtils.h"
#include "foundation/LanguageFile.h"

#include <algorithm>
#include <cwctype>
#include <set>
#include <vector>

namespace {

// Names that no translation changes: the product, its maker, protocols and their parts, and
// the legal mark of the copyright line.
const std::set<std::wstring, TTextLess> Names = {
    L"Orvix", L"Pelmora", L"Software", L"SNTP", L"DayTime", L"SOCKS", L"SOCKS5",
    L"HTTP",  L"UDP",     L"TCP",      L"IP",   L"NIST",    L"OK",    L"Copyright"};

const std::set<std::wstring> Keys = {L"Ctrl",  L"Shift", L"Alt",   L"Win", L"Esc",
                                     L"Enter", L"Tab",   L"Space", L"Del", L"Ins",
                                     L"Home",  L"End",   L"PgUp",  L"PgDn"};

bool IsFunctionKey(const std::wstring &key) {
    return key.size() >= 2 && key[0] == L'F' &&
           key.find_first_not_of(L"0123456789", 1) == std::wstring::npos;
}

// Keys joined by "+", as shortcuts and the modifier boxes show them ("Ctrl+Shift+S", "Alt +").
bool IsKeyName(const std::wstring &text) {
    size_t start = 0;
    while (true) {
        const size_t plus = text.find(L'+', start);
        const std::wstring key = Trim(text.substr(start, plus - start));
        const bool last = plus == std::wstring::npos;
        if (!Keys.count(key) && !IsFunctionKey(key) && key.size() != 1 && !(key.empty() && last))
            return false;
        if (last) return true;
        start = plus + 1;
    }
}

bool HasLetter(const std::wstring &text) {
    return std::any_of(text.begin(), text.end(), [](wchar_t c) { return iswalpha(c); });
}

int Letters(const std::wstring &word) {
    return static_cast<int>(
        std::count_if(word.begin(), word.end(), [](wchar_t c) { return iswalpha(c); }));
}

// A word that holds data: a number or measure, a path, address or file pattern, or a dot,
// colon, plus or underscore between two letters or digits (a host or file name, a time, a key
// combination).
bool IsDataWord(const std::wstring &word) {
    if (word.find_first_of(L"0123456789\\/@*") != std::wstring::npos) return true;
    for (size_t i = 1; i + 1 < word.size(); ++i)
        if (wcschr(L".:+_", word[i]) && iswalnum(word[i - 1]) && iswalnum(word[i + 1])) return true;
    return false;
}

bool IsName(const std::wstring &word) {
    const bool acronym = word.size() >= 2 && std::none_of(word.begin(), word.end(),
                                                          [](wchar_t c) { return iswlower(c); });
    return acronym || Names.count(word) > 0;
}

// The blank-separated words of a text, without the punctuation around them.
std::vector<std::wstring> Words(const std::wstring &text) {
    std::vector<std::wstring> words;
    size_t start = 0;
    while ((start = text.find_first_not_of(L" \t", start)) != std::wstring::npos) {
        size_t end = text.find_first_of(L" \t", start);
        if (end == std::wstring::npos) end = text.size();
        std::wstring word = text.substr(start, end - start);
        const size_t first = word.find_first_not_of(L"([{\"'<"),
                     last = word.find_last_not_of(L")]}\"',;:.!?>");
        if (first != std::wstring::npos && last != std::wstring::npos && first <= last)
            words.push_back(word.substr(first, last - first + 1));
        start = end;
    }
    return words;
}

} // namespace

bool IsWording(const std::wstring &text) {
    if (!HasLetter(text) || IsKeyName(text)) return false;
    const std::vector<std::wstring> words = Words(text);
    // Beside a number, a word of one or two letters is its unit ("12 ms", "12:44:38 PM").
    const bool measured = std::any_of(words.begin(), words.end(), [](const std::wstring &word) {
        return word.find_first_of(L"0123456789") != std::wstring::npos;
    });
    return std::any_of(words.begin(), words.end(), [measured](const std::wstring &word) {
        return HasLetter(word) && !IsDataWord(word) && !IsName(word) &&
               !(measured && Letters(word) <= 2);
    });
}
