// What showing one help topic may write. Help mark-up comes partly from language files, which
// users download: however it nests, includes or links, one budget bounds the topic. The rich
// text spends it on every character it writes, the titles of its links included; the expansion
// that feeds the rich text stops where the rich text could not follow.
#pragma once

#include <cstddef>

// Characters of one topic's rich text (ASCII, so its bytes too). Far above any real topic (the
// program's longest is a few thousand), and little enough for the rich text control to show in
// a moment: under Wine it lays out and shows this much, links placed, in about a second.
constexpr size_t MaxHelpTopicSize = 128u << 10;

// Under Wine the rich text control lays out a run of text between two line breaks in time that
// grows with the square of its length, whatever styles the run holds (one line of 10 KB takes
// seconds). One topic's runs may spend this much, each the square of its length: as much as
// one paragraph of 2048 characters, ten times what the program's longest topic spends. Once it
// is spent, a run is broken with a line break at its first blank after HelpBrokenRunSize
// characters, or at twice that without a blank, so the control's work stays linear.
constexpr size_t HelpLayoutBudget = size_t{2048} * 2048;
constexpr size_t HelpBrokenRunSize = 64;

class THelpBudget {
public:
    explicit THelpBudget(size_t size = MaxHelpTopicSize) : FLeft(size) {}

    // Takes Size characters; false, taking nothing, when fewer are left. What does not fit is
    // left out whole, so a later smaller piece may still fit.
    bool Spend(size_t size) {
        if (size > FLeft) return false;
        FLeft -= size;
        return true;
    }
    size_t Left() const { return FLeft; }

private:
    size_t FLeft;
};
