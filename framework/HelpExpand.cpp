#include "HelpExpand.h"

#include "HelpLinks.h"
#include "HelpTopics.h"

#include <algorithm>

namespace {

const wchar_t CR = L'\r';
const wchar_t LF = L'\n';

bool EndsName(wchar_t c) {
    return c == 0 || c == CR || c == L' ' || c == L'}';
}

bool EndsVariableName(wchar_t c) {
    return !IsHelpVariableNameCharacter(c);
}

// Calls visit(level, child) for each entry of a list of child links, in the list's order (each
// child followed by its own list when recursive), until visit returns false. A chain of
// sub-topics may be deep: the walk keeps its own stack.
template <class TVisit> void ForEachChildLink(int index, bool recursive, int level, TVisit visit) {
    if (GetHelpTopicName(index).empty()) return;
    struct TLevel {
        std::vector<int> Children;
        size_t Next;
        int Level;
    };
    std::vector<TLevel> stack(1);
    GetHelpTopicChildren(index, stack.back().Children);
    stack.back().Next = 0;
    stack.back().Level = level;
    while (!stack.empty()) {
        TLevel &top = stack.back();
        if (top.Next == top.Children.size()) {
            stack.pop_back();
            continue;
        }
        const int child = top.Children[top.Next++];
        const int childLevel = top.Level;
        if (!visit(childLevel, child)) return;
        if (!recursive) continue;
        std::vector<int> grandChildren;
        GetHelpTopicChildren(child, grandChildren);
        if (!grandChildren.empty()) stack.push_back({std::move(grandChildren), 0, childLevel + 1});
    }
}

// The size of BuildChildLinks, found without building it; Limit + 1 as soon as it passes Limit.
size_t ChildLinksSize(int index, bool recursive, size_t limit) {
    size_t size = 0;
    bool first = true;
    ForEachChildLink(index, recursive, 1, [&](int level, int child) {
        size += (first ? 0 : 2) + 4 * static_cast<size_t>(level - 1) + 8 +
                GetHelpTopicName(child).size();
        first = false;
        if (size <= limit) return true;
        size = limit + 1;
        return false;
    });
    return size;
}

// The scan of ExpandHelpText. The text still to be scanned is kept reversed, so that taking
// the next character and putting inserted text in front of it cost only what they move, and
// nothing is ever erased from its middle: every character is scanned once.
class THelpExpander {
public:
    // OutputLimit: the result ends there. InsertLimit: what may be inserted at most. FirstLine:
    // only the first line is wanted, the scan ends with the first line break written.
    THelpExpander(const std::wstring &topicName, const std::wstring &text, size_t outputLimit,
                  size_t insertLimit, bool firstLine)
        : FTopicName(topicName), FRest(text.rbegin(), text.rend()),
          FBaseTopic(ResolveHelpTopic(FindHelpTopic(topicName))), FOutputLimit(outputLimit),
          FInsertLeft(insertLimit), FFirstLine(firstLine) {}

    std::wstring Run() {
        while (!FRest.empty() && !FLineDone && FOut.size() < FOutputLimit) {
            if (FOut.empty() && At(0) == L'!') {
                IncludeMark(1);
            } else if (At(0) == CR && At(1) == LF && At(2) == L'!') {
                // The line break stays; the include after it starts a line of its own.
                Advance();
                Advance();
                if (!FLineDone && FOut.size() < FOutputLimit) IncludeMark(1);
            } else if (At(0) == L'{' && At(1) == L'?') {
                Condition();
            } else if (At(0) == L'>' && At(1) == L'!') {
                IncludeMark(2);
            } else if (At(0) == L'>') {
                Word();
            } else {
                Advance();
            }
        }
        return FOut;
    }

private:
    // An include that is being scanned: it ends when the rest has shrunk to End characters.
    struct TFrame {
        size_t End;
        int Topic;
    };
    // A list of child links, sized once and built once per expansion.
    struct TChildList {
        bool Sized = false;
        size_t Size = 0;
        std::wstring Text;
    };

    wchar_t At(size_t offset) const {
        return offset < FRest.size() ? FRest[FRest.size() - 1 - offset] : 0;
    }

    std::wstring Peek(size_t offset, size_t count) const {
        std::wstring s;
        for (size_t i = 0; i < count; ++i)
            s += At(offset + i);
        return s;
    }

    // Characters from offset up to the first end character or the end of the text.
    size_t NameLength(size_t offset, bool (*ends)(wchar_t)) const {
        size_t n = 0;
        while (offset + n < FRest.size() && !ends(At(offset + n)))
            ++n;
        return n;
    }

    void PopFinishedFrames() {
        while (!FFrames.empty() && FRest.size() <= FFrames.back().End)
            FFrames.pop_back();
    }

    // Takes the next character. The groups it opens and closes are counted (escaped braces do
    // not count), so that the end of a block whose condition held is known when it comes.
    wchar_t Take(bool popFrames = true) {
        wchar_t c = FRest.back();
        FRest.pop_back();
        if (FEscaped)
            FEscaped = false;
        else if (c == L'\\')
            FEscaped = true;
        else if (c == L'{')
            ++FDepth;
        else if (c == L'}')
            --FDepth;
        if (popFrames) PopFinishedFrames();
        return c;
    }

    void Skip(size_t count, bool popFrames = true) {
        for (; count > 0 && !FRest.empty(); --count)
            Take(false);
        if (popFrames) PopFinishedFrames();
    }

    // Drops characters that are not counted as groups: a condition's header and what a failed
    // condition drops, which open and close as much as each other.
    void Discard(size_t count) {
        FRest.resize(FRest.size() - std::min(count, FRest.size()));
        PopFinishedFrames();
    }

    // Data that does not fit the result is left out whole.
    void Write(const std::wstring &data) {
        if (data.size() > FOutputLimit - FOut.size()) return;
        FOut += data;
        if (FFirstLine && data.find_first_of(L"\r\n") != std::wstring::npos) FLineDone = true;
    }

    void Advance() {
        if (FOut.size() >= FOutputLimit) return; // the scan ends
        if (!FEscaped && At(0) == L'}' && !FOpenBlocks.empty() && FOpenBlocks.back() == FDepth) {
            // The end of a block whose condition held: its content stays, the brace goes.
            FRest.pop_back();
            FOpenBlocks.pop_back();
            PopFinishedFrames();
            return;
        }
        wchar_t c = Take();
        FOut += c;
        if (FFirstLine && (c == CR || c == LF)) FLineDone = true;
    }

    size_t InsertRoom() const { return FInsertLeft; }

    // Counts inserted text against the limit; false when it would pass it.
    bool Spend(size_t size) {
        if (size > FInsertLeft) return false;
        FInsertLeft -= size;
        return true;
    }

    void InsertInFront(const std::wstring &text, int topic) {
        if (topic >= 0) FFrames.push_back({FRest.size(), topic});
        FRest.append(text.rbegin(), text.rend());
    }

    bool IsBeingExpanded(int topic) const {
        return topic == FBaseTopic ||
               std::any_of(FFrames.begin(), FFrames.end(),
                           [topic](const TFrame &f) { return f.Topic == topic; });
    }

    // Replaces the mark (Prefix characters, then the topic name) by the topic's text, which is
    // built only once it is known to fit. The include that holds the mark still counts as
    // being expanded, also when the mark is its last text: a topic that ends by including
    // itself must not start again.
    void IncludeMark(size_t prefix) {
        size_t n = NameLength(prefix, EndsName);
        std::wstring name = Peek(prefix, n);
        Skip(prefix + n, false);
        int topic = ResolveHelpTopic(FindHelpTopic(name));
        if (topic >= 0 && !IsBeingExpanded(topic) && FFrames.size() < MaxHelpIncludeDepth) {
            size_t size = GetHelpTopicTextSize(topic);
            if (size > 0 && Spend(size)) InsertInFront(GetHelpTopicTextAt(topic), topic);
        }
        PopFinishedFrames();
    }

    void Condition() {
        size_t n = NameLength(2, EndsName);
        std::wstring name = Peek(2, n);
        size_t end = 2 + n;
        if (end >= FRest.size()) {
            Discard(FRest.size());
            return;
        }
        wchar_t ender = At(end);
        if (ender == L'}') {
            Discard(end + 1); // a block without content
            return;
        }
        Discard(ender == L' ' ? end + 1 : end); // a CR stays as the first character of the content
        FEscaped = false;
        bool holds = !name.empty() && name[0] == L'!' ? !HelpVariableExists(name.substr(1))
                                                      : HelpVariableExists(name);
        if (holds)
            FOpenBlocks.push_back(FDepth);
        else
            DiscardBlock();
    }

    // The content of a block whose condition fails, up to its closing brace (inner groups
    // counted, escaped braces not) or the end.
    void DiscardBlock() {
        int depth = 0;
        bool escaped = false;
        while (!FRest.empty()) {
            wchar_t c = FRest.back();
            FRest.pop_back();
            if (escaped)
                escaped = false;
            else if (c == L'\\')
                escaped = true;
            else if (c == L'{')
                ++depth;
            else if (c == L'}' && depth-- == 0)
                break;
        }
        PopFinishedFrames();
    }

    void InsertChildLinks(bool recursive) {
        TChildList &list = FChildLists[recursive ? 1 : 0];
        const int index = FindHelpTopic(FTopicName);
        if (!list.Sized) {
            list.Size = ChildLinksSize(index, recursive, InsertRoom());
            list.Sized = true;
        }
        if (list.Size == 0 || !Spend(list.Size)) return;
        if (list.Text.empty()) list.Text = BuildChildLinks(index, recursive, 1);
        InsertInFront(list.Text, -1);
    }

    void Word() {
        size_t n = NameLength(1, EndsVariableName);
        if (n == 0) {
            Advance();
            return;
        }
        std::wstring word = Peek(1, n);
        Skip(1 + n);
        if (SameHelpName(word, L"linkstochilds")) {
            InsertChildLinks(false);
        } else if (SameHelpName(word, L"linkstochildsrecursive")) {
            InsertChildLinks(true);
        } else {
            std::wstring value = GetHelpVariable(word);
            // Its data is longer still.
            if (value.size() > std::min(InsertRoom(), FOutputLimit - FOut.size())) return;
            std::wstring data = EscapeHelpMarkup(value);
            if (!MakeHelpLink(value).empty()) data = L"{\\ul " + data + L"}";
            if (data.size() <= FOutputLimit - FOut.size() && Spend(data.size())) Write(data);
        }
    }

    std::wstring FTopicName;
    std::wstring FOut;
    std::wstring FRest;
    int FBaseTopic;
    size_t FOutputLimit;
    size_t FInsertLeft;
    bool FFirstLine;
    bool FLineDone = false;
    std::vector<TFrame> FFrames;
    // Groups opened minus closed by the characters taken so far, and whether the last one
    // taken escapes the next.
    long FDepth = 0;
    bool FEscaped = false;
    // Blocks whose condition held and whose closing brace has not come yet: the group count
    // at which each began, innermost last.
    std::vector<long> FOpenBlocks;
    TChildList FChildLists[2]; // not recursive, recursive
};

} // namespace

bool IsHelpVariableNameCharacter(wchar_t c) {
    return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') || (c >= L'0' && c <= L'9') ||
           c == L'_';
}

std::wstring EscapeHelpMarkup(const std::wstring &data) {
    std::wstring s;
    s.reserve(data.size());
    for (wchar_t c : data) {
        if (c == L'\\' || c == L'{' || c == L'}') s += L'\\';
        s += c;
    }
    return s;
}

std::wstring ExpandHelpText(const std::wstring &topicName, const std::wstring &text) {
    return ExpandHelpText(topicName, text, THelpBudget());
}

std::wstring ExpandHelpText(const std::wstring &topicName, const std::wstring &text,
                            const THelpBudget &budget) {
    return THelpExpander(topicName, text, budget.Left(), MaxHelpInsertSize, false).Run();
}

std::wstring ExpandHintText(const std::wstring &text, const std::wstring &topicName) {
    return ExpandHelpText(topicName, text.substr(0, text.find(L"\r\n[")));
}

std::wstring BuildChildLinks(int index, bool recursive, int level) {
    std::wstring result;
    ForEachChildLink(index, recursive, level, [&](int childLevel, int child) {
        if (!result.empty()) result += L"\r\n";
        for (int i = 1; i < childLevel; ++i)
            result += L"\\tab";
        result += L"{\\link " + GetHelpTopicName(child) + L"}";
        return true;
    });
    return result;
}

std::wstring GetHelpTopicTitle(int index) {
    return GetHelpTopicTitle(index, THelpBudget());
}

std::wstring GetHelpTopicTitle(int index, const THelpBudget &budget) {
    index = ResolveHelpTopic(index);
    if (index < 0 || index + 1 >= GlobalHelpTopics().Count()) return {};
    std::wstring line = GlobalHelpTopics().Get(index + 1);
    if (!line.empty() && line[0] == L'[') return {};
    std::wstring title = THelpExpander(L"", line, std::min(MaxHelpTitleSize, budget.Left()),
                                       MaxHelpTitleInsertSize, true)
                             .Run();
    return title.substr(0, title.find_first_of(L"\r\n"));
}

std::vector<std::wstring> GetHelpTips(bool raw) {
    std::wstring text = GetHelpTopicText(L"App.Tips");
    if (!raw) text = ExpandHelpText(L"App.Tips", text);
    std::vector<std::wstring> tips;
    size_t pos = text.find(L"{\\b");
    while (pos != std::wstring::npos) {
        size_t start = std::min(pos + 4, text.size()); // "{\b" and the character after it
        size_t next = text.find(L"{\\b", start);
        std::wstring tip =
            text.substr(start, next == std::wstring::npos ? std::wstring::npos : next - start);
        if (!raw) {
            tips.push_back(L"{\\b " + tip);
        } else {
            std::wstring plain;
            for (wchar_t c : tip) {
                if (c == LF || c == L'}') continue;
                plain += c == CR ? std::wstring(L"\r\n\r\n") : std::wstring(1, c);
            }
            tips.push_back(plain);
        }
        pos = next;
    }
    return tips;
}
