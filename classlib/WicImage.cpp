/*
 * Decodes compressed picture data through WIC into a 32-bit top-down DIB section, which becomes
 * the bitmap's handle. LoadFromStream reads the rest of the stream into memory and passes it to
 * Decode. Decode goes from factory to memory stream, decoder, first frame, an optional scaler and
 * a format converter, then copies the pixels. Any failing step throws EInvalidGraphic through
 * Check. MaxSizeSet holds the size limit shared by all instances; while either part is not
 * positive, the virtual screen's size is used.
 */
#include "WicImage.h"

#include "classlib/Handles.h"

#include <wincodec.h>

#include <algorithm>
#include <vector>

namespace {

SIZE MaxSizeSet{0, 0};

// For calls that hand out an interface pointer of the holder's own type.
template <class I> I **Out(TComPtr<I> &holder) {
    return reinterpret_cast<I **>(holder.PutVoid());
}

[[noreturn]] void InvalidPicture() {
    throw EInvalidGraphic(L"Picture image is not valid");
}

void Check(HRESULT hr) {
    if (FAILED(hr)) InvalidPicture();
}

// COM for this thread while a picture is read; balanced only when this call started it.
struct TComScope {
    // S_FALSE (already initialized in this mode) also counts as success and is balanced. A
    // different apartment mode fails and is left alone.
    TComScope() : Initialized(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) {}
    ~TComScope() {
        if (Initialized) CoUninitialize();
    }
    TComScope(const TComScope &) = delete;
    TComScope &operator=(const TComScope &) = delete;
    bool Initialized;
};

// The size that fits inside limit with the proportions of width x height (never larger).
SIZE FitInside(UINT width, UINT height, SIZE limit) {
    // A missing limit, or a picture that already fits, keeps its own size.
    if (limit.cx <= 0 || limit.cy <= 0 || (width <= UINT(limit.cx) && height <= UINT(limit.cy)))
        return {LONG(width), LONG(height)};
    // For example, 4000 x 3000 into 1920 x 1080 gives scales of 0.48 and 0.36; the smaller one
    // yields 1440 x 1080.
    const double scale = std::min(double(limit.cx) / width, double(limit.cy) / height);
    // Adding 0.5 rounds to the nearest pixel, and the minimum of 1 keeps a very thin picture at
    // least one pixel wide or high.
    return {std::max(1L, LONG(width * scale + 0.5)), std::max(1L, LONG(height * scale + 0.5))};
}

HBITMAP Decode(const std::vector<BYTE> &data) {
    TComScope com;
    TComPtr<IWICImagingFactory> factory;
    Check(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                           IID_IWICImagingFactory, factory.PutVoid()));
    TComPtr<IWICStream> stream;
    Check(factory->CreateStream(Out(stream)));
    // The WIC memory stream reads data in place, so data must outlive every object built on it. It
    // does, because it is held by the caller for the whole of Decode.
    Check(stream->InitializeFromMemory(const_cast<BYTE *>(data.data()), DWORD(data.size())));
    TComPtr<IWICBitmapDecoder> decoder;
    Check(factory->CreateDecoderFromStream(stream.Get(), nullptr, WICDecodeMetadataCacheOnDemand,
                                           Out(decoder)));
    TComPtr<IWICBitmapFrameDecode> frame;
    Check(decoder->GetFrame(0, Out(frame)));
    UINT width = 0, height = 0;
    Check(frame->GetSize(&width, &height));
    if (width == 0 || height == 0) InvalidPicture();

    const SIZE size = FitInside(width, height, TWicImage::MaxSize());
    TComPtr<IWICBitmapSource> source;
    frame.QueryInto(IID_IWICBitmapSource, source);
    if (!source) InvalidPicture();
    TComPtr<IWICBitmapScaler> scaler;
    // A scaler is created only when the size changed.
    if (UINT(size.cx) != width || UINT(size.cy) != height) {
        Check(factory->CreateBitmapScaler(Out(scaler)));
        Check(scaler->Initialize(source.Get(), UINT(size.cx), UINT(size.cy),
                                 WICBitmapInterpolationModeFant));
        scaler.QueryInto(IID_IWICBitmapSource, source);
        if (!source) InvalidPicture();
    }
    TComPtr<IWICFormatConverter> converter;
    Check(factory->CreateFormatConverter(Out(converter)));
    // Premultiplied BGRA is the layout that AlphaBlend expects.
    Check(converter->Initialize(source.Get(), GUID_WICPixelFormat32bppPBGRA,
                                WICBitmapDitherTypeNone, nullptr, 0.0, WICBitmapPaletteTypeCustom));

    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = size.cx;
    info.bmiHeader.biHeight = -size.cy; // top-down, as the decoder gives the rows
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void *bits = nullptr;
    TBitmapHandle bitmap(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    if (!bitmap) InvalidPicture();
    // Each row has 4 bytes per pixel, which needs no padding to a DWORD boundary.
    const UINT stride = UINT(size.cx) * 4;
    Check(
        converter->CopyPixels(nullptr, stride, stride * UINT(size.cy), static_cast<BYTE *>(bits)));
    // Hands ownership to the caller. Every earlier throw frees the section through TBitmapHandle.
    return bitmap.Release();
}

} // namespace

const TClassInfo &TWicImage::StaticClassInfo() {
    static const TClassInfo info =
        TClassInfoBuilder<TWicImage>(L"TWicImage", TBitmap::StaticClassInfo()).Build();
    return info;
}

void TWicImage::LoadFromStream(TStream &stream) {
    const int64_t remaining = stream.Remaining();
    // Empty data, or data larger than a DWORD can count, is refused because Decode passes the size
    // as a DWORD.
    if (remaining <= 0 || remaining > int64_t(MAXDWORD)) InvalidPicture();
    std::vector<BYTE> data(static_cast<size_t>(remaining));
    stream.ReadBuffer(data.data(), data.size());
    SetHandle(Decode(data));
}

std::unique_ptr<TGraphic> TWicImage::NewInstance() const {
    return std::make_unique<TWicImage>();
}

SIZE TWicImage::MaxSize() {
    // Both parts must be positive. Otherwise the virtual screen, which spans all monitors, is
    // used.
    if (MaxSizeSet.cx > 0 && MaxSizeSet.cy > 0) return MaxSizeSet;
    return {GetSystemMetrics(SM_CXVIRTUALSCREEN), GetSystemMetrics(SM_CYVIRTUALSCREEN)};
}

void TWicImage::SetMaxSize(SIZE value) {
    MaxSizeSet = value;
}
