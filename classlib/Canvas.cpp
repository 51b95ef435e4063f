/*
 * Draws on a device context through a font, pen and brush that are selected in on demand. Each
 * drawing call first calls Prepare, which gets the DC (through CreateHandle for a canvas that owns
 * one), selects the needed objects and remembers the DC's own. Deselect puts those back when the
 * DC changes, on destruction, or when a font, pen or brush is about to change. Changed runs after
 * drawing calls.
 */
#include "Canvas.h"

#include "classlib/ImageDrawWatch.h"
#include "classlib/Picture.h"

#include <utility>

TCanvas::TCanvas() {
    // The GDI object is deleted right after these run: take it out of the DC first.
    FFont.OnChange = [this](TFont *) { Deselect(sFont); };
    FPen.OnChange = [this](TObject *) { Deselect(sPen); };
    FBrush.OnChange = [this](TObject *) { Deselect(sBrush); };
}

// Delegates so the change handlers are installed for a borrowed DC too.
TCanvas::TCanvas(HDC dc) : TCanvas() {
    FHandle = dc;
}

TCanvas::~TCanvas() {
    // Only the DC's original objects are restored; the borrowed DC itself is left to its owner.
    Deselect(sFont | sPen | sBrush);
}

HDC TCanvas::Handle() {
    // The base CreateHandle does nothing, so a canvas without a DC throws here.
    if (!FHandle) CreateHandle();
    if (!FHandle) throw EInvalidGraphicOperation(L"Canvas does not allow drawing");
    return FHandle;
}

void TCanvas::SetHandle(HDC dc) {
    if (dc == FHandle) return;
    // Gives the old DC its objects back; the new one receives ours at the next Prepare.
    Deselect(sFont | sPen | sBrush);
    FHandle = dc;
}

HDC TCanvas::Prepare(unsigned what) {
    HDC dc = Handle();
    // Selected at every call: code that shares the DC may have selected others meanwhile.
    if (what & sFont) {
        HGDIOBJ old = SelectObject(dc, FFont.Handle());
        // Only the first return is kept: later calls return our own object. E.g. the first call
        // saves the DC's default font, while a second call gets our font back and leaves FOldFont
        // unchanged.
        if (!FOldFont) FOldFont = old;
    }
    if (what & sPen) {
        HGDIOBJ old = SelectObject(dc, FPen.Handle());
        if (!FOldPen) FOldPen = old;
    }
    if (what & sBrush) {
        HGDIOBJ old = SelectObject(dc, FBrush.Handle());
        if (!FOldBrush) FOldBrush = old;
    }
    return dc;
}

void TCanvas::Deselect(unsigned what) {
    // Without a DC there is nothing to select back into, so the saved objects are dropped.
    if (!FHandle) {
        FOldFont = FOldPen = FOldBrush = nullptr;
        return;
    }
    // exchange clears each saved object, so the next Prepare records the DC's object again.
    if ((what & sFont) && FOldFont) SelectObject(FHandle, std::exchange(FOldFont, nullptr));
    if ((what & sPen) && FOldPen) SelectObject(FHandle, std::exchange(FOldPen, nullptr));
    if ((what & sBrush) && FOldBrush) SelectObject(FHandle, std::exchange(FOldBrush, nullptr));
}

void TCanvas::PrepareText(HDC dc) {
    SetTextColor(dc, ColorToRGB(FFont.Color()));
    if (FBrush.Style() == bsClear) {
        SetBkMode(dc, TRANSPARENT);
    } else {
        SetBkMode(dc, OPAQUE);
        SetBkColor(dc, ColorToRGB(FBrush.Color()));
    }
}

void TCanvas::FillRect(const RECT &rect) {
    // The brush is passed to ::FillRect directly, so nothing needs selecting; Changed runs even
    // when a clear brush paints nothing.
    HDC dc = Prepare(0);
    if (FBrush.Style() != bsClear) ::FillRect(dc, &rect, FBrush.Handle());
    Changed();
}

void TCanvas::FrameRect(const RECT &rect) {
    HDC dc = Prepare(0);
    ::FrameRect(dc, &rect, FBrush.Handle());
    Changed();
}

void TCanvas::Rectangle(const RECT &rect) {
    HDC dc = Prepare(sPen | sBrush);
    ::Rectangle(dc, rect.left, rect.top, rect.right, rect.bottom);
    Changed();
}

void TCanvas::MoveTo(int x, int y) {
    MoveToEx(Prepare(0), x, y, nullptr);
}

void TCanvas::LineTo(int x, int y) {
    ::LineTo(Prepare(sPen), x, y);
    Changed();
}

COLORREF TCanvas::Pixel(int x, int y) {
    return GetPixel(Prepare(0), x, y);
}

void TCanvas::SetPixel(int x, int y, TColor color) {
    ::SetPixel(Prepare(0), x, y, ColorToRGB(color));
    Changed();
}

void TCanvas::TextOut(int x, int y, const std::wstring &text) {
    HDC dc = Prepare(sFont);
    PrepareText(dc);
    ::TextOutW(dc, x, y, text.c_str(), static_cast<int>(text.size()));
    Changed();
}

void TCanvas::TextRect(const RECT &rect, int x, int y, const std::wstring &text) {
    HDC dc = Prepare(sFont);
    PrepareText(dc);
    UINT options = ETO_CLIPPED | (FBrush.Style() != bsClear ? ETO_OPAQUE : 0);
    ExtTextOutW(dc, x, y, options, &rect, text.c_str(), static_cast<UINT>(text.size()), nullptr);
    Changed();
}

void TCanvas::TextRect(RECT &rect, const std::wstring &text, UINT drawTextFlags) {
    HDC dc = Prepare(sFont);
    PrepareText(dc);
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &rect, drawTextFlags);
    // Measuring alone changes no pixels, so it does not report a change.
    if (!(drawTextFlags & DT_CALCRECT)) Changed();
}

SIZE TCanvas::TextExtent(const std::wstring &text) {
    SIZE size{0, 0};
    GetTextExtentPoint32W(Prepare(sFont), text.c_str(), static_cast<int>(text.size()), &size);
    return size;
}

void TCanvas::Draw(int x, int y, TGraphic *graphic) {
    if (!graphic || graphic->Empty()) return;
    // The same path as StretchDraw, at the picture's own size.
    StretchDraw({x, y, x + graphic->Width(), y + graphic->Height()}, graphic);
}

void TCanvas::StretchDraw(const RECT &rect, TGraphic *graphic) {
    if (!graphic || graphic->Empty()) return;
    // The note is made on the DC before the graphic draws itself onto this canvas.
    const TImageDrawnNote note(Prepare(0), rect, graphic);
    graphic->Draw(*this, rect);
    Changed();
}
