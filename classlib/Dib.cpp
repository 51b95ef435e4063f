/*
 * Fills in the header fields of a bottom-up, uncompressed bitmap, and rounds any unsupported
 * bits-per-pixel value up to 32.
 */
#include "Dib.h"

int DibBits(int bits) {
    return bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 ? bits : 32;
}

BITMAPINFOHEADER DibHeader(int width, int height, int bits) {
    BITMAPINFOHEADER header{};
    header.biSize = sizeof(BITMAPINFOHEADER);
    header.biWidth = width;
    header.biHeight = height;
    header.biPlanes = 1;
    header.biBitCount = static_cast<WORD>(bits);
    header.biCompression = BI_RGB;
    return header;
}
