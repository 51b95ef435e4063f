// The header cell of the sort column: its caption and sort glyph painted over the header's own,
// and the sort column shaded in the list.
#include "ListViewEx.h"

#include "classlib/Application.h"
#include "classlib/Bitmap.h"
#include "classlib/Canvas.h"
#include "classlib/SysUtils.h"
#include "classlib/Themes.h"
#include "controls/ScaledBitmaps.h"
#include "foundation/SysInfo.h"
#include "foundation/WindowUtils.h"

#include <vsstyle.h>
#include <vssym32.h>

#include <memory>
#include <vector>

namespace {

// The sort glyphs of the program's resources at a scale, each loaded once; none when a program
// lacks them.
TBitmap *SortGlyph(bool ascending, int pixelsPerInch) {
    struct TGlyph {
        bool Ascending;
        int PixelsPerInch;
        std::unique_ptr<TBitmap> Bitmap;
    };
    static std::vector<TGlyph> glyphs;
    for (const TGlyph &glyph : glyphs)
        if (glyph.Ascending == ascending && glyph.PixelsPerInch == pixelsPerInch)
            return glyph.Bitmap.get();
    std::unique_ptr<TBitmap> bitmap;
    try {
        bitmap = LoadScaledBitmap(GetModuleHandleW(nullptr),
                                  ascending ? L"BMP_ASCENDING" : L"BMP_DESCENDING", pixelsPerInch);
    } catch (const Exception &) {
        bitmap = nullptr;
    }
    if (bitmap) bitmap->SetTransparent(true);
    glyphs.push_back({ascending, pixelsPerInch, std::move(bitmap)});
    return glyphs.back().Bitmap.get();
}

// The places of the sort column's header cell, in pixels at 96 pixels per inch. The themed
// header's caption starts ThemedTextLeft into the cell and its glyph ends ThemedGlyphRight
// before the cell's end, CaptionGap after the caption; the classic one is drawn from
// ClassicLeft on, ClassicTrim narrower than the cell so that the cell's edges stay, its caption
// ending the glyph's width and ClassicGlyphRoom before the drawn part's end and its glyph
// ClassicGlyphRight before that end.
constexpr int ThemedTextLeft = 9, ThemedGlyphRight = 8, CaptionGap = 4;
constexpr int ClassicLeft = 6, ClassicTrim = 8, ClassicGlyphRight = 3, ClassicGlyphRoom = 8;

// What the caption leaves free at the end of the drawn part, in pixels at PixelsPerInch: the
// glyph (none: the glyph's room without it) and its gaps.
int GlyphRoom(const TBitmap *glyph, bool themed, int pixelsPerInch) {
    if (!glyph) return MulDiv(ClassicGlyphRoom, pixelsPerInch, 96);
    return glyph->Width() +
           MulDiv(themed ? ThemedGlyphRight + CaptionGap : ClassicGlyphRoom, pixelsPerInch, 96);
}

} // namespace

int TCustomListViewEx::HeaderCaptionRoom(int column) const {
    if (column == FSortColumn && column >= 0) {
        const TBitmap *glyph =
            FShowSortHeader ? SortGlyph(FSortAscending, CurrentPixelsPerInch()) : nullptr;
        const bool themed = ThemeServices::Enabled();
        return ScaleDesigned(themed ? ThemedTextLeft : ClassicTrim) +
               GlyphRoom(glyph, themed, CurrentPixelsPerInch());
    }
    // The header's own cells keep a margin on either side of their text.
    const HWND header = HeaderHandle();
    const int margin = header ? static_cast<int>(SendMessageW(header, HDM_GETBITMAPMARGIN, 0, 0))
                              : 3 * GetSystemMetrics(SM_CXEDGE);
    return 2 * margin;
}

void TCustomListViewEx::SetShowSortHeader(bool value) {
    FShowSortHeader = value;
    if (HeaderHandle()) InvalidateRect(HeaderHandle(), nullptr, TRUE);
}

void TCustomListViewEx::SetSelectSortColumn(bool value) {
    FSelectSortColumn = value;
    UpdateSortHeader();
}

void TCustomListViewEx::UpdateSortHeader() {
    if (HeaderHandle()) InvalidateRect(HeaderHandle(), nullptr, TRUE);
    if (FSelectSortColumn && IsWinXPOrLater() && HandleAllocated())
        SendMessageW(Handle(), LVM_SETSELECTEDCOLUMN, static_cast<WPARAM>(FSortColumn), 0);
}

LRESULT TCustomListViewEx::HeaderWndProc(UINT msg, WPARAM wp, LPARAM lp) {
    LRESULT result = TCustomListView::HeaderWndProc(msg, wp, lp);
    if ((msg == WM_PAINT || msg == WM_NCHITTEST) && FSortColumn >= 0 &&
        FSortColumn < Columns().Count()) {
        try {
            PaintSortHeader();
        } catch (...) {
            Application->HandleException(this);
        }
    }
    return result;
}

// The sort column's header cell painted over with its caption and the sort glyph, in the
// header's themed or classic look, hot and pressed as the mouse is.
void TCustomListViewEx::PaintSortHeader() {
    HWND header = HeaderHandle();
    if (!header) return;
    TListColumn *column = Columns().Items(FSortColumn);
    int x = 0;
    for (int index : Columns().Order()) {
        if (index == FSortColumn) break;
        x += Columns().Items(index)->Width();
    }
    const int cellWidth = column->Width();
    RECT client;
    GetClientRect(header, &client);
    const int cellHeight = client.bottom - client.top;
    TBitmap *glyph = SortGlyph(FSortAscending, CurrentPixelsPerInch());
    const bool showGlyph = FShowSortHeader && glyph;
    const std::wstring caption = column->Caption().substr(0, 255);
    const bool themed = ThemeServices::Enabled();
    const int glyphRoom = GlyphRoom(showGlyph ? glyph : nullptr, themed, CurrentPixelsPerInch());
    const int width = themed ? cellWidth : cellWidth - ScaleDesigned(ClassicTrim);
    const int height =
        themed ? cellHeight : TextExtent(Font().Handle(), caption.empty() ? L"Ag" : caption).cy;
    if (width <= 0 || height <= 0) return;

    POINT cursor{};
    GetCursorPosSafe(cursor);
    ScreenToClient(header, &cursor);
    const int leftMargin = x == 0 ? 0 : ScaleDesigned(4);
    const bool buttonDown = IsKeyDown(MouseButtonsSwapped() ? VK_RBUTTON : VK_LBUTTON);
    const RECT overRect{x + leftMargin, client.top, x + cellWidth - 1, client.bottom};
    const RECT pressRect{x + leftMargin, client.top, x + cellWidth - ScaleDesigned(ClassicTrim),
                         client.bottom};
    const bool over = PtInRect(&overRect, cursor);
    const bool pressed = over && ColumnClick() && buttonDown && PtInRect(&pressRect, cursor);

    TBitmap buffer(width, height);
    TCanvas &canvas = buffer.Canvas();
    canvas.Font().Assign(Font());
    canvas.Brush().SetStyle(bsSolid);
    canvas.Brush().SetColor(clBtnFace);
    const RECT all{0, 0, width, height};
    COLORREF textColor = ColorToRGB(clBtnText);
    canvas.FillRect(all);
    if (themed) {
        const int state = pressed ? HIS_PRESSED : over && ColumnClick() ? HIS_HOT : HIS_NORMAL;
        ThemeServices::DrawPart(header, canvas.Handle(), L"HEADER", HP_HEADERITEM, state, all,
                                nullptr);
        ThemeServices::PartColor(header, L"HEADER", HP_HEADERITEM, state, TMT_TEXTCOLOR, textColor);
    }
    if (width > glyphRoom) {
        RECT text{0, 0, width - glyphRoom, height};
        if (themed) {
            const int left = ScaleDesigned(ThemedTextLeft) + (pressed ? 1 : 0);
            text = RECT{left, pressed ? 1 : 0, width - glyphRoom + (pressed ? 1 : 0), height};
        }
        UINT align = column->Alignment() == taRightJustify ? DT_RIGHT
                     : column->Alignment() == taCenter     ? DT_CENTER
                                                           : DT_LEFT;
        canvas.Brush().SetStyle(bsClear);
        canvas.Font().SetColor(static_cast<TColor>(textColor));
        canvas.TextRect(text, caption,
                        align | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
    }
    if (showGlyph && width >= glyphRoom) {
        int gx = width - glyph->Width() -
                 (themed ? ScaleDesigned(ThemedGlyphRight) - (pressed ? 1 : 0)
                         : ScaleDesigned(ClassicGlyphRight));
        int gy = (height - glyph->Height()) / 2 + (themed && pressed ? 1 : 0);
        canvas.Draw(gx, gy, glyph);
    }
    int destX = x, destY = (cellHeight - height) / 2;
    if (!themed) {
        const RECT downRect{x + (x == 0 ? 0 : ScaleDesigned(ClassicTrim)), client.top,
                            x + cellWidth - ScaleDesigned(ClassicTrim), client.bottom};
        destX = x + ScaleDesigned(ClassicLeft);
        if (ColumnClick() && buttonDown && PtInRect(&downRect, cursor)) {
            destX += 1;
            destY += 1;
        }
    }
    HDC dc = GetDC(header);
    BitBlt(dc, destX, destY, width, height, canvas.Handle(), 0, 0, SRCCOPY);
    ReleaseDC(header, dc);
}
