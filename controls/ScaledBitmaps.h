// Bitmaps of the program's resources that come at 100, 125, 150 and 200 %: "NAME" is drawn for
// 96 pixels per inch, "NAME_120", "NAME_144" and "NAME_192" for the others
// (scripts/draw-images.py). A control shows the one of its scale, or where its scale has none,
// the largest below it at its own size, centred in its scaled place: never a stretched one.
#pragma once

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

class TBitmap;

// The resource names of Name's bitmaps for a control at PixelsPerInch, best first: its scale's,
// then each smaller one down to the 96-DPI bitmap, which is last (and alone at 96 or below).
std::vector<std::wstring> ScaledBitmapNames(const std::wstring &name, int pixelsPerInch);

// The first of those that Module has (none: no bitmap of that name at all).
std::unique_ptr<TBitmap> LoadScaledBitmap(HMODULE module, const std::wstring &name,
                                          int pixelsPerInch);
