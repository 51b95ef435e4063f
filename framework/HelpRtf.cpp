#include "HelpRtf.h"

#include "HelpExpand.h"
#include "HelpLinks.h"
#include "HelpTopics.h"

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cwchar>

const THelpRtfColor HelpRtfColors[7] = {
    {51, 51, 51},   {0, 0, 255},  {128, 128, 0}, {255, 0, 0},
    {25, 131, 130}, {128, 64, 0}, {51, 51, 51},
};

namespace {

const wchar_t PlaceholderMark[] = L"%%%";

// "%%%" and the index with at least three digits.
std::wstring Placeholder(size_t index) {
    std::wstring digits = std::to_wstring(index);
    if (digits.size() < 3) digits.insert(0, 3 - digits.size(), L'0');
    return PlaceholderMark + digits;
}

bool StartsAt(const std::wstring &text, size_t pos, const wchar_t *word) {
    return text.compare(pos, std::wcslen(word), word) == 0;
}

// Text as rich-text data: group and escape characters escaped, everything outside ASCII as a
// Unicode escape (a signed 16-bit number and "?" for readers without Unicode).
void AppendRtfData(std::wstring &out, const std::wstring &data) {
    for (wchar_t c : data) {
        if (c == L'\\' || c == L'{' || c == L'}') {
            out += L'\\';
            out += c;
        } else if (c >= 128) {
            out += L"\\u" + std::to_wstring(static_cast<int16_t>(c)) + L"?";
        } else {
            out += c;
        }
    }
}

class TRtfWriter {
public:
    TRtfWriter(const std::wstring &text, const THelpRtfStyle &style, std::vector<THelpLink> *links)
        : FText(text), FStyle(style), FLinks(links) {}

    std::wstring Run() {
        FOut.reserve(FText.size() + FText.size() / 4 + 64);
        bool titleOpen = !FStyle.DisplayOwnBorder;
        if (titleOpen) {
            int titleSize = FStyle.BigFirstLine ? 2 * FStyle.FontHalfPoints : FStyle.FontHalfPoints;
            FOut = L"{\\b\\fs" + std::to_wstring(titleSize) + L"\\cf6 ";
        }
        const std::wstring headerSize = std::to_wstring((FStyle.FontHalfPoints * 3 + 1) / 2);
        size_t i = 0;
        while (i < FText.size()) {
            wchar_t c = FText[i];
            if (c == L'\\') {
                wchar_t next = i + 1 < FText.size() ? FText[i + 1] : 0;
                if (next == L'\\' || next == L'{' || next == L'}') {
                    FOut += c;
                    FOut += next; // an escape pair is data, never the start of a word
                    i += 2;
                } else if (StartsAt(FText, i, L"\\ul ")) {
                    FOut += L"\\ul\\cf1 ";
                    i += 4;
                } else if (StartsAt(FText, i, L"\\form ")) {
                    FOut += L"\\f1 ";
                    i += 6;
                } else if (StartsAt(FText, i, L"\\important ")) {
                    FOut += L"\\cf3 ";
                    i += 11;
                } else if (StartsAt(FText, i, L"\\header ")) {
                    FOut += L"\\fs" + headerSize + L"\\cf4\\b ";
                    i += 8;
                } else if (StartsAt(FText, i, L"\\link ")) {
                    i = Link(i + 6);
                } else {
                    FOut += c;
                    ++i;
                }
            } else if (c == L'\r') {
                if (titleOpen) {
                    FOut += L"}";
                    titleOpen = false;
                }
                FOut += L"\\par\\par ";
                ++i;
                if (i < FText.size() && FText[i] == L'\n') ++i;
            } else if (c >= 128) {
                AppendRtfData(FOut, std::wstring(1, c));
                ++i;
            } else {
                FOut += c;
                ++i;
            }
        }
        if (titleOpen) FOut += L"}";
        return FOut;
    }

private:
    // The link whose target starts at pos; returns where the scan goes on (the "}" or blank
    // after the target, copied as ordinary text, or the end of the text).
    size_t Link(size_t pos) {
        size_t end = FText.find_first_of(L"} ", pos);
        if (end == std::wstring::npos) end = FText.size();
        std::wstring target = FText.substr(pos, end - pos);
        if (target.empty()) return end;
        if (target[0] == L'.') target = FStyle.CurrentContext + target;
        std::wstring title = GetHelpTopicTitle(FindHelpTopic(target));
        if (title.empty()) return end;
        FOut += L"\\ul\\cf1 ";
        if (FLinks) {
            FOut += Placeholder(FLinks->size());
            FLinks->push_back({title, L"help:" + target, -1, -1});
        } else {
            AppendRtfData(FOut, title);
        }
        return end;
    }

    const std::wstring &FText;
    const THelpRtfStyle &FStyle;
    std::vector<THelpLink> *FLinks;
    std::wstring FOut;
};

} // namespace

std::wstring ColorToRtfEntry(const THelpRtfColor &color) {
    return L"\\red" + std::to_wstring(color.Red) + L"\\green" + std::to_wstring(color.Green) +
           L"\\blue" + std::to_wstring(color.Blue);
}

std::wstring HelpMarkupToRtf(const std::wstring &text, const THelpRtfStyle &style,
                             std::vector<THelpLink> *links) {
    return TRtfWriter(text, style, links).Run();
}

std::wstring BuildHelpRtf(const std::wstring &text, const THelpRtfStyle &style,
                          std::vector<THelpLink> *links) {
    if (links) links->clear();
    std::wstring body = HelpMarkupToRtf(text, style, links);
    const std::wstring charset = std::to_wstring(style.Charset);
    std::wstring rtf = L"{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset" + charset + L" ";
    AppendRtfData(rtf, style.FaceName);
    rtf += L";}{\\f1\\fmodern\\fprq1\\fcharset" + charset + L" Courier New;}}{\\colortbl ";
    for (const THelpRtfColor &color : HelpRtfColors)
        rtf += ColorToRtfEntry(color) + L";";
    rtf += L"}\\f0\\fs" + std::to_wstring(style.FontHalfPoints) + L"\\li150\\ri150 {";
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
        std::wstring mark = Placeholder(k);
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
    std::wstring text = loadedText;
    for (const THelpLinkPlacement &p : plan)
        text.replace(static_cast<size_t>(p.Position), static_cast<size_t>(p.Length),
                     links.at(static_cast<size_t>(p.Link)).Title);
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
