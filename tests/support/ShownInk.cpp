#include "support/ShownInk.h"

#include "support/CaptionInk.h"
#include "support/InkCheck.h"

#include <algorithm>
#include <cstdint>

std::vector<int> ShownDarkness(HWND window) {
    RedrawWindow(window, nullptr, nullptr,
                 RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    std::vector<int> darkness;
    for (const uint32_t pixel : ShownPixels(window))
        darkness.push_back(3 * 255 - static_cast<int>((pixel & 0xFF) + ((pixel >> 8) & 0xFF) +
                                                      ((pixel >> 16) & 0xFF)));
    return darkness;
}

RECT ShownCaptionInk(HWND window, const std::function<void(const wchar_t *)> &setCaption,
                     const std::wstring &caption) {
    const std::vector<int> withText = ShownDarkness(window);
    setCaption(L" ");
    const std::vector<int> blank = ShownDarkness(window);
    setCaption(caption.c_str());
    RECT client;
    GetClientRect(window, &client);
    RECT ink{client.right, client.bottom, -1, -1};
    for (int y = 0; y < client.bottom; ++y)
        for (int x = 0; x < client.right; ++x) {
            const size_t i = static_cast<size_t>(y) * client.right + x;
            if (withText[i] - blank[i] < 3 * InkLevel) continue;
            ink = {std::min<LONG>(ink.left, x), std::min<LONG>(ink.top, y),
                   std::max<LONG>(ink.right, x + 1), std::max<LONG>(ink.bottom, y + 1)};
        }
    return ink;
}
