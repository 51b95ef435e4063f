// The texts a control holds to show now, as it shows them ("&" marks taken off where the control
// draws them as underlines): a caption, or the items it has in view (the rows of a list in its
// client area, the columns of a header, the tabs, panes and buttons of a bar, the chosen item of
// a drop-down list). None for a control that shows no text: a container's caption, a title bar's
// text, an image button's caption.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

std::vector<std::wstring> HeldTexts(HWND window);

// A caption as a control that draws "&" as an underline shows it: "&&" as "&", a single "&" gone.
std::wstring WithoutAccessMarks(const std::wstring &caption);
