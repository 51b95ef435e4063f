/*
 * Drives the list's window, rows and drawing. CreateWndDone begins an items update and posts
 * CM_DEFERREDLOAD to the list's own window. When that message arrives, WndProc loads the stored
 * view, ends the update, updates the sort header, selects a row and fits the columns. The view is
 * saved on WM_DESTROY unless the window is being recreated, and in the destructor while a handle
 * remains. Custom draw notifications add grid lines and the custom row font, and GetDispInfo
 * passes each cell's text through OnGetItemText. FUpdatePending, FFitPending and FAcceptsFiles
 * carry state between these steps.
 */
#include "ListViewEx.h"

#include "classlib/Canvas.h"
#include "classlib/StringList.h"

#include <shellapi.h>
#include <windowsx.h>

#include <algorithm>

namespace {

// Posted to the list view's own window once it exists: the settings come after the window.
constexpr UINT CM_DEFERREDLOAD = WM_USER + 1;

constexpr TColor cl3DLight = SysColor(COLOR_3DLIGHT);

} // namespace

const TEnumInfo &GridStyleEnumInfo() {
    static const TEnumInfo info{{L"gsNone", L"gsVertical", L"gsHorizontal", L"gsBoth"}, 0};
    return info;
}

// The TFinish guard releases the drop on every way out, including the early return, but only when
// finish is set and the drop is not null. 0xFFFFFFFF as the index asks for the number of files.
bool GetDroppedFiles(HDROP drop, TStrings &files, bool finish) {
    struct TFinish {
        HDROP Drop;
        bool Finish;
        ~TFinish() {
            if (Finish && Drop) DragFinish(Drop);
        }
    } release{drop, finish};
    files.Clear();
    if (!drop) return false;
    const UINT count = DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
    for (UINT i = 0; i < count; ++i) {
        const UINT length = DragQueryFileW(drop, i, nullptr, 0);
        if (length == 0) continue;
        // The length leaves out the terminator, so the buffer gets one more place, and it is then
        // cut to the characters actually copied.
        std::wstring name(length + 1, L'\0');
        name.resize(DragQueryFileW(drop, i, name.data(), length + 1));
        if (!name.empty()) files.Add(name);
    }
    return files.Count() > 0;
}

// The custom font starts as a copy of the list's font in grey, bold and underlined; a change to it
// repaints only while some rows use it.
TCustomListViewEx::TCustomListViewEx(TComponent *owner) : TCustomListView(owner) {
    FCustomFont.Assign(Font());
    FCustomFont.SetColor(clGrayText);
    FCustomFont.SetStyle(fsBold | fsUnderline);
    FCustomFont.OnChange = [this](TFont *) {
        if (FWhenUseCustomFont != ufNever) Invalidate();
    };
}

// The single-argument constructor runs first, so the custom font exists before the arguments
// apply. CheckBoxesEx and ColumnFit go through their setters, and the parent is set only after
// every field is copied.
TCustomListViewEx::TCustomListViewEx(TComponent *owner, const TListViewExArgs &args)
    : TCustomListViewEx(owner) {
    ApplyControlArgs(*this, args);
    ApplyListViewArgs(*this, args);
    FAutoStore = args.AutoStore;
    FAutoColSetup = args.AutoColSetup;
    FAutoSort = args.AutoSort;
    FAutoSelectFirst = args.AutoSelectFirst;
    SetCheckBoxesEx(args.CheckBoxesEx);
    FAllowGrayed = args.AllowGrayed;
    FSortColumn = args.SortColumn;
    FSortAscending = args.SortAscending;
    FMasterSortColumn = args.MasterSortColumn;
    FSecondarySortColumn = args.SecondarySortColumn;
    FGridStyle = args.GridStyle;
    FShowSortHeader = args.ShowSortHeader;
    FSelectSortColumn = args.SelectSortColumn;
    FDoubleBuffer = args.DoubleBuffer;
    FBorderSelect = args.BorderSelect;
    FRefreshWhenReady = args.RefreshWhenReady;
    FWhenUseCustomFont = args.WhenUseCustomFont;
    OnGetSortFormat = args.OnGetSortFormat;
    OnSortCompare = args.OnSortCompare;
    OnSortOrderChanged = args.OnSortOrderChanged;
    OnGetItemText = args.OnGetItemText;
    OnRefreshAddItems = args.OnRefreshAddItems;
    OnListViewReady = args.OnListViewReady;
    OnAllowUserChangeState = args.OnAllowUserChangeState;
    FOnDropFiles = args.OnDropFiles;
    FKeyColumn = args.KeyColumn;
    SetColumnFit(args.ColumnFit);
    if (args.Parent) SetParent(args.Parent);
}

// The view is stored while the window is still there: the window layer destroys it without
// passing its messages on once the control is going.
TCustomListViewEx::~TCustomListViewEx() {
    if (HandleAllocated()) SaveSettings();
    if (FAcceptsFiles && HandleAllocated()) DragAcceptFiles(Handle(), FALSE);
}

void TCustomListViewEx::ListViewReady() {
    if (FRefreshWhenReady) RefreshItems(FAutoSelectFirst);
    if (OnListViewReady) OnListViewReady(this);
}

// --- window ---------------------------------------------------------------------------------

void TCustomListViewEx::CreateWndDone() {
    // The flag keeps BeginUpdate from running twice when a window is made again before the posted
    // load has arrived; the matching EndUpdate is in the CM_DEFERREDLOAD case.
    TCustomListView::CreateWndDone();
    if (!FUpdatePending) {
        Items().BeginUpdate();
        FUpdatePending = true;
    }
    PostMessageW(Handle(), CM_DEFERREDLOAD, 0, 0);
    // Registers for shell drops now that a handle exists, if a drop handler was set earlier.
    UpdateDragAccept();
}

void TCustomListViewEx::DestroyWnd() {
    if (FAcceptsFiles && HandleAllocated()) DragAcceptFiles(Handle(), FALSE);
    // Cleared so that the next window's UpdateDragAccept registers again.
    FAcceptsFiles = false;
    TCustomListView::DestroyWnd();
}

void TCustomListViewEx::UpdateDragAccept() {
    if (!HandleAllocated()) return;
    const bool accept = static_cast<bool>(FOnDropFiles);
    // DragAcceptFiles is called only when acceptance changes. Without a handle nothing is
    // recorded, and CreateWndDone settles it later.
    if (accept != FAcceptsFiles) DragAcceptFiles(Handle(), accept);
    FAcceptsFiles = accept;
}

void TCustomListViewEx::SetOnDropFiles(const TDropFilesEvent &handler) {
    FOnDropFiles = handler;
    UpdateDragAccept();
}

DWORD TCustomListViewEx::GetExtendedStyles() {
    DWORD styles = TCustomListView::GetExtendedStyles();
    if (FDoubleBuffer) styles |= LVS_EX_DOUBLEBUFFER;
    if (FBorderSelect) styles |= LVS_EX_BORDERSELECT;
    return styles;
}

void TCustomListViewEx::SetDoubleBuffer(bool value) {
    FDoubleBuffer = value;
    UpdateExtendedStyles();
}

void TCustomListViewEx::SetBorderSelect(bool value) {
    FBorderSelect = value;
    UpdateExtendedStyles();
}

void TCustomListViewEx::Loaded() {
    // The custom font follows the list's face and height but keeps its own colour and style.
    TCustomListView::Loaded();
    FCustomFont.SetName(Font().Name());
    FCustomFont.SetHeight(Font().Height());
}

void TCustomListViewEx::ApplyImages() {
    TCustomListView::ApplyImages();
    // The spacer is used only with a window, no small images and a horizontal grid; in every other
    // case it is dropped.
    if (!HandleAllocated() || SmallImages() ||
        (FGridStyle != gsHorizontal && FGridStyle != gsBoth)) {
        FRowSpacer.Reset(); // the window holds the list it was given above
        return;
    }
    // The text's height, a pixel above it, and below it a pixel and the line.
    TEXTMETRICW metrics{};
    HDC dc = GetDC(Handle());
    HGDIOBJ old = SelectObject(dc, Font().Handle());
    GetTextMetricsW(dc, &metrics);
    SelectObject(dc, old);
    ReleaseDC(Handle(), dc);
    TUniqueHandle<TImageListHandleTraits> spacer(
        ImageList_Create(1, metrics.tmHeight + 3, ILC_COLOR32, 0, 1));
    SendMessageW(Handle(), LVM_SETIMAGELIST, LVSIL_SMALL, reinterpret_cast<LPARAM>(spacer.Get()));
    FRowSpacer = std::move(spacer);
}

void TCustomListViewEx::FontChanged() {
    TCustomListView::FontChanged();
    // A new font changes the text height, so the spacer is rebuilt and a column fit is scheduled.
    ApplyImages();
    FitColumnsLater();
    FCustomFont.SetName(Font().Name());
    FCustomFont.SetHeight(Font().Height());
    FCustomFont.SetCharset(Font().Charset());
}

void TCustomListViewEx::SetWhenUseCustomFont(TWhenUseFont value) {
    // An unchanged value returns early and costs no repaint.
    if (value == FWhenUseCustomFont) return;
    FWhenUseCustomFont = value;
    Invalidate();
}

void TCustomListViewEx::SetGridStyle(TGridStyle value) {
    if (value == FGridStyle) return;
    FGridStyle = value;
    // Turning a horizontal grid on or off adds or removes the row spacer.
    ApplyImages();
    Invalidate();
}

bool TCustomListViewEx::MouseOnStateIcon(LPARAM lp) {
    UINT flags = 0;
    // True only when a row lies at the press's coordinates and the hit is on its state icon.
    return GetItemAt(GET_X_LPARAM(lp), GET_Y_LPARAM(lp), &flags) && (flags & LVHT_ONITEMSTATEICON);
}

LRESULT TCustomListViewEx::WndProc(UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case CM_DEFERREDLOAD:
        // The stored view is applied before EndUpdate, so the rows added since creation appear at
        // once in the loaded layout.
        LoadSettings();
        if (FUpdatePending) {
            FUpdatePending = false;
            Items().EndUpdate();
        }
        UpdateSortHeader();
        if (FAutoSelectFirst && !Selected()) SelectFirstItem();
        // What came before the window (rows, the sort column) asked for no fit: it had none.
        FitColumns();
        return 0;
    case CM_FITCOLUMNS:
        // Cleared first so that a later FitColumnsLater can post again.
        FFitPending = false;
        FitColumns();
        return 0;
    case CM_FITFORM:
        FitForm();
        return 0;
    case WM_SIZE: {
        // The base handler runs first, so the fit scheduled after it sees the new client size.
        const LRESULT result = TCustomListView::WndProc(msg, wp, lp);
        FitColumnsLater();
        return result;
    }
    case WM_DESTROY:
        // A fit posted to this window is lost with it: the window made again asks anew.
        FFitPending = false;
        if (!Recreating()) SaveSettings();
        // Falls through to the base handler, which must also see WM_DESTROY.
        break;
    case WM_DROPFILES: {
        // With no drop handler the drop is released here. Otherwise GetDroppedFiles releases it,
        // and the handler runs only when at least one name was found.
        DefaultHandler(msg, wp, lp);
        auto drop = reinterpret_cast<HDROP>(wp);
        if (!FOnDropFiles) {
            DragFinish(drop);
            return 0;
        }
        TStringList files;
        if (GetDroppedFiles(drop, files, true)) FOnDropFiles(this, files);
        return 0;
    }
    case WM_VSCROLL: {
        LRESULT result = TCustomListView::WndProc(msg, wp, lp);
        // Raised after the base handler has scrolled.
        if (OnVScrolled) OnVScrolled(this);
        return result;
    }
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDBLCLK:
        // A press on a row's check box toggles it; the list's own press handling is skipped.
        if (FCheckBoxesEx && MouseOnStateIcon(lp)) {
            TListItem *item = GetItemAt(GET_X_LPARAM(lp), GET_Y_LPARAM(lp));
            // In a single-select list, or with nothing selected, the pressed row becomes the
            // selection; a multi-select list keeps the selection it has. Returning 0 keeps the
            // press from the base handler.
            if (!MultiSelect() || !HasSelection()) SetSelected(item);
            item->SetFocused(true);
            SetFocus();
            ToggleItem(item);
            return 0;
        }
        break;
    default:
        break;
    }
    return TCustomListView::WndProc(msg, wp, lp);
}

// --- rows -----------------------------------------------------------------------------------

int TCustomListViewEx::GetSelectedIndex() const {
    const TListItem *item = Selected();
    return item ? item->Index() : -1;
}

TObject *TCustomListViewEx::GetSelectedData() const {
    const TListItem *item = Selected();
    return item ? item->Data() : nullptr;
}

TObject *TCustomListViewEx::GetItemData(int index) const {
    const TListItem *item = Items()[index];
    return item ? item->Data() : nullptr;
}

TListItem *TCustomListViewEx::FindItemByData(const TObject *data) const {
    // A null object returns at once, so rows with no object are never matched; otherwise the first
    // row holding the object wins.
    if (!data) return nullptr;
    for (int i = 0; i < Items().Count(); ++i)
        if (Items()[i]->Data() == data) return Items()[i];
    return nullptr;
}

void TCustomListViewEx::SelectItem(TListItem *item) {
    // A null item clears the selection and stops there.
    SetSelected(item);
    if (!item) return;
    SetItemFocused(item);
    item->MakeVisible(false);
}

void TCustomListViewEx::SelectItemIndex(int index) {
    // For example, with 5 rows index 9 becomes 4; in an empty list it becomes -1 and nothing is
    // selected.
    if (index >= Items().Count()) index = Items().Count() - 1;
    SelectItem(index < 0 ? nullptr : Items()[index]);
}

bool TCustomListViewEx::SelectItemByData(const TObject *data) {
    TListItem *item = FindItemByData(data);
    SelectItem(item);
    return item != nullptr;
}

bool TCustomListViewEx::SelectByData(const TObject *data) {
    ClearSelection();
    return SelectItemByData(data);
}

void TCustomListViewEx::DeleteItem(TListItem *item) {
    if (!item) return;
    // Deleting the selected row goes through DeleteSelected, which removes every selected row.
    if (item == Selected())
        DeleteSelected();
    else
        Items().Delete(item->Index());
}

void TCustomListViewEx::DeleteItemByData(TObject *data, bool freeObject) {
    DeleteItem(FindItemByData(data));
    // The object is freed even when no row held it; the row, if any, is removed first.
    if (freeObject) delete data;
}

void TCustomListViewEx::DeleteSelectedItems(bool freeData) {
    TListItem *first = Selected();
    if (!first) return;
    const int index = first->Index();
    // Each object is detached from its row before being freed, so the row being deleted no longer
    // points at it.
    auto remove = [&](TListItem *item) {
        if (freeData) {
            TObject *data = item->Data();
            item->SetData(nullptr);
            delete data;
        }
        Items().Delete(item->Index());
    };
    if (SelCount() == 1) {
        remove(first);
    } else {
        // Walks from the end down to the first selected row, so deleting one row never shifts a
        // row not yet visited. For example, with 1 and 3 selected out of 0 to 4, row 3 then row 1
        // go, and index 1 selects the former row 2.
        for (int i = Items().Count() - 1; i >= index; --i)
            if (TListItem *item = Items()[i]; item && item->Selected()) remove(item);
    }
    SelectItemIndex(index);
}

bool TCustomListViewEx::SetItemText(TListItem *item, int column, bool force,
                                    const std::wstring &text) {
    if (!item || column < 0) return false;
    if (column == 0) {
        if (!force && item->Caption() == text) return false;
        item->SetCaption(text);
        return true;
    }
    // Existing sub-items are compared before being set; a column past them but within the columns
    // is set without comparison. For example, with 4 columns and 1 sub-item, column 3 sets
    // sub-item 2 and returns true.
    if (column <= item->SubItemCount()) {
        if (!force && item->SubItem(column - 1) == text) return false;
        item->SetSubItem(column - 1, text);
        return true;
    }
    if (column < Columns().Count()) {
        item->SetSubItem(column - 1, text);
        return true;
    }
    return false;
}

void TCustomListViewEx::SetColumnCaption(int column, const std::wstring &caption) {
    if (column < 0 || column >= Columns().Count()) return;
    Columns().Items(column)->SetCaption(caption);
    // A new caption can change what the header needs, so the columns are fitted later.
    FitColumnsLater();
}

void TCustomListViewEx::AddItems() {
    DoRefreshAddItems();
}

void TCustomListViewEx::DoRefreshAddItems() {
    if (OnRefreshAddItems) OnRefreshAddItems(this);
}

void TCustomListViewEx::RefreshItems(bool selectFirst) {
    Items().BeginUpdate();
    // The update is ended even when filling throws, and the exception then goes on.
    try {
        Items().Clear();
        AddItems();
        // Rows are sorted only while a sort column is set.
        if (FSortColumn != -1) Sort(true);
        if (selectFirst) SelectFirstItem();
    } catch (...) {
        Items().EndUpdate();
        throw;
    }
    Items().EndUpdate();
    // Fitted after EndUpdate, once the rows are there to measure.
    FitColumns();
}

std::vector<TListItem *> TCustomListViewEx::GetSelectedItems() const {
    std::vector<TListItem *> items;
    for (TListItem *item = Selected(); item; item = GetNextSelected(item))
        items.push_back(item);
    return items;
}

std::vector<TObject *> TCustomListViewEx::GetSelectedDataList() const {
    std::vector<TObject *> data;
    for (TListItem *item : GetSelectedItems())
        data.push_back(item->Data());
    return data;
}

std::vector<TObject *> TCustomListViewEx::GetAllDataList() const {
    std::vector<TObject *> data;
    for (int i = 0; i < Items().Count(); ++i)
        data.push_back(Items()[i]->Data());
    return data;
}

void TCustomListViewEx::SelectAll() {
    if (!MultiSelect()) return;
    for (int i = 0; i < Items().Count(); ++i)
        if (!Items()[i]->Selected()) Items()[i]->SetSelected(true);
}

// --- cell texts and drawing -----------------------------------------------------------------

void TCustomListViewEx::GetDispInfo(NMLVDISPINFOW &info) {
    // Fired on every request, before anything is filled in.
    if (OnGetDispInfo) OnGetDispInfo(this);
    if (!OnGetItemText || !(info.item.mask & LVIF_TEXT)) {
        TCustomListView::GetDispInfo(info);
        return;
    }
    // The base handler fills the request first; the text is then replaced by the handler's version
    // of the cell's text.
    TCustomListView::GetDispInfo(info);
    TListItem *item = ItemOf(info.item.iItem, info.item.lParam);
    if (!item) return;
    std::wstring text = item->CellText(info.item.iSubItem);
    OnGetItemText(this, item, info.item.iSubItem, text);
    // A request without room gets nothing, and the window keeps no text from it.
    if (!info.item.pszText || info.item.cchTextMax <= 0) return;
    // The text is cut to leave room for the terminator; for example, "Folder" with cchTextMax 5
    // becomes "Fold". LVIF_DI_SETITEM asks the control to keep the text.
    const size_t n = std::min(text.size(), static_cast<size_t>(info.item.cchTextMax) - 1);
    text.copy(info.item.pszText, n);
    info.item.pszText[n] = L'\0';
    info.item.mask |= LVIF_DI_SETITEM;
}

bool TCustomListViewEx::NeedsCustomDraw() {
    return FGridStyle != gsNone || (FCheckBoxesEx && FWhenUseCustomFont != ufNever);
}

void TCustomListViewEx::CustomDrawNotify(TLVCustomDrawEventArgs &args) {
    if (!NeedsCustomDraw()) {
        TCustomListView::CustomDrawNotify(args);
        return;
    }
    TCustomListView::CustomDrawNotify(args);
    NMLVCUSTOMDRAW &draw = *args.Info;
    switch (draw.nmcd.dwDrawStage) {
    case CDDS_PREPAINT:
        // Asks for a notification per row and one after the whole paint.
        args.Result |= CDRF_NOTIFYITEMDRAW | CDRF_NOTIFYPOSTPAINT;
        break;
    case CDDS_POSTPAINT:
        // The vertical grid is drawn only while no OnCustomDraw handler is set.
        if (FGridStyle != gsNone && !OnCustomDraw &&
            (FGridStyle == gsVertical || FGridStyle == gsBoth))
            DrawVerticalGrid(draw);
        break;
    case CDDS_ITEMPREPAINT: {
        args.Result |= CDRF_NOTIFYPOSTPAINT;
        if (!FCheckBoxesEx || FWhenUseCustomFont == ufNever) break;
        TFont &font = InCustomFont(static_cast<int>(draw.nmcd.dwItemSpec)) ? FCustomFont : Font();
        SelectObject(draw.nmcd.hdc, font.Handle());
        draw.clrText = ColorToRGB(font.Color());
        // CDRF_NEWFONT tells the control that a font was selected into its device context.
        args.Result |= CDRF_NEWFONT;
        break;
    }
    case CDDS_ITEMPOSTPAINT:
        if (FGridStyle == gsHorizontal || FGridStyle == gsBoth) {
            // LVIR_BOUNDS in the left field tells LVM_GETITEMRECT which rectangle to return; a
            // failed query draws no line.
            RECT bounds{LVIR_BOUNDS, 0, 0, 0};
            if (!SendMessageW(Handle(), LVM_GETITEMRECT, draw.nmcd.dwItemSpec,
                              reinterpret_cast<LPARAM>(&bounds)))
                break;
            TCanvas canvas(draw.nmcd.hdc);
            canvas.Pen().SetColor(cl3DLight);
            // The line runs along the row's last pixel row across the whole client width.
            canvas.MoveTo(0, bounds.bottom - 1);
            canvas.LineTo(ClientWidth(), bounds.bottom - 1);
        }
        break;
    default:
        break;
    }
}

bool TCustomListViewEx::InCustomFont(int index) const {
    if (!FCheckBoxesEx || FWhenUseCustomFont == ufNever) return false;
    const bool checked = GetItemChecked(index);
    // Checked rows use the custom font under ufWhenChecked, and unchecked rows under
    // ufWhenUnchecked.
    return checked ? FWhenUseCustomFont == ufWhenChecked : FWhenUseCustomFont == ufWhenUnchecked;
}

void TCustomListViewEx::DrawVerticalGrid(const NMLVCUSTOMDRAW &draw) {
    HWND header = HeaderHandle();
    if (!header) return;
    // The lines start at the first row's top, or at 0 when there are no rows or its rectangle is
    // not returned, and run to the bottom of the painted area.
    int top = 0;
    if (Items().Count() > 0) {
        RECT first{LVIR_BOUNDS, 0, 0, 0};
        if (SendMessageW(Handle(), LVM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&first)))
            top = first.top;
    }
    TCanvas canvas(draw.nmcd.hdc);
    canvas.Pen().SetColor(cl3DLight);
    const int count = static_cast<int>(SendMessageW(header, HDM_GETITEMCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        RECT cell{};
        if (!SendMessageW(header, HDM_GETITEMRECT, static_cast<WPARAM>(i),
                          reinterpret_cast<LPARAM>(&cell)))
            continue;
        // Maps the header cell's two corners into the list's coordinates, so each line falls at
        // the cell's right edge.
        MapWindowPoints(header, Handle(), reinterpret_cast<POINT *>(&cell), 2);
        canvas.MoveTo(cell.right - 1, top);
        canvas.LineTo(cell.right - 1, draw.nmcd.rc.bottom);
    }
}
