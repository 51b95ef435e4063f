// The ink check of one control: every text it draws (DrawnTextRuns.h) must show whole, in its
// width and its height, where the control shows it (CaptionInk.h); a text that the control
// shortens with "..." must be one it shortens by design and keep both its ends in view; and a
// control that holds text must draw it where the check can read it.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// Ink this far past its room is smoothing's fringe or a letter's last pixel, and reads whole.
constexpr int InkSlack = 1;

// One text the control draws, as checked.
struct TCheckedText {
    std::wstring Text;    // as drawn (glyph indices are shown as such)
    RECT Shown{};         // its ink that shows, in the control's client coordinates
    std::wstring Problem; // what is cut or shortened, with the pixels; empty when it shows whole
    int Pixels = 0;
};

struct TTextCheck {
    std::vector<TCheckedText> Texts;
    // Why the control holds text that the check could not look at; empty when it looked.
    std::wstring NotChecked;
};

TTextCheck CheckDrawnTexts(HWND window);

// The pixels of Window's client area as the screen shows them (0xRRGGBB), rows top-down.
std::vector<uint32_t> ShownPixels(HWND window);

// How far Inner reaches past Outer on the side where it reaches farthest.
std::pair<int, const wchar_t *> WorstSide(const RECT &inner, const RECT &outer);

// A label that shortens data with an ellipsis by design: a path, or a text it shows as it is
// ("&" included), such as a host name or a description. The window's own texts (an instruction,
// a caption) let "&" mark a key, and an ellipsis would hide a part the user needs.
bool ShortensData(LONG style);
