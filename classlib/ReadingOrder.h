// Texts made to read right to left where the system that draws them would lay them out left to
// right, or would tear a sign from its number. Pure functions on text; the marks they add are
// the Unicode embedding controls, which draw nothing.
#pragma once

#include <string>

// U+202A, U+202B and U+202C: left-to-right embedding, right-to-left embedding, pop.
constexpr wchar_t LeftToRightEmbedding = L'\u202A';
constexpr wchar_t RightToLeftEmbedding = L'\u202B';
constexpr wchar_t PopDirectionalFormatting = L'\u202C';

// Each signed number in Text held left to right, so that a right-to-left line shows "+45"
// and not "45+": a "+", "-", U+2212 or "±" that starts the text or follows a blank or an
// opening bracket, directly followed by a digit, is embedded left to right together with the
// number (digits, with ".", "," or ":" between digits) and the Latin letters or "%" right
// after it ("-3h", "+20ms"). A hyphen inside a word ("מ-1/10") is no sign and stays as it is.
std::wstring SignedNumbersKept(const std::wstring &text);

// Text as one right-to-left embedding with its signed numbers kept (above); an empty text stays
// empty. A line drawn left to right then reads right to left as a whole.
std::wstring RightToLeftReadingText(const std::wstring &text);
