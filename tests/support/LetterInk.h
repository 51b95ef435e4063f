// What a face draws in each of its styles, as GDI draws it in black on white into a bitmap: the
// marks of single letters (a breve, dots, an ascender, Hebrew points), how much ink a line puts
// down, and where that ink ends against what GDI measures. The pictures and tests are only as
// good as the faces of their Wine prefix (scripts/wine-tahoma.py): a letter that loses its mark
// reads as another letter, whatever the program asked for.
#pragma once

#include "classlib/Handles.h"

#include <windows.h>

#include <string>
#include <vector>

struct TFontStyleCase {
    const char *Name;
    bool Bold;
    bool Italic;
};
// Regular first, then bold, italic and bold italic.
extern const TFontStyleCase FontStyleCases[4];

using TFontHandle = TUniqueHandle<TGdiObjectTraits<HFONT>>;
// Face in Style, its characters Height pixels high (a negative lfHeight).
TFontHandle StyledFont(const wchar_t *face, int height, const TFontStyleCase &style);

// A letter and the letter without its mark: the mark is what the letter draws above the top or
// below the bottom row of its base's ink.
struct TMarkCase {
    const wchar_t *Letter;
    const wchar_t *Base;
};
// "й" on "и", "Й" on "И", "ё" on "е", "Ё" on "Е", the ascenders of "dbhkl" above "x", and Hebrew
// letters with points above or below (shin and sin dots, holam, patah, qamats).
extern const std::vector<TMarkCase> MarkCases;

struct TMarkInk {
    double Ink = 0;  // in whole black pixels
    int Darkest = 0; // its darkest pixel, from 0 (white) to 255
};
TMarkInk MarkInk(HFONT font, const TMarkCase &mark);

// The ink of Text drawn with TextOut, in whole black pixels.
double TextInk(HFONT font, const std::wstring &text);

// Text on one line as DrawText measures it (DT_CALCRECT) and as far as its ink reaches when
// DrawText draws it from the same place (the column after its last pixel of CaptionInk.h's
// InkLevel), with the C width (GetCharABCWidths) of the letter at its right end: the room GDI
// says that letter leaves after its ink, negative when it leans past its advance (in italic).
struct TTextReach {
    int Measured = 0;
    int InkRight = 0;
    int RightC = 0;
};
TTextReach TextReach(HFONT font, const std::wstring &text);

// The heights the pictures draw the program's fonts at: 8 points at 96 DPI to 8 points at 192.
constexpr int LowestHeight = 11, HighestHeight = 22;

// What a reader would see wrong in Face at those heights, one line each:
// - a style that GDI draws in another face than Face, which the prefix lacks then;
// - a mark of MarkCases that the regular style draws fainter than InkLevel, or that another style
//   draws with less than MarkShare of the regular's ink or darkest pixel;
// - bold (and bold italic) lines with less than BoldInk times the regular's (italic's) ink in
//   each pixel of their measure: letters no heavier than the regular's with bold spacing read
//   as regular;
// - ink of a line that ends past where its measure and its last letter's C width say, which no
//   control can leave room for, or more than MeasureSlack pixels before it (letters drawn by
//   other advances than GDI measures end 9 to 14 pixels off).
// A mark drawn with half the regular's ink and darkness still reads as that mark: slanted, a dot
// of one pixel spreads over two.
constexpr double MarkShare = 0.5;
// Tahoma Bold's stems are about twice the regular's. The prefix's bold puts 1.51 to 1.85 times
// the regular's ink in each pixel (the least in Hebrew, DejaVu Sans Bold's); Wine's emboldening
// of the regular face put 1.26 to 1.50, below 1.45 at most heights.
constexpr double BoldInk = 1.45;
// Ink ends up to 3 pixels inside where GDI says in upright text, and 4 in italic at 11 pixels,
// where a colon's dots come out lighter than InkLevel and the ink ends with the letter before.
constexpr int MeasureSlack = 4;
std::vector<std::string> FaceNameFaults(const wchar_t *face);
std::vector<std::string> MarkFaults(const wchar_t *face);
std::vector<std::string> WeightFaults(const wchar_t *face);
std::vector<std::string> MeasureFaults(const wchar_t *face);
// All of them.
std::vector<std::string> FaceFaults(const wchar_t *face);
