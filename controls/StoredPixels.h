// Sizes in the settings store are pixels of the resolution they were stored at: a value
// "<prefix>.PixelsPerInch" beside them says which (none: 96, as files from before it have), so
// that a size stored at one resolution is scaled to the one that reads it.
#pragma once

#include <string>

// The resolution that Prefix's sizes in Section were stored at (96 when none is stored; kept in
// a range real screens have).
int ReadStoredPixelsPerInch(const std::wstring &section, const std::wstring &prefix);
// Notes the screen's resolution as the one Prefix's sizes in Section are stored at now.
void WriteStoredPixelsPerInch(const std::wstring &section, const std::wstring &prefix);

// Pixels stored at StoredPpi as pixels at CurrentPpi (rounded to the nearest; negative values,
// which mean "none", stay as they are).
int ScaleStoredPixels(int pixels, int storedPpi, int currentPpi);
