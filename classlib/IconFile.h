// Icon and cursor files: the layouts and checks that the icon pictures share. All numbers in
// these formats are little-endian and read byte by byte (the structs of the system headers for
// them depend on packing).
#pragma once

#include "classlib/Streams.h"

#include <windows.h>

#include <cstdint>
#include <vector>

constexpr uint16_t IconTypeIcon = 1;
constexpr uint16_t IconTypeCursor = 2;
constexpr size_t IconHeaderSize = 6;      // reserved, type, count
constexpr size_t IconEntrySize = 16;      // one image in a file's directory
constexpr size_t IconGroupEntrySize = 14; // one image in a resource group
constexpr size_t IconHotSpotSize = 4;     // X and Y before a cursor image in memory and resources

// One directory entry of an icon or cursor file.
struct TIconDirEntry {
    uint8_t Width = 0; // 0 stands for 256
    uint8_t Height = 0;
    uint8_t ColorCount = 0;
    uint8_t Reserved = 0;
    uint16_t Planes = 0;   // hot spot X in a cursor file
    uint16_t BitCount = 0; // hot spot Y in a cursor file
    uint32_t Size = 0;     // bytes of the image data
    uint32_t Offset = 0;   // from the start of the file
};

// Reads the header and directory at the stream's position, taken as the start of the file.
// False when the stream ends inside them, the type is neither icon nor cursor, or an entry's
// data is shorter than a bitmap header or reaches past the end of the stream. The checks come
// before anything but the directory is read, so a damaged entry never makes a large buffer.
// A count of 0 gives true with no entries. The position is then just after the directory.
bool ReadIconDirectory(TStream &stream, uint16_t &type, std::vector<TIconDirEntry> &entries);
void WriteIconDirectory(TStream &stream, uint16_t type, const std::vector<TIconDirEntry> &entries);

// The image ids of an icon or cursor resource group of size bytes: false when it is shorter
// than its header or than count x 14 bytes of entries, or its type is neither icon nor cursor.
bool ReadIconGroup(const uint8_t *data, size_t size, uint16_t &type, std::vector<uint16_t> &ids);

// Whether image data is a PNG stream (images of 256 pixels in current icon files are).
bool IsPngImage(const uint8_t *data, size_t size);
// The bitmap header of an image: a copy of its BITMAPINFOHEADER, or for a PNG image one made
// from the PNG's own header (width, twice the height, 1 plane, 32 bits). False when the data is
// too short, or a PNG without a readable size of 1..65535 pixels each way.
bool ReadIconImageHeader(const uint8_t *data, size_t size, BITMAPINFOHEADER &header);
// Size and colour depth by the header; biHeight counts colour and mask rows (read in 64 bits:
// a hostile INT_MIN must not overflow).
inline int IconImageWidth(const BITMAPINFOHEADER &h) {
    return h.biWidth;
}
inline int IconImageHeight(const BITMAPINFOHEADER &h) {
    int64_t rows = h.biHeight;
    return static_cast<int>((rows < 0 ? -rows : rows) / 2);
}
inline int IconImageBits(const BITMAPINFOHEADER &h) {
    return h.biPlanes * h.biBitCount;
}
// The colour count of a directory entry: 2^bits below 8 bits, else 0.
uint8_t IconColorCount(int bits);

// The image of an icon handle as an icon file stores it: bitmap header, palette (up to 8 bits),
// colour rows, mask rows; an icon without colour bitmap (monochrome) gives a 1-bit header and
// its mask, which holds both halves. Empty when the handle is not an icon.
std::vector<uint8_t> IconImageFromHandle(HICON icon);

// What the system's choice among images needs to know of each.
struct TIconImageInfo {
    int Width = 0;
    int Height = 0;
    int Planes = 1;
    int BitCount = 0;
    uint32_t Size = 0; // bytes of the image as stored in a resource
};
// The index of the image that the system would take for that size (0: the system's icon or
// cursor size); 0 when it picks none, -1 without images.
int LookupIconImage(const std::vector<TIconImageInfo> &images, bool isIcon, int width, int height);
