// Columns fitted to the list: what each column asks for (its header with the sort glyph, its
// widest cell in the font its row is drawn in), the widths FitColumnsToNeeds gives them, and the
// room the list asks of its form for its names and headers.
#include "ListViewEx.h"

#include "classlib/DialogLayout.h"
#include "classlib/Forms.h"
#include "classlib/Graphics.h"

#include <algorithm>

void TCustomListViewEx::SetColumnFit(bool value) {
    FColumnFit = value;
    FDesignedWidths.clear();
    if (!value) return;
    // Kept in design units: a list scaled later scales them where they are used.
    for (int i = 0; i < Columns().Count(); ++i)
        FDesignedWidths.push_back(MulDiv(Columns().Items(i)->Width(), 96, CurrentPixelsPerInch()));
    FitColumnsLater();
}

std::vector<int> TCustomListViewEx::ColumnWidths() const {
    std::vector<int> widths;
    for (int i = 0; i < Columns().Count(); ++i)
        widths.push_back(Columns().Items(i)->Width());
    return widths;
}

bool TCustomListViewEx::ColumnsFitted() const {
    if (!FColumnFit || static_cast<int>(FDesignedWidths.size()) != Columns().Count()) return false;
    // Only the design or the list's own last fit are the list's to change.
    std::vector<int> scaled;
    for (int width : FDesignedWidths)
        scaled.push_back(ScaleDesigned(width));
    const std::vector<int> shown = ColumnWidths();
    return shown == scaled || shown == FDesignedWidths ||
           (!FFittedWidths.empty() && shown == FFittedWidths);
}

HFONT TCustomListViewEx::RowFont(const TListItem *item) {
    HFONT font = InCustomFont(item->Index()) ? FCustomFont.Handle() : Font().Handle();
    if (OnGetRowFont) OnGetRowFont(this, item, font);
    return font;
}

std::vector<TColumnNeeds> TCustomListViewEx::ColumnNeeds() {
    const int count = Columns().Count();
    // A cell's text needs a character's width on either side; a header's what its cell puts
    // beside it (margins, in the sort column the glyph).
    const int padding = 2 * TDialogUnits(*this).BaseX();
    std::vector<TColumnNeeds> needs(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        TColumnNeeds &need = needs[static_cast<size_t>(i)];
        need.Header =
            TextExtent(Font().Handle(), Columns().Items(i)->Caption()).cx + HeaderCaptionRoom(i);
        if (i < static_cast<int>(FDesignedWidths.size()))
            need.Designed = ScaleDesigned(FDesignedWidths[static_cast<size_t>(i)]);
        need.Key = i == FKeyColumn;
    }
    for (int row = 0; row < Items().Count(); ++row) {
        TListItem *item = Items()[row];
        const HFONT font = RowFont(item);
        for (int i = 0; i < count; ++i) {
            std::wstring text = item->CellText(i);
            if (OnGetItemText) OnGetItemText(this, item, i, text);
            int &data = needs[static_cast<size_t>(i)].Data;
            data = std::max(data, static_cast<int>(TextExtent(font, text).cx) + padding);
        }
    }
    // The first column's cells start after the row's check box and image.
    if (Items().Count() > 0 && count > 0 && HandleAllocated()) {
        RECT bounds{LVIR_BOUNDS, 0, 0, 0}, label{LVIR_LABEL, 0, 0, 0};
        SendMessageW(Handle(), LVM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&bounds));
        SendMessageW(Handle(), LVM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&label));
        needs[0].Data += std::max<int>(label.left - bounds.left, 0);
    }
    return needs;
}

int TCustomListViewEx::ColumnsRoom() {
    RECT client;
    GetClientRect(Handle(), &client);
    // Rows added later may bring a vertical scroll bar: its room is kept free.
    if (GetWindowLongW(Handle(), GWL_STYLE) & WS_VSCROLL) return client.right;
    return client.right - GetSystemMetrics(SM_CXVSCROLL);
}

void TCustomListViewEx::FitColumns() {
    if (!HandleAllocated() || !ColumnsFitted()) return;
    const std::vector<TColumnNeeds> needs = ColumnNeeds();
    const int available = ColumnsRoom();
    const std::vector<int> shown = ColumnWidths();
    const std::vector<int> fitted = FitColumnsToNeeds(needs, available);
    for (size_t i = 0; i < fitted.size(); ++i)
        if (fitted[i] != shown[i]) Columns().Items(static_cast<int>(i))->SetWidth(fitted[i]);
    SetFittedWidths(ColumnWidths());
    const int least = LeastColumnsWidth(needs);
    if (least <= available)
        FRoomAsked = 0;
    else
        AskFormForRoom(least + Width() - available);
}

SIZE TCustomListViewEx::CaptionNeeds(int width) {
    if (!HandleAllocated() || !ColumnsFitted()) return {0, 0};
    const int need = LeastColumnsWidth(ColumnNeeds()) + Width() - ColumnsRoom();
    return need > width ? SIZE{need, 0} : SIZE{0, 0};
}

void TCustomListViewEx::FitColumnsLater() {
    if (FFitPending || !FColumnFit || !HandleAllocated()) return;
    FFitPending = PostMessageW(Handle(), CM_FITCOLUMNS, 0, 0);
}

// Rows that came after the form was laid out (an options sheet fills its list when first shown)
// may need more room than the rules gave: the rules run again, from the message loop, once the
// form is done with what filled the list (a language change, say). A width asked for once is
// not asked for again until the list had its room, so that a form the screen holds back is left
// as it is.
void TCustomListViewEx::AskFormForRoom(int width) {
    const TCustomForm *form = GetParentForm(this);
    if (width <= FRoomAsked || !form || !form->LaidOut()) return;
    FRoomAsked = width;
    PostMessageW(Handle(), CM_FITFORM, 0, 0);
}

void TCustomListViewEx::FitForm() {
    if (TCustomForm *form = GetParentForm(this); form && form->LaidOut()) form->FitLayout();
}
