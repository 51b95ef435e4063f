// Text with an access key, drawn by the program itself (its owner-drawn buttons, group boxes and
// panels), with the key's letter underlined where that letter shows.
#pragma once

#include <windows.h>

#include <string>

// Draws Text as DrawTextW(dc, Text, Rect, Flags) does, in the DC's font and text colour. Where
// the line with the key is not laid out in the order of its characters (Flags has
// DT_RTLREADING, or the line holds Hebrew or Arabic), the key's letter is underlined where the
// system's script processor places it: DrawText under Wine underlines the letter at the key's
// place counted from the left, which there is another one, often a dot of a closing "...". The
// underline is DrawText's own: one pixel under the baseline, the letter's advance less a pixel.
// DT_HIDEPREFIX draws the text without its marks and without an underline, which Wine's DrawText
// ignores. Text with DT_WORDBREAK or an ellipsis is drawn by DrawText alone: the lines it makes
// are not known here.
void DrawAccessKeyText(HDC dc, const std::wstring &text, const RECT &rect, UINT flags);
