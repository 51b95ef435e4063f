/*
 * Helpers for the options dialog that take plain values and return the page list's hint text, the
 * index of the page to start on, and the first window size.
 */
#include "OptionsDialogRules.h"

#include "classlib/SysUtils.h"
#include "framework/HelpExpand.h"
#include "framework/OptionsPage.h"

std::wstring BuildOptionsListHint(const std::wstring &baseHint,
                                  const std::vector<TOptionsHintPart> &parts) {
    std::wstring hint = baseHint;
    for (const TOptionsHintPart &part : parts) {
        if (part.FrameHint.empty()) continue;
        hint += part.Active ? L"\r\n{\\b\\ul " : L"\r\n{\\b ";
        hint +=
            EscapeHelpMarkup(part.Title) + L"} - " + EscapeHelpMarkup(ShortHintOf(part.FrameHint));
    }
    return hint;
}

int FindStartPage(const std::vector<TOptionsPageRef> &pages, const std::wstring &title,
                  const std::wstring &frameClass) {
    for (size_t i = 0; i < pages.size(); ++i)
        if (!frameClass.empty() && SameText(pages[i].FrameClass, frameClass))
            return static_cast<int>(i);
    // A class that is given but matches no page returns 0 without trying the title.
    if (frameClass.empty() && !title.empty())
        for (size_t i = 0; i < pages.size(); ++i)
            if (SameText(pages[i].Title, title)) return static_cast<int>(i);
    return 0;
}

SIZE OptionsDialogInitialSize(SIZE size, int initialWidth, int initialHeight) {
    if (initialWidth > 0 && initialHeight > 0) return {initialWidth, initialHeight};
    // One given side scales the other: size {400,300} with width 600 gives {600,
    // MulDiv(300,600,400)} = {600,450}; a zero side in size returns size unchanged.
    if (initialWidth > 0 && size.cx > 0)
        return {initialWidth, MulDiv(size.cy, initialWidth, size.cx)};
    if (initialHeight > 0 && size.cy > 0)
        return {MulDiv(size.cx, initialHeight, size.cy), initialHeight};
    return size;
}
