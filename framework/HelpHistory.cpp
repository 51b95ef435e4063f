/*
 * Holds the help window's back/forward list. Add drops the entries after the current one, unless
 * that entry already is the topic, then appends. Back and Forward only move the index.
 */
#include "HelpHistory.h"

#include "framework/HelpTopics.h"

void THelpHistory::Add(const std::wstring &topic) {
    if (FIndex >= 0 && SameHelpName(FEntries[FIndex].Topic, topic)) return;
    // With FIndex -1 this empties the list. At index 1 of 4 entries, two stay, the new one becomes
    // the third, and FIndex becomes 2.
    FEntries.resize(static_cast<size_t>(FIndex + 1));
    FEntries.push_back({topic, -1});
    FIndex = Count() - 1;
}

void THelpHistory::RememberScrollPos(const std::wstring &shownTopic, int scrollPos) {
    if (FIndex >= 0 && SameHelpName(FEntries[FIndex].Topic, shownTopic))
        FEntries[FIndex].ScrollPos = scrollPos;
}

const THelpHistoryEntry &THelpHistory::Back() {
    if (CanBack()) --FIndex;
    return FEntries.at(FIndex);
}

const THelpHistoryEntry &THelpHistory::Forward() {
    if (CanForward()) ++FIndex;
    return FEntries.at(FIndex);
}

void THelpHistory::Clear() {
    FEntries.clear();
    FIndex = -1;
}
