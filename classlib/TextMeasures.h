// Texts measured on the screen as DrawText lays them out, each once. The layout rules ask every
// control of a form, on every sheet, for the room its caption needs, and every rule for the
// dialog units of the control's parent, at each showing of each form: the same fonts and texts
// again and again. A measure depends only on the font (its LOGFONT: face, height in pixels,
// weight, style, charset; a change of font or of resolution makes another one), the text,
// DrawText's flags and the width at which the text wraps, so it is kept for the process.
// Fonts installed or removed meanwhile may give a face other letters: forms drop every measure
// when the system says so (WM_FONTCHANGE).
#pragma once

#include <windows.h>

#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <tuple>

// Measures kept by font, text, flags and width. Pure: the measuring is handed in.
class TTextMeasureCache {
public:
    // More than this many texts (labels of data that change: times, paths) and the cache starts
    // again, rather than grow for as long as the program runs.
    static constexpr size_t MaxEntries = 4096;

    // The measure kept for these, or Measure's, which is kept unless it failed (nullopt).
    std::optional<SIZE> Get(const LOGFONTW &font, const std::wstring &text, UINT flags, int width,
                            const std::function<std::optional<SIZE>()> &measure);
    void Clear() { FEntries.clear(); }
    size_t Count() const { return FEntries.size(); }

private:
    // The LOGFONT's fields one by one: the face up to its end, not the bytes after it.
    using TFontKey = std::tuple<LONG, LONG, LONG, LONG, LONG, BYTE, BYTE, BYTE, BYTE, BYTE, BYTE,
                                BYTE, BYTE, std::wstring>;
    using TKey = std::tuple<TFontKey, std::wstring, UINT, int>;
    static TFontKey FontKey(const LOGFONTW &font);
    std::map<TKey, SIZE> FEntries;
};

// DrawText's rectangle (DT_CALCRECT) for Text in Font on the screen, with Flags; Width is where
// a text with DT_WORDBREAK wraps (0 for one line).
SIZE MeasureText(HFONT font, const std::wstring &text, UINT flags, int width = 0);
// The same, measured now and not kept: for texts tried once, such as the shortenings of a path.
SIZE MeasureTextNow(HFONT font, const std::wstring &text, UINT flags, int width = 0);
// Font's average width of the Latin letters, rounded, and its character height, as dialog
// templates measure them (the base of dialog units).
SIZE MeasureBaseUnits(HFONT font);
// Every measure is taken anew from now on.
void ForgetTextMeasures();
// How many measures were taken on the screen so far, those kept included.
size_t TextMeasuresTaken();
