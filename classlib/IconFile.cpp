/*
 * Reads and writes the byte layouts of icon and cursor files and resource groups with the
 * little-endian helpers below. It turns images into BITMAPINFOHEADERs: a bitmap image's header is
 * copied, and a PNG image gets one built from its IHDR chunk. IconImageFromHandle goes the other
 * way, storing an icon handle's bitmaps as an icon file's image. LookupIconImage lets the system
 * choose among images by writing them into a resource group in memory and mapping the returned id
 * back to an index.
 */
#include "IconFile.h"

#include "classlib/Dib.h"
#include "classlib/Handles.h"

#include <cstring>

namespace {

uint16_t Get16(const uint8_t *p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
uint32_t Get32(const uint8_t *p) {
    // The top byte is widened to uint32_t before the shift, since p[3] << 24 on int overflows for
    // bytes of 0x80 and up.
    return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24);
}
uint32_t GetBigEndian32(const uint8_t *p) {
    return (uint32_t(p[0]) << 24) | (p[1] << 16) | (p[2] << 8) | p[3];
}
// Keeps only the low 16 bits of v; Put32 writes its two halves in turn.
void Put16(uint8_t *p, uint32_t v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}
void Put32(uint8_t *p, uint32_t v) {
    Put16(p, v);
    Put16(p + 2, v >> 16);
}

const uint8_t PngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

} // namespace

bool ReadIconDirectory(TStream &stream, uint16_t &type, std::vector<TIconDirEntry> &entries) {
    entries.clear();
    // Measured before anything is read, so every offset counts from the start position. For
    // example, a count of 3 needs 6 + 3 x 16 = 54 bytes.
    const int64_t available = stream.Remaining();
    uint8_t header[IconHeaderSize];
    if (available < int64_t(sizeof(header))) return false;
    stream.ReadBuffer(header, sizeof(header));
    type = Get16(header + 2);
    const size_t count = Get16(header + 4);
    if (type != IconTypeIcon && type != IconTypeCursor) return false;
    if (int64_t(IconHeaderSize + count * IconEntrySize) > available) return false;
    std::vector<uint8_t> raw(count * IconEntrySize);
    stream.ReadBuffer(raw.data(), raw.size());
    entries.resize(count);
    for (size_t i = 0; i < count; ++i) {
        const uint8_t *p = raw.data() + i * IconEntrySize;
        TIconDirEntry &e = entries[i];
        e.Width = p[0];
        e.Height = p[1];
        e.ColorCount = p[2];
        e.Reserved = p[3];
        e.Planes = Get16(p + 4);
        e.BitCount = Get16(p + 6);
        e.Size = Get32(p + 8);
        e.Offset = Get32(p + 12);
        // Offset and Size are 32-bit, so their sum in int64_t cannot overflow.
        if (e.Size < sizeof(BITMAPINFOHEADER) || int64_t(e.Offset) + e.Size > available) {
            entries.clear();
            return false;
        }
    }
    return true;
}

void WriteIconDirectory(TStream &stream, uint16_t type, const std::vector<TIconDirEntry> &entries) {
    std::vector<uint8_t> raw(IconHeaderSize + entries.size() * IconEntrySize);
    Put16(raw.data() + 2, type);
    Put16(raw.data() + 4, static_cast<uint32_t>(entries.size()));
    for (size_t i = 0; i < entries.size(); ++i) {
        uint8_t *p = raw.data() + IconHeaderSize + i * IconEntrySize;
        const TIconDirEntry &e = entries[i];
        p[0] = e.Width;
        p[1] = e.Height;
        p[2] = e.ColorCount;
        p[3] = e.Reserved;
        Put16(p + 4, e.Planes);
        Put16(p + 6, e.BitCount);
        Put32(p + 8, e.Size);
        Put32(p + 12, e.Offset);
    }
    stream.WriteBuffer(raw.data(), raw.size());
}

bool ReadIconGroup(const uint8_t *data, size_t size, uint16_t &type, std::vector<uint16_t> &ids) {
    ids.clear();
    if (!data || size < IconHeaderSize) return false;
    type = Get16(data + 2);
    const size_t count = Get16(data + 4);
    if (type != IconTypeIcon && type != IconTypeCursor) return false;
    if (IconHeaderSize + count * IconGroupEntrySize > size) return false;
    for (size_t i = 0; i < count; ++i)
        ids.push_back(Get16(data + IconHeaderSize + i * IconGroupEntrySize + 12));
    return true;
}

bool IsPngImage(const uint8_t *data, size_t size) {
    return size >= sizeof(PngSignature) &&
           std::memcmp(data, PngSignature, sizeof(PngSignature)) == 0;
}

bool ReadIconImageHeader(const uint8_t *data, size_t size, BITMAPINFOHEADER &header) {
    header = {};
    if (IsPngImage(data, size)) {
        // The first chunk is IHDR: length, "IHDR", width and height as big-endian numbers.
        if (size < 24 || std::memcmp(data + 12, "IHDR", 4) != 0) return false;
        uint32_t width = GetBigEndian32(data + 16), height = GetBigEndian32(data + 20);
        if (width < 1 || width > 0xFFFF || height < 1 || height > 0xFFFF) return false;
        // The height is doubled like a bitmap icon's colour and mask rows, so IconImageHeight
        // halves it back: a 256 x 256 PNG gives biHeight 512 and a height of 256.
        header = DibHeader(static_cast<int>(width), static_cast<int>(height * 2), 32);
        return true;
    }
    if (size < sizeof(BITMAPINFOHEADER)) return false;
    std::memcpy(&header, data, sizeof(header));
    return true;
}

uint8_t IconColorCount(int bits) {
    // For example, 1 bit gives 2, 4 bits give 16, and 8 or more give 0.
    return bits > 0 && bits < 8 ? static_cast<uint8_t>(1u << bits) : 0;
}

std::vector<uint8_t> IconImageFromHandle(HICON icon) {
    ICONINFO ii{};
    if (!icon || !GetIconInfo(icon, &ii)) return {};
    TBitmapHandle color(ii.hbmColor), mask(ii.hbmMask);
    BITMAP maskInfo{};
    if (!mask || !GetObjectW(mask.Get(), sizeof(maskInfo), &maskInfo)) return {};
    TScreenDC dc;
    struct {
        BITMAPINFOHEADER Header;
        RGBQUAD Colors[256];
    } info{};
    struct {
        BITMAPINFOHEADER Header;
        RGBQUAD Colors[2];
    } maskDib{};
    std::vector<uint8_t> out;
    auto append = [&out](const void *p, size_t n) {
        out.insert(out.end(), static_cast<const uint8_t *>(p), static_cast<const uint8_t *>(p) + n);
    };
    if (!color) {
        // Monochrome: the mask holds the AND rows above the XOR rows.
        std::vector<uint8_t> rows =
            DibRows(dc.Get(), mask.Get(), maskInfo.bmWidth, maskInfo.bmHeight, 1, maskDib);
        if (rows.empty()) return {};
        // The size and colour-use fields are zeroed, so readers take the palette length from the
        // bit count, which matches what is appended.
        maskDib.Header.biSizeImage = 0;
        maskDib.Header.biClrUsed = maskDib.Header.biClrImportant = 0;
        append(&maskDib, sizeof(maskDib));
        append(rows.data(), rows.size());
        return out;
    }
    BITMAP colorInfo{};
    if (!GetObjectW(color.Get(), sizeof(colorInfo), &colorInfo)) return {};
    const int bits = DibBits(colorInfo.bmBitsPixel * colorInfo.bmPlanes);
    std::vector<uint8_t> colorRows =
        DibRows(dc.Get(), color.Get(), colorInfo.bmWidth, colorInfo.bmHeight, bits, info);
    std::vector<uint8_t> maskRows =
        DibRows(dc.Get(), mask.Get(), maskInfo.bmWidth, maskInfo.bmHeight, 1, maskDib);
    if (colorRows.empty() || maskRows.empty()) return {};
    info.Header.biSizeImage = 0;
    info.Header.biClrUsed = info.Header.biClrImportant = 0;
    // The stored height counts both halves, so a 32 x 32 colour icon is written with biHeight 64.
    info.Header.biHeight = colorInfo.bmHeight + maskInfo.bmHeight;
    append(&info.Header, sizeof(info.Header));
    // Only depths up to 8 bits carry a palette, of 2^bits entries: 1024 bytes for 8 bits.
    append(info.Colors, bits <= 8 ? (size_t(1) << bits) * sizeof(RGBQUAD) : 0);
    append(colorRows.data(), colorRows.size());
    append(maskRows.data(), maskRows.size());
    return out;
}

int LookupIconImage(const std::vector<TIconImageInfo> &images, bool isIcon, int width, int height) {
    if (images.empty()) return -1;
    // A resource group in memory: what the system's choice reads.
    std::vector<uint8_t> dir(IconHeaderSize + images.size() * IconGroupEntrySize);
    Put16(dir.data() + 2, isIcon ? IconTypeIcon : IconTypeCursor);
    Put16(dir.data() + 4, static_cast<uint32_t>(images.size()));
    for (size_t i = 0; i < images.size(); ++i) {
        const TIconImageInfo &image = images[i];
        uint8_t *p = dir.data() + IconHeaderSize + i * IconGroupEntrySize;
        if (isIcon) {
            p[0] = static_cast<uint8_t>(image.Width);
            p[1] = static_cast<uint8_t>(image.Height);
            // The 16-bit write fills the colour-count byte and leaves the reserved byte 0. A
            // cursor entry holds width and height as 16-bit numbers instead.
            Put16(p + 2, IconColorCount(image.Planes * image.BitCount));
        } else {
            Put16(p, static_cast<uint32_t>(image.Width));
            Put16(p + 2, static_cast<uint32_t>(image.Height));
        }
        Put16(p + 4, static_cast<uint32_t>(image.Planes));
        Put16(p + 6, static_cast<uint32_t>(image.BitCount));
        Put32(p + 8, image.Size);
        // Ids count from 1, so the 0 the system returns when it finds nothing is never an image's
        // id. Id 2 of three images maps back to index 1.
        Put16(p + 12, static_cast<uint32_t>(i + 1));
    }
    int id = LookupIconIdFromDirectoryEx(dir.data(), isIcon, width, height, LR_DEFAULTCOLOR);
    return id > 0 && size_t(id) <= images.size() ? id - 1 : 0;
}
