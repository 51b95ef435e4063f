/*
 * Converts colour values to RGB, reads the screen's pixels per inch once, and implements the font,
 * pen and brush descriptions. Each description makes its GDI object only when Handle() is called
 * and keeps it until Changed() drops it. A setter calls Changed() only when the value really
 * differs, while Assign always calls it. Changed() calls OnChange so the owner can select the new
 * object before the old one is deleted. TBrushCache keeps one solid brush for the last colour
 * asked, and TextExtent measures one line of text on the screen's device context.
 */
#include "Graphics.h"

#include <cstdlib>
#include <utility>

COLORREF ColorToRGB(TColor color) {
    // Any set bit in the top byte marks a system colour whose index is in the low byte: clBtnFace
    // (0xFF000000 | COLOR_BTNFACE, that is 15) becomes GetSysColor(15).
    if (static_cast<unsigned>(color) & 0xFF000000u)
        return GetSysColor(static_cast<int>(static_cast<unsigned>(color) & 0xFF));
    return static_cast<COLORREF>(color);
}

int ScreenPixelsPerInch() {
    // The function-local static is initialised once, on the first call, even across threads.
    // Without a screen DC, or if the value read is not positive, the result is 96.
    static const int ppi = [] {
        HDC dc = GetDC(nullptr);
        const int value = dc ? GetDeviceCaps(dc, LOGPIXELSY) : 96;
        if (dc) ReleaseDC(nullptr, dc);
        return value > 0 ? value : 96;
    }();
    return ppi;
}

TFont::TFont() {
    // The system's message font is what dialogs of this desktop use.
    NONCLIENTMETRICSW ncm{};
    // SystemParametersInfoW requires cbSize to be set before the call.
    ncm.cbSize = sizeof(ncm);
    if (SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(ncm), &ncm, 0)) {
        FName = ncm.lfMessageFont.lfFaceName;
        FHeight = ncm.lfMessageFont.lfHeight;
    } else {
        FName = L"Tahoma";
        FHeight = -11;
    }
}

TFont::~TFont() {
    // The font owns the HFONT it created in Handle().
    if (FHandle) DeleteObject(FHandle);
}

const TClassInfo &TFont::StaticClassInfo() {
    // The property table is built once; each entry pairs a getter with its setter.
    static const TClassInfo info =
        TClassInfoBuilder<TFont>(L"TFont", TPersistent::StaticClassInfo())
            .Integer(L"Charset", &TFont::Charset, &TFont::SetCharset)
            .Integer(L"Color", &TFont::Color, &TFont::SetColor)
            .Integer(L"Height", &TFont::Height, &TFont::SetHeight)
            .String(L"Name", &TFont::Name, &TFont::SetName)
            .Build();
    return info;
}

void TFont::Assign(const TPersistent *source) {
    auto *font = dynamic_cast<const TFont *>(source);
    if (!font) {
        TPersistent::Assign(source);
        return;
    }
    FName = font->FName;
    FHeight = font->FHeight;
    FStyle = font->FStyle;
    FColor = font->FColor;
    FCharset = font->FCharset;
    // Changed() runs even when every copied value was already equal, so the cached handle is
    // always dropped.
    Changed();
}

void TFont::SetName(const std::wstring &value) {
    if (value != FName) {
        FName = value;
        Changed();
    }
}

void TFont::SetHeight(int value) {
    if (value != FHeight) {
        FHeight = value;
        Changed();
    }
}

int TFont::Size(int pixelsPerInch) const {
    // MulDiv rounds the result: a height of -16 at 96 pixels per inch gives -MulDiv(-16, 72, 96) =
    // 12 points.
    return -MulDiv(FHeight, 72, pixelsPerInch);
}

void TFont::SetSize(int points, int pixelsPerInch) {
    // The height is negative so that it is a character height: 9 points at 96 pixels per inch
    // gives -MulDiv(9, 96, 72) = -12.
    SetHeight(-MulDiv(points, pixelsPerInch, 72));
}

void TFont::SetStyle(unsigned value) {
    if (value != FStyle) {
        FStyle = value;
        Changed();
    }
}

void TFont::SetColor(TColor value) {
    if (value != FColor) {
        FColor = value;
        Changed();
    }
}

void TFont::SetCharset(int value) {
    if (value != FCharset) {
        FCharset = value;
        Changed();
    }
}

HFONT TFont::Handle() {
    if (!FHandle) {
        LOGFONTW lf{};
        lf.lfHeight = FHeight;
        // Only two weights are used, bold or normal.
        lf.lfWeight = (FStyle & fsBold) ? FW_BOLD : FW_NORMAL;
        lf.lfItalic = (FStyle & fsItalic) ? 1 : 0;
        lf.lfUnderline = (FStyle & fsUnderline) ? 1 : 0;
        lf.lfStrikeOut = (FStyle & fsStrikeOut) ? 1 : 0;
        lf.lfCharSet = static_cast<BYTE>(FCharset);
        lf.lfQuality = DEFAULT_QUALITY;
        // lstrcpynW cuts a longer name to LF_FACESIZE - 1 characters and always ends the buffer
        // with a terminator.
        lstrcpynW(lf.lfFaceName, FName.c_str(), LF_FACESIZE);
        // If creation fails FHandle stays null, so the next call tries again.
        FHandle = CreateFontIndirectW(&lf);
    }
    return FHandle;
}

void TFont::Changed() {
    if (FHandle) {
        // Windows that still select the old font are told the new one by OnChange.
        HFONT old = FHandle;
        // FHandle is cleared before OnChange, so a handler that calls Handle() gets the new font
        // while the old one is still alive to be selected out; the old one is deleted only
        // afterwards.
        FHandle = nullptr;
        if (OnChange) OnChange(this);
        DeleteObject(old);
    } else if (OnChange) {
        OnChange(this);
    }
}

TPen::~TPen() {
    if (FHandle) DeleteObject(FHandle);
}

const TClassInfo &TPen::StaticClassInfo() {
    static const TClassInfo info = TClassInfoBuilder<TPen>(L"TPen", TPersistent::StaticClassInfo())
                                       .Integer(L"Color", &TPen::Color, &TPen::SetColor, clBlack)
                                       .Integer(L"Width", &TPen::Width, &TPen::SetWidth, 1)
                                       .Build();
    return info;
}

void TPen::Assign(const TPersistent *source) {
    auto *pen = dynamic_cast<const TPen *>(source);
    if (!pen) {
        TPersistent::Assign(source);
        return;
    }
    FColor = pen->FColor;
    FWidth = pen->FWidth;
    FStyle = pen->FStyle;
    Changed();
}

void TPen::SetColor(TColor value) {
    if (value != FColor) FColor = value, Changed();
}

void TPen::SetWidth(int value) {
    if (value != FWidth) FWidth = value, Changed();
}

void TPen::SetStyle(TPenStyle value) {
    if (value != FStyle) FStyle = value, Changed();
}

HPEN TPen::Handle() {
    if (!FHandle) {
        static const int styles[] = {PS_SOLID, PS_DASH, PS_DOT, PS_DASHDOT, PS_DASHDOTDOT, PS_NULL};
        // The table follows the order of TPenStyle, so psClear maps to PS_NULL.
        FHandle = CreatePen(styles[FStyle], FWidth, ColorToRGB(FColor));
    }
    return FHandle;
}

void TPen::Changed() {
    if (OnChange) OnChange(this);
    // OnChange runs while the old pen still exists; only then is the pen deleted and the handle
    // cleared.
    if (FHandle) DeleteObject(std::exchange(FHandle, nullptr));
}

TBrush::~TBrush() {
    // The stock null brush is shared, so it is never deleted.
    if (FHandle && FHandle != GetStockObject(NULL_BRUSH)) DeleteObject(FHandle);
}

const TClassInfo &TBrush::StaticClassInfo() {
    static const TClassInfo info =
        TClassInfoBuilder<TBrush>(L"TBrush", TPersistent::StaticClassInfo())
            .Integer(L"Color", &TBrush::Color, &TBrush::SetColor, clWhite)
            .Build();
    return info;
}

void TBrush::Assign(const TPersistent *source) {
    auto *brush = dynamic_cast<const TBrush *>(source);
    if (!brush) {
        TPersistent::Assign(source);
        return;
    }
    FColor = brush->FColor;
    FStyle = brush->FStyle;
    Changed();
}

void TBrush::SetColor(TColor value) {
    // Setting a colour also turns a clear brush back into a solid one, even when the colour is
    // unchanged.
    if (value != FColor || FStyle == bsClear) {
        FColor = value;
        FStyle = bsSolid;
        Changed();
    }
}

void TBrush::SetStyle(TBrushStyle value) {
    if (value != FStyle) FStyle = value, Changed();
}

HBRUSH TBrush::Handle() {
    if (!FHandle)
        FHandle = FStyle == bsClear ? static_cast<HBRUSH>(GetStockObject(NULL_BRUSH))
                                    : CreateSolidBrush(ColorToRGB(FColor));
    return FHandle;
}

void TBrush::Changed() {
    if (OnChange) OnChange(this);
    // The null brush is a stock object: nothing to delete.
    if (FHandle && FHandle != GetStockObject(NULL_BRUSH)) DeleteObject(FHandle);
    // The handle is cleared in every case, the stock brush included, so Handle() makes it again.
    FHandle = nullptr;
}

TBrushCache::~TBrushCache() {
    if (FBrush) DeleteObject(FBrush);
}

HBRUSH TBrushCache::Get(TColor color) {
    // The same colour returns the brush already kept. FColor starts as clNone and FBrush as null,
    // so the first call always creates a brush.
    if (!FBrush || color != FColor) {
        if (FBrush) DeleteObject(FBrush);
        FColor = color;
        FBrush = CreateSolidBrush(ColorToRGB(color));
    }
    return FBrush;
}

SIZE TextExtent(HFONT font, const std::wstring &text) {
    SIZE size{0, 0};
    HDC dc = GetDC(nullptr);
    // With no screen DC the size is {0, 0}.
    if (!dc) return size;
    HGDIOBJ old = SelectObject(dc, font);
    RECT r{0, 0, 0, 0};
    // DT_CALCRECT fills r with the text's bounds and draws nothing.
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &r,
              DT_CALCRECT | DT_SINGLELINE | DT_HIDEPREFIX);
    // DT_HIDEPREFIX keeps "&&" as one ampersand and drops single marks from the width.
    size.cx = r.right - r.left;
    size.cy = r.bottom - r.top;
    // The original object is selected back before the DC is released.
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    return size;
}
