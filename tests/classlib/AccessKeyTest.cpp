// The access key of a caption, and which lines are not laid out in their characters' order.
#include "classlib/AccessKey.h"

#include <gtest/gtest.h>

TEST(AccessKey, TheFirstSingleAmpersandMarksTheKeyAndNoAmpersandShows) {
    constexpr size_t none = std::wstring::npos;
    struct Case {
        const wchar_t *caption, *shown;
        size_t key;
    } cases[] = {
        {L"", L"", none},
        {L"&Sync...", L"Sync...", 0},
        {L"E&xit", L"Exit", 1},
        {L"Rock && Roll", L"Rock & Roll", none},
        {L"&&A &B", L"&A B", 3},
        {L"&One &Two", L"One Two", 0}, // the key the dialog manager answers to
        {L"End&", L"End", none},
        {L"\u05E1&\u05E0\u05DB\u05E8\u05DF...", L"\u05E1\u05E0\u05DB\u05E8\u05DF...", 1},
        {L"One\r\nT&wo", L"One\r\nTwo", 6},
    };
    for (const auto &c : cases) {
        const TAccessKeyText split = SplitAccessKey(c.caption);
        EXPECT_EQ(split.Text, c.shown) << c.caption;
        EXPECT_EQ(split.Key, c.key) << c.caption;
    }
}

TEST(AccessKey, ScriptsWrittenRightToLeft) {
    struct Case {
        const wchar_t *text;
        bool rightToLeft;
    } cases[] = {
        {L"", false},
        {L"Sync...", false},
        {L"\u0421\u0438\u043D\u0445\u0440\u043E", false}, // Cyrillic
        {L"OK \u05E9\u05E0\u05D4", true},                 // Hebrew
        {L"\u0645\u0631\u062D\u0628\u0627", true},        // Arabic
        {L"\uFB2A", true},                                // Hebrew presentation form
        {L"\uFEFF", false},                               // a byte-order mark
    };
    for (const auto &c : cases)
        EXPECT_EQ(HoldsRightToLeftScript(c.text), c.rightToLeft) << c.text;
}
