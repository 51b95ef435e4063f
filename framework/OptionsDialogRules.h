// The options dialog's rules that need no window: the hint mark-up of its page list, the page
// it starts on, and its first size.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

// A made page frame, as the page list's hint names it.
struct TOptionsHintPart {
    std::wstring Title;     // the page's title
    std::wstring FrameHint; // the frame's hint (its short part is shown)
    bool Active;            // the page shown now
};
// The list's hint: the base hint, then for each part with a hint a line "{\b\ul Title} - short
// hint" (active page) or "{\b Title} - short hint". Titles and hints are data: they are escaped
// so that they show as they are.
std::wstring BuildOptionsListHint(const std::wstring &baseHint,
                                  const std::vector<TOptionsHintPart> &parts);

// A page entry as the start page is looked for.
struct TOptionsPageRef {
    std::wstring Title, FrameClass;
};
// The first page of frameClass (letter case ignored); without a class the first page titled
// title (letter case ignored); else 0.
int FindStartPage(const std::vector<TOptionsPageRef> &pages, const std::wstring &title,
                  const std::wstring &frameClass);

// The dialog's size with its initial width and height (0: not given): both given replace the
// size; one alone sets its side and the other keeps the size's proportions.
SIZE OptionsDialogInitialSize(SIZE size, int initialWidth, int initialHeight);
