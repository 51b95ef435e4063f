// The texts a shown window gives its user to read, each with the control that shows it, so that
// the texts of one window in two languages can be compared.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

struct TShownText {
    std::wstring Text;  // as it reads (ReadableText)
    std::wstring Where; // the control that shows it
};

// The window's caption and menu bar, and what its visible controls show: captions, tabs,
// column headers, the shown rows of trees, tool bar buttons, status bar panels and the
// paragraphs of rich text. The rows of lists and the text of edits are the user's data, not
// the window's wording, and are left out.
std::vector<TShownText> ShownTexts(HWND top);

// Text as it reads: "&" marks taken out ("&&" is one "&"), reading-order marks dropped, line
// breaks read as one blank, blanks at both ends trimmed.
std::wstring ReadableText(const std::wstring &text);
