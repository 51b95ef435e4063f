// Where the underline of a caption's access key lies against the letter the key marks, read from
// pictures drawn alike on a light ground: Marked, the caption with its key's underline; Plain,
// the same caption without it; Letter, the marked letter alone in the same font. The underline is
// what Marked inks and Plain does not; the letter is where Plain holds Letter's ink. Only Area of
// Marked and Plain is read (the caption's place, without a frame around it).
#pragma once

#include "classlib/Bitmap.h"

#include <windows.h>

#include <memory>
#include <string>

struct TKeyUnderline {
    int Rows = 0;            // rows that only Marked inks: an underline has one
    int Top = 0;             // the first of them
    int Left = 0, Right = 0; // the columns they span, Right not included
    int Matches = 0;         // places in Plain that hold the letter's ink: the letter has one
    RECT Letter{};           // the ink of the letter there
    // The underline is one row under the letter, and its middle under the letter's ink.
    bool UnderTheLetter() const;
    std::wstring Text() const; // for a failure
};

TKeyUnderline FindKeyUnderline(TBitmap &marked, TBitmap &plain, TBitmap &letter, const RECT &area);

// Text drawn black on white in Font with DT_NOPREFIX, in a bitmap of its size with a margin.
std::unique_ptr<TBitmap> DrawnAlone(HFONT font, const std::wstring &text);
