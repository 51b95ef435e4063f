// The bitmap picture: a device-independent section bitmap with a canvas to draw on it.
#pragma once

#include "classlib/Picture.h"

#include <memory>

enum TPixelFormat {
    pf1bit,  // black and white (masks)
    pf24bit, //
    pf32bit, // the default
    pfCustom // as read from a file or resource (palette, 16 bits, ...)
};

class TBitmapCanvas;

// Pixels in a DIB section the bitmap owns. Its canvas draws into it; Handle gives the bitmap
// free of the canvas (see TCanvas for the DC rule). Read from and written as ".bmp" files.
class TBitmap : public TGraphic {
    DECLARE_CLASS_INFO
public:
    TBitmap();
    TBitmap(int width, int height);
    ~TBitmap() override;

    int Width() const override { return FWidth; }
    int Height() const override { return FHeight; }
    void SetWidth(int value) override { SetSize(value, FHeight); }
    void SetHeight(int value) override { SetSize(FWidth, value); }
    // Keeps the picture at the top left; new area is filled with the canvas's brush.
    void SetSize(int width, int height);
    bool Empty() const override { return FWidth <= 0 || FHeight <= 0; }
    TPixelFormat PixelFormat() const { return FPixelFormat; }
    // Converts the pixels (pfCustom is refused: it names only what was read).
    void SetPixelFormat(TPixelFormat value);

    TCanvas &Canvas();
    // The bitmap, taken out of the canvas's DC; it stays the bitmap's.
    HBITMAP Handle();
    bool HandleAllocated() const { return FHandle != nullptr; }
    // Takes a bitmap over (none: empty); its size and format are read from it.
    void SetHandle(HBITMAP value);
    // Gives the bitmap up to the caller; this one is empty afterwards.
    HBITMAP ReleaseHandle();

    // The colour left out of transparent drawing: a fixed colour, or with clDefault the
    // bottom-left pixel.
    TColor TransparentColor();
    void SetTransparentColor(TColor value);

    void Draw(TCanvas &canvas, const RECT &rect) override;
    // ".bmp" files: uncompressed 1, 4, 8, 16, 24 or 32 bits (bit fields too). Anything else, or
    // pixels that the stream does not hold, raises EInvalidGraphic "Bitmap image is not valid".
    void LoadFromStream(TStream &stream) override;
    void SaveToStream(TStream &stream) override;
    // A bitmap resource of a module; EResNotFound when it has none of that name.
    void LoadFromResourceName(HINSTANCE instance, const std::wstring &name);
    void LoadFromResourceID(HINSTANCE instance, int id);

    // From a bitmap: a copy of its pixels and settings; none empties.
    void Assign(const TPersistent *source) override;
    std::unique_ptr<TGraphic> NewInstance() const override;

private:
    friend class TBitmapCanvas;
    void LoadFromResource(HINSTANCE instance, LPCWSTR name);
    void ReadFrom(TStream &stream); // LoadFromStream without the notification
    void Replace(HBITMAP handle, int width, int height, TPixelFormat format);
    void FreeContext();

    HBITMAP FHandle = nullptr;
    int FWidth = 0;
    int FHeight = 0;
    TPixelFormat FPixelFormat = pf32bit;
    TColor FTransparentColor = clDefault;
    std::unique_ptr<TBitmapCanvas> FCanvas;
};
