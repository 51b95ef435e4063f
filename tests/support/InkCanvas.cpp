/*
 * Keeps a memory DC with a top-down 32-bit DIB section selected into it, and reads its pixels
 * directly through FPixels. GdiFlush runs before pixels are filled or read, so GDI drawing still
 * pending has landed first.
 */
#include "support/InkCanvas.h"

#include <algorithm>

TInkCanvas::TInkCanvas(int width, int height) : FWidth(width), FHeight(height) {
    const TScreenDC screen;
    FDC.Reset(CreateCompatibleDC(screen.Get()));
    BITMAPINFO info{};
    // The negative height makes rows top-down, so pixel (x, y) sits at y*width+x.
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void *bits = nullptr;
    FBitmap.Reset(CreateDIBSection(FDC.Get(), &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    FPixels = static_cast<uint32_t *>(bits);
    if (FDC && FBitmap) {
        FOld = SelectObject(FDC.Get(), FBitmap.Get());
        Clear();
    }
}

TInkCanvas::~TInkCanvas() {
    // The original object is put back, so the bitmap is no longer selected when its handle is
    // freed.
    if (FOld) SelectObject(FDC.Get(), FOld);
}

void TInkCanvas::Clear() {
    GdiFlush();
    // In BGRX order, 0x00FFFFFF is white.
    if (FPixels) std::fill_n(FPixels, static_cast<size_t>(FWidth) * FHeight, 0x00FFFFFFu);
}

void TInkCanvas::CopyClientArea(HWND window) {
    HDC shown = GetDC(window);
    BitBlt(FDC.Get(), 0, 0, FWidth, FHeight, shown, 0, 0, SRCCOPY);
    ReleaseDC(window, shown);
    GdiFlush();
}

int TInkCanvas::Ink(int x, int y) const {
    const uint32_t pixel = FPixels[static_cast<size_t>(y) * FWidth + x];
    // For example, a mid grey of 128 on each channel gives (765-384)/3 = 127.
    return (3 * 255 -
            static_cast<int>((pixel & 0xFF) + ((pixel >> 8) & 0xFF) + ((pixel >> 16) & 0xFF))) /
           3;
}

std::optional<RECT> TInkCanvas::InkBounds(int level) const {
    GdiFlush();
    // The bounds start inverted, so the first dark pixel sets every side; right and bottom are
    // exclusive, and a right still at -1 means nothing was found.
    RECT ink{FWidth, FHeight, -1, -1};
    for (int y = 0; y < FHeight; ++y)
        for (int x = 0; x < FWidth; ++x) {
            if (Ink(x, y) < level) continue;
            ink = {std::min<LONG>(ink.left, x), std::min<LONG>(ink.top, y),
                   std::max<LONG>(ink.right, x + 1), std::max<LONG>(ink.bottom, y + 1)};
        }
    if (ink.right < 0) return std::nullopt;
    return ink;
}
