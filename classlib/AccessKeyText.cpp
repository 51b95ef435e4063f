#include "AccessKeyText.h"

#include "AccessKey.h"

#include <usp10.h>

#include <algorithm>
#include <vector>

namespace {

// DrawText changes the lines itself with these: where the key lands is not known.
constexpr UINT RewrapFlags = DT_WORDBREAK | DT_END_ELLIPSIS | DT_PATH_ELLIPSIS | DT_WORD_ELLIPSIS |
                             DT_MODIFYSTRING | DT_CALCRECT;

// The line of Text that holds Index, as DrawText breaks lines (CR LF, CR or LF).
struct TLine {
    size_t Start = 0, End = 0;
    int Number = 0;
};

TLine LineAt(const std::wstring &text, size_t index, bool singleLine) {
    TLine line{0, text.size(), 0};
    if (singleLine) return line;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != L'\r' && text[i] != L'\n') continue;
        if (i >= index) {
            line.End = i;
            break;
        }
        if (text[i] == L'\r' && i + 1 < text.size() && text[i + 1] == L'\n') ++i;
        line.Start = i + 1;
        ++line.Number;
    }
    return line;
}

// The characters of Line from the left as they show: the script processor splits the line into
// runs of one direction and orders them, and a run read right to left shows its characters the
// other way round. Empty when it cannot tell.
std::vector<int> VisualOrder(const std::wstring &line, bool rightToLeft) {
    const int length = static_cast<int>(line.size());
    std::vector<SCRIPT_ITEM> items(line.size() + 2);
    SCRIPT_CONTROL control{};
    SCRIPT_STATE state{};
    state.uBidiLevel = rightToLeft ? 1 : 0;
    int count = 0;
    if (length == 0 || FAILED(ScriptItemize(line.c_str(), length, static_cast<int>(items.size()),
                                            &control, &state, items.data(), &count)))
        return {};
    std::vector<BYTE> levels(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        levels[size_t(i)] = static_cast<BYTE>(items[size_t(i)].a.s.uBidiLevel);
    std::vector<int> runs(static_cast<size_t>(count));
    if (FAILED(ScriptLayout(count, levels.data(), runs.data(), nullptr))) return {};
    std::vector<int> order;
    order.reserve(line.size());
    for (int run : runs) {
        const int begin = items[size_t(run)].iCharPos, end = items[size_t(run) + 1].iCharPos;
        if (levels[size_t(run)] & 1)
            for (int i = end; i-- > begin;)
                order.push_back(i);
        else
            for (int i = begin; i < end; ++i)
                order.push_back(i);
    }
    return order;
}

// Where the character at Index of Line shows, from the line's left end: its left and right
// edges, by the advances GDI draws the line with, in the order the script processor gives.
bool CharacterPlace(HDC dc, const std::wstring &line, size_t index, bool rightToLeft, int &left,
                    int &right) {
    const std::vector<int> order = VisualOrder(line, rightToLeft);
    std::vector<int> extents(line.size());
    SIZE size;
    if (order.size() != line.size() ||
        !GetTextExtentExPointW(dc, line.c_str(), static_cast<int>(line.size()), 0, nullptr,
                               extents.data(), &size))
        return false;
    const auto advance = [&](int i) {
        return extents[size_t(i)] - (i > 0 ? extents[size_t(i) - 1] : 0);
    };
    left = 0;
    for (int i : order) {
        if (i == static_cast<int>(index)) break;
        left += advance(i);
    }
    right = left + advance(static_cast<int>(index));
    return true;
}

// The underline of the character at Index of a line that DrawText has drawn without it, at the
// place DrawText gives that line in Rect (Number counts the lines before it).
void UnderlineKey(HDC dc, const std::wstring &line, int number, size_t index, const RECT &rect,
                  UINT flags) {
    int left = 0, right = 0;
    if (!CharacterPlace(dc, line, index, flags & DT_RTLREADING, left, right)) return;
    TEXTMETRICW metrics;
    SIZE size;
    if (!GetTextMetricsW(dc, &metrics) ||
        !GetTextExtentPoint32W(dc, line.c_str(), static_cast<int>(line.size()), &size))
        return;
    const int lineHeight =
        metrics.tmHeight + ((flags & DT_EXTERNALLEADING) ? metrics.tmExternalLeading : 0);
    int x = rect.left;
    if (flags & DT_CENTER)
        x = (rect.left + rect.right - size.cx) / 2;
    else if (flags & DT_RIGHT)
        x = rect.right - size.cx;
    int y = rect.top + number * lineHeight;
    if (flags & DT_SINGLELINE) {
        if (flags & DT_VCENTER)
            y = rect.top + (rect.bottom - rect.top) / 2 - metrics.tmHeight / 2;
        else if (flags & DT_BOTTOM)
            y = rect.bottom - metrics.tmHeight;
    }
    RECT underline{x + left, y + metrics.tmAscent + 1, x + right - 1, y + metrics.tmAscent + 2};
    if (!(flags & DT_NOCLIP) && !IntersectRect(&underline, &underline, &rect)) return;
    const COLORREF brushColor = SetDCBrushColor(dc, GetTextColor(dc));
    FillRect(dc, &underline, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
    SetDCBrushColor(dc, brushColor);
}

} // namespace

void DrawAccessKeyText(HDC dc, const std::wstring &text, const RECT &rect, UINT flags) {
    RECT place = rect;
    if (flags & (DT_NOPREFIX | DT_PREFIXONLY | RewrapFlags)) {
        DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &place, flags);
        return;
    }
    const TAccessKeyText shown = SplitAccessKey(text);
    TLine line;
    std::wstring lineText;
    if (shown.Key != std::wstring::npos) {
        line = LineAt(shown.Text, shown.Key, flags & DT_SINGLELINE);
        lineText = shown.Text.substr(line.Start, line.End - line.Start);
    }
    const bool hidden = flags & DT_HIDEPREFIX;
    const bool ownUnderline = !hidden && shown.Key != std::wstring::npos &&
                              ((flags & DT_RTLREADING) || HoldsRightToLeftScript(lineText));
    if (!hidden && !ownUnderline) {
        DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &place, flags);
        return;
    }
    // Wine's DrawText ignores DT_HIDEPREFIX: the text goes without its marks.
    DrawTextW(dc, shown.Text.c_str(), static_cast<int>(shown.Text.size()), &place,
              (flags & ~DT_HIDEPREFIX) | DT_NOPREFIX);
    if (ownUnderline) UnderlineKey(dc, lineText, line.Number, shown.Key - line.Start, rect, flags);
}
