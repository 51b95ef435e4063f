// Colours and fonts of the window layer: a colour is an RGB value or a system colour index,
// a font is a description that makes its GDI object when a window first asks for it.
#pragma once

#include "classlib/Component.h"

#include <windows.h>

#include <functional>
#include <string>

// RGB in the low three bytes, or 0xFF000000 | COLOR_xxx for a system colour.
using TColor = int;

constexpr TColor SysColor(int index) {
    return static_cast<TColor>(0xFF000000u | unsigned(index));
}
constexpr TColor clBlack = 0x000000;
constexpr TColor clWhite = 0xFFFFFF;
constexpr TColor clRed = 0x0000FF;
constexpr TColor clBlue = 0xFF0000;
constexpr TColor clNone = 0x1FFFFFFF;
constexpr TColor clWindowText = SysColor(COLOR_WINDOWTEXT);
constexpr TColor clWindow = SysColor(COLOR_WINDOW);
constexpr TColor clBtnFace = SysColor(COLOR_BTNFACE);
constexpr TColor clBtnText = SysColor(COLOR_BTNTEXT);
constexpr TColor clBtnHighlight = SysColor(COLOR_BTNHIGHLIGHT);
constexpr TColor clBtnShadow = SysColor(COLOR_BTNSHADOW);
constexpr TColor clWindowFrame = SysColor(COLOR_WINDOWFRAME);
constexpr TColor clGrayText = SysColor(COLOR_GRAYTEXT);

// The RGB value a colour stands for now.
COLORREF ColorToRGB(TColor color);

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
