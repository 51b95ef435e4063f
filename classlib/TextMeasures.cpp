/*
 * Measures DrawText's rectangle for a font and text, and a font's dialog base units, on the
 * screen's device context. Answers are kept in two process-wide TTextMeasureCache objects, one for
 * each kind. A cache is keyed by the LOGFONT read back from the HFONT, so two handles that
 * describe the same font share their entries. A handle that yields no LOGFONT is measured every
 * time. Texts() and BaseUnits() build their caches on first use, ForgetTextMeasures empties both,
 * and Taken counts each measure taken with a screen context.
 */
#include "TextMeasures.h"

#include "classlib/Handles.h"

#include <cwchar>
#include <utility>

TTextMeasureCache::TFontKey TTextMeasureCache::FontKey(const LOGFONTW &font) {
    // The face name is cut at its first null, or at LF_FACESIZE when it has none, so leftover
    // bytes after the name in the array never make two keys for one face.
    return {font.lfHeight,
            font.lfWidth,
            font.lfEscapement,
            font.lfOrientation,
            font.lfWeight,
            font.lfItalic,
            font.lfUnderline,
            font.lfStrikeOut,
            font.lfCharSet,
            font.lfOutPrecision,
            font.lfClipPrecision,
            font.lfQuality,
            font.lfPitchAndFamily,
            std::wstring(font.lfFaceName, wcsnlen(font.lfFaceName, LF_FACESIZE))};
}

std::optional<SIZE> TTextMeasureCache::Get(const LOGFONTW &font, const std::wstring &text,
                                           UINT flags, int width,
                                           const std::function<std::optional<SIZE>()> &measure) {
    TKey key{FontKey(font), text, flags, width};
    // A hit returns the kept size without calling Measure.
    if (auto found = FEntries.find(key); found != FEntries.end()) return found->second;
    const std::optional<SIZE> size = measure();
    // A failed measure is not kept, so the next call with the same key tries again.
    if (!size) return size;
    // On reaching MaxEntries the whole map is dropped, not just its oldest entry; after this
    // insert the count is 1.
    if (FEntries.size() >= MaxEntries) FEntries.clear();
    FEntries.emplace(std::move(key), *size);
    return size;
}

namespace {

TTextMeasureCache &Texts() {
    static TTextMeasureCache cache;
    return cache;
}

// Base units depend on the font alone.
TTextMeasureCache &BaseUnits() {
    static TTextMeasureCache cache;
    return cache;
}

// Measure, kept under Font's LOGFONT; a handle that is no font is measured each time.
std::optional<SIZE> Kept(TTextMeasureCache &cache, HFONT font, const std::wstring &text, UINT flags,
                         int width, const std::function<std::optional<SIZE>()> &measure) {
    LOGFONTW logFont{};
    // GetObjectW fills the whole LOGFONTW only for a font handle; anything else, null included,
    // skips the cache and is measured directly.
    if (!font || GetObjectW(font, sizeof(logFont), &logFont) != sizeof(logFont)) return measure();
    return cache.Get(logFont, text, flags, width, measure);
}

size_t Taken = 0;

// Measure's answer with Font chosen into the screen's context; none without a context.
std::optional<SIZE> OnScreen(HFONT font, const std::function<SIZE(HDC)> &measure) {
    const TScreenDC dc;
    if (!dc.Get()) return std::nullopt;
    // Counted only once a context was had, so a failure with no context is not counted.
    ++Taken;
    HGDIOBJ old = SelectObject(dc.Get(), font);
    const SIZE size = measure(dc.Get());
    // The previous object is put back before the context is released, so the caller's font is
    // never left selected in it.
    SelectObject(dc.Get(), old);
    return size;
}

} // namespace

namespace {

std::optional<SIZE> DrawnOnScreen(HFONT font, const std::wstring &text, UINT flags, int width) {
    return OnScreen(font, [&](HDC dc) {
        RECT r{0, 0, width, 0};
        // With DT_CALCRECT, DrawText grows r to fit the text instead of drawing it; a length of -1
        // reads up to the terminating null.
        DrawTextW(dc, text.c_str(), -1, &r, flags | DT_CALCRECT);
        return SIZE{r.right - r.left, r.bottom - r.top};
    });
}

} // namespace

SIZE MeasureText(HFONT font, const std::wstring &text, UINT flags, int width) {
    return Kept(Texts(), font, text, flags, width,
                [&] { return DrawnOnScreen(font, text, flags, width); })
        .value_or(SIZE{0, 0});
}

SIZE MeasureTextNow(HFONT font, const std::wstring &text, UINT flags, int width) {
    return DrawnOnScreen(font, text, flags, width).value_or(SIZE{0, 0});
}

SIZE MeasureBaseUnits(HFONT font) {
    // Uses its own cache with empty text, flags 0 and width 0, so it never collides with an empty
    // text's DrawText measure in Texts().
    return Kept(BaseUnits(), font, L"", 0, 0,
                [&] {
                    return OnScreen(font, [](HDC dc) {
                        const wchar_t letters[] =
                            L"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
                        TEXTMETRICW tm{};
                        GetTextMetricsW(dc, &tm);
                        SIZE size{};
                        GetTextExtentPoint32W(dc, letters, 52, &size);
                        // cx / 26 is twice the average letter width; adding 1 and halving rounds
                        // it. For example, cx 338 gives 13 and then 7 (338 / 52 = 6.5), and cx 312
                        // gives 12 and then 6.
                        return SIZE{(size.cx / 26 + 1) / 2, tm.tmHeight};
                    });
                })
        .value_or(SIZE{6, 13});
}

void ForgetTextMeasures() {
    Texts().Clear();
    BaseUnits().Clear();
}

size_t TextMeasuresTaken() {
    return Taken;
}
