// Colours, fonts, pens and brushes of the window layer: a colour is an RGB value or a system
// colour index; a font, pen or brush is a description that makes its GDI object on first use.
#pragma once

// Every header of the window floor comes through here (Controls.h includes it).
#ifdef ORVIX_BELOW_WINDOW_FLOOR
#error "Below the window floor (CMakeLists.txt) no code draws or uses controls, forms or menus"
#endif

#include "classlib/Component.h"

#include <windows.h>

#include <functional>
#include <string>

// A picture whose data cannot be read, or a size or format the picture cannot take.
class EInvalidGraphic : public Exception {
public:
    using Exception::Exception;
};
// An operation a picture or canvas does not support (a canvas without a device context).
class EInvalidGraphicOperation : public Exception {
public:
    using Exception::Exception;
};

// RGB in the low three bytes, or 0xFF000000 | COLOR_xxx for a system colour.
using TColor = int;

constexpr TColor SysColor(int index) {
    return static_cast<TColor>(0xFF000000u | unsigned(index));
}
constexpr TColor clBlack = 0x000000;
constexpr TColor clWhite = 0xFFFFFF;
constexpr TColor clRed = 0x0000FF;
constexpr TColor clBlue = 0xFF0000;
constexpr TColor clLime = 0x00FF00;
constexpr TColor clGray = 0x808080;
constexpr TColor clSilver = 0xC0C0C0;
constexpr TColor clFuchsia = 0xFF00FF;
constexpr TColor clNone = 0x1FFFFFFF;
// "Whatever the owner uses by default" (an image list's own colour, a bitmap's corner pixel).
constexpr TColor clDefault = 0x20000000;
constexpr TColor clWindowText = SysColor(COLOR_WINDOWTEXT);
constexpr TColor clWindow = SysColor(COLOR_WINDOW);
constexpr TColor clBtnFace = SysColor(COLOR_BTNFACE);
constexpr TColor clBtnText = SysColor(COLOR_BTNTEXT);
constexpr TColor clBtnHighlight = SysColor(COLOR_BTNHIGHLIGHT);
constexpr TColor clBtnShadow = SysColor(COLOR_BTNSHADOW);
constexpr TColor clWindowFrame = SysColor(COLOR_WINDOWFRAME);
constexpr TColor clGrayText = SysColor(COLOR_GRAYTEXT);
constexpr TColor clHighlight = SysColor(COLOR_HIGHLIGHT);
constexpr TColor clHighlightText = SysColor(COLOR_HIGHLIGHTTEXT);
constexpr TColor clInfoText = SysColor(COLOR_INFOTEXT);
constexpr TColor clInfoBk = SysColor(COLOR_INFOBK);

// The RGB value a colour stands for now.
COLORREF ColorToRGB(TColor color);
// The screen's pixels per inch (LOGPIXELSY), read once.
int ScreenPixelsPerInch();

enum TFontStyle : unsigned { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };

// Font description; Height is in pixels (negative: character height, as LOGFONT).
class TFont : public TPersistent {
    DECLARE_CLASS_INFO
public:
    TFont();
    ~TFont() override;

    void Assign(const TPersistent *source) override;
    void Assign(const TFont &source) { Assign(static_cast<const TPersistent *>(&source)); }
    const std::wstring &Name() const { return FName; }
    void SetName(const std::wstring &value);
    int Height() const { return FHeight; }
    void SetHeight(int value);
    // Points at the given pixels per inch.
    int Size(int pixelsPerInch) const;
    void SetSize(int points, int pixelsPerInch);
    unsigned Style() const { return FStyle; }
    void SetStyle(unsigned value);
    TColor Color() const { return FColor; }
    void SetColor(TColor value);
    int Charset() const { return FCharset; }
    void SetCharset(int value);

    // The GDI font, made on first use and kept until the description changes.
    HFONT Handle();
    std::function<void(TFont *)> OnChange;

private:
    void Changed();
    std::wstring FName;
    int FHeight;
    unsigned FStyle = 0;
    TColor FColor = clWindowText;
    int FCharset = DEFAULT_CHARSET;
    HFONT FHandle = nullptr;
};

enum TPenStyle { psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear };

// Line description for a canvas; the GDI pen is made on first use and kept until a change.
class TPen : public TPersistent {
    DECLARE_CLASS_INFO
public:
    TPen() = default;
    ~TPen() override;
    void Assign(const TPersistent *source) override;
    TColor Color() const { return FColor; }
    void SetColor(TColor value);
    int Width() const { return FWidth; }
    void SetWidth(int value);
    TPenStyle Style() const { return FStyle; }
    void SetStyle(TPenStyle value);
    HPEN Handle();
    // Called before the old GDI pen is deleted: a canvas selects it out here.
    std::function<void(TObject *sender)> OnChange;

private:
    void Changed();
    TColor FColor = clBlack;
    int FWidth = 1;
    TPenStyle FStyle = psSolid;
    HPEN FHandle = nullptr;
};

enum TBrushStyle { bsSolid, bsClear };

// Fill description for a canvas; a clear brush fills nothing and leaves text backgrounds alone.
class TBrush : public TPersistent {
    DECLARE_CLASS_INFO
public:
    TBrush() = default;
    ~TBrush() override;
    void Assign(const TPersistent *source) override;
    TColor Color() const { return FColor; }
    void SetColor(TColor value);
    TBrushStyle Style() const { return FStyle; }
    void SetStyle(TBrushStyle value);
    HBRUSH Handle();
    // Called before the old GDI brush is deleted: a canvas selects it out here.
    std::function<void(TObject *sender)> OnChange;

private:
    void Changed();
    TColor FColor = clWhite;
    TBrushStyle FStyle = bsSolid;
    HBRUSH FHandle = nullptr;
};

// A solid brush of a colour, remade when the colour changes.
class TBrushCache {
public:
    ~TBrushCache();
    HBRUSH Get(TColor color);

private:
    TColor FColor = clNone;
    HBRUSH FBrush = nullptr;
};

// Single-line text extent with a font; accelerator marks ("&") are not counted.
SIZE TextExtent(HFONT font, const std::wstring &text);
