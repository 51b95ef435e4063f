// The header cell of the sort column: its caption and sort glyph painted over the header's own,
// and the sort column shaded in the list.
#include "ListViewEx.h"

#include "classlib/Application.h"
#include "classlib/Bitmap.h"
#include "classlib/Canvas.h"
#include "classlib/SysUtils.h"
#include "classlib/Themes.h"
#include "foundation/SysInfo.h"
#include "foundation/WindowUtils.h"

#include <vsstyle.h>
#include <vssym32.h>

namespace {

// The sort glyphs of the program's resources, loaded once; none when a program lacks them.
TBitmap *SortGlyph(bool ascending) {
    struct TGlyphs {
        std::unique_ptr<TBitmap> Up = Load(L"BMP_ASCENDING");
        std::unique_ptr<TBitmap> Down = Load(L"BMP_DESCENDING");
        static std::unique_ptr<TBitmap> Load(const wchar_t *name) {
            auto glyph = std::make_unique<TBitmap>();
            try {
                glyph->LoadFromResourceName(GetModuleHandleW(nullptr), name);
            } catch (const Exception &) {
                return nullptr;
            }
            glyph->SetTransparent(true);
            return glyph;
        }
    };
    static TGlyphs glyphs;
    return ascending ? glyphs.Up.get() : glyphs.Down.get();
}

} // namespace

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
    if ((msg == WM_PAINT || msg == WM_NCHITTEST || msg == WM_PRINTCLIENT) && FSortColumn >= 0 &&
        FSortColumn < Columns().Count()) {
        try {
            PaintSortHeader(msg == WM_PRINTCLIENT ? reinterpret_cast<HDC>(wp) : nullptr);
        } catch (...) {
            Application->HandleException(this);
        }
    }
    return result;
}

// The sort column's header cell painted over with its caption and the sort glyph, in the
// header's themed or classic look, hot and pressed as the mouse is: on the screen through a
// buffer, and straight into the context of a picture of the header (Print).
void TCustomListViewEx::PaintSortHeader(HDC print) {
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
    TBitmap *glyph = SortGlyph(FSortAscending);
    const bool showGlyph = FShowSortHeader && glyph;
    const int glyphRoom = showGlyph ? glyph->Width() + 8 : 8;
    const std::wstring caption = column->Caption().substr(0, 255);
    const bool themed = ThemeServices::Enabled();
    const int width = themed ? cellWidth : cellWidth - 8;
    const int height =
        themed ? cellHeight : TextExtent(Font().Handle(), caption.empty() ? L"Ag" : caption).cy;
    if (width <= 0 || height <= 0) return;

    POINT cursor{};
    GetCursorPosSafe(cursor);
    ScreenToClient(header, &cursor);
    const int leftMargin = x == 0 ? 0 : 4;
    const bool buttonDown = IsKeyDown(MouseButtonsSwapped() ? VK_RBUTTON : VK_LBUTTON);
    const RECT overRect{x + leftMargin, client.top, x + cellWidth - 1, client.bottom};
    const RECT pressRect{x + leftMargin, client.top, x + cellWidth - 8, client.bottom};
    const bool over = PtInRect(&overRect, cursor);
    const bool pressed = over && ColumnClick() && buttonDown && PtInRect(&pressRect, cursor);

    int destX = x, destY = (cellHeight - height) / 2;
    if (!themed) {
        const RECT downRect{x + (x == 0 ? 0 : 8), client.top, x + cellWidth - 8, client.bottom};
        if (ColumnClick() && buttonDown && PtInRect(&downRect, cursor)) {
            destX = x + 7;
            destY += 1;
        } else {
            destX = x + 6;
        }
    }
    auto draw = [&](TCanvas &canvas) {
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
            ThemeServices::PartColor(header, L"HEADER", HP_HEADERITEM, state, TMT_TEXTCOLOR,
                                     textColor);
        }
        if (width > glyphRoom) {
            RECT text{0, 0, width - glyphRoom, height};
            if (themed)
                text = pressed ? RECT{10, 1, 10 + width - glyphRoom - 9, height}
                               : RECT{9, 0, 9 + width - glyphRoom - 9, height};
            UINT align = column->Alignment() == taRightJustify ? DT_RIGHT
                         : column->Alignment() == taCenter     ? DT_CENTER
                                                               : DT_LEFT;
            canvas.Brush().SetStyle(bsClear);
            canvas.Font().SetColor(static_cast<TColor>(textColor));
            canvas.TextRect(text, caption,
                            align | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
        }
        if (showGlyph && width >= glyphRoom) {
            int gx =
                themed ? width - glyph->Width() - (pressed ? 7 : 8) : width - glyph->Width() - 3;
            int gy = (height - glyph->Height()) / 2 + (themed && pressed ? 1 : 0);
            canvas.Draw(gx, gy, glyph);
        }
    };
    if (print) {
        const int saved = SaveDC(print);
        OffsetViewportOrgEx(print, destX, destY, nullptr);
        IntersectClipRect(print, 0, 0, width, height);
        {
            TCanvas canvas(print);
            draw(canvas);
        }
        RestoreDC(print, saved);
        return;
    }
    TBitmap buffer(width, height);
    draw(buffer.Canvas());
    HDC dc = GetDC(header);
    BitBlt(dc, destX, destY, width, height, buffer.Canvas().Handle(), 0, 0, SRCCOPY);
    ReleaseDC(header, dc);
}
