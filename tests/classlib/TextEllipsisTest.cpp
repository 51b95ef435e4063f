// A text shortened in its middle keeps its start and its end: a path its last part, any other
// text both ends, a pair of surrogates whole; measured here one pixel per character.
#include "classlib/TextEllipsis.h"

#include <gtest/gtest.h>

TEST(PathEllipsis, KeepsTheStartAndTheEnd) {
    const TTextMeasure perCharacter = [](const std::wstring &text) {
        return static_cast<int>(text.size());
    };
    struct {
        const wchar_t *Text;
        int Width;
        const wchar_t *Shown;
    } cases[] = {
        {L"", 0, L""},
        {L"Synchronizing", 13, L"Synchronizing"},
        // No separator: the start takes the odd character.
        {L"Synchronizing the clock", 10, L"Synch\u2026lock"},
        {L"Synchronizing the clock", 11, L"Synch\u2026clock"},
        // A path keeps its last part whole, and what fits of its start.
        {L"C:\\Program Files\\Orvix\\orvix.log", 20, L"C:\\Progra\u2026\\orvix.log"},
        {L"/var/log/orvix/sync.log", 12, L"/v\u2026/sync.log"},
        // A last part that leaves no room for a start: both ends of the whole.
        {L"C:\\a-very-long-file-name.txt", 12, L"C:\\a-v\u2026e.txt"},
        {L"C:\\Logs\\orvix.log", 10, L"C:\\Lo\u2026.log"},
        // A separator that starts the text is no path's.
        {L"\\abcdefghij", 5, L"\\a\u2026ij"},
        // Room for one character: the start's; for none, the ellipsis alone.
        {L"Synchronizing", 2, L"S\u2026"},
        {L"Synchronizing", 1, L"\u2026"},
        {L"Synchronizing", 0, L"\u2026"},
        // A surrogate pair is kept or left out whole.
        {L"a\U0001F600bcdef", 4, L"a\u2026ef"},
        {L"abcde\U0001F600f", 4, L"ab\u2026f"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(PathEllipsis(c.Text, c.Width, perCharacter), c.Shown)
            << testing::PrintToString(std::wstring(c.Text)) << " in " << c.Width;
}
