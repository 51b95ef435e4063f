// The texts a window draws, as it draws them. The window paints its client area into a recording
// device context (WM_PRINTCLIENT into an enhanced metafile), and each text output of that drawing
// is read back with what the window chose for it: the characters (or glyphs), the font, the
// place, the spacing and the area it clips the text to. So every kind of control, the system's
// and ours, is read the same way, in its own font and at its own insets at any resolution.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

struct TTextRun {
    std::wstring Text;         // the characters drawn; glyph indices when Glyphs
    bool Glyphs = false;       // drawn by glyph index (a script processor's output)
    LOGFONTW Font{};           // the font selected for it
    POINT Reference{};         // where it was drawn, in the window's client coordinates
    UINT Align = 0;            // the text alignment (TA_*) of the reference
    UINT Options = 0;          // the output options (ETO_*), its own clipping taken off
    std::vector<INT> Advances; // the spacing given with it (pairs with ETO_PDY), if any
    RECT Room{};               // what of it can show: the window's clipping and its own
    size_t Order = 0;          // its place among the drawing's outputs
};

// An area the drawing filled after some of its texts: what it covers of them does not show.
struct TFilledArea {
    RECT Area{}; // in the window's client coordinates, within the clipping of the moment
    size_t Order = 0;
};

struct TDrawnTextRuns {
    std::vector<TTextRun> Runs;
    std::vector<TFilledArea> Fills;
    // Why the drawing cannot be read, when it cannot (a transform that the reading does not
    // follow); empty when it was read.
    std::wstring Unreadable;
};

// The text runs Window draws in its client area now.
TDrawnTextRuns DrawnTextRuns(HWND window);

// Whether a fill that Drawn made after Run covers all of Ink (the bounds of Run's ink): a cell
// painted over, whose first text never shows.
bool Covered(const TDrawnTextRuns &drawn, const TTextRun &run, const RECT &ink);

// Whether Run's text is a shortened form of Whole: its start, "..." (or "…") and, for a path, its
// end. Run and Whole as drawn (no "&" marks).
bool ShortenedFrom(const std::wstring &run, const std::wstring &whole);
