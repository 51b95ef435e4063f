#include "support/CaptionInk.h"

#include "classlib/Handles.h"
#include "support/InkCanvas.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

using TFontHandle = TUniqueHandle<TGdiObjectTraits<HFONT>>;

// How far the run's advance reaches along the line: its spacing, or its measure.
int Advance(HDC dc, const TTextRun &run) {
    const int count = static_cast<int>(run.Text.size());
    if (!run.Advances.empty()) {
        const int step = (run.Options & ETO_PDY) ? 2 : 1;
        int sum = 0;
        for (size_t i = 0; i < run.Advances.size(); i += static_cast<size_t>(step))
            sum += std::abs(run.Advances[i]);
        return sum;
    }
    SIZE size{};
    if (run.Glyphs) {
        std::vector<WORD> glyphs(run.Text.begin(), run.Text.end());
        GetTextExtentPointI(dc, glyphs.data(), count, &size);
    } else {
        GetTextExtentPoint32W(dc, run.Text.c_str(), count, &size);
    }
    return size.cx;
}

// Whether Run's spacing is the font's own, letter by letter in reading order: what a recording
// writes for a text drawn without a spacing of its own.
bool IsFontsOwnSpacing(HDC dc, const TTextRun &run) {
    const int count = static_cast<int>(run.Text.size());
    if (run.Glyphs || (run.Options & ETO_PDY) || run.Advances.size() != run.Text.size())
        return false;
    std::vector<INT> ends(run.Text.size());
    SIZE size{};
    if (!GetTextExtentExPointW(dc, run.Text.c_str(), count, 0, nullptr, ends.data(), &size))
        return false;
    for (int i = 0; i < count; ++i)
        if (run.Advances[i] != ends[i] - (i ? ends[i - 1] : 0)) return false;
    return true;
}

} // namespace

std::optional<RECT> RunInk(const TTextRun &run) {
    const TFontHandle font(CreateFontIndirectW(&run.Font));
    if (!font) return std::nullopt;
    int advance = 0, line = 0;
    {
        const TScreenDC screen;
        const TSelectedFont selected(screen.Get(), font.Get());
        TEXTMETRICW metrics{};
        GetTextMetricsW(screen.Get(), &metrics);
        line = metrics.tmHeight;
        advance = Advance(screen.Get(), run);
    }
    // Room on every side for any alignment of the reference, and for ink that leans or spills
    // a line's height past the advance.
    const POINT origin{run.Reference.x - advance - 2 * line, run.Reference.y - 2 * line};
    TInkCanvas canvas(2 * advance + 4 * line, 4 * line);
    if (!canvas.DC()) return std::nullopt;
    const TSelectedFont selected(canvas.DC(), font.Get());
    SetTextAlign(canvas.DC(), run.Align);
    SetTextColor(canvas.DC(), RGB(0, 0, 0));
    SetBkMode(canvas.DC(), TRANSPARENT);
    // Wine spaces the letters of a given spacing in the order it shows them, so a right-to-left
    // text drawn again with the font's own would give each letter its mirror's advance (a wide
    // first letter then pushes the line's end out by its difference from the last one). The
    // control drew it without a spacing, and so is it drawn again. A control that gave the
    // font's own spacing itself would be drawn so too, though Wine misplaces it on the screen;
    // the class library gives none.
    const bool spaced = !run.Advances.empty() && !IsFontsOwnSpacing(canvas.DC(), run);
    ExtTextOutW(canvas.DC(), run.Reference.x - origin.x, run.Reference.y - origin.y, run.Options,
                nullptr, run.Text.c_str(), static_cast<UINT>(run.Text.size()),
                spaced ? run.Advances.data() : nullptr);
    std::optional<RECT> ink = canvas.InkBounds(InkLevel);
    if (ink) OffsetRect(&*ink, origin.x, origin.y);
    return ink;
}
