/*
 * Draws a picture over a rectangle of a canvas. DrawWallpaper turns away empty input and picks the
 * style. FitPictureSize gives the centred size. DrawTiles repeats the picture inside a temporary
 * clip, then restores the previous clip.
 */
#include "Wallpaper.h"

#include <algorithm>

SIZE FitPictureSize(SIZE picture, SIZE area) {
    picture = {std::max<LONG>(picture.cx, 0), std::max<LONG>(picture.cy, 0)};
    area = {std::max<LONG>(area.cx, 0), std::max<LONG>(area.cy, 0)};
    // Example: a 400x300 picture in a 200x200 area gives 400*200 = 80000, more than 200*300 =
    // 60000. Width decides, so the result is 200x150. The products are taken in 64 bits.
    if (picture.cx <= area.cx && picture.cy <= area.cy) return picture;
    // Relatively wider than the area: the width decides.
    if (static_cast<long long>(picture.cx) * area.cy > static_cast<long long>(area.cx) * picture.cy)
        return {area.cx, MulDiv(picture.cy, area.cx, picture.cx)};
    // Otherwise height decides: a 300x400 picture in a 200x200 area gives 150x200.
    return {MulDiv(picture.cx, area.cy, picture.cy), area.cy};
}

namespace {

void DrawTiles(TCanvas &canvas, const RECT &rect, TGraphic *graphic) {
    const int width = graphic->Width(), height = graphic->Height();
    // The last row and column reach past the rectangle; the clip keeps them inside.
    HDC dc = canvas.Handle();
    HRGN saved = CreateRectRgn(0, 0, 0, 0);
    // GetClipRgn returns 1 only when the DC has a clip region. That region is put back afterwards;
    // otherwise clipping is removed.
    const bool hadClip = saved && GetClipRgn(dc, saved) == 1;
    IntersectClipRect(dc, rect.left, rect.top, rect.right, rect.bottom);
    // The loops run up to the count inclusive, to draw a partial last tile. A 250-wide rectangle
    // with 100-wide tiles draws columns at 0, 100 and 200.
    const int columns = (rect.right - rect.left) / width, rows = (rect.bottom - rect.top) / height;
    for (int row = 0; row <= rows; ++row)
        for (int column = 0; column <= columns; ++column)
            canvas.Draw(rect.left + column * width, rect.top + row * height, graphic);
    SelectClipRgn(dc, hadClip ? saved : nullptr);
    if (saved) DeleteObject(saved);
}

} // namespace

void DrawWallpaper(TCanvas &canvas, const RECT &rect, TGraphic *graphic,
                   TWallpaperDrawStyle style) {
    if (!graphic || graphic->Width() < 1 || graphic->Height() < 1 || IsRectEmpty(&rect)) return;
    switch (style) {
    case wdCenter: {
        const SIZE area{rect.right - rect.left, rect.bottom - rect.top};
        const SIZE size = FitPictureSize({graphic->Width(), graphic->Height()}, area);
        // The offsets halve the spare room, rounding toward zero.
        const int left = rect.left + (area.cx - size.cx) / 2;
        const int top = rect.top + (area.cy - size.cy) / 2;
        canvas.StretchDraw({left, top, left + size.cx, top + size.cy}, graphic);
        break;
    }
    case wdTile:
        DrawTiles(canvas, rect, graphic);
        break;
    case wdStretch:
        canvas.StretchDraw(rect, graphic);
        break;
    }
}
