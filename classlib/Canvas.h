// The canvas: drawing on a device context with a font, a pen and a brush.
#pragma once

#include "classlib/Graphics.h"

#include <string>

class TGraphic;

// Who owns the device context:
// - A canvas made on a DC (TCanvas(dc), SetHandle) borrows it. The caller keeps and frees the
//   DC; the canvas selects its font, pen and brush in for each drawing call and selects the
//   DC's own objects back when it is given another DC or destroyed. Make such a canvas for the
//   scope of a paint handler: `TCanvas canvas(dc);`.
// - A bitmap's canvas (TBitmap::Canvas) owns a memory DC that it makes when drawing starts and
//   frees whenever the bitmap's handle is asked for, so the bitmap is never held in a DC while
//   other code uses it.
// The font, pen and brush belong to the canvas; the GDI objects they make are theirs.
class TCanvas {
public:
    TCanvas();
    explicit TCanvas(HDC dc);
    virtual ~TCanvas();
    TCanvas(const TCanvas &) = delete;
    TCanvas &operator=(const TCanvas &) = delete;

    // The DC, made first by a canvas that owns one; EInvalidGraphicOperation "Canvas does not
    // allow drawing" when there is none.
    HDC Handle();
    bool HandleAllocated() const { return FHandle != nullptr; }
    // Borrows dc (nullptr: none); the previous DC gets its own objects back.
    void SetHandle(HDC dc);

    TFont &Font() { return FFont; }
    TPen &Pen() { return FPen; }
    TBrush &Brush() { return FBrush; }

    // Fills with the brush (a clear brush fills nothing).
    void FillRect(const RECT &rect);
    // A one-pixel frame in the brush's colour.
    void FrameRect(const RECT &rect);
    // Outline with the pen, inside filled with the brush.
    void Rectangle(const RECT &rect);
    void MoveTo(int x, int y);
    void LineTo(int x, int y);
    COLORREF Pixel(int x, int y);
    void SetPixel(int x, int y, TColor color);

    // Text in the font's colour on the brush's colour (a clear brush leaves the background).
    void TextOut(int x, int y, const std::wstring &text);
    // Text at (x, y) clipped to rect, whose background is filled unless the brush is clear.
    void TextRect(const RECT &rect, int x, int y, const std::wstring &text);
    // DrawText with its flags (DT_CALCRECT writes the size into rect).
    void TextRect(RECT &rect, const std::wstring &text, UINT drawTextFlags);
    SIZE TextExtent(const std::wstring &text);
    int TextWidth(const std::wstring &text) { return TextExtent(text).cx; }
    int TextHeight(const std::wstring &text) { return TextExtent(text).cy; }

    // A picture at its own size with its top-left corner at (x, y); nothing for none.
    void Draw(int x, int y, TGraphic *graphic);
    // A picture brought to the rectangle's size.
    void StretchDraw(const RECT &rect, TGraphic *graphic);

protected:
    // A canvas that owns its DC makes it here and calls SetHandle.
    virtual void CreateHandle() {}
    // After every drawing call (a bitmap's canvas tells the bitmap).
    virtual void Changed() {}

private:
    enum TSelect : unsigned { sFont = 1, sPen = 2, sBrush = 4 };
    HDC Prepare(unsigned what);
    void Deselect(unsigned what);
    void PrepareText(HDC dc);

    HDC FHandle = nullptr;
    TFont FFont;
    TPen FPen;
    TBrush FBrush;
    // The DC's own objects, kept while ours are selected.
    HGDIOBJ FOldFont = nullptr;
    HGDIOBJ FOldPen = nullptr;
    HGDIOBJ FOldBrush = nullptr;
};
