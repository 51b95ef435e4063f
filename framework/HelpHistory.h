// The topics visited in the help window, each with the first visible character of its text when
// the window left it, and the entry shown now.
#pragma once

#include <string>
#include <vector>

struct THelpHistoryEntry {
    std::wstring Topic;
    int ScrollPos = -1; // character index of the first visible line; -1 while never left
};

class THelpHistory {
public:
    int Count() const { return static_cast<int>(FEntries.size()); }
    // The current entry's position; -1 while the history is empty.
    int Index() const { return FIndex; }
    const THelpHistoryEntry &Entries(int index) const { return FEntries.at(index); }

    // Nothing when the current entry already is Topic (names compared as topic names);
    // otherwise the entries after the current one go, Topic is appended and becomes current.
    void Add(const std::wstring &topic);
    // Keeps ScrollPos with the current entry when that entry is the topic shown.
    void RememberScrollPos(const std::wstring &shownTopic, int scrollPos);
    bool CanBack() const { return FIndex > 0; }
    bool CanForward() const { return FIndex != -1 && FIndex < Count() - 1; }
    // One entry back or forward (when possible); the entry that is current afterwards.
    const THelpHistoryEntry &Back();
    const THelpHistoryEntry &Forward();
    void Clear();

private:
    std::vector<THelpHistoryEntry> FEntries;
    int FIndex = -1;
};
