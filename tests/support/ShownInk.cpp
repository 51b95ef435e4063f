/*
 * Reads back a window's client area as per-pixel darkness. It finds a caption's ink by comparing
 * the picture with the caption shown against one with it blanked, then restores the caption.
 */
#include "support/ShownInk.h"

#include "classlib/Handles.h"
#include "support/CaptionInk.h"

#include <algorithm>
#include <cstdint>

std::vector<int> ShownDarkness(HWND window) {
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    RECT client;
    GetClientRect(window, &client);
    const int width = client.right, height = client.bottom;
    std::vector<int> darkness(static_cast<size_t>(width) * height);
    HDC shown = GetDC(window);
    const TMemoryDC memory(CreateCompatibleDC(shown));
    BITMAPINFO info{};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void *bits = nullptr;
    const TBitmapHandle bitmap(
        CreateDIBSection(memory.Get(), &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    HGDIOBJ old = SelectObject(memory.Get(), bitmap.Get());
    BitBlt(memory.Get(), 0, 0, width, height, shown, 0, 0, SRCCOPY);
    GdiFlush();
    for (size_t i = 0; i < darkness.size(); ++i) {
        const uint32_t pixel = static_cast<const uint32_t *>(bits)[i];
        // The sum of the three channels is subtracted from 765: a white pixel gives 0 and a black
        // one 765.
        darkness[i] = 3 * 255 - static_cast<int>((pixel & 0xFF) + ((pixel >> 8) & 0xFF) +
                                                 ((pixel >> 16) & 0xFF));
    }
    SelectObject(memory.Get(), old);
    ReleaseDC(window, shown);
    return darkness;
}

RECT ShownCaptionInk(HWND window, const std::function<void(const wchar_t *)> &setCaption,
                     const std::wstring &caption) {
    const std::vector<int> withText = ShownDarkness(window);
    // The blank picture differs from the first only by the caption, because the window repaints
    // for each.
    setCaption(L" ");
    const std::vector<int> blank = ShownDarkness(window);
    setCaption(caption.c_str());
    RECT client;
    GetClientRect(window, &client);
    // The bounds start inverted, so the first ink pixel sets them; with no ink the returned
    // rectangle stays inverted.
    RECT ink{client.right, client.bottom, -1, -1};
    for (int y = 0; y < client.bottom; ++y)
        for (int x = 0; x < client.right; ++x) {
            const size_t i = static_cast<size_t>(y) * client.right + x;
            // A pixel counts when its summed darkness rises by at least 3 x InkLevel, which is
            // InkLevel per channel on average.
            if (withText[i] - blank[i] < 3 * InkLevel) continue;
            ink = {std::min<LONG>(ink.left, x), std::min<LONG>(ink.top, y),
                   std::max<LONG>(ink.right, x + 1), std::max<LONG>(ink.bottom, y + 1)};
        }
    return ink;
}
