#include "classlib/ReadingOrder.h"

#include <gtest/gtest.h>

#include <windows.h>
#include <usp10.h>

#include <algorithm>
#include <vector>

namespace {

// Hebrew letters alef, bet and gimel, and "ms" in Hebrew (mem, gershayim, shin).
const std::wstring Alef = L"\u05D0", Bet = L"\u05D1", Gimel = L"\u05D2";
const std::wstring Ms = L"\u05DE\u05F4\u05E9";

bool IsMark(wchar_t c) {
    return c >= L'\u202A' && c <= L'\u202E';
}

// The characters of Text from left to right as a line of the given paragraph direction shows
// them (the system's bidirectional algorithm), without the embedding marks.
std::wstring VisualOrder(const std::wstring &text, bool rightToLeftParagraph) {
    std::vector<SCRIPT_ITEM> items(text.size() + 1);
    SCRIPT_CONTROL control{};
    SCRIPT_STATE state{};
    state.uBidiLevel = rightToLeftParagraph ? 1 : 0;
    int count = 0;
    if (FAILED(ScriptItemize(text.c_str(), static_cast<int>(text.size()),
                             static_cast<int>(items.size()), &control, &state, items.data(),
                             &count)))
        return L"(ScriptItemize failed)";
    std::vector<BYTE> levels(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        levels[static_cast<size_t>(i)] =
            static_cast<BYTE>(items[static_cast<size_t>(i)].a.s.uBidiLevel);
    std::vector<int> visualToLogical(static_cast<size_t>(count));
    if (FAILED(ScriptLayout(count, levels.data(), visualToLogical.data(), nullptr)))
        return L"(ScriptLayout failed)";
    std::wstring shown;
    for (int v : visualToLogical) {
        const SCRIPT_ITEM &item = items[static_cast<size_t>(v)];
        std::wstring run = text.substr(
            static_cast<size_t>(item.iCharPos),
            static_cast<size_t>(items[static_cast<size_t>(v) + 1].iCharPos - item.iCharPos));
        if (item.a.s.uBidiLevel & 1) std::reverse(run.begin(), run.end());
        shown += run;
    }
    shown.erase(std::remove_if(shown.begin(), shown.end(), IsMark), shown.end());
    return shown;
}

} // namespace

TEST(ReadingOrder, SignedNumbersAreEmbeddedLeftToRight) {
    const std::wstring L = L"\u202A", P = L"\u202C";
    struct TCase {
        std::wstring Text, Kept;
    };
    for (const TCase &c : std::vector<TCase>{
             {L"+45", L + L"+45" + P},
             {L"-3 " + Alef, L + L"-3" + P + L" " + Alef},
             {Alef + L" +3 " + Bet + L" 250 " + Ms,
              Alef + L" " + L + L"+3" + P + L" " + Bet + L" 250 " + Ms},
             {L"+1h 5m 3s 20ms", L + L"+1h" + P + L" 5m 3s 20ms"},
             {L"(-0.5%) \u2212"
              L"12:30",
              L"(" + L + L"-0.5%" + P + L") " + L + L"\u221212:30" + P},
             {L"\u00B1"
              L"20ms, +1,5",
              L +
                  L"\u00B1"
                  L"20ms" +
                  P + L", " + L + L"+1,5" + P},
             // No sign: a hyphen in a word or after a digit, a sign with no digit after it, a
             // separator that ends the text.
             {Ms + L"-1/10", Ms + L"-1/10"},
             {L"5-10 - + x+1", L"5-10 - + x+1"},
             {L"+2.", L + L"+2" + P + L"."},
             {L"", L""},
         })
        EXPECT_EQ(SignedNumbersKept(c.Text), c.Kept) << testing::PrintToString(c.Text);
}

TEST(ReadingOrder, RightToLeftTextIsOneEmbedding) {
    EXPECT_EQ(RightToLeftReadingText(L""), L"");
    EXPECT_EQ(RightToLeftReadingText(Alef + L" -1"), L"\u202B" + Alef + L" \u202A-1\u202C\u202C");
}

// What a reader sees: the line drawn left to right by a system that ignores the window's reading
// order still reads right to left, and a sign stays on the left of its digits.
TEST(ReadingOrder, MarkedLineShowsInRightToLeftOrder) {
    const std::wstring line = L"+3 " + Alef + L" 45 " + Bet + L" 250 " + Ms;
    const std::wstring msShown = Ms.substr(2) + Ms.substr(1, 1) + Ms.substr(0, 1);
    const std::wstring expected = msShown + L" 250 " + Bet + L" 45 " + Alef + L" +3";
    struct TCase {
        std::wstring Text;
        bool RightToLeftParagraph;
        std::wstring Shown;
    };
    for (const TCase &c : std::vector<TCase>{
             // As the program hands it to a control that draws left to right.
             {RightToLeftReadingText(line), false, expected},
             // And to one that honours the reading order: the same.
             {RightToLeftReadingText(line), true, expected},
             // Unmarked, a right-to-left line tears the sign from its number...
             {line, true, msShown + L" 250 " + Bet + L" 45 " + Alef + L" 3+"},
         })
        EXPECT_EQ(VisualOrder(c.Text, c.RightToLeftParagraph), c.Shown)
            << testing::PrintToString(c.Text) << " rtl paragraph " << c.RightToLeftParagraph;
    // ...and a left-to-right line reads its Hebrew words from the wrong end.
    EXPECT_NE(VisualOrder(line, false), expected);
}

// Latin words in a Hebrew caption keep their place when the line reads right to left.
TEST(ReadingOrder, LatinWordsStayInPlace) {
    EXPECT_EQ(VisualOrder(RightToLeftReadingText(Alef + L" SNTP " + Gimel), false),
              Gimel + L" SNTP " + Alef);
}
