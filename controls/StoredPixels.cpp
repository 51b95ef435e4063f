/*
 * Reads and writes, in the application's settings, the resolution that the sizes under a prefix
 * were stored at, and scales stored sizes from that resolution to another with MulDiv.
 */
#include "StoredPixels.h"

#include "classlib/Application.h"
#include "foundation/AppIni.h"

#include <algorithm>

namespace {

constexpr int DesignPixelsPerInch = 96;
// A quarter of 96 to ten times it: anything outside is no resolution a screen reports.
constexpr int LeastPixelsPerInch = 24, MostPixelsPerInch = 960;

std::wstring Ident(const std::wstring &prefix) {
    return prefix + L".PixelsPerInch";
}

} // namespace

int ReadStoredPixelsPerInch(const std::wstring &section, const std::wstring &prefix) {
    const int stored = AppIni->ReadInteger(section, Ident(prefix), DesignPixelsPerInch);
    // An out-of-range stored value is clamped, so a bad entry cannot blow sizes up or shrink them
    // to nothing.
    return std::clamp(stored, LeastPixelsPerInch, MostPixelsPerInch);
}

void WriteStoredPixelsPerInch(const std::wstring &section, const std::wstring &prefix) {
    AppIni->WriteInteger(section, Ident(prefix), Screen->PixelsPerInch());
}

int ScaleStoredPixels(int pixels, int storedPpi, int currentPpi) {
    if (pixels < 0 || storedPpi <= 0 || currentPpi <= 0 || storedPpi == currentPpi) return pixels;
    // MulDiv rounds, so 300 pixels stored at 96 and read at 144 become 450. MulDiv gives -1 on
    // overflow, which is why a negative result keeps the unscaled value.
    const int scaled = MulDiv(pixels, currentPpi, storedPpi);
    return scaled < 0 ? pixels : scaled;
}
