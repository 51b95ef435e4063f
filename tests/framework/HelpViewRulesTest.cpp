// The help window's arithmetic: popup width and place, first tree width, search words, and the
// history with its scroll positions.
#include "framework/HelpHistory.h"
#include "framework/HelpViewRules.h"

#include <gtest/gtest.h>

namespace {

std::wstring Show(const RECT &r) {
    return std::to_wstring(r.left) + L"," + std::to_wstring(r.top) + L"," +
           std::to_wstring(r.right) + L"," + std::to_wstring(r.bottom);
}

} // namespace

TEST(HelpViewRules, PopupWidthFollowsThePixelsPerInch) {
    EXPECT_EQ(HelpPopupWidth(96), 350);
    EXPECT_EQ(HelpPopupWidth(120), 438); // 437.5 rounded
    EXPECT_EQ(HelpPopupWidth(144), 525);
    EXPECT_EQ(FirstHelpTreeWidth(768, 96), 364);
    EXPECT_EQ(FirstHelpTreeWidth(1152, 144), 546);
}

TEST(HelpViewRules, PopupStaysInsideTheWorkArea) {
    const RECT area{0, 0, 1024, 740};
    struct Case {
        RECT bounds;
        RECT expected;
        const char *why;
    } cases[] = {
        {{100, 100, 450, 200}, {100, 100, 450, 200}, "inside: unchanged"},
        {{100, 700, 450, 800}, {100, 600, 450, 700}, "below the bottom: above its top"},
        {{100, 60, 450, 760}, {100, 40, 450, 740}, "no room above: ends at the bottom"},
        {{-30, -10, 320, 90}, {0, 0, 350, 100}, "above and left: comes in"},
        {{900, 100, 1250, 200}, {674, 100, 1024, 200}, "past the right edge: ends there"},
        {{900, 720, 1250, 820}, {674, 620, 1024, 720}, "bottom right corner"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Show(FitHelpPopup(c.bounds, area)), Show(c.expected)) << c.why;
    // A work area that does not begin at 0 (a taskbar at the top, a second monitor).
    EXPECT_EQ(Show(FitHelpPopup({1100, 700, 1450, 800}, {1024, 20, 2048, 768})),
              Show({1100, 600, 1450, 700}));
}

TEST(HelpViewRules, TheTreeLeavesTheTextItsRoom) {
    struct Case {
        int tree, client, splitter, ppi, expected;
    } cases[] = {
        {200, 800, 3, 96, 200},  // fits: kept
        {5000, 800, 3, 96, 697}, // wider than the window: the text keeps 100
        {698, 800, 3, 96, 697},  // one pixel too wide
        {697, 800, 3, 96, 697},  // just fits
        {30, 800, 3, 96, 100},   // below the tree's own minimum
        {400, 150, 3, 96, 100},  // a window too small for both: the tree's minimum wins
        // both minimums in proportion to the screen
        {5000, 1200, 4, 144, 1046},
        {30, 1200, 4, 144, 150},
        {400, 200, 6, 192, 200},
    };
    for (const auto &c : cases)
        EXPECT_EQ(FitHelpTreeWidth(c.tree, c.client, c.splitter, c.ppi), c.expected)
            << c.tree << " in " << c.client << " at " << c.ppi;
}

TEST(HelpViewRules, SearchWordsAreSplitAtBlanksInUpperCase) {
    using W = std::vector<std::wstring>;
    EXPECT_EQ(SplitSearchWords(L"tray icon"), (W{L"TRAY", L"ICON"}));
    EXPECT_EQ(SplitSearchWords(L"  Sync\t  now \r\n"), (W{L"SYNC", L"NOW"}));
    EXPECT_EQ(SplitSearchWords(L"часы Время"), (W{L"ЧАСЫ", L"ВРЕМЯ"}));
    EXPECT_TRUE(SplitSearchWords(L"   ").empty());
    EXPECT_TRUE(SplitSearchWords(L"").empty());
}

TEST(HelpHistory, BackAndForwardKeepEachTopicsScrollPosition) {
    THelpHistory history;
    EXPECT_FALSE(history.CanBack());
    EXPECT_FALSE(history.CanForward());
    history.Add(L"App");
    history.Add(L"App.Options");
    history.Add(L"app.options"); // the same topic: no new entry
    EXPECT_EQ(history.Count(), 2);
    history.RememberScrollPos(L"App.Options", 120);
    history.Add(L"App.Tray");
    history.RememberScrollPos(L"App", 5); // not the current entry: ignored
    EXPECT_EQ(history.Entries(0).ScrollPos, -1);

    ASSERT_TRUE(history.CanBack());
    const THelpHistoryEntry &back = history.Back();
    EXPECT_EQ(back.Topic, L"App.Options");
    EXPECT_EQ(back.ScrollPos, 120);
    EXPECT_TRUE(history.CanForward());
    EXPECT_EQ(history.Forward().Topic, L"App.Tray");
    EXPECT_FALSE(history.CanForward());

    // A new topic after going back drops the entries ahead.
    history.Back();
    history.Back();
    history.Add(L"App.Search");
    EXPECT_EQ(history.Count(), 2);
    EXPECT_EQ(history.Index(), 1);
    EXPECT_FALSE(history.CanForward());

    history.Clear();
    EXPECT_EQ(history.Index(), -1);
    EXPECT_FALSE(history.CanForward());
}
