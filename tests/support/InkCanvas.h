// A white 32-bit top-down bitmap in a memory device context, to draw text into and read back
// how dark each pixel came out: what a face really draws, where GDI only says what it measures.
#pragma once

#include "classlib/Handles.h"

#include <windows.h>

#include <cstdint>
#include <optional>

class TInkCanvas {
public:
    TInkCanvas(int width, int height);
    ~TInkCanvas();
    TInkCanvas(const TInkCanvas &) = delete;
    TInkCanvas &operator=(const TInkCanvas &) = delete;

    // None when the bitmap could not be made.
    HDC DC() const { return FOld ? FDC.Get() : nullptr; }
    int Width() const { return FWidth; }
    int Height() const { return FHeight; }

    // White again, for the next drawing.
    void Clear();
    // What Window shows on the screen, from the top left of its client area.
    void CopyClientArea(HWND window);
    // How dark the pixel came out: 0 white to 255 black (the average of its channels).
    int Ink(int x, int y) const;
    // The bounds of what is at least Level dark; none when nothing is.
    std::optional<RECT> InkBounds(int level) const;

private:
    int FWidth, FHeight;
    TMemoryDC FDC;
    TBitmapHandle FBitmap;
    HGDIOBJ FOld = nullptr;
    uint32_t *FPixels = nullptr;
};

// A font selected into a device context for a scope.
class TSelectedFont {
public:
    TSelectedFont(HDC dc, HFONT font) : FDC(dc), FOld(SelectObject(dc, font)) {}
    ~TSelectedFont() { SelectObject(FDC, FOld); }
    TSelectedFont(const TSelectedFont &) = delete;
    TSelectedFont &operator=(const TSelectedFont &) = delete;

private:
    HDC FDC;
    HGDIOBJ FOld;
};
