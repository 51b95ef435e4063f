/*
 * Plain calculations for the help form: the popup's scaled width and its place in a work area, the
 * tree's scaled widths, and a search text split into upper-case words; nothing is kept between
 * calls.
 */
#include "HelpViewRules.h"

#include "classlib/SysUtils.h"

#include <algorithm>

namespace {

// Upper case for every script (the search ignores the case of Cyrillic letters too).
std::wstring UpperWord(const std::wstring &word) {
    // LCMapStringEx returns the characters written, or 0 when it fails; then UpperCase is used
    // instead.
    std::wstring upper(word.size(), L'\0');
    const int n = LCMapStringEx(LOCALE_NAME_INVARIANT, LCMAP_UPPERCASE, word.c_str(),
                                static_cast<int>(word.size()), upper.data(),
                                static_cast<int>(upper.size()), nullptr, nullptr, 0);
    return n > 0 ? upper.substr(0, static_cast<size_t>(n)) : UpperCase(word);
}

} // namespace

int HelpPopupWidth(int pixelsPerInch) {
    return MulDiv(350, pixelsPerInch, 96);
}

// Example: work area 0 to 1040 high, popup top 1000 and 200 high: the bottom 1200 overflows and
// 800 is inside, so the top becomes 800. The right edge is checked last, so a popup wider than the
// area starts left of it.
RECT FitHelpPopup(const RECT &bounds, const RECT &workArea) {
    RECT r = bounds;
    const int width = r.right - r.left;
    const int height = r.bottom - r.top;
    if (r.top < workArea.top) r.top = workArea.top;
    if (r.left < workArea.left) r.left = workArea.left;
    r.right = r.left + width;
    r.bottom = r.top + height;
    if (r.bottom > workArea.bottom) {
        r.top = r.top - height >= workArea.top ? r.top - height : workArea.bottom - height;
        r.bottom = r.top + height;
    }
    if (r.right > workArea.right) {
        r.left = workArea.right - width;
        r.right = workArea.right;
    }
    return r;
}

int FirstHelpTreeWidth(int clientWidth, int pixelsPerInch) {
    return clientWidth / 2 - MulDiv(20, pixelsPerInch, 96);
}

// Example at 96 pixels per inch: client 600 and splitter 4 give widest 496, so 550 becomes 496 and
// 50 becomes 100.
int FitHelpTreeWidth(int treeWidth, int clientWidth, int splitterWidth, int pixelsPerInch) {
    const int widest = clientWidth - splitterWidth - MulDiv(HelpTextMinWidth, pixelsPerInch, 96);
    return std::max(std::min(treeWidth, widest), MulDiv(HelpTreeMinWidth, pixelsPerInch, 96));
}

std::vector<std::wstring> SplitSearchWords(const std::wstring &text) {
    std::vector<std::wstring> words;
    std::wstring word;
    // The appended blank ends the last word: "a  b" gives A and B.
    for (wchar_t c : text + L' ') {
        if (c == L' ' || c == L'\t' || c == L'\r' || c == L'\n') {
            if (!word.empty()) words.push_back(UpperWord(word));
            word.clear();
        } else {
            word += c;
        }
    }
    return words;
}
