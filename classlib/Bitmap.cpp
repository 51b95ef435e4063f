/*
 * Holds an image as a GDI bitmap handle, usually a bottom-up DIB section of 1, 24 or 32 bits, with
 * its size and pixel format kept in TBitmap's fields. Drawing goes through a TBitmapCanvas. Its
 * memory DC, with the bitmap selected, is made on first use. FreeContext drops that DC again
 * before any step that needs the handle out of a DC: handing the handle out, resizing, converting
 * or saving. Replace swaps the handle and deletes the old one. SetSize and SetPixelFormat build a
 * new DIB and copy the old pixels over. Streams carry the BMP file format, and Assign uses it to
 * copy another bitmap.
 */
#include "Bitmap.h"

#include "classlib/Dib.h"

#include <climits>
#include <cstring>
#include <vector>

// The bitmap's canvas: a memory DC made when drawing starts, with the bitmap selected.
class TBitmapCanvas : public TCanvas {
public:
    explicit TBitmapCanvas(TBitmap *bitmap) : FBitmap(bitmap) {}
    ~TBitmapCanvas() override { FreeContext(); }

    // The DC's original bitmap is selected back first, so FHandle leaves the DC before the DC is
    // deleted.
    void FreeContext() {
        if (!HandleAllocated()) return;
        HDC dc = Handle();
        SetHandle(nullptr);
        if (FOldBitmap) SelectObject(dc, FOldBitmap);
        FOldBitmap = nullptr;
        DeleteDC(dc);
    }

protected:
    // An empty bitmap still gets a DC, holding only the DC's default bitmap; if CreateCompatibleDC
    // fails, the canvas stays without a handle.
    void CreateHandle() override {
        HDC dc = CreateCompatibleDC(nullptr);
        if (!dc) return;
        if (FBitmap->FHandle) FOldBitmap = SelectObject(dc, FBitmap->FHandle);
        SetHandle(dc);
    }
    // Drawing on the canvas marks the bitmap itself changed.
    void Changed() override { FBitmap->Changed(); }

private:
    TBitmap *FBitmap;
    HGDIOBJ FOldBitmap = nullptr;
};

namespace {

[[noreturn]] void InvalidBitmap() {
    throw EInvalidGraphic(L"Bitmap image is not valid");
}

// pfCustom and every format other than pf1bit and pf24bit count as 32 bits.
int BitsOf(TPixelFormat format) {
    return format == pf1bit ? 1 : format == pf24bit ? 24 : 32;
}

// A bottom-up DIB section; a 1-bit one is black (0) and white (1).
HBITMAP MakeDib(int width, int height, int bits) {
    // Room for two colours follows the header so that a 1-bit DIB gets its table; entry 0 stays
    // zeroed, which is black.
    struct {
        BITMAPINFOHEADER Header;
        RGBQUAD Colors[2];
    } info{};
    info.Header = DibHeader(width, height, bits);
    // RGBQUAD holds blue, green, red, reserved, so this entry is white.
    if (bits == 1) info.Colors[1] = {255, 255, 255, 0};
    void *pixels = nullptr;
    HBITMAP bitmap = CreateDIBSection(nullptr, reinterpret_cast<BITMAPINFO *>(&info),
                                      DIB_RGB_COLORS, &pixels, nullptr, 0);
    if (!bitmap)
        throw EInvalidGraphic(Format(L"Cannot make a bitmap of %d x %d pixels", width, height));
    return bitmap;
}

TPixelFormat FormatOfBits(int bits) {
    // Depths of 4, 8 and 16 bits, and every other depth, map to pfCustom.
    return bits == 1 ? pf1bit : bits == 24 ? pf24bit : bits == 32 ? pf32bit : pfCustom;
}

// Copies the top-left part of src that fits onto dst (both not selected anywhere).
void CopyPixels(HBITMAP dst, HBITMAP src, int width, int height) {
    TMemoryDC dstDC(CreateCompatibleDC(nullptr)), srcDC(CreateCompatibleDC(nullptr));
    HGDIOBJ oldDst = SelectObject(dstDC.Get(), dst);
    HGDIOBJ oldSrc = SelectObject(srcDC.Get(), src);
    // BitBlt clips to dst, so a larger src loses its right and lower parts, and a smaller one
    // leaves the rest of dst as it was.
    BitBlt(dstDC.Get(), 0, 0, width, height, srcDC.Get(), 0, 0, SRCCOPY);
    SelectObject(srcDC.Get(), oldSrc);
    SelectObject(dstDC.Get(), oldDst);
}

} // namespace

const TClassInfo &TBitmap::StaticClassInfo() {
    static const TClassInfo info =
        TClassInfoBuilder<TBitmap>(L"TBitmap", TGraphic::StaticClassInfo()).Build();
    return info;
}

TBitmap::TBitmap() = default;

TBitmap::TBitmap(int width, int height) {
    SetSize(width, height);
}

TBitmap::~TBitmap() {
    // The canvas goes first, so its DC releases the bitmap before DeleteObject.
    FCanvas.reset();
    if (FHandle) DeleteObject(FHandle);
}

TCanvas &TBitmap::Canvas() {
    if (!FCanvas) FCanvas = std::make_unique<TBitmapCanvas>(this);
    return *FCanvas;
}

void TBitmap::FreeContext() {
    if (FCanvas) FCanvas->FreeContext();
}

HBITMAP TBitmap::Handle() {
    // The caller gets a handle that no DC holds; the canvas makes a new DC when drawing starts
    // again.
    FreeContext();
    return FHandle;
}

void TBitmap::Replace(HBITMAP handle, int width, int height, TPixelFormat format) {
    FreeContext();
    if (FHandle) DeleteObject(FHandle);
    FHandle = handle;
    // A null handle forces the size to 0 x 0, whatever size was asked for.
    FWidth = handle ? width : 0;
    FHeight = handle ? height : 0;
    FPixelFormat = format;
}

void TBitmap::SetSize(int width, int height) {
    if (width == FWidth && height == FHeight) return;
    // A zero or negative size empties the bitmap; pfCustom, for which no DIB is made, becomes
    // pf32bit.
    if (width <= 0 || height <= 0) {
        Replace(nullptr, 0, 0, FPixelFormat == pfCustom ? pf32bit : FPixelFormat);
        Changed();
        return;
    }
    TPixelFormat format = FPixelFormat == pfCustom ? pf32bit : FPixelFormat;
    TBitmapHandle fresh(MakeDib(width, height, BitsOf(format)));
    {
        TMemoryDC dc(CreateCompatibleDC(nullptr));
        HGDIOBJ old = SelectObject(dc.Get(), fresh.Get());
        RECT all{0, 0, width, height};
        ::FillRect(dc.Get(), &all, Canvas().Brush().Handle());
        SelectObject(dc.Get(), old);
    }
    FreeContext();
    // The canvas DC was freed just before, because CopyPixels selects FHandle into a DC of its
    // own.
    if (FHandle) CopyPixels(fresh.Get(), FHandle, FWidth, FHeight);
    Replace(fresh.Release(), width, height, format);
    Changed();
}

void TBitmap::SetPixelFormat(TPixelFormat value) {
    if (value == pfCustom)
        throw EInvalidGraphicOperation(L"A bitmap cannot be converted to that pixel format");
    if (value == FPixelFormat) return;
    // An empty bitmap only records the format; the next SetSize builds its DIB in that depth.
    if (Empty()) {
        FPixelFormat = value;
        return;
    }
    TBitmapHandle fresh(MakeDib(FWidth, FHeight, BitsOf(value)));
    FreeContext();
    // GDI converts the pixels into the new depth while copying them.
    CopyPixels(fresh.Get(), FHandle, FWidth, FHeight);
    Replace(fresh.Release(), FWidth, FHeight, value);
    Changed();
}

void TBitmap::SetHandle(HBITMAP value) {
    if (value == FHandle) return;
    BITMAP bm{};
    // GetObjectW fails for a handle that is not a bitmap. A null value leaves bm zeroed, so the
    // bitmap empties and its format becomes pfCustom.
    if (value && !GetObjectW(value, sizeof(bm), &bm)) InvalidBitmap();
    Replace(value, bm.bmWidth, bm.bmHeight, FormatOfBits(bm.bmBitsPixel * bm.bmPlanes));
    Changed();
}

HBITMAP TBitmap::ReleaseHandle() {
    FreeContext();
    HBITMAP handle = FHandle;
    // The caller now owns the handle; the pixel format stays as it was.
    FHandle = nullptr;
    FWidth = FHeight = 0;
    Changed();
    return handle;
}

TColor TBitmap::TransparentColor() {
    if (FTransparentColor != clDefault) return FTransparentColor;
    if (Empty()) return clDefault;
    // Without an explicit colour, the bottom-left pixel gives the transparent colour.
    return static_cast<TColor>(Canvas().Pixel(0, FHeight - 1));
}

void TBitmap::SetTransparentColor(TColor value) {
    if (value != FTransparentColor) {
        FTransparentColor = value;
        Changed();
    }
}

void TBitmap::Draw(TCanvas &canvas, const RECT &rect) {
    // A bitmap drawn onto its own canvas is skipped, because the source and destination DC would
    // be the same.
    if (Empty() || &canvas == FCanvas.get()) return;
    HDC dest = canvas.Handle();
    int width = rect.right - rect.left, height = rect.bottom - rect.top;
    COLORREF key = Transparent() ? ColorToRGB(TransparentColor()) : 0;
    HDC src = Canvas().Handle();
    if (Transparent()) {
        // GdiTransparentBlt stretches the bitmap to the rectangle and leaves pixels of the key
        // colour undrawn.
        GdiTransparentBlt(dest, rect.left, rect.top, width, height, src, 0, 0, FWidth, FHeight,
                          key);
    } else if (width == FWidth && height == FHeight) {
        BitBlt(dest, rect.left, rect.top, width, height, src, 0, 0, SRCCOPY);
    } else {
        // Plain pixel copies: a blended stretch would invent colours near a transparent one.
        int oldMode = SetStretchBltMode(dest, COLORONCOLOR);
        StretchBlt(dest, rect.left, rect.top, width, height, src, 0, 0, FWidth, FHeight, SRCCOPY);
        SetStretchBltMode(dest, oldMode);
    }
}

void TBitmap::LoadFromStream(TStream &stream) {
    // Assign calls ReadFrom without this notice and announces the change itself.
    ReadFrom(stream);
    Changed();
}

void TBitmap::ReadFrom(TStream &stream) {
    const int64_t start = stream.Position();
    const int64_t available = stream.Remaining();
    BITMAPFILEHEADER file{};
    // The stream must hold at least the file header and the smallest info header.
    if (available < int64_t(sizeof(file) + sizeof(BITMAPINFOHEADER))) InvalidBitmap();
    stream.ReadBuffer(&file, sizeof(file));
    if (file.bfType != 0x4D42) InvalidBitmap(); // "BM"

    // The header's own size says which of the header versions follows; all begin alike.
    BITMAPV5HEADER v5{};
    // Only the size field is read first, and the rest of that header is read into the V5 structure
    // after it, so shorter headers leave the later fields zeroed.
    auto headerSize = stream.ReadValue<uint32_t>();
    if (headerSize < sizeof(BITMAPINFOHEADER) || headerSize > sizeof(BITMAPV5HEADER))
        InvalidBitmap();
    v5.bV5Size = headerSize;
    stream.ReadBuffer(reinterpret_cast<uint8_t *>(&v5) + 4, headerSize - 4);

    const int bits = v5.bV5BitCount;
    const bool bitFields = v5.bV5Compression == BI_BITFIELDS;
    // A negative height marks a top-down image, but zero is refused, and so is INT_MIN, whose
    // negation overflows.
    if (v5.bV5Width <= 0 || v5.bV5Height == 0 || v5.bV5Height == INT_MIN || v5.bV5Planes != 1)
        InvalidBitmap();
    if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32)
        InvalidBitmap();
    // Only uncompressed data, or bit-field masks at 16 or 32 bits, are accepted.
    if (!(v5.bV5Compression == BI_RGB || (bitFields && (bits == 16 || bits == 32))))
        InvalidBitmap();

    struct {
        BITMAPINFOHEADER Header;
        RGBQUAD Colors[256];
    } info{};
    // The DIB section is built from a plain info header, whatever header version the file had.
    std::memcpy(&info.Header, &v5, sizeof(BITMAPINFOHEADER));
    info.Header.biSize = sizeof(BITMAPINFOHEADER);
    int64_t tableStart = int64_t(sizeof(file)) + headerSize;
    if (bitFields) {
        // The three masks follow a plain header and sit inside the larger ones.
        DWORD masks[3] = {v5.bV5RedMask, v5.bV5GreenMask, v5.bV5BlueMask};
        if (headerSize == sizeof(BITMAPINFOHEADER)) {
            stream.ReadBuffer(masks, sizeof(masks));
            tableStart += sizeof(masks);
        }
        // With BI_BITFIELDS the masks take the place of the first three colour entries.
        std::memcpy(info.Colors, masks, sizeof(masks));
    }
    int64_t colors = 0;
    if (bits <= 8) {
        // A ClrUsed of 0 means the full table, for example 256 entries at 8 bits; more than 1 <<
        // bits entries is refused.
        colors = v5.bV5ClrUsed ? v5.bV5ClrUsed : (1 << bits);
        if (colors > (1 << bits)) InvalidBitmap();
        info.Header.biClrUsed = static_cast<DWORD>(colors);
        stream.SetPosition(start + tableStart);
        stream.ReadBuffer(info.Colors, static_cast<size_t>(colors) * sizeof(RGBQUAD));
    }
    // Rows are padded to 4 bytes: 10 pixels at 24 bits give (240 + 31) / 32 * 4 = 32 bytes.
    const int64_t stride = (int64_t(v5.bV5Width) * bits + 31) / 32 * 4;
    const int64_t height = v5.bV5Height < 0 ? -int64_t(v5.bV5Height) : v5.bV5Height;
    const int64_t imageSize = stride * height;
    // A bfOffBits of 0 places the pixels right after the table. Any offset must lie past the table
    // and keep the whole image inside the bytes that remained at start.
    int64_t offset = file.bfOffBits ? file.bfOffBits : tableStart + colors * 4;
    if (offset < tableStart + colors * 4 || offset + imageSize > available) InvalidBitmap();
    info.Header.biSizeImage = 0;

    void *pixels = nullptr;
    TBitmapHandle bitmap(CreateDIBSection(nullptr, reinterpret_cast<BITMAPINFO *>(&info),
                                          DIB_RGB_COLORS, &pixels, nullptr, 0));
    if (!bitmap) InvalidBitmap();
    stream.SetPosition(start + offset);
    // Rows are read into the section just as the file stores them; a negative height keeps the DIB
    // top-down.
    stream.ReadBuffer(pixels, static_cast<size_t>(imageSize));

    TPixelFormat format = FormatOfBits(bits);
    // A 1-bit image counts as pf1bit only when its table is black then white, as MakeDib builds
    // it; any other pair, and every bit-field image, becomes pfCustom.
    if (format == pf1bit && !(info.Colors[0].rgbRed == 0 && info.Colors[0].rgbGreen == 0 &&
                              info.Colors[0].rgbBlue == 0 && info.Colors[1].rgbRed == 255 &&
                              info.Colors[1].rgbGreen == 255 && info.Colors[1].rgbBlue == 255))
        format = pfCustom;
    if (bitFields) format = pfCustom;
    // The stored height is always positive.
    Replace(bitmap.Release(), v5.bV5Width, static_cast<int>(height), format);
}

void TBitmap::SaveToStream(TStream &stream) {
    // An empty bitmap writes nothing at all.
    if (Empty()) return;
    FreeContext(); // GetDIBits wants the bitmap out of every DC
    BITMAP bm{};
    GetObjectW(FHandle, sizeof(bm), &bm);
    const int bits = DibBits(bm.bmBitsPixel * bm.bmPlanes);
    struct {
        BITMAPINFOHEADER Header;
        RGBQUAD Colors[256];
    } info{};
    std::vector<uint8_t> pixels;
    {
        TScreenDC screen;
        pixels = DibRows(screen.Get(), FHandle, FWidth, FHeight, bits, info);
    }
    if (pixels.empty()) InvalidBitmap();
    // Only depths up to 8 bits carry a table; it is written in full (1 << bits entries), which a
    // biClrUsed of 0 declares.
    const DWORD colors = bits <= 8 ? (1u << bits) : 0;
    info.Header.biClrUsed = 0;
    info.Header.biSizeImage = static_cast<DWORD>(pixels.size());
    BITMAPFILEHEADER file{};
    file.bfType = 0x4D42;
    // The pixels start after both headers and the table: 14 + 40 = 54 bytes at 24 bits, and 54 +
    // 256 * 4 = 1078 bytes at 8 bits.
    file.bfOffBits =
        static_cast<DWORD>(sizeof(file) + sizeof(BITMAPINFOHEADER) + colors * sizeof(RGBQUAD));
    file.bfSize = static_cast<DWORD>(file.bfOffBits + pixels.size());
    stream.WriteBuffer(&file, sizeof(file));
    stream.WriteBuffer(&info.Header, sizeof(info.Header));
    stream.WriteBuffer(info.Colors, colors * sizeof(RGBQUAD));
    stream.WriteBuffer(pixels.data(), pixels.size());
}

void TBitmap::LoadFromResource(HINSTANCE instance, LPCWSTR name) {
    auto bitmap =
        static_cast<HBITMAP>(LoadImageW(instance, name, IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
    if (!bitmap) {
        std::wstring text =
            IS_INTRESOURCE(name)
                ? IntToStr(static_cast<long long>(reinterpret_cast<ULONG_PTR>(name)))
                : std::wstring(name);
        throw EResNotFound(Format(L"Resource %ls not found", text.c_str()));
    }
    SetHandle(bitmap);
}

void TBitmap::LoadFromResourceName(HINSTANCE instance, const std::wstring &name) {
    LoadFromResource(instance, name.c_str());
}

void TBitmap::LoadFromResourceID(HINSTANCE instance, int id) {
    LoadFromResource(instance, MAKEINTRESOURCEW(id));
}

void TBitmap::Assign(const TPersistent *source) {
    if (!source) {
        // A null source empties the bitmap and resets the format to pf32bit.
        Replace(nullptr, 0, 0, pf32bit);
        Changed();
        return;
    }
    auto *bitmap = dynamic_cast<const TBitmap *>(source);
    if (!bitmap) {
        // Other graphic classes go to the base class, which decides what to do with them.
        TGraphic::Assign(source);
        return;
    }
    if (bitmap == this) return;
    FTransparentColor = bitmap->FTransparentColor;
    if (bitmap->Empty()) {
        Replace(nullptr, 0, 0, bitmap->FPixelFormat);
    } else {
        // Its own file format copies every pixel format with its palette.
        TMemoryStream data;
        // Saving frees the source's canvas DC, hence the const_cast.
        const_cast<TBitmap *>(bitmap)->SaveToStream(data);
        data.SetPosition(0);
        ReadFrom(data);
        // ReadFrom derives a format from the file, such as pfCustom for 8 bits; the source's own
        // format replaces it.
        FPixelFormat = bitmap->FPixelFormat;
    }
    // Transparent() last: setting it announces the change when it differs.
    if (Transparent() != bitmap->Transparent())
        SetTransparent(bitmap->Transparent());
    else
        Changed();
}

std::unique_ptr<TGraphic> TBitmap::NewInstance() const {
    return std::make_unique<TBitmap>();
}
