// Icon and cursor files built byte by byte, so every field is known to the tests.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

struct TSampleImage {
    int Width;
    int Height;
    int Bits;       // 1, 4, 8 or 32
    COLORREF Color; // the colour of the opaque pixels
    int HotX = 0;   // cursors only
    int HotY = 0;
};

// One image as an icon file stores it: header, palette, colour rows, mask rows. The top-left
// quarter is transparent, the rest opaque in the image's colour (32-bit: alpha 255 there).
std::string SampleImageData(const TSampleImage &image);
// A whole file: type 1 (icon) or 2 (cursor), entries in order, data after the directory.
std::string SampleIconFile(uint16_t type, const std::vector<TSampleImage> &images);

// 48x48 at 32 bits (blue), 32x32 at 8 bits (green), 16x16 at 4 bits (red).
std::string ThreeImageIco();
// 32x32 at 1 bit with hot spot (3, 5), 16x16 at 4 bits with hot spot (7, 9).
std::string TwoImageCur();
// Little-endian helpers for damaging files.
void Put16(std::string &bytes, size_t at, uint32_t value);
void Put32(std::string &bytes, size_t at, uint32_t value);
