/*
 * Keeps one process-wide store of help lines and one of variable lines, and answers topic lookups
 * through an index built from the topic store on first need. The topic list's OnChange only marks
 * the index stale; the next lookup rescans every line once, recording the first header of each
 * name, the header indices under each dotted parent name and the joined text size of each block.
 * Alias results are cached inside that same index, so the cache goes whenever the store changes.
 * Variables are found by a linear scan with SameText.
 */
#include "HelpTopics.h"

#include "foundation/LanguageConsts.h"

#include <unordered_map>

const wchar_t *const OptionsDialogListBoxHint =
    L"OptionsDialog_ListBoxHint=This is a list of all categories of options available in this "
    L"application. The currently selected category is highlighted.";

namespace {

// Only ASCII a to z are folded, so names differing in the case of any other letter stay distinct.
wchar_t UpperAZ(wchar_t c) {
    return c >= L'a' && c <= L'z' ? static_cast<wchar_t>(c - L'a' + L'A') : c;
}

// Key of Headers and Children: "Main.Intro" and "MAIN.intro" both become "MAIN.INTRO".
std::wstring HelpNameKey(const std::wstring &name) {
    std::wstring key = name;
    for (wchar_t &c : key)
        c = UpperAZ(c);
    return key;
}

bool IsHeader(const std::wstring &line) {
    return !line.empty() && line[0] == L'[';
}

// Where the headers are, so that a lookup does not read the whole store. Rebuilt after the
// store has changed.
struct THelpIndex {
    std::unordered_map<std::wstring, int> Headers;               // first header of each name
    std::unordered_map<std::wstring, std::vector<int>> Children; // by parent, in store order
    std::unordered_map<int, size_t> TextSizes;                   // by line that begins with "["
    // Where each topic already resolved leads: a long alias chain is walked once, and a title
    // line is read once, not once per lookup.
    std::unordered_map<int, int> Resolved;
};

struct THelpUnit {
    THelpUnit() {
        RegisterLanguageConstants({OptionsDialogListBoxHint});
        Topics.OnChange = [this](TObject *sender) { TopicsChanged(sender); };
    }
    void TopicsChanged(TObject *) { IndexValid = false; }

    THelpIndex &Index() {
        if (IndexValid) return FIndex;
        FIndex = THelpIndex();
        // Lines before the first "[" line belong to no block and count towards no size.
        int block = -1; // the line that began the current block
        for (int i = 0; i < Topics.Count(); ++i) {
            std::wstring line = Topics.Get(i);
            if (IsHeader(line)) {
                block = i;
                FIndex.TextSizes[i] = 0;
            } else if (block >= 0) {
                size_t &size = FIndex.TextSizes[block];
                // Matches GetHelpTopicTextAt's CR LF joining: text lines "ab" and "cde" give 2,
                // then 2 + 2 + 3 = 7.
                size += (i > block + 1 ? 2 : 0) + line.size(); // CR LF between lines
            }
            // A line such as "[x" still starts a block for sizes and text, but has no name; "[]"
            // is a header with an empty name.
            if (line.size() < 2 || line[0] != L'[' || line.back() != L']') continue;
            std::wstring key = HelpNameKey(line.substr(1, line.size() - 2));
            // A later header of the same name is found by no lookup and is listed under no parent.
            if (!FIndex.Headers.emplace(key, i).second) continue; // hidden by the first one
            size_t dot = key.rfind(L'.');
            // rfind splits at the last dot, so "A.B.C" is listed under "A.B" only, never under
            // "A".
            if (dot != std::wstring::npos) FIndex.Children[key.substr(0, dot)].push_back(i);
        }
        IndexValid = true;
        return FIndex;
    }

    TStringList Topics;
    TStringList Variables;

private:
    THelpIndex FIndex;
    bool IndexValid = false;
};

// Never freed: help components of forms freed late at exit still leave the store.
THelpUnit &HelpUnit() {
    // Deliberately never deleted, so the store outlives every static and late-freed form.
    static THelpUnit *unit = new THelpUnit;
    return *unit;
}

} // namespace

TStringList &GlobalHelpTopics() {
    return HelpUnit().Topics;
}

TStringList &GlobalHelpVariables() {
    return HelpUnit().Variables;
}

bool SameHelpName(const std::wstring &a, const std::wstring &b) {
    return a.size() == b.size() && StartsWithHelpName(a, b);
}

bool StartsWithHelpName(const std::wstring &s, const std::wstring &prefix) {
    if (s.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (UpperAZ(s[i]) != UpperAZ(prefix[i])) return false;
    return true;
}

int FindHelpTopic(const std::wstring &name) {
    const THelpIndex &index = HelpUnit().Index();
    auto it = index.Headers.find(HelpNameKey(name));
    return it == index.Headers.end() ? -1 : it->second;
}

int ResolveHelpTopic(int index) {
    const TStringList &topics = GlobalHelpTopics();
    std::unordered_map<int, int> &resolved = HelpUnit().Index().Resolved;
    const int passing = -2; // on the way being followed now
    std::vector<int> path;
    int result = index;
    // The bound keeps result + 1, the title line, inside the store; a header on the last line is
    // returned as it is, uncached.
    while (result >= 0 && result <= topics.Count() - 2) {
        auto [known, added] = resolved.emplace(result, passing);
        if (!added) {
            // An alias chain that comes back to a topic already passed has no end.
            result = known->second == passing ? -1 : known->second;
            break;
        }
        path.push_back(result);
        std::wstring title = topics.Get(result + 1);
        if (title.empty() || title[0] != L'!') break;
        result = FindHelpTopic(title.substr(1));
    }
    // Every header on the path, including aliases in the middle, now leads straight to the final
    // result on later calls.
    for (int passed : path)
        resolved[passed] = result;
    return result;
}

std::wstring GetHelpTopicName(int index) {
    const TStringList &topics = GlobalHelpTopics();
    if (index < 0 || index >= topics.Count()) return {};
    std::wstring line = topics.Get(index);
    // Drops the first and the last character without checking that they are brackets.
    return line.size() < 2 ? std::wstring() : line.substr(1, line.size() - 2);
}

std::wstring GetHelpTopicTextAt(int index) {
    const TStringList &topics = GlobalHelpTopics();
    if (index < 0) return {};
    std::wstring text;
    // Starts after the header, so the title line is the text's first line.
    for (int i = index + 1; i < topics.Count(); ++i) {
        std::wstring line = topics.Get(i);
        if (IsHeader(line)) break;
        if (i > index + 1) text += L"\r\n";
        text += line;
    }
    return text;
}

size_t GetHelpTopicTextSize(int index) {
    if (index < 0) return 0;
    const std::unordered_map<int, size_t> &sizes = HelpUnit().Index().TextSizes;
    auto it = sizes.find(index);
    // An index that began no block, such as a text line, is measured by building its text.
    return it != sizes.end() ? it->second : GetHelpTopicTextAt(index).size();
}

std::wstring GetHelpTopicText(const std::wstring &name) {
    return GetHelpTopicTextAt(ResolveHelpTopic(FindHelpTopic(name)));
}

void GetHelpTopicChildren(int index, std::vector<int> &children) {
    children.clear();
    std::wstring parent = GetHelpTopicName(index);
    // Any header whose name is empty (index out of range or "[]") has no children.
    if (parent.empty()) return;
    const THelpIndex &help = HelpUnit().Index();
    auto it = help.Children.find(HelpNameKey(parent));
    if (it != help.Children.end()) children = it->second;
}

void AddHelpVariable(const std::wstring &name, const std::wstring &value) {
    GlobalHelpVariables().Add(name + L"=" + value);
}

namespace {

int FindHelpVariable(const std::wstring &name) {
    const TStringList &variables = GlobalHelpVariables();
    for (int i = 0; i < variables.Count(); ++i) {
        std::wstring line = variables.Get(i);
        size_t eq = line.find(L'=');
        // The first matching line wins, and AddHelpVariable only appends, so a later definition of
        // the same name is never read; lines without "=" are skipped.
        if (eq != std::wstring::npos && SameText(line.substr(0, eq), name)) return i;
    }
    return -1;
}

} // namespace

std::wstring GetHelpVariable(const std::wstring &name) {
    int i = FindHelpVariable(name);
    if (i < 0) return {};
    std::wstring line = GlobalHelpVariables().Get(i);
    // Splits at the first "=", so the value itself may contain "=".
    return line.substr(line.find(L'=') + 1);
}

bool HelpVariableExists(const std::wstring &name) {
    return FindHelpVariable(name) >= 0;
}
