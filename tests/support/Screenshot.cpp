/*
 * Saves a window's pixels as an uncompressed PNG. SaveWindowScreenshot copies the window, frame
 * included, into a top-down 32-bit DIB and reorders each pixel to RGB. It then passes the pixels
 * to EncodePng, which wraps the rows in stored deflate blocks inside a zlib stream. EncodePng
 * writes the signature and the IHDR, IDAT and IEND chunks, each with its length in front and a
 * CRC-32 behind.
 */
#include "Screenshot.h"

#include "support/TestUtils.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

// A bitwise CRC-32: 0u - (crc & 1) is all ones only when the low bit is set, so the polynomial is
// XORed in without a branch; the inversion before and after lets the default 0 start a fresh sum.
uint32_t Crc32(const uint8_t *data, size_t size, uint32_t crc = 0) {
    crc = ~crc;
    for (size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
    }
    return ~crc;
}

void PutBig32(std::string &out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out += static_cast<char>((v >> shift) & 0xFF);
}

// The length counts Data alone, while the CRC covers the four type bytes and Data together.
void Chunk(std::string &out, const char *type, const std::string &data) {
    PutBig32(out, static_cast<uint32_t>(data.size()));
    std::string body = std::string(type, 4) + data;
    out += body;
    PutBig32(out, Crc32(reinterpret_cast<const uint8_t *>(body.data()), body.size()));
}

} // namespace

std::string EncodePng(int width, int height, const std::vector<uint8_t> &rgb) {
    std::string raw;
    const size_t rowBytes = size_t(width) * 3;
    for (int y = 0; y < height; ++y) {
        raw += '\0'; // no filter
        raw.append(reinterpret_cast<const char *>(rgb.data()) + y * rowBytes, rowBytes);
    }
    // zlib stream of stored deflate blocks, then the Adler-32 of the raw bytes.
    std::string z = "\x78\x01";
    // A stored block holds at most 65535 bytes. 200 x 200 pixels give 200 x 601 = 120200 raw
    // bytes, so the blocks are 65535 and 54665 bytes, and only the second is flagged last. With no
    // rows, the at == 0 test still writes one empty final block.
    for (size_t at = 0; at < raw.size() || at == 0; at += 65535) {
        size_t n = std::min<size_t>(65535, raw.size() - at);
        bool last = at + n >= raw.size();
        z += static_cast<char>(last ? 1 : 0);
        // Each block's length goes low byte first, followed by its ones' complement.
        z += static_cast<char>(n & 0xFF);
        z += static_cast<char>(n >> 8);
        z += static_cast<char>(~n & 0xFF);
        z += static_cast<char>((~n >> 8) & 0xFF);
        z.append(raw, at, n);
        if (last) break;
    }
    // Both sums are reduced mod 65521 at every byte, so they never overflow; b goes in the high
    // half.
    uint32_t a = 1, b = 0;
    for (unsigned char c : raw) {
        a = (a + c) % 65521;
        b = (b + a) % 65521;
    }
    PutBig32(z, (b << 16) | a);

    std::string header;
    PutBig32(header, static_cast<uint32_t>(width));
    PutBig32(header, static_cast<uint32_t>(height));
    header += std::string("\x08\x02\x00\x00\x00", 5); // 8 bits, RGB
    std::string png = "\x89PNG\r\n\x1a\n";
    Chunk(png, "IHDR", header);
    Chunk(png, "IDAT", z);
    Chunk(png, "IEND", "");
    return png;
}

bool SaveWindowScreenshot(HWND window, const std::wstring &name) {
    const char *dir = std::getenv("ORVIX_SCREENSHOT_DIR");
    if (!dir || !*dir || !window) return false;
    // A value starting with '/' is converted by HostPathToWindows; any other is widened byte by
    // byte.
    std::wstring folder =
        dir[0] == '/' ? HostPathToWindows(dir) : std::wstring(dir, dir + strlen(dir));
    // A window of this thread paints what it shows now, not later from the queue.
    if (GetWindowThreadProcessId(window, nullptr) == GetCurrentThreadId())
        RedrawWindow(window, nullptr, nullptr,
                     RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    RECT r;
    GetWindowRect(window, &r);
    const int width = r.right - r.left, height = r.bottom - r.top;
    if (width <= 0 || height <= 0) return false;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height; // top-down
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void *bits = nullptr;
    HBITMAP dib = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!dib) return false;
    HDC memory = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(memory, dib);
    HDC source = GetWindowDC(window);
    BitBlt(memory, 0, 0, width, height, source, 0, 0, SRCCOPY);
    ReleaseDC(window, source);
    // Batched GDI drawing must finish before the pixels are read through bits.
    GdiFlush();
    std::vector<uint8_t> rgb(size_t(width) * height * 3);
    const auto *px = static_cast<const uint8_t *>(bits);
    for (size_t i = 0; i < size_t(width) * height; ++i) {
        // A 32-bit DIB stores each pixel as blue, green, red and an unused byte, so bytes 2, 1 and
        // 0 give RGB.
        rgb[i * 3] = px[i * 4 + 2];
        rgb[i * 3 + 1] = px[i * 4 + 1];
        rgb[i * 3 + 2] = px[i * 4];
    }
    SelectObject(memory, old);
    DeleteDC(memory);
    DeleteObject(dib);
    const std::string png = EncodePng(width, height, rgb);
    const std::wstring path = folder + L"\\" + name + L".png";
    WriteFileBytes(path, png);
    // WriteFileBytes is silent about failures: the file is checked instead.
    WIN32_FILE_ATTRIBUTE_DATA written{};
    // True only when the file exists with exactly the PNG's byte count.
    return GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &written) &&
           written.nFileSizeHigh == 0 && written.nFileSizeLow == png.size();
}
