#include "support/CaptionInk.h"

#include "classlib/Handles.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

using TFontHandle = TUniqueHandle<TGdiObjectTraits<HFONT>>;

// A 32-bit top-down bitmap in a memory device context, white, for one drawing.
class TInkCanvas {
public:
    TInkCanvas(int width, int height) : FWidth(width), FHeight(height) {
        const TScreenDC screen;
        FDC.Reset(CreateCompatibleDC(screen.Get()));
        BITMAPINFO info{};
        info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
        void *bits = nullptr;
        FBitmap.Reset(CreateDIBSection(FDC.Get(), &info, DIB_RGB_COLORS, &bits, nullptr, 0));
        FPixels = static_cast<const uint32_t *>(bits);
        if (FDC && FBitmap) {
            FOld = SelectObject(FDC.Get(), FBitmap.Get());
            std::fill_n(static_cast<uint32_t *>(bits), static_cast<size_t>(width) * height,
                        0x00FFFFFFu);
        }
    }
    ~TInkCanvas() {
        if (FOld) SelectObject(FDC.Get(), FOld);
    }
    TInkCanvas(const TInkCanvas &) = delete;
    TInkCanvas &operator=(const TInkCanvas &) = delete;

    HDC DC() const { return FOld ? FDC.Get() : nullptr; }

    // The bounds of what is dark enough to be ink.
    std::optional<RECT> InkBounds() const {
        GdiFlush();
        RECT ink{FWidth, FHeight, -1, -1};
        for (int y = 0; y < FHeight; ++y)
            for (int x = 0; x < FWidth; ++x) {
                const uint32_t pixel = FPixels[static_cast<size_t>(y) * FWidth + x];
                const int light = static_cast<int>((pixel & 0xFF) + ((pixel >> 8) & 0xFF) +
                                                   ((pixel >> 16) & 0xFF));
                if (3 * 255 - light < 3 * InkLevel) continue;
                ink = {std::min<LONG>(ink.left, x), std::min<LONG>(ink.top, y),
                       std::max<LONG>(ink.right, x + 1), std::max<LONG>(ink.bottom, y + 1)};
            }
        if (ink.right < 0) return std::nullopt;
        return ink;
    }

private:
    int FWidth, FHeight;
    TMemoryDC FDC;
    TBitmapHandle FBitmap;
    HGDIOBJ FOld = nullptr;
    const uint32_t *FPixels = nullptr;
};

// A font selected into a device context for a scope.
class TSelectedRunFont {
public:
    TSelectedRunFont(HDC dc, HFONT font) : FDC(dc), FOld(SelectObject(dc, font)) {}
    ~TSelectedRunFont() { SelectObject(FDC, FOld); }
    TSelectedRunFont(const TSelectedRunFont &) = delete;
    TSelectedRunFont &operator=(const TSelectedRunFont &) = delete;

private:
    HDC FDC;
    HGDIOBJ FOld;
};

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

} // namespace

std::optional<RECT> RunInk(const TTextRun &run) {
    const TFontHandle font(CreateFontIndirectW(&run.Font));
    if (!font) return std::nullopt;
    int advance = 0, line = 0;
    {
        const TScreenDC screen;
        const TSelectedRunFont selected(screen.Get(), font.Get());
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
    const TSelectedRunFont selected(canvas.DC(), font.Get());
    SetTextAlign(canvas.DC(), run.Align);
    SetTextColor(canvas.DC(), RGB(0, 0, 0));
    SetBkMode(canvas.DC(), TRANSPARENT);
    ExtTextOutW(canvas.DC(), run.Reference.x - origin.x, run.Reference.y - origin.y, run.Options,
                nullptr, run.Text.c_str(), static_cast<UINT>(run.Text.size()),
                run.Advances.empty() ? nullptr : run.Advances.data());
    std::optional<RECT> ink = canvas.InkBounds();
    if (ink) OffsetRect(&*ink, origin.x, origin.y);
    return ink;
}
