/*
 * Writes small test pictures through the Windows Imaging Component and compares colours read back
 * from them. WriteQuarterPicture starts COM for the call and gets the imaging factory. It chains
 * stream, encoder and frame for the chosen container, returning false at the first step that
 * fails. It then fills one row buffer per scan line with each pixel's quarter colour, as palette
 * indices for GIF and as BGR bytes otherwise, and commits the frame and then the encoder.
 */
#include "PictureFiles.h"

#include "classlib/Handles.h"

#include <wincodec.h>

#include <cstdlib>
#include <vector>

const TPictureFileCase PictureFileCases[4] = {{TPictureFileKind::Jpeg, L"jpg"},
                                              {TPictureFileKind::Png, L"png"},
                                              {TPictureFileKind::Gif, L"gif"},
                                              {TPictureFileKind::Tiff, L"tif"}};

const COLORREF QuarterColors[4] = {RGB(220, 20, 20), RGB(20, 200, 20), RGB(20, 20, 220),
                                   RGB(230, 220, 20)};

namespace {

// Hands a TComPtr's slot, through PutVoid, to a creation call that wants an I**.
template <class I> I **Out(TComPtr<I> &holder) {
    return reinterpret_cast<I **>(holder.PutVoid());
}

// Calls CoUninitialize only when CoInitializeEx succeeded; S_FALSE for a thread already
// initialized counts as success, so that count is balanced too.
struct TComScope {
    TComScope() : Initialized(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) {}
    ~TComScope() {
        if (Initialized) CoUninitialize();
    }
    bool Initialized;
};

// Example: width 5 gives width / 2 = 2, so columns 0-1 are left and 2-4 right; an odd middle
// column or row goes to the right or bottom quarter.
int QuarterOf(UINT x, UINT y, UINT width, UINT height) {
    return (y >= height / 2 ? 2 : 0) + (x >= width / 2 ? 1 : 0);
}

} // namespace

bool WriteQuarterPicture(const std::wstring &fileName, TPictureFileKind kind, UINT width,
                         UINT height) {
    // Declared before the COM pointers, so it is destroyed after they release their objects.
    TComScope com;
    TComPtr<IWICImagingFactory> factory;
    if (FAILED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                                IID_IWICImagingFactory, factory.PutVoid())))
        return false;
    // Any kind other than Jpeg, Png or Gif gets TIFF.
    const GUID container = kind == TPictureFileKind::Jpeg  ? GUID_ContainerFormatJpeg
                           : kind == TPictureFileKind::Png ? GUID_ContainerFormatPng
                           : kind == TPictureFileKind::Gif ? GUID_ContainerFormatGif
                                                           : GUID_ContainerFormatTiff;
    TComPtr<IWICStream> stream;
    TComPtr<IWICBitmapEncoder> encoder;
    TComPtr<IWICBitmapFrameEncode> frame;
    if (FAILED(factory->CreateStream(Out(stream))) ||
        FAILED(stream->InitializeFromFilename(fileName.c_str(), GENERIC_WRITE)) ||
        FAILED(factory->CreateEncoder(container, nullptr, Out(encoder))) ||
        FAILED(encoder->Initialize(stream.Get(), WICBitmapEncoderNoCache)) ||
        FAILED(encoder->CreateNewFrame(Out(frame), nullptr)) ||
        FAILED(frame->Initialize(nullptr)) || FAILED(frame->SetSize(width, height)))
        return false;

    // GIF holds palette indices only; the others take the colours themselves.
    const bool indexed = kind == TPictureFileKind::Gif;
    WICPixelFormatGUID format =
        indexed ? GUID_WICPixelFormat8bppIndexed : GUID_WICPixelFormat24bppBGR;
    if (FAILED(frame->SetPixelFormat(&format))) return false;
    if (indexed) {
        TComPtr<IWICPalette> palette;
        WICColor colors[4];
        // WICColor is 0xAARRGGBB while COLORREF keeps red in the low byte, so the channels are
        // repacked with full alpha: RGB(220, 20, 20) becomes 0xFFDC1414. Palette index i matches
        // quarter i from QuarterOf.
        for (int i = 0; i < 4; ++i)
            colors[i] = 0xFF000000u | (GetRValue(QuarterColors[i]) << 16) |
                        (GetGValue(QuarterColors[i]) << 8) | GetBValue(QuarterColors[i]);
        if (FAILED(factory->CreatePalette(Out(palette))) ||
            FAILED(palette->InitializeCustom(colors, 4)) ||
            FAILED(frame->SetPalette(palette.Get())))
            return false;
    }
    const UINT pixelBytes = indexed ? 1 : 3;
    // Rows are padded to a multiple of 4 bytes: width 5 at 3 bytes is 15, so the stride is 16. The
    // padding stays zero from the vector's start.
    const UINT stride = (width * pixelBytes + 3) & ~3u;
    std::vector<BYTE> row(stride);
    for (UINT y = 0; y < height; ++y) {
        for (UINT x = 0; x < width; ++x) {
            const int q = QuarterOf(x, y, width, height);
            if (indexed) {
                row[x] = BYTE(q);
            } else {
                // The 24bppBGR order puts blue first in each pixel.
                row[x * 3] = GetBValue(QuarterColors[q]);
                row[x * 3 + 1] = GetGValue(QuarterColors[q]);
                row[x * 3 + 2] = GetRValue(QuarterColors[q]);
            }
        }
        // One line per call; each call appends after the lines already written.
        if (FAILED(frame->WritePixels(1, stride, stride, row.data()))) return false;
    }
    // The frame must commit before the encoder, and && skips the encoder's commit once the frame's
    // fails.
    return SUCCEEDED(frame->Commit()) && SUCCEEDED(encoder->Commit());
}

// GetRValue yields a byte that promotes to int, so the difference may be negative before abs.
// Example: 190 read against 220 is 30, within the default 40.
bool ColorNear(COLORREF actual, COLORREF expected, int tolerance) {
    return std::abs(GetRValue(actual) - GetRValue(expected)) <= tolerance &&
           std::abs(GetGValue(actual) - GetGValue(expected)) <= tolerance &&
           std::abs(GetBValue(actual) - GetBValue(expected)) <= tolerance;
}
