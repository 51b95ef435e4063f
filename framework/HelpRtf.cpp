#include "HelpRtf.h"

#include "HelpExpand.h"
#include "HelpLinks.h"
#include "HelpTopics.h"

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cwchar>
#include <unordered_map>

const THelpRtfColor HelpRtfColors[7] = {
    {51, 51, 51},   {0, 0, 255},  {128, 128, 0}, {255, 0, 0},
    {25, 131, 130}, {128, 64, 0}, {51, 51, 51},
};

namespace {

// A link's placeholder: its index between two characters of the private-use area. The writer
// never lets those two through from text or data, so no text can hold a placeholder.
const wchar_t PlaceholderOpen = 0xE000;
const wchar_t PlaceholderClose = 0xE001;

bool IsPlaceholderMark(wchar_t c) {
    return c == PlaceholderOpen || c == PlaceholderClose;
}

bool StartsAt(const std::wstring &text, size_t pos, const wchar_t *word) {
    return text.compare(pos, std::wcslen(word), word) == 0;
}

bool IsAsciiLetter(wchar_t c) {
    return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z');
}

bool IsDigit(wchar_t c) {
    return c >= L'0' && c <= L'9';
}

bool IsHexDigit(wchar_t c) {
    return IsDigit(c) || (c >= L'a' && c <= L'f') || (c >= L'A' && c <= L'F');
}

// One character as rich-text data: group and escape characters escaped, everything outside
// ASCII as a Unicode escape (a signed 16-bit number and "?" for readers without Unicode). NUL
// and the placeholder marks are left out.
void AppendRtfChar(std::wstring &out, wchar_t c) {
    if (c == 0 || IsPlaceholderMark(c)) return;
    if (c == L'\\' || c == L'{' || c == L'}') {
        out += L'\\';
        out += c;
    } else if (c >= 128) {
        out += L"\\u" + std::to_wstring(static_cast<int16_t>(c)) + L"?";
    } else {
        out += c;
    }
}

void AppendRtfData(std::wstring &out, const std::wstring &data) {
    for (wchar_t c : data)
        AppendRtfChar(out, c);
}

std::wstring RtfData(const std::wstring &data) {
    std::wstring out;
    AppendRtfData(out, data);
    return out;
}

// The placeholder of a link as the writer puts it into the rich text.
std::wstring PlaceholderRtf(size_t index) {
    return L"\\u" + std::to_wstring(static_cast<int16_t>(PlaceholderOpen)) + L"?" +
           std::to_wstring(index) + L"\\u" +
           std::to_wstring(static_cast<int16_t>(PlaceholderClose)) + L"?";
}

// Turns help mark-up into a rich-text body in one pass. The mark-up's own groups are tracked:
// a "}" with no group of its own to close is left out, groups still open are closed where the
// title line ends and at the end, and every "{" is paid with its "}" when written. Rich-text
// control words pass, but none that would make a reader take following text as data ("\bin",
// "\uc"); a backslash that starts nothing a reader knows is shown as a backslash. Everything
// written, link titles included, is drawn from the budget; where it runs out the body ends.
class TRtfWriter {
public:
    TRtfWriter(const std::wstring &text, const THelpRtfStyle &style, std::vector<THelpLink> *links,
               THelpBudget &budget)
        : FText(text), FStyle(style), FLinks(links), FBudget(budget) {}

    std::wstring Run() {
        FOut.reserve(std::min(FText.size() + FText.size() / 4 + 64, FBudget.Left()));
        if (!FStyle.DisplayOwnBorder) {
            int titleSize = FStyle.BigFirstLine ? 2 * FStyle.FontHalfPoints : FStyle.FontHalfPoints;
            FTitleOpen = Put(L"{\\b\\fs" + std::to_wstring(titleSize) + L"\\cf6 ", 1);
        }
        FHeaderSize = std::to_wstring((FStyle.FontHalfPoints * 3 + 1) / 2);
        FPos = 0;
        while (FPos < FText.size() && !FFull) {
            if (FLayoutLeft == 0 && FRun >= HelpBrokenRunSize) BreakRun();
            Step();
        }
        CloseGroups();
        if (FTitleOpen) FOut += L"}";
        return FOut;
    }

private:
    // Writes S when the budget allows it, with Reserve more for braces that close later.
    bool Put(const std::wstring &s, size_t reserve = 0) {
        if (FFull || !FBudget.Spend(s.size() + reserve)) {
            FFull = true;
            return false;
        }
        FOut += s;
        return true;
    }

    wchar_t At(size_t pos) const { return pos < FText.size() ? FText[pos] : 0; }

    // Count characters shown in the current run, spending the square of its length.
    void Shown(size_t count) {
        const size_t before = FRun * FRun;
        FRun += count;
        FLayoutLeft -= std::min(FLayoutLeft, FRun * FRun - before);
    }

    // The layout budget is spent and the run is long: it ends with a line break after a blank,
    // or here when no blank came for as long again.
    void BreakRun() {
        if (FText[FPos] == L'\r') return; // the paragraph ends here anyway
        if (FText[FPos] == L' ') {
            if (Put(L" \\line ")) ++FPos;
        } else if (FRun >= 2 * HelpBrokenRunSize) {
            Put(L"\\line ");
        } else {
            return;
        }
        FRun = 0;
    }

    void CloseGroups() {
        FOut.append(FGroups, L'}'); // paid when they opened
        FGroups = 0;
    }

    void Step() {
        const wchar_t c = FText[FPos];
        if (c == L'\\') {
            Backslash();
        } else if (c == L'{') {
            if (Put(L"{", 1)) ++FGroups;
            ++FPos;
        } else if (c == L'}') {
            if (FGroups > 0) {
                FOut += L"}";
                --FGroups;
            }
            ++FPos;
        } else if (c == L'\r') {
            if (FTitleOpen) {
                // The title line's groups end with it, so its style never reaches the body.
                CloseGroups();
                FOut += L"}";
                FTitleOpen = false;
            }
            Put(L"\\par\\par ");
            FRun = 0;
            ++FPos;
            if (At(FPos) == L'\n') ++FPos;
        } else if (c >= L' ' && c < 128) {
            if (FBudget.Spend(1))
                FOut += c;
            else
                FFull = true;
            Shown(1);
            ++FPos;
        } else {
            Put(RtfData(std::wstring(1, c)));
            Shown(1);
            ++FPos;
        }
    }

    void Backslash() {
        const wchar_t next = At(FPos + 1);
        if (next == L'\\' || next == L'{' || next == L'}') {
            Put(std::wstring{L'\\', next}); // an escape pair is data, never the start of a word
            Shown(1);
            FPos += 2;
        } else if (StartsAt(FText, FPos, L"\\ul ")) {
            Put(L"\\ul\\cf1 ");
            FPos += 4;
        } else if (StartsAt(FText, FPos, L"\\form ")) {
            Put(L"\\f1 ");
            FPos += 6;
        } else if (StartsAt(FText, FPos, L"\\important ")) {
            Put(L"\\cf3 ");
            FPos += 11;
        } else if (StartsAt(FText, FPos, L"\\header ")) {
            Put(L"\\fs" + FHeaderSize + L"\\cf4\\b ");
            FPos += 8;
        } else if (StartsAt(FText, FPos, L"\\link ")) {
            FPos += 6;
            Link();
        } else if (IsAsciiLetter(next)) {
            ControlWord();
        } else if (next == L'\'' && IsHexDigit(At(FPos + 2)) && IsHexDigit(At(FPos + 3))) {
            Put(FText.substr(FPos, 4)); // a character by its code in the font's code page
            Shown(1);
            FPos += 4;
        } else if (next != 0 && std::wcschr(L"~-_*:|", next)) {
            Put(FText.substr(FPos, 2));
            Shown(1);
            FPos += 2;
        } else {
            Put(L"\\\\"); // escapes nothing: shown as itself
            Shown(1);
            ++FPos;
        }
    }

    // A control word: letters, an optional number, an optional blank.
    void ControlWord() {
        size_t end = FPos + 1;
        while (IsAsciiLetter(At(end)))
            ++end;
        const std::wstring word = FText.substr(FPos + 1, end - FPos - 1);
        const size_t number = end;
        if (At(end) == L'-' && IsDigit(At(end + 1))) ++end;
        while (IsDigit(At(end)))
            ++end;
        const bool hasNumber = end > number;
        const std::wstring parameter = FText.substr(number, end - number);
        if (At(end) == L' ') ++end;
        if (word == L"u" && hasNumber) {
            // A character by its code: written as data, its stand-in for old readers skipped.
            const long code = parameter.size() > 6 ? 0 : std::stol(parameter);
            Put(RtfData(std::wstring(1, static_cast<wchar_t>(code & 0xFFFF))));
            Shown(1);
            if (At(end) == L'\\' && At(end + 1) == L'\'' && IsHexDigit(At(end + 2)) &&
                IsHexDigit(At(end + 3)))
                end += 4;
            else if (At(end) != 0 && !std::wcschr(L"\\{}\r\n", At(end)))
                ++end;
        } else if (word != L"bin" && word != L"uc") {
            Put(FText.substr(FPos, end - FPos));
            if (word == L"par" || word == L"line")
                FRun = 0;
            else
                Shown(1); // a word may show a character (a tab, a dash)
        }
        FPos = end;
    }

    // The title of a link's topic, expanded once per topic and drawn from the budget.
    const std::wstring *TitleOf(int topic) {
        auto known = FTitles.find(topic);
        if (known == FTitles.end()) {
            std::wstring title = GetHelpTopicTitle(topic, FBudget);
            known = FTitles.emplace(topic, TTitle{title, RtfData(title)}).first;
        }
        return known->second.Title.empty() ? nullptr : &known->second.Title;
    }

    // The link whose target starts at FPos. The target is data up to a blank, a line break or
    // a brace that is not escaped (an escaped one belongs to the target); the scan goes on at
    // that character.
    void Link() {
        std::wstring target;
        while (FPos < FText.size()) {
            wchar_t c = FText[FPos];
            if (c == L'\\' && std::wcschr(L"\\{}", At(FPos + 1)) && At(FPos + 1) != 0) {
                target += At(FPos + 1);
                FPos += 2;
            } else if (c == L'\\' || c == L'{' || c == L'}' || c == L' ' || c == L'\r' ||
                       c == L'\n') {
                break;
            } else {
                target += c;
                ++FPos;
            }
        }
        if (target.empty()) return;
        if (target[0] == L'.') target = FStyle.CurrentContext + target;
        if (FLinkCount == MaxHelpLinks) return;
        const int topic = FindHelpTopic(target);
        const std::wstring *title = TitleOf(topic);
        if (!title) return;
        const std::wstring &data = FTitles[topic].Data;
        // The title is paid for also when the control puts it in place of the placeholder
        // later; one that does not fit is left out, as an unknown topic's is.
        // With a table or without, a link costs the same: both documents hold the same links.
        const std::wstring placeholder = PlaceholderRtf(FLinkCount);
        if (FBudget.Left() < data.size() + placeholder.size() + 8) return;
        ++FLinkCount;
        Shown(title->size());
        if (!FLinks) {
            FBudget.Spend(placeholder.size());
            Put(L"\\ul\\cf1 " + data);
            return;
        }
        FBudget.Spend(data.size());
        Put(L"\\ul\\cf1 " + placeholder);
        FLinks->push_back({*title, L"help:" + target, -1, -1});
    }

    struct TTitle {
        std::wstring Title; // empty for an unknown topic
        std::wstring Data;  // the title as rich-text data
    };

    const std::wstring &FText;
    const THelpRtfStyle &FStyle;
    std::vector<THelpLink> *FLinks;
    THelpBudget &FBudget;
    std::wstring FOut;
    std::wstring FHeaderSize;
    size_t FPos = 0;
    size_t FGroups = 0; // the mark-up's groups open since the title line ended (or in it)
    bool FTitleOpen = false;
    bool FFull = false; // the budget ran out: the body ends
    size_t FLinkCount = 0;
    std::unordered_map<int, TTitle> FTitles;
    size_t FRun = 0; // characters shown since the last line break
    size_t FLayoutLeft = HelpLayoutBudget;
};

} // namespace

std::wstring ColorToRtfEntry(const THelpRtfColor &color) {
    return L"\\red" + std::to_wstring(color.Red) + L"\\green" + std::to_wstring(color.Green) +
           L"\\blue" + std::to_wstring(color.Blue);
}

std::wstring HelpLinkPlaceholder(size_t index) {
    return PlaceholderOpen + std::to_wstring(index) + PlaceholderClose;
}

std::wstring HelpMarkupToRtf(const std::wstring &text, const THelpRtfStyle &style,
                             std::vector<THelpLink> *links) {
    THelpBudget budget;
    return HelpMarkupToRtf(text, style, links, budget);
}

std::wstring HelpMarkupToRtf(const std::wstring &text, const THelpRtfStyle &style,
                             std::vector<THelpLink> *links, THelpBudget &budget) {
    return TRtfWriter(text, style, links, budget).Run();
}

std::wstring BuildHelpRtf(const std::wstring &text, const THelpRtfStyle &style,
                          std::vector<THelpLink> *links) {
    THelpBudget budget;
    return BuildHelpRtf(text, style, links, budget);
}

std::wstring BuildHelpRtf(const std::wstring &text, const THelpRtfStyle &style,
                          std::vector<THelpLink> *links, THelpBudget &budget) {
    if (links) links->clear();
    std::wstring body = HelpMarkupToRtf(text, style, links, budget);
    const std::wstring charset = std::to_wstring(style.Charset);
    std::wstring rtf = L"{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset" + charset + L" ";
    AppendRtfData(rtf, style.FaceName);
    rtf += L";}{\\f1\\fmodern\\fprq1\\fcharset" + charset + L" Courier New;}}{\\colortbl ";
    for (const THelpRtfColor &color : HelpRtfColors)
        rtf += ColorToRtfEntry(color) + L";";
    rtf += L"}\\f0\\fs" + std::to_wstring(style.FontHalfPoints) + L"\\li150\\ri150";
    // The body has no \pard: the direction holds for every paragraph.
    if (style.RightToLeft) rtf += L"\\rtlpar\\qr";
    rtf += L" {";
    if (style.InsertEmptyLine) rtf += L"\\par ";
    rtf.reserve(rtf.size() + body.size() + 16);
    rtf += body;
    if (style.DisplayOwnBorder || style.InsertLastEmptyLine) rtf += L"\\par";
    rtf += L"}";
    if (!style.DisplayOwnBorder && style.InsertLastEmptyLine) rtf += L"\\par";
    rtf += L"}";
    return rtf;
}

std::vector<THelpLinkPlacement> PlanHelpLinks(const std::wstring &loadedText,
                                              std::vector<THelpLink> &links) {
    std::vector<THelpLinkPlacement> plan;
    size_t from = 0;
    ptrdiff_t shift = 0; // how far earlier replacements moved the text
    for (size_t k = 0; k < links.size(); ++k) {
        std::wstring mark = HelpLinkPlaceholder(k);
        size_t pos = loadedText.find(mark, from);
        if (pos == std::wstring::npos) break;
        THelpLink &link = links[k];
        int position = static_cast<int>(static_cast<ptrdiff_t>(pos) + shift);
        link.Start = position;
        link.End = position + static_cast<int>(link.Title.size()) - 1;
        plan.push_back({position, static_cast<int>(mark.size()), static_cast<int>(k)});
        shift += static_cast<ptrdiff_t>(link.Title.size()) - static_cast<ptrdiff_t>(mark.size());
        from = pos + mark.size();
    }
    return plan;
}

std::wstring ApplyHelpLinks(const std::wstring &loadedText,
                            const std::vector<THelpLinkPlacement> &plan,
                            const std::vector<THelpLink> &links) {
    // Built from the front, never replaced inside: a plan's positions count the replacements
    // before them, so each one is found in the loaded text by undoing their shift.
    std::wstring text;
    size_t from = 0;     // the loaded text copied so far
    ptrdiff_t shift = 0; // how far the replacements so far moved the text
    for (const THelpLinkPlacement &p : plan) {
        size_t at = static_cast<size_t>(static_cast<ptrdiff_t>(p.Position) - shift);
        const std::wstring &title = links.at(static_cast<size_t>(p.Link)).Title;
        text.append(loadedText, from, at - from);
        text += title;
        from = at + static_cast<size_t>(p.Length);
        shift += static_cast<ptrdiff_t>(title.size()) - p.Length;
    }
    text.append(loadedText, from, std::wstring::npos);
    return text;
}

namespace {

const size_t LinkReach = 200;

bool IsLinkSeparator(wchar_t c) {
    return c == L'\t' || c == L'\n' || c == L'\r' || c == L' ' || c == L'(' || c == L')';
}

bool CanStartAddress(wchar_t c) {
    return IsCharAlphaNumericW(c) || std::wcschr(L"&-./:=?@[]", c) != nullptr;
}

} // namespace

std::wstring GetHelpLinkAt(const std::wstring &shownText, int index,
                           const std::vector<THelpLink> &links) {
    for (const THelpLink &link : links)
        if (link.Start >= 0 && link.Start <= index && index <= link.End) return link.Target;
    if (index < 0) return {};
    size_t at = std::min(static_cast<size_t>(index), shownText.size());
    std::wstring after = shownText.substr(at, LinkReach);
    size_t from = at > LinkReach ? at - LinkReach : 0;
    std::wstring before = shownText.substr(from, at - from);
    if (!after.empty() && (after[0] == 0 || !CanStartAddress(after[0]))) return {};
    size_t head = before.size();
    while (head > 0 && !IsLinkSeparator(before[head - 1]))
        --head;
    size_t tail = 0;
    while (tail < after.size() && !IsLinkSeparator(after[tail]))
        ++tail;
    return MakeHelpLink(before.substr(head) + after.substr(0, tail));
}
