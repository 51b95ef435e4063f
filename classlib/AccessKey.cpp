/*
 * Removes the "&" marks from a caption in one pass, noting where the first undoubled mark falls,
 * and tests text for right-to-left characters.
 */
#include "AccessKey.h"

#include <algorithm>

TAccessKeyText SplitAccessKey(const std::wstring &caption) {
    TAccessKeyText result;
    result.Text.reserve(caption.size());
    for (size_t i = 0; i < caption.size(); ++i) {
        if (caption[i] != L'&') {
            result.Text += caption[i];
        } else if (i + 1 < caption.size()) {
            // Key takes Text's length so far: "Save && &Exit" gives Text "Save & Exit" and Key 7.
            if (caption[i + 1] != L'&' && result.Key == std::wstring::npos)
                result.Key = result.Text.size();
            result.Text += caption[++i];
        }
    }
    return result;
}

bool HoldsRightToLeftScript(const std::wstring &text) {
    return std::any_of(text.begin(), text.end(), [](wchar_t c) {
        return (c >= L'\u0590' && c <= L'\u08FF') || (c >= L'\uFB1D' && c <= L'\uFDFF') ||
               (c >= L'\uFE70' && c <= L'\uFEFC');
    });
}
