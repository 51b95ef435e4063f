// The access key of a caption: "&" marks the letter after it, "&&" shows one "&", and the marks
// themselves do not show. Pure functions on text.
#pragma once

#include <string>

struct TAccessKeyText {
    std::wstring Text; // what shows
    // Where the marked letter is in Text; npos when none is marked. The first "&" that is not
    // doubled marks it, as the dialog manager reads the key; an "&" at the end marks nothing.
    size_t Key = std::wstring::npos;
};

TAccessKeyText SplitAccessKey(const std::wstring &caption);

// Whether Text holds a character of a script written right to left (Hebrew, Arabic and the
// others of U+0590 to U+08FF, and their presentation forms): a line that holds one is not laid
// out in the order of its characters.
bool HoldsRightToLeftScript(const std::wstring &text);
