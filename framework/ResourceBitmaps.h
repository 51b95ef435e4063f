// Bitmap resources of the program, loaded once and kept for the whole run (the about box's
// logo among them).
#pragma once

#include <string>

class TBitmap;

// The program's bitmap resource Name (looked up ignoring case), loaded on first use as a DIB
// section; nullptr when the program has none of that name (nothing is kept then). The cache
// owns the bitmap: callers never free it.
TBitmap *LoadResourceBitmap(const std::wstring &name);
