#include "EnglishTexts.h"

#include "classlib/SysUtils.h"
#include "foundation/LanguageFile.h"

#include <algorithm>
#include <cwctype>
#include <fstream>
#include <set>

namespace {

// Names that no translation changes: the product, its maker, protocols and their parts, and
// the legal mark of the copyright line.
const std::set<std::wstring, TTextLess> Names = {
    L"Orvix", L"Pelmora", L"Software", L"SNTP", L"DayTime", L"SOCKS", L"SOCKS5",
    L"HTTP",  L"UDP",     L"TCP",      L"IP",   L"NIST",    L"OK",    L"Copyright"};

const std::set<std::wstring> Keys = {L"Ctrl",  L"Shift", L"Alt",   L"Win", L"Esc",
                                     L"Enter", L"Tab",   L"Space", L"Del", L"Ins",
                                     L"Home",  L"End",   L"PgUp",  L"PgDn"};

// Keys joined by "+", as shortcuts and the modifier boxes show them ("Ctrl+Shift+S", "Alt +").
bool IsKeyName(const std::wstring &text) {
    size_t start = 0;
    while (true) {
        const size_t plus = text.find(L'+', start);
        const std::wstring key = Trim(text.substr(start, plus - start));
        const bool function = key.size() >= 2 && key[0] == L'F' &&
                              key.find_first_not_of(L"0123456789", 1) == std::wstring::npos;
        const bool last = plus == std::wstring::npos;
        if (!Keys.count(key) && !function && key.size() != 1 && !(key.empty() && last))
            return false;
        if (last) return true;
        start = plus + 1;
    }
}

// A path or URL (with a backslash or "://"), or a host name, address or file name: one word
// with a dot, slash or "@" inside it.
bool IsAddress(const std::wstring &text) {
    if (text.find(L'\\') != std::wstring::npos || text.find(L"://") != std::wstring::npos)
        return true;
    if (text.find_first_of(L" \t") != std::wstring::npos) return false;
    const size_t end = text.find_last_not_of(L".:");
    if (end == std::wstring::npos) return false;
    return text.substr(0, end).find_first_of(L"./@") != std::wstring::npos;
}

bool IsNameOnly(const std::wstring &text) {
    std::wstring word;
    auto nameLike = [&word] {
        const bool acronym =
            word.size() >= 2 &&
            std::none_of(word.begin(), word.end(), [](wchar_t c) { return iswlower(c); });
        const bool number =
            std::all_of(word.begin(), word.end(), [](wchar_t c) { return iswdigit(c); });
        return number || acronym || Names.count(word) > 0;
    };
    for (wchar_t c : text + L" ") {
        if (iswalnum(c)) {
            word += c;
            continue;
        }
        if (!nameLike()) return false;
        word.clear();
    }
    return true;
}

std::wstring Quoted(const TShownText &text) {
    return L"'" + text.Text + L"' (" + text.Where + L")";
}

} // namespace

bool IsWording(const std::wstring &text) {
    if (std::none_of(text.begin(), text.end(), [](wchar_t c) { return iswalpha(c); })) return false;
    return !IsAddress(text) && !IsKeyName(text) && !IsNameOnly(text);
}

void SaveEnglishTexts(const std::wstring &file, const std::vector<TShownText> &texts) {
    std::ofstream out(file.c_str(), std::ios::binary | std::ios::trunc);
    std::set<std::wstring> written;
    for (const TShownText &text : texts)
        if (written.insert(text.Text).second) out << WideToUtf8(text.Text) << '\n';
}

std::vector<std::wstring> TextsLeftEnglish(const std::wstring &file,
                                           const std::vector<TShownText> &texts) {
    std::ifstream in(file.c_str(), std::ios::binary);
    std::set<std::wstring> english;
    for (std::string line; std::getline(in, line);)
        english.insert(Utf8ToWide(line));
    std::vector<std::wstring> left;
    std::set<std::wstring> listed;
    for (const TShownText &text : texts)
        if (english.count(text.Text) && IsWording(text.Text) && listed.insert(text.Text).second)
            left.push_back(Quoted(text));
    return left;
}
