// Text measures kept per font, text, flags and width: a question asked again is not measured
// again, any change that may give another size is, a failed measure is not kept; what is kept is
// what DrawText gives on the screen, for the font a handle holds now; the system's fonts
// changing drops it all.
#include "classlib/Forms.h"
#include "classlib/Graphics.h"
#include "classlib/TextMeasures.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

namespace {

LOGFONTW MeasuredFont() {
    LOGFONTW font{};
    font.lfHeight = -11;
    font.lfWeight = FW_NORMAL;
    lstrcpynW(font.lfFaceName, L"Tahoma", LF_FACESIZE);
    return font;
}

struct TMeasureQuestion {
    LOGFONTW Font = MeasuredFont();
    std::wstring Text = L"&Port:";
    UINT Flags = DT_SINGLELINE;
    int Width = 0;
};

TEST(TextMeasureCache, MeasuresAQuestionOnceAndEveryChangeOfItAgain) {
    TTextMeasureCache cache;
    int measures = 0;
    auto ask = [&](const TMeasureQuestion &q) {
        return cache.Get(q.Font, q.Text, q.Flags, q.Width, [&]() -> std::optional<SIZE> {
            ++measures;
            return SIZE{10 * measures, 13};
        });
    };
    const TMeasureQuestion first;
    EXPECT_EQ(ask(first)->cx, 10);
    EXPECT_EQ(ask(first)->cx, 10) << "kept";
    EXPECT_EQ(measures, 1);
    const struct {
        const char *Name;
        std::function<void(TMeasureQuestion &)> Change;
    } changes[] = {
        {"height (another resolution)", [](TMeasureQuestion &q) { q.Font.lfHeight = -14; }},
        {"weight", [](TMeasureQuestion &q) { q.Font.lfWeight = FW_BOLD; }},
        {"italic", [](TMeasureQuestion &q) { q.Font.lfItalic = 1; }},
        {"face", [](TMeasureQuestion &q) { lstrcpynW(q.Font.lfFaceName, L"Arial", LF_FACESIZE); }},
        {"character set", [](TMeasureQuestion &q) { q.Font.lfCharSet = RUSSIAN_CHARSET; }},
        {"text (another language)", [](TMeasureQuestion &q) { q.Text = L"&Порт:"; }},
        {"flags", [](TMeasureQuestion &q) { q.Flags = DT_SINGLELINE | DT_NOPREFIX; }},
        {"width a text wraps at",
         [](TMeasureQuestion &q) {
             q.Flags = DT_WORDBREAK;
             q.Width = 40;
         }},
    };
    for (const auto &change : changes) {
        SCOPED_TRACE(change.Name);
        TMeasureQuestion q;
        change.Change(q);
        const int before = measures;
        const SIZE size = *ask(q);
        EXPECT_EQ(measures, before + 1) << "measured anew";
        EXPECT_EQ(size.cx, 10 * measures);
        EXPECT_EQ(ask(q)->cx, size.cx);
        EXPECT_EQ(measures, before + 1) << "then kept";
    }
    EXPECT_EQ(ask(first)->cx, 10) << "the first measure stays apart from the others";
}

TEST(TextMeasureCache, KeepsNoFailureAndStaysWithinItsLimit) {
    TTextMeasureCache cache;
    const LOGFONTW font = MeasuredFont();
    int measures = 0;
    auto fail = [&]() -> std::optional<SIZE> {
        ++measures;
        return std::nullopt;
    };
    EXPECT_FALSE(cache.Get(font, L"OK", 0, 0, fail));
    EXPECT_FALSE(cache.Get(font, L"OK", 0, 0, fail));
    EXPECT_EQ(measures, 2) << "a failed measure is taken again";
    EXPECT_EQ(cache.Count(), 0u);

    // The bytes after the face's end are no part of it.
    LOGFONTW untidy = font;
    untidy.lfFaceName[LF_FACESIZE - 1] = L'x';
    auto one = []() -> std::optional<SIZE> { return SIZE{1, 1}; };
    cache.Get(font, L"OK", 0, 0, one);
    cache.Get(untidy, L"OK", 0, 0, one);
    EXPECT_EQ(cache.Count(), 1u);

    for (size_t i = 0; i <= TTextMeasureCache::MaxEntries; ++i)
        cache.Get(font, std::to_wstring(i), 0, 0, one);
    EXPECT_LE(cache.Count(), TTextMeasureCache::MaxEntries);
    EXPECT_GE(cache.Count(), 1u);
}

// DrawText's own measure of Text in Font on the screen.
SIZE DrawnExtent(HFONT font, const std::wstring &text, UINT flags, int width) {
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, font);
    RECT r{0, 0, width, 0};
    DrawTextW(dc, text.c_str(), -1, &r, flags | DT_CALCRECT);
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    return {r.right - r.left, r.bottom - r.top};
}

// Fonts of one face made one after another at other heights (another resolution), each freed
// before the next: each text is measured as DrawText measures it in the font of the time, not as
// one kept for a font before it.
TEST(TextMeasures, AreDrawTextsForTheFontAHandleHoldsNow) {
    const std::wstring text = L"Keep trying, every &minute of the day";
    for (int height : {-11, -22, -14}) {
        SCOPED_TRACE(height);
        TFont font;
        font.SetName(L"Tahoma");
        font.SetHeight(height);
        for (UINT flags : {UINT(DT_SINGLELINE), UINT(DT_WORDBREAK)}) {
            const int width = flags == DT_WORDBREAK ? 90 : 0;
            const SIZE drawn = DrawnExtent(font.Handle(), text, flags, width);
            for (int ask = 0; ask < 2; ++ask) {
                const SIZE kept = MeasureText(font.Handle(), text, flags, width);
                EXPECT_EQ(kept.cx, drawn.cx);
                EXPECT_EQ(kept.cy, drawn.cy);
            }
        }
        const SIZE units = MeasureBaseUnits(font.Handle());
        EXPECT_EQ(units.cy, DrawnExtent(font.Handle(), L"Ag", DT_SINGLELINE, 0).cy);
        EXPECT_NEAR(units.cx, DrawnExtent(font.Handle(), L"x", DT_SINGLELINE, 0).cx, units.cx / 2);
    }
}

TEST(TextMeasures, AreDroppedWhenTheSystemsFontsChange) {
    TFont font;
    const std::wstring text = L"Fonts come and go";
    MeasureText(font.Handle(), text, DT_SINGLELINE);
    const size_t taken = TextMeasuresTaken();
    MeasureText(font.Handle(), text, DT_SINGLELINE);
    EXPECT_EQ(TextMeasuresTaken(), taken) << "kept";
    TForm form(nullptr);
    form.Perform(WM_FONTCHANGE);
    MeasureText(font.Handle(), text, DT_SINGLELINE);
    EXPECT_EQ(TextMeasuresTaken(), taken + 1) << "taken anew";
}

} // namespace
