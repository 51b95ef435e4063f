// A bitmap's pixels as a bottom-up, uncompressed device-independent bitmap: the depths such a
// bitmap has, its header, and reading a bitmap's rows into it.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <vector>

// The depth a bitmap of these bits per pixel is read at: 1, 4, 8, 16 and 24 stay, anything
// else becomes 32.
int DibBits(int bits);

// The header of a bottom-up, uncompressed bitmap.
BITMAPINFOHEADER DibHeader(int width, int height, int bits);

// Bytes of one row, padded to 32 bits.
inline size_t DibStride(int width, int bits) {
    return (size_t(width) * size_t(bits) + 31) / 32 * 4;
}

// The rows of a bitmap (selected into no DC) at the given depth. Info is a header followed by
// room for the palette; it receives both. Empty when the system refuses.
template <class TInfo>
std::vector<uint8_t> DibRows(HDC dc, HBITMAP bitmap, int width, int height, int bits, TInfo &info) {
    info.Header = DibHeader(width, height, bits);
    std::vector<uint8_t> rows(DibStride(width, bits) * size_t(height));
    if (!GetDIBits(dc, bitmap, 0, static_cast<UINT>(height), rows.data(),
                   reinterpret_cast<BITMAPINFO *>(&info), DIB_RGB_COLORS))
        rows.clear();
    return rows;
}
