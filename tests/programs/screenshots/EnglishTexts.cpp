/*
 * Saves an English run's distinct texts as UTF-8 lines, then reads them back in a translated run
 * and returns each text that stayed unchanged and counts as wording, once, with where it appears.
 */
#include "EnglishTexts.h"

#include "classlib/SysUtils.h"
#include "support/Wording.h"

#include <fstream>
#include <set>

namespace {

std::wstring Quoted(const TShownText &text) {
    return L"'" + text.Text + L"' (" + text.Where + L")";
}

} // namespace

void SaveEnglishTexts(const std::wstring &file, const std::vector<TShownText> &texts) {
    std::ofstream out(file.c_str(), std::ios::binary | std::ios::trunc);
    // Repeated texts are written once, in the order first seen.
    std::set<std::wstring> written;
    for (const TShownText &text : texts)
        if (written.insert(text.Text).second) out << WideToUtf8(text.Text) << '\n';
}

std::vector<std::wstring> TextsLeftEnglish(const std::wstring &file,
                                           const std::vector<TShownText> &texts) {
    std::ifstream in(file.c_str(), std::ios::binary);
    std::set<std::wstring> english;
    // A missing file leaves this set empty, so nothing is reported.
    for (std::string line; std::getline(in, line);)
        english.insert(Utf8ToWide(line));
    std::vector<std::wstring> left;
    std::set<std::wstring> listed;
    // A text shown in several controls is listed once, with its first control.
    for (const TShownText &text : texts)
        if (english.count(text.Text) && IsWording(text.Text) && listed.insert(text.Text).second)
            left.push_back(Quoted(text));
    return left;
}
