// The help window's arithmetic, apart from its windows: the popup's width and its place in
// the work area, the first size of the window, and the words of a search.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

// The popup is 350 pixels wide at 96 pixels per inch, in proportion on other screens (rounded).
int HelpPopupWidth(int pixelsPerInch);

// The popup's bounds kept inside a work area: a top above the area or a left edge left of it
// comes in; a popup that reaches below the area opens above its top instead when it fits
// there, else it ends at the area's bottom; one that reaches past the right edge ends there.
RECT FitHelpPopup(const RECT &bounds, const RECT &workArea);

// The tree's width in a window opened for the first time: half the client width less 20
// pixels at 96 pixels per inch (in proportion on other screens).
int FirstHelpTreeWidth(int clientWidth, int pixelsPerInch);

// The tree's width in a window of clientWidth with a splitter of splitterWidth: at most what
// leaves the text HelpTextMinWidth, at least the tree's own minimum HelpTreeMinWidth; both in
// pixels at 96 pixels per inch, in proportion on other screens.
constexpr int HelpTreeMinWidth = 100;
constexpr int HelpTextMinWidth = 100;
int FitHelpTreeWidth(int treeWidth, int clientWidth, int splitterWidth, int pixelsPerInch);

// The smallest help window, at 96 pixels per inch.
constexpr SIZE HelpWindowMinSize{231, 276};

// The words of a search text: split at blanks, empty pieces dropped, upper case.
std::vector<std::wstring> SplitSearchWords(const std::wstring &text);
