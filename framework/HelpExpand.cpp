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

bool EndsWord(wchar_t c) {
    return EndsName(c) || c == L')' || c == L'.';
}

// The scan of ExpandHelpText. The text still to be scanned is kept reversed, so that taking
// the next character and putting inserted text in front of it cost only what they move: the
// whole expansion stays linear in the size of its result.
class THelpExpander {
public:
    THelpExpander(const std::wstring &topicName, const std::wstring &text)
        : FTopicName(topicName), FRest(text.rbegin(), text.rend()),
          FBaseTopic(ResolveHelpTopic(FindHelpTopic(topicName))) {}

    std::wstring Run() {
        while (!FRest.empty()) {
            if (FOut.empty() && At(0) == L'!') {
                IncludeMark(1);
            } else if (At(0) == CR && At(1) == LF && At(2) == L'!') {
                // The line break stays; the include after it starts a line of its own.
                Advance();
                Advance();
                IncludeMark(1);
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

    void Drop(size_t count, bool popFrames = true) {
        FRest.resize(FRest.size() - std::min(count, FRest.size()));
        if (popFrames) PopFinishedFrames();
    }

    void Advance() {
        FOut += FRest.back();
        FRest.pop_back();
        PopFinishedFrames();
    }

    void EraseAt(size_t offset) {
        size_t index = FRest.size() - 1 - offset;
        FRest.erase(index, 1);
        for (TFrame &frame : FFrames)
            if (frame.End > index) --frame.End;
        PopFinishedFrames();
    }

    // Counts inserted text against the budget; false when it would pass it.
    bool Spend(size_t size) {
        if (FInserted + size > MaxHelpInsertSize) return false;
        FInserted += size;
        return true;
    }

    void InsertInFront(const std::wstring &text, int topic) {
        if (text.empty() || !Spend(text.size())) return;
        if (topic >= 0) FFrames.push_back({FRest.size(), topic});
        FRest.append(text.rbegin(), text.rend());
    }

    bool IsBeingExpanded(int topic) const {
        return topic == FBaseTopic ||
               std::any_of(FFrames.begin(), FFrames.end(),
                           [topic](const TFrame &f) { return f.Topic == topic; });
    }

    // Replaces the mark (Prefix characters, then the topic name) by the topic's text. The
    // include that holds the mark still counts as being expanded, also when the mark is its
    // last text: a topic that ends by including itself must not start again.
    void IncludeMark(size_t prefix) {
        size_t n = NameLength(prefix, EndsName);
        std::wstring name = Peek(prefix, n);
        Drop(prefix + n, false);
        int topic = ResolveHelpTopic(FindHelpTopic(name));
        if (topic >= 0 && !IsBeingExpanded(topic) && FFrames.size() < MaxHelpIncludeDepth)
            InsertInFront(GetHelpTopicTextAt(topic), topic);
        PopFinishedFrames();
    }

    // Offset of the "}" that closes a block starting at offset 0, counting inner groups;
    // escaped braces do not count. FRest.size() when there is none.
    size_t MatchingBrace() const {
        int depth = 0;
        for (size_t k = 0; k < FRest.size(); ++k) {
            wchar_t c = At(k);
            if (c == L'\\') {
                ++k;
            } else if (c == L'{') {
                ++depth;
            } else if (c == L'}') {
                if (depth == 0) return k;
                --depth;
            }
        }
        return FRest.size();
    }

    void Condition() {
        size_t n = NameLength(2, EndsName);
        std::wstring name = Peek(2, n);
        size_t end = 2 + n;
        if (end >= FRest.size()) {
            Drop(FRest.size());
            return;
        }
        wchar_t ender = At(end);
        if (ender == L'}') {
            Drop(end + 1); // a block without content
            return;
        }
        Drop(ender == L' ' ? end + 1 : end); // a CR stays as the first character of the content
        bool holds = !name.empty() && name[0] == L'!' ? !HelpVariableExists(name.substr(1))
                                                      : HelpVariableExists(name);
        size_t close = MatchingBrace();
        if (holds) {
            if (close < FRest.size()) EraseAt(close);
        } else {
            Drop(close + 1);
        }
    }

    void Word() {
        size_t n = NameLength(1, EndsWord);
        if (n == 0) {
            Advance();
            return;
        }
        std::wstring word = Peek(1, n);
        Drop(1 + n);
        if (SameHelpName(word, L"linkstochilds")) {
            InsertInFront(BuildChildLinks(FindHelpTopic(FTopicName), false, 1), -1);
        } else if (SameHelpName(word, L"linkstochildsrecursive")) {
            InsertInFront(BuildChildLinks(FindHelpTopic(FTopicName), true, 1), -1);
        } else {
            std::wstring value = GetHelpVariable(word);
            std::wstring data = EscapeHelpMarkup(value);
            if (!MakeHelpLink(value).empty()) data = L"{\\ul " + data + L"}";
            if (Spend(data.size())) FOut += data;
        }
    }

    std::wstring FTopicName;
    std::wstring FOut;
    std::wstring FRest;
    int FBaseTopic;
    std::vector<TFrame> FFrames;
    size_t FInserted = 0;
};

} // namespace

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
    return THelpExpander(topicName, text).Run();
}

std::wstring ExpandHintText(const std::wstring &text, const std::wstring &topicName) {
    return ExpandHelpText(topicName, text.substr(0, text.find(L"\r\n[")));
}

std::wstring BuildChildLinks(int index, bool recursive, int level) {
    if (GetHelpTopicName(index).empty()) return {};
    std::vector<int> children;
    GetHelpTopicChildren(index, children);
    std::wstring result;
    for (int child : children) {
        if (!result.empty()) result += L"\r\n";
        for (int i = 1; i < level; ++i)
            result += L"\\tab";
        result += L"{\\link " + GetHelpTopicName(child) + L"}";
        if (recursive) {
            std::wstring sub = BuildChildLinks(child, true, level + 1);
            if (!sub.empty()) result += L"\r\n" + sub;
        }
    }
    return result;
}

std::wstring GetHelpTopicTitle(int index) {
    index = ResolveHelpTopic(index);
    if (index < 0 || index + 1 >= GlobalHelpTopics().Count()) return {};
    std::wstring line = GlobalHelpTopics().Get(index + 1);
    if (!line.empty() && line[0] == L'[') return {};
    std::wstring title = ExpandHelpText(L"", line);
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
