/*
 * Draws two custom controls: a panel with bevels, a border and a caption, and an image that shows
 * a picture. Frame3D draws nested one-pixel outlines and shrinks the rectangle it is given, so the
 * panel's outer bevel, border and inner bevel each start inside the one before. Both controls
 * answer WM_ERASEBKGND themselves: the panel with the parent's background or its own colour, the
 * image always with the parent's. The image works out its target rectangle from the picture's size
 * and its Center, Stretch and Proportional flags, then stretch-draws the graphic into it.
 */
#include "ExtCtrls.h"

#include "classlib/AccessKeyText.h"
#include "classlib/Themes.h"

void Frame3D(HDC dc, RECT &rect, TColor topColor, TColor bottomColor, int width) {
    HPEN top = CreatePen(PS_SOLID, 1, ColorToRGB(topColor));
    HPEN bottom = CreatePen(PS_SOLID, 1, ColorToRGB(bottomColor));
    --rect.bottom;
    --rect.right;
    for (int i = 0; i < width; ++i) {
        HGDIOBJ old = SelectObject(dc, top);
        POINT tl[3] = {{rect.left, rect.bottom}, {rect.left, rect.top}, {rect.right, rect.top}};
        Polyline(dc, tl, 3);
        SelectObject(dc, bottom);
        POINT br[3] = {
            {rect.right, rect.top}, {rect.right, rect.bottom}, {rect.left - 1, rect.bottom}};
        // Polyline leaves out its last point, so ending at left - 1 makes the bottom line reach
        // rect.left.
        Polyline(dc, br, 3);
        SelectObject(dc, old);
        // Each pass moves one pixel inward. Example: rectangle (0,0,100,50) with width 2 comes
        // back as (2,2,98,48); with width 0 nothing is drawn and the rectangle is unchanged.
        InflateRect(&rect, -1, -1);
    }
    ++rect.bottom;
    ++rect.right;
    DeleteObject(top);
    DeleteObject(bottom);
}

const TClassInfo &TPanel::StaticClassInfo() {
    static const TClassInfo info =
        TClassInfoBuilder<TPanel>(L"TPanel", TCustomControl::StaticClassInfo())
            .String(L"Caption", &TWinControl::Caption, &TWinControl::SetCaption)
            .Build();
    return info;
}

TPanel::TPanel(TComponent *owner) : TCustomControl(owner) {
    SetBounds(0, 0, 185, 41);
}

TPanel::TPanel(TComponent *owner, const TPanelArgs &args) : TPanel(owner) {
    ApplyControlArgs(*this, args);
    FBevelOuter = args.BevelOuter;
    FBevelInner = args.BevelInner;
    if (args.Parent) SetParent(args.Parent);
}

void TPanel::CreateParams(TCreateParams &params) {
    TCustomControl::CreateParams(params);
    params.WinClassName = L"OrvixPanel";
    // Lets dialog navigation such as Tab move into the panel's child controls.
    params.ExStyle |= WS_EX_CONTROLPARENT;
}

bool TPanel::FillsInside() {
    return !(ParentBackground() && ThemeServices::Enabled());
}

void TPanel::EraseBackground(HDC dc) {
    RECT r;
    GetClientRect(Handle(), &r);
    if (ParentBackground() && ThemeServices::Enabled()) {
        // If the themed drawing fails, the parent's background is painted the control's own way.
        if (!ThemeServices::DrawParentBackground(Handle(), dc, &r)) PaintParentBackground(dc);
    } else {
        FillRect(dc, &r, ColorBrush());
    }
}

LRESULT TPanel::WndProc(UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_ERASEBKGND) {
        EraseBackground(reinterpret_cast<HDC>(wp));
        // A nonzero result tells Windows the background is already erased.
        return 1;
    }
    return TCustomControl::WndProc(msg, wp, lp);
}

void TPanel::Paint(HDC dc) {
    RECT r;
    GetClientRect(Handle(), &r);
    auto bevel = [&](TBevelCut cut) {
        if (cut == bvNone) return;
        TColor topColor = cut == bvRaised ? clBtnHighlight : clBtnShadow;
        TColor bottomColor = cut == bvRaised ? clBtnShadow : clBtnHighlight;
        Frame3D(dc, r, topColor, bottomColor, FBevelWidth);
    };
    // The order matters: each Frame3D call shrinks r, so the border sits between the two bevels
    // and the fill and caption get only what is left inside them.
    bevel(FBevelOuter);
    Frame3D(dc, r, Color(), Color(), FBorderWidth);
    bevel(FBevelInner);
    if (FillsInside()) FillRect(dc, &r, ColorBrush());
    if (Caption().empty()) return;
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, ColorToRGB(Font().Color()));
    SIZE w = TextExtent(Font().Handle(), L"W");
    RECT t = r;
    // Centres one line of the height of "W" in what remains. Example: r from top 2 to bottom 39
    // with cy 15 gives t from 13 to 28.
    t.top = (r.top + r.bottom - w.cy) / 2;
    t.bottom = t.top + w.cy;
    UINT flags = DT_EXPANDTABS | DT_SINGLELINE | DT_VCENTER;
    flags |= FAlignment == taLeftJustify    ? DT_LEFT
             : FAlignment == taRightJustify ? DT_RIGHT
                                            : DT_CENTER;
    if (UseRightToLeftReading()) flags |= DT_RTLREADING;
    DrawAccessKeyText(dc, Caption(), t, flags);
}

const TClassInfo &TImage::StaticClassInfo() {
    static const TClassInfo info =
        TClassInfoBuilder<TImage>(L"TImage", TCustomControl::StaticClassInfo()).Build();
    return info;
}

TImage::TImage(TComponent *owner) : TCustomControl(owner) {
    SetBounds(0, 0, 105, 105);
    // Any change to the picture repaints the control.
    FPicture.OnChange = [this](TObject *) { Invalidate(); };
}

TImage::TImage(TComponent *owner, const TImageArgs &args) : TImage(owner) {
    ApplyControlArgs(*this, args);
    FCenter = args.Center;
    FStretch = args.Stretch;
    FProportional = args.Proportional;
    if (args.Parent) SetParent(args.Parent);
}

void TImage::CreateParams(TCreateParams &params) {
    TCustomControl::CreateParams(params);
    params.WinClassName = L"OrvixImage";
}

RECT TImage::DestRect() {
    const RECT client = ClientRect();
    int w = FPicture.Width(), h = FPicture.Height();
    const int cw = client.right, ch = client.bottom;
    // Scaling happens only for a picture that has a size, and then only when stretching or when
    // Proportional meets a picture larger than the client; a smaller picture keeps its own size.
    if (w > 0 && h > 0 && (FStretch || (FProportional && (w > cw || h > ch)))) {
        if (FProportional) {
            // The side that meets the control first decides the scale.
            if (static_cast<long long>(w) * ch > static_cast<long long>(h) * cw) {
                h = MulDiv(h, cw, w);
                w = cw;
            } else {
                w = MulDiv(w, ch, h);
                h = ch;
            }
        } else {
            w = cw;
            h = ch;
        }
    }
    // When the picture is larger than the client and not scaled, the offsets are negative and
    // equal parts fall outside.
    const int x = FCenter ? (cw - w) / 2 : 0, y = FCenter ? (ch - h) / 2 : 0;
    return {x, y, x + w, y + h};
}

LRESULT TImage::WndProc(UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_ERASEBKGND) {
        PaintParentBackground(reinterpret_cast<HDC>(wp));
        return 1;
    }
    return TCustomControl::WndProc(msg, wp, lp);
}

void TImage::Paint(HDC dc) {
    TGraphic *graphic = FPicture.Graphic();
    // Nothing is drawn without a graphic or with an empty one; the erase step has already shown
    // the parent.
    if (!graphic || graphic->Empty()) return;
    TCanvas canvas(dc);
    canvas.StretchDraw(DestRect(), graphic);
}
