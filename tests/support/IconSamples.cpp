/*
 * Builds icon and cursor files in memory. SampleImageData writes one image as a 40-byte info
 * header, a palette when there are 8 bits or fewer, colour rows, then 1-bit mask rows.
 * SampleIconFile writes a 6-byte header and a 16-byte directory entry per image, then appends each
 * image's data and points its entry at it by offset. Put16 and Put32 overwrite bytes already in
 * the string, low byte first.
 */
#include "support/IconSamples.h"

void Put16(std::string &bytes, size_t at, uint32_t value) {
    bytes[at] = static_cast<char>(value & 0xFF);
    // Both bytes must already exist in the string; nothing is appended here.
    bytes[at + 1] = static_cast<char>((value >> 8) & 0xFF);
}

void Put32(std::string &bytes, size_t at, uint32_t value) {
    Put16(bytes, at, value & 0xFFFF);
    Put16(bytes, at + 2, value >> 16);
}

std::string SampleImageData(const TSampleImage &image) {
    const int w = image.Width, h = image.Height, bits = image.Bits;
    std::string out(40, '\0');
    Put32(out, 0, 40);
    Put32(out, 4, static_cast<uint32_t>(w));
    // The height counts colour rows and mask rows together, so it is twice the image's height.
    Put32(out, 8, static_cast<uint32_t>(h * 2));
    Put16(out, 12, 1);
    Put16(out, 14, static_cast<uint32_t>(bits));
    const uint8_t r = GetRValue(image.Color), g = GetGValue(image.Color),
                  b = GetBValue(image.Color);
    if (bits <= 8) {
        // Entry 0 black, entry 1 the colour, the rest grey steps.
        for (int i = 0; i < (1 << bits); ++i) {
            // Gives evenly spread greys, e.g. at 4 bits entry i is i*255/15; entries 0 and 1 are
            // replaced by black and the colour below.
            uint8_t grey = static_cast<uint8_t>(i * 255 / ((1 << bits) - 1));
            if (i == 0)
                out += std::string(4, '\0');
            else if (i == 1)
                out += {static_cast<char>(b), static_cast<char>(g), static_cast<char>(r), 0};
            else
                out +=
                    {static_cast<char>(grey), static_cast<char>(grey), static_cast<char>(grey), 0};
        }
    }
    // Each row is padded to a multiple of 4 bytes: 48 pixels at 32 bits give 192 bytes, 16 at 4
    // bits give 8, and the 16-pixel mask row gives 4.
    const size_t stride = (size_t(w) * bits + 31) / 32 * 4;
    const size_t maskStride = (size_t(w) + 31) / 32 * 4;
    // Rows bottom-up; the transparent quarter is the top-left one.
    auto transparent = [&](int x, int row) { return x < w / 2 && (h - 1 - row) < h / 2; };
    for (int row = 0; row < h; ++row) {
        std::string line(stride, '\0');
        for (int x = 0; x < w; ++x) {
            if (transparent(x, row)) continue;
            if (bits == 32) {
                line[x * 4] = static_cast<char>(b);
                line[x * 4 + 1] = static_cast<char>(g);
                line[x * 4 + 2] = static_cast<char>(r);
                line[x * 4 + 3] = static_cast<char>(0xFF);
            } else {
                // Palette index 1 everywhere opaque.
                size_t bit = size_t(x) * bits;
                // Pixels pack from the high bits down. At 4 bits, x=0 shifts by 4 (high nibble)
                // and x=1 shifts by 0 (low nibble); at 1 bit, x=3 shifts by 4, giving 0x10.
                line[bit / 8] = static_cast<char>(line[bit / 8] | (1 << (8 - bits - bit % 8)));
            }
        }
        out += line;
    }
    for (int row = 0; row < h; ++row) {
        std::string line(maskStride, '\0');
        for (int x = 0; x < w; ++x)
            if (transparent(x, row))
                line[x / 8] = static_cast<char>(line[x / 8] | (0x80 >> (x % 8)));
        out += line;
    }
    return out;
}

std::string SampleIconFile(uint16_t type, const std::vector<TSampleImage> &images) {
    std::string out(6 + 16 * images.size(), '\0');
    Put16(out, 2, type);
    Put16(out, 4, static_cast<uint32_t>(images.size()));
    for (size_t i = 0; i < images.size(); ++i) {
        const TSampleImage &image = images[i];
        std::string data = SampleImageData(image);
        size_t e = 6 + 16 * i;
        out[e] = static_cast<char>(image.Width & 0xFF);
        out[e + 1] = static_cast<char>(image.Height & 0xFF);
        // The colour-count byte is 2^bits below 8 bits, and 0 at 8 bits or more.
        out[e + 2] = static_cast<char>(image.Bits < 8 ? 1 << image.Bits : 0);
        // Icon entries hold planes (1) and the bit count here; cursor entries hold the hot spot in
        // the same two fields.
        Put16(out, e + 4, type == 2 ? image.HotX : 1);
        Put16(out, e + 6, type == 2 ? image.HotY : image.Bits);
        Put32(out, e + 8, static_cast<uint32_t>(data.size()));
        // The offset is taken before the data is appended, so each image starts where the last one
        // ended; with two images the first offset is 6+32=38.
        Put32(out, e + 12, static_cast<uint32_t>(out.size()));
        out += data;
    }
    return out;
}

std::string ThreeImageIco() {
    return SampleIconFile(
        1,
        {{48, 48, 32, RGB(0, 0, 255)}, {32, 32, 8, RGB(0, 255, 0)}, {16, 16, 4, RGB(255, 0, 0)}});
}

std::string TwoImageCur() {
    return SampleIconFile(
        2, {{32, 32, 1, RGB(255, 255, 255), 3, 5}, {16, 16, 4, RGB(255, 0, 0), 7, 9}});
}
