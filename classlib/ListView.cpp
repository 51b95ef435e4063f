/*
 * Implements a list view control whose rows and columns live in objects (TListItem, TListColumn)
 * and are mirrored into the system list view window while it exists. Every cell's text is a
 * callback: the window asks through LVN_GETDISPINFO and GetDispInfo answers from the item, so a
 * text change needs only a redraw. Without a window, selection, focus, column widths and column
 * order are kept in fields. CreateWndDone pushes them into a new window, and WM_DESTROY reads them
 * back. FWindowColumnIDs lists the collection IDs of the columns the window holds; it decides
 * whether a column is updated in place or all columns are rebuilt. Linked image lists are handed
 * to the window at the control's scale.
 */
#include "ListView.h"

#include "classlib/StableSort.h"
#include "classlib/SysUtils.h"

#include <windowsx.h>

#include <algorithm>

namespace {

// Returned by reference for sub-items that do not exist, so it must outlive every caller.
const std::wstring NoText;

// The gap the system's list view leaves between a row's small image and its text, in pixels
// at every scale: 4 measured under Wine at 96 and at 192 pixels per inch. A scaled list's
// images carry the rest of the scaled gap as a margin of their own. Were a system to scale its
// own gap, the gap would grow a little more than the scale, never less.
constexpr int ImageTextGap = 4;

// Copies Text into a buffer of Size characters with its terminating zero; a buffer without
// room (Size 0 or less, no buffer) gets nothing.
void CopyToBuffer(wchar_t *buffer, int size, const std::wstring &text) {
    if (!buffer || size <= 0) return;
    // For example, a size of 4 and "hello" copy "hel" followed by the terminating zero.
    const size_t n = std::min(text.size(), static_cast<size_t>(size) - 1);
    text.copy(buffer, n);
    buffer[n] = L'\0';
}

// The window counts state images from 1 (0: none).
UINT WindowStateImage(int stateIndex) {
    // -1 (none) becomes 0, 0 becomes 1, and anything below -1 is clamped to -1 first.
    return INDEXTOSTATEIMAGEMASK(std::max(stateIndex, -1) + 1);
}

int ColumnFormat(TAlignment alignment) {
    switch (alignment) {
    case taRightJustify:
        return LVCFMT_RIGHT;
    case taCenter:
        return LVCFMT_CENTER;
    default:
        return LVCFMT_LEFT;
    }
}

// The creation indexes of the columns in the order of IDs, those not named appended in
// creation order.
std::vector<int> OrderFromIDs(const TListColumns &columns, const std::vector<int> &ids) {
    // For example, columns with IDs 5, 6 and 7 and ids {7, 99, 5, 7} give {2, 0}, then 1 is
    // appended. The unknown 99 and the repeated 7 are skipped.
    std::vector<int> order;
    std::vector<bool> placed(static_cast<size_t>(columns.Count()), false);
    for (int id : ids)
        if (TCollectionItem *column = columns.FindItemID(id); column && !placed[column->Index()]) {
            placed[column->Index()] = true;
            order.push_back(column->Index());
        }
    for (int i = 0; i < columns.Count(); ++i)
        if (!placed[i]) order.push_back(i);
    return order;
}

bool IsArrangement(const std::vector<int> &order, int count) {
    // True only when order is a permutation of 0..count-1; an empty order with count 0 qualifies.
    if (static_cast<int>(order.size()) != count) return false;
    std::vector<bool> seen(static_cast<size_t>(count), false);
    for (int i : order) {
        if (i < 0 || i >= count || seen[i]) return false;
        seen[i] = true;
    }
    return true;
}

} // namespace

// --- columns --------------------------------------------------------------------------------

// Joins the collection only once complete: the collection tells the list view at once.
TListColumn::TListColumn(TCollection *collection) : TCollectionItem(nullptr) {
    SetCollection(collection);
}

TCustomListView *TListColumn::ListView() const {
    auto *columns = dynamic_cast<TListColumns *>(Collection());
    // Null when the column is in no collection, or in one that is not a TListColumns.
    return columns ? columns->Owner() : nullptr;
}

void TListColumn::SetCaption(const std::wstring &value) {
    if (value == FCaption) return;
    FCaption = value;
    Changed(false);
}

int TListColumn::Width() const {
    TCustomListView *view = ListView();
    // The window's width reflects the user's resizing. It is asked for only for an index the
    // window holds; otherwise the stored width is used.
    if (view && view->HandleAllocated() &&
        Index() < static_cast<int>(view->FWindowColumnIDs.size()))
        return static_cast<int>(
            SendMessageW(view->Handle(), LVM_GETCOLUMNWIDTH, static_cast<WPARAM>(Index()), 0));
    return FWidth;
}

void TListColumn::SetWidth(int value) {
    // The stored width is always updated, so a window made later uses it. No Changed call is made,
    // so the column is not rebuilt.
    FWidth = value;
    TCustomListView *view = ListView();
    if (view && view->HandleAllocated() &&
        Index() < static_cast<int>(view->FWindowColumnIDs.size()))
        SendMessageW(view->Handle(), LVM_SETCOLUMNWIDTH, static_cast<WPARAM>(Index()),
                     MAKELPARAM(value, 0));
}

void TListColumn::SetAlignment(TAlignment value) {
    if (value == FAlignment) return;
    FAlignment = value;
    Changed(false);
}

void TListColumn::Assign(const TPersistent *source) {
    auto *other = dynamic_cast<const TListColumn *>(source);
    if (!other) return TCollectionItem::Assign(source);
    FCaption = other->FCaption;
    // Width() reads the other column's live window width when it has one.
    FWidth = other->Width();
    FAlignment = other->FAlignment;
    Changed(false);
}

TListColumns::TListColumns(TCustomListView *owner)
    : TCollection(ItemFactory<TListColumn>(), owner), FOwner(owner) {}

TListColumn *TListColumns::Add() {
    return static_cast<TListColumn *>(TCollection::Add());
}

TListColumn *TListColumns::Items(int index) const {
    return static_cast<TListColumn *>(TCollection::Items(index));
}

std::vector<int> TListColumns::Order() const {
    // The live window order wins while a window exists; otherwise the stored IDs are resolved
    // against the current collection.
    if (FOwner->HandleAllocated()) return FOwner->WindowOrder();
    return OrderFromIDs(*this, FOwner->FOrderIDs);
}

void TListColumns::SetOrder(const std::vector<int> &order) {
    // Anything that is not a permutation of the columns is ignored silently.
    if (!IsArrangement(order, Count())) return;
    if (FOwner->HandleAllocated()) {
        FOwner->SetWindowOrder(order);
        return;
    }
    // Stored as IDs, so the order survives columns being added or removed before the window is
    // made.
    FOwner->FOrderIDs.clear();
    for (int i : order)
        FOwner->FOrderIDs.push_back(Items(i)->ID());
}

void TListColumns::Update(TCollectionItem *item) {
    // A column the window already holds is updated in place. A null item (the collection changed
    // shape) or a column the window lacks makes every column be built again.
    if (!FOwner->HandleAllocated() || (FOwner->ComponentState() & csDestroying)) return;
    if (item && item->Index() < static_cast<int>(FOwner->FWindowColumnIDs.size()))
        FOwner->UpdateColumn(item->Index());
    else
        FOwner->RebuildColumns();
}

// --- rows -----------------------------------------------------------------------------------

TCustomListView *TListItem::ListView() const {
    return FOwner->Owner();
}

void TListItem::SetCaption(const std::wstring &value) {
    if (value == FCaption) return;
    FCaption = value;
    TextChanged(0);
}

const std::wstring &TListItem::SubItem(int index) const {
    // A missing sub-item reads as empty text.
    if (index < 0 || index >= SubItemCount()) return NoText;
    return FSubItems[static_cast<size_t>(index)];
}

void TListItem::SetSubItem(int index, const std::wstring &value) {
    if (index < 0) return;
    const int before = SubItemCount();
    // Missing sub-items between the old end and index become empty. For example, with one
    // sub-item, setting index 3 grows the vector to 4 and passes min(1, 3) + 1 = 2, the first
    // window column whose text changed.
    if (index >= before) FSubItems.resize(static_cast<size_t>(index) + 1);
    FSubItems[static_cast<size_t>(index)] = value;
    TextChanged(std::min(before, index) + 1);
}

void TListItem::AddSubItem(const std::wstring &value) {
    SetSubItem(SubItemCount(), value);
}

void TListItem::ClearSubItems() {
    FSubItems.clear();
    // After clearing, SubItemCount is 0, so 1 is passed.
    TextChanged(SubItemCount() + 1);
}

const std::wstring &TListItem::CellText(int column) const {
    // Window column 0 is the caption; column n is sub-item n - 1.
    return column == 0 ? FCaption : SubItem(column - 1);
}

// The window shows the row's texts through LVN_GETDISPINFO (every cell of a row is a callback
// cell from its insertion on): it only needs to paint them again, and to drop any text it was
// told to keep (LVIF_DI_SETITEM).
void TListItem::TextChanged(int) {
    TCustomListView *view = ListView();
    if (!view->HandleAllocated()) return;
    HWND wnd = view->Handle();
    // Once the window has stored a text (LVIF_DI_SETITEM), every cell of the row is turned back
    // into a callback so the new text is asked for.
    if (FStoredText) {
        FStoredText = false;
        view->SetCallbackTexts(this);
    }
    // Inside an update bracket no single row is redrawn; EndUpdate invalidates the whole window
    // instead.
    if (FOwner->UpdateCount() == 0)
        SendMessageW(wnd, LVM_REDRAWITEMS, static_cast<WPARAM>(FIndex), FIndex);
}

void TListItem::SetImageIndex(int value) {
    if (value == FImageIndex) return;
    FImageIndex = value;
    TCustomListView *view = ListView();
    // Without a window the index is only stored; InsertRow sends it later.
    if (!view->HandleAllocated()) return;
    LVITEMW item{};
    item.mask = LVIF_IMAGE;
    item.iItem = FIndex;
    item.iImage = value;
    SendMessageW(view->Handle(), LVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&item));
}

void TListItem::SetStateIndex(int value) {
    if (value == FStateIndex) return;
    FStateIndex = value;
    TCustomListView *view = ListView();
    if (!view->HandleAllocated()) return;
    LVITEMW item{};
    item.stateMask = LVIS_STATEIMAGEMASK;
    // The window's one-based state image value is built from the zero-based index.
    item.state = WindowStateImage(value);
    SendMessageW(view->Handle(), LVM_SETITEMSTATE, static_cast<WPARAM>(FIndex),
                 reinterpret_cast<LPARAM>(&item));
}

bool TListItem::State(UINT mask) const {
    TCustomListView *view = ListView();
    // True when any bit of mask is set, read from FState without a window and from the window
    // otherwise.
    if (!view->HandleAllocated()) return (FState & mask) != 0;
    return SendMessageW(view->Handle(), LVM_GETITEMSTATE, static_cast<WPARAM>(FIndex), mask) != 0;
}

void TListItem::SetState(UINT mask, bool value) {
    TCustomListView *view = ListView();
    // With a window, only the window's state changes. FState catches up in WM_DESTROY.
    if (!view->HandleAllocated()) {
        FState = value ? FState | mask : FState & ~mask;
        return;
    }
    LVITEMW item{};
    item.stateMask = mask;
    item.state = value ? mask : 0;
    SendMessageW(view->Handle(), LVM_SETITEMSTATE, static_cast<WPARAM>(FIndex),
                 reinterpret_cast<LPARAM>(&item));
}

bool TListItem::Selected() const {
    return State(LVIS_SELECTED);
}

void TListItem::SetSelected(bool value) {
    SetState(LVIS_SELECTED, value);
}

bool TListItem::Focused() const {
    return State(LVIS_FOCUSED);
}

void TListItem::SetFocused(bool value) {
    SetState(LVIS_FOCUSED, value);
}

void TListItem::MakeVisible(bool partialOk) {
    TCustomListView *view = ListView();
    if (view->HandleAllocated())
        SendMessageW(view->Handle(), LVM_ENSUREVISIBLE, static_cast<WPARAM>(FIndex), partialOk);
}

RECT TListItem::DisplayRect(int code) const {
    // LVM_GETITEMRECT takes its LVIR_ code in left. An empty rect is returned without a window or
    // when the window refuses.
    RECT r{code, 0, 0, 0};
    TCustomListView *view = ListView();
    if (!view->HandleAllocated() ||
        !SendMessageW(view->Handle(), LVM_GETITEMRECT, static_cast<WPARAM>(FIndex),
                      reinterpret_cast<LPARAM>(&r)))
        return RECT{};
    return r;
}

TListItems::~TListItems() = default;

TListItem *TListItems::Item(int index) const {
    // An index of -1 from a window message becomes a null item here.
    if (index < 0 || index >= Count()) return nullptr;
    return FItems[static_cast<size_t>(index)].get();
}

TListItem *TListItems::Add() {
    return Insert(Count());
}

TListItem *TListItems::Insert(int index) {
    // Any index outside 0..Count is treated as an append.
    if (index < 0 || index > Count()) index = Count();
    FItems.insert(FItems.begin() + index, std::unique_ptr<TListItem>(new TListItem(this)));
    Renumber(index);
    TListItem *item = FItems[static_cast<size_t>(index)].get();
    // Without a window the row exists only as an object; CreateWndDone inserts every row later.
    if (FOwner->HandleAllocated()) FOwner->InsertRow(item);
    return item;
}

void TListItems::Delete(int index) {
    if (index < 0 || index >= Count()) return;
    // The window row goes first, while index still names the same row in both.
    if (FOwner->HandleAllocated())
        SendMessageW(FOwner->Handle(), LVM_DELETEITEM, static_cast<WPARAM>(index), 0);
    FItems.erase(FItems.begin() + index);
    ++FRemovals;
    Renumber(index);
}

void TListItems::Clear() {
    if (FOwner->HandleAllocated()) SendMessageW(FOwner->Handle(), LVM_DELETEALLITEMS, 0, 0);
    // Clearing an empty list counts no removal.
    if (!FItems.empty()) ++FRemovals;
    FItems.clear();
}

bool TListItems::Contains(const TListItem *item) const {
    return std::any_of(FItems.begin(), FItems.end(),
                       [item](const std::unique_ptr<TListItem> &p) { return p.get() == item; });
}

int TListItems::IndexOf(const TListItem *item) const {
    // -1 unless the item belongs to this collection and sits at the index it records.
    if (!item || item->FOwner != this || item->FIndex < 0 || item->FIndex >= Count() ||
        FItems[static_cast<size_t>(item->FIndex)].get() != item)
        return -1;
    return item->FIndex;
}

void TListItems::BeginUpdate() {
    // Only the first bracket stops the window from redrawing.
    if (FUpdateCount++ == 0 && FOwner->HandleAllocated())
        SendMessageW(FOwner->Handle(), WM_SETREDRAW, FALSE, 0);
}

void TListItems::EndUpdate() {
    // Only the last EndUpdate resumes drawing and repaints the whole window. An extra EndUpdate is
    // ignored.
    if (FUpdateCount == 0 || --FUpdateCount > 0 || !FOwner->HandleAllocated()) return;
    SendMessageW(FOwner->Handle(), WM_SETREDRAW, TRUE, 0);
    InvalidateRect(FOwner->Handle(), nullptr, TRUE);
}

void TListItems::Renumber(int from) {
    for (size_t i = static_cast<size_t>(from); i < FItems.size(); ++i)
        FItems[i]->FIndex = static_cast<int>(i);
}

// --- the control ----------------------------------------------------------------------------

TCustomListView::TCustomListView(TComponent *owner)
    : TWinControl(owner), FColumns(this), FItems(this) {
    SetTabStop(true);
    SetBounds(0, 0, 250, 150);
    // A change in either image list hands the window new lists.
    FStateLink.OnChange = [this](TObject *) { ApplyImages(); };
    FSmallLink.OnChange = [this](TObject *) { ApplyImages(); };
}

TCustomListView::TCustomListView(TComponent *owner, const TListViewArgs &args)
    : TCustomListView(owner) {
    ApplyControlArgs(*this, args);
    ApplyListViewArgs(*this, args);
    if (args.Parent) SetParent(args.Parent);
}

// The header's procedure must not reach this object once its parts are gone.
TCustomListView::~TCustomListView() {
    // FDestroying makes HeaderProc pass every message straight through from now on.
    Destroying();
    FDestroying = true;
    UnhookHeader();
}

void TCustomListView::CreateParams(TCreateParams &params) {
    TWinControl::CreateParams(params);
    params.WinClassName = WC_LISTVIEWW;
    params.OwnClass = false;
    // Indexed in TViewStyle's order. LVS_SHAREIMAGELISTS keeps the window from destroying the
    // lists it is given.
    static const DWORD views[] = {LVS_ICON, LVS_SMALLICON, LVS_LIST, LVS_REPORT};
    params.Style |= views[FViewStyle] | LVS_SHAREIMAGELISTS;
    // Each of these settings, when off, turns on the opposing window style.
    if (!FMultiSelect) params.Style |= LVS_SINGLESEL;
    if (!FReadOnly) params.Style |= LVS_EDITLABELS;
    if (!FHideSelection) params.Style |= LVS_SHOWSELALWAYS;
    if (!FColumnClick) params.Style |= LVS_NOSORTHEADER;
    if (!FShowColumnHeaders) params.Style |= LVS_NOCOLUMNHEADER;
    params.ExStyle |= WS_EX_CLIENTEDGE;
}

void TCustomListView::CreateWndDone() {
    TWinControl::CreateWndDone();
    FRecreating = false;
    HWND wnd = Handle();
    UpdateExtendedStyles();
    // The order matters: images, then columns (rebuilding FWindowColumnIDs), then the stored
    // order, which needs those columns. Next, redraw is held back if a bracket is open,
    // LVM_SETITEMCOUNT makes room for all rows, the rows are inserted, and the header is hooked
    // last.
    ApplyImages();
    FWindowColumnIDs.clear();
    for (int i = 0; i < FColumns.Count(); ++i)
        InsertColumn(i);
    SetWindowOrder(OrderFromIDs(FColumns, FOrderIDs));
    if (FItems.FUpdateCount > 0) SendMessageW(wnd, WM_SETREDRAW, FALSE, 0);
    SendMessageW(wnd, LVM_SETITEMCOUNT, static_cast<WPARAM>(FItems.Count()), 0);
    for (auto &item : FItems.FItems)
        InsertRow(item.get());
    HookHeader();
}

void TCustomListView::DestroyWnd() {
    // FRecreating is true only while the window is being destroyed here.
    FRecreating = true;
    TWinControl::DestroyWnd();
    FRecreating = false;
}

void TCustomListView::HookHeader() {
    FHeader = reinterpret_cast<HWND>(SendMessageW(Handle(), LVM_GETHEADER, 0, 0));
    // Subclass id 1, with this object as the data that HeaderProc receives.
    if (FHeader) SetWindowSubclass(FHeader, HeaderProc, 1, reinterpret_cast<DWORD_PTR>(this));
}

void TCustomListView::UnhookHeader() {
    if (FHeader) RemoveWindowSubclass(FHeader, HeaderProc, 1);
    FHeader = nullptr;
}

LRESULT CALLBACK TCustomListView::HeaderProc(HWND wnd, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR,
                                             DWORD_PTR data) {
    auto *self = reinterpret_cast<TCustomListView *>(data);
    // On WM_NCDESTROY the subclass removes itself and clears FHeader. While the control is being
    // destroyed, messages go only to the default procedure.
    if (msg == WM_NCDESTROY || self->FDestroying) {
        if (msg == WM_NCDESTROY) {
            RemoveWindowSubclass(wnd, HeaderProc, 1);
            if (self->FHeader == wnd) self->FHeader = nullptr;
        }
        return DefSubclassProc(wnd, msg, wp, lp);
    }
    // A right click's place, for the NM_RCLICK that follows (a posted click has no cursor
    // position of its own).
    if (msg == WM_RBUTTONUP) {
        POINT point{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
        ClientToScreen(wnd, &point);
        self->FHeaderClick = point;
        self->FHeaderClicked = true;
    }
    try {
        // An exception from a derived handler is passed to HandleWindowException and yields 0
        // instead of leaving the window procedure.
        return self->HeaderWndProc(msg, wp, lp);
    } catch (...) {
        HandleWindowException();
        return 0;
    }
}

LRESULT TCustomListView::HeaderWndProc(UINT msg, WPARAM wp, LPARAM lp) {
    // Derived controls override HeaderWndProc and call DefaultHeaderHandler for what they leave
    // alone.
    return DefaultHeaderHandler(msg, wp, lp);
}

LRESULT TCustomListView::DefaultHeaderHandler(UINT msg, WPARAM wp, LPARAM lp) {
    return FHeader ? DefSubclassProc(FHeader, msg, wp, lp) : 0;
}

DWORD TCustomListView::GetExtendedStyles() {
    DWORD styles = 0;
    if (FRowSelect) styles |= LVS_EX_FULLROWSELECT;
    if (FFullDrag) styles |= LVS_EX_HEADERDRAGDROP;
    if (FGridLines) styles |= LVS_EX_GRIDLINES;
    return styles;
}

void TCustomListView::UpdateExtendedStyles() {
    // A mask of 0 lets the message set every extended style, so styles not listed in
    // GetExtendedStyles are cleared.
    if (HandleAllocated())
        SendMessageW(Handle(), LVM_SETEXTENDEDLISTVIEWSTYLE, 0,
                     static_cast<LPARAM>(GetExtendedStyles()));
}

void TCustomListView::ApplyStyle(DWORD style, bool on) {
    // Without a window only the field matters, and CreateParams reads it.
    if (!HandleAllocated()) return;
    HWND wnd = Handle();
    DWORD current = static_cast<DWORD>(GetWindowLongW(wnd, GWL_STYLE));
    DWORD wanted = on ? current | style : current & ~style;
    if (wanted != current) SetWindowLongW(wnd, GWL_STYLE, static_cast<LONG>(wanted));
}

void TCustomListView::SetViewStyle(TViewStyle value) {
    if (value == FViewStyle) return;
    FViewStyle = value;
    // The view style cannot be changed on a live window here, so the window is made again.
    RecreateWnd();
}

void TCustomListView::SetMultiSelect(bool value) {
    FMultiSelect = value;
    ApplyStyle(LVS_SINGLESEL, !value);
}

void TCustomListView::SetReadOnly(bool value) {
    FReadOnly = value;
    ApplyStyle(LVS_EDITLABELS, !value);
}

void TCustomListView::SetRowSelect(bool value) {
    FRowSelect = value;
    UpdateExtendedStyles();
}

void TCustomListView::SetFullDrag(bool value) {
    FFullDrag = value;
    UpdateExtendedStyles();
}

void TCustomListView::SetColumnClick(bool value) {
    FColumnClick = value;
    ApplyStyle(LVS_NOSORTHEADER, !value);
}

void TCustomListView::SetHideSelection(bool value) {
    FHideSelection = value;
    ApplyStyle(LVS_SHOWSELALWAYS, !value);
}

void TCustomListView::SetShowColumnHeaders(bool value) {
    if (value == FShowColumnHeaders) return;
    FShowColumnHeaders = value;
    RecreateWnd();
}

void TCustomListView::SetGridLines(bool value) {
    FGridLines = value;
    UpdateExtendedStyles();
}

void TCustomListView::SetStateImages(TCustomImageList *value) {
    if (value == FStateImages) return;
    // One free notification covers a list used in both roles, so it is kept while the other role
    // still uses the list.
    if (FStateImages && FStateImages != FSmallImages) RemoveFreeNotification(FStateImages);
    FStateImages = value;
    FStateLink.SetImages(value);
    if (value) FreeNotification(value);
    ApplyImages();
}

void TCustomListView::SetSmallImages(TCustomImageList *value) {
    if (value == FSmallImages) return;
    if (FSmallImages && FSmallImages != FStateImages) RemoveFreeNotification(FSmallImages);
    FSmallImages = value;
    FSmallLink.SetImages(value);
    if (value) FreeNotification(value);
    ApplyImages();
}

void TCustomListView::ApplyImages() {
    if (!HandleAllocated()) return;
    HWND wnd = Handle();
    // The state list is given as is. The small list goes through FSmallShown, which may give a
    // copy at the control's scale.
    SendMessageW(wnd, LVM_SETIMAGELIST, LVSIL_STATE,
                 reinterpret_cast<LPARAM>(FStateImages ? FStateImages->Handle() : nullptr));
    HIMAGELIST small = FSmallShown.Update(FSmallImages, CurrentPixelsPerInch());
    // The window keeps the list it had until it has the new one.
    const TUniqueHandle<TImageListHandleTraits> retired = std::move(FSmallWithGap);
    // The system's 4-pixel gap does not scale. If ScaleDesigned(4) gives 8, each small image gets
    // 4 transparent pixels on its right. When the copy cannot be made, the plain list is used.
    if (const int margin = ScaleDesigned(ImageTextGap) - ImageTextGap; small && margin > 0) {
        FSmallWithGap = ImageListWithMargin(small, margin);
        if (FSmallWithGap) small = FSmallWithGap.Get();
    }
    SendMessageW(wnd, LVM_SETIMAGELIST, LVSIL_SMALL, reinterpret_cast<LPARAM>(small));
}

void TCustomListView::Notification(TComponent *component, TOperation operation) {
    TWinControl::Notification(component, operation);
    if (operation != opRemove || !component) return;
    bool changed = false;
    // One component may hold both roles, so both are checked.
    if (component == FStateImages) {
        FStateImages = nullptr;
        changed = true;
    }
    if (component == FSmallImages) {
        FSmallImages = nullptr;
        changed = true;
    }
    // Nothing is handed to the window while this control is itself being destroyed.
    if (changed && !(ComponentState() & csDestroying)) ApplyImages();
}

void TCustomListView::InsertColumn(int index) {
    TListColumn *column = FColumns.Items(index);
    LVCOLUMNW lvc{};
    lvc.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT | LVCF_SUBITEM;
    lvc.pszText = const_cast<wchar_t *>(column->FCaption.c_str());
    // The stored width is used, and iSubItem ties the column to sub-item text index.
    lvc.cx = column->FWidth;
    lvc.fmt = ColumnFormat(column->FAlignment);
    lvc.iSubItem = index;
    SendMessageW(Handle(), LVM_INSERTCOLUMNW, static_cast<WPARAM>(index),
                 reinterpret_cast<LPARAM>(&lvc));
    // The ID is recorded at the same index as the window column.
    FWindowColumnIDs.insert(FWindowColumnIDs.begin() + index, column->ID());
}

void TCustomListView::UpdateColumn(int index) {
    TListColumn *column = FColumns.Items(index);
    LVCOLUMNW lvc{};
    // Only the text and format change; the width stays as the user left it in the window.
    lvc.mask = LVCF_TEXT | LVCF_FMT;
    lvc.pszText = const_cast<wchar_t *>(column->FCaption.c_str());
    lvc.fmt = ColumnFormat(column->FAlignment);
    SendMessageW(Handle(), LVM_SETCOLUMNW, static_cast<WPARAM>(index),
                 reinterpret_cast<LPARAM>(&lvc));
}

// Columns were added, removed or moved in the collection: the window's columns are made again
// (widths and order go by ID), and the rows' cells again ask for their texts.
void TCustomListView::RebuildColumns() {
    HWND wnd = Handle();
    std::vector<int> orderIDs;
    // The order is captured as IDs before the columns go, so it can be matched to the new
    // collection.
    for (int index : WindowOrder())
        orderIDs.push_back(FWindowColumnIDs[static_cast<size_t>(index)]);
    for (size_t i = 0; i < FWindowColumnIDs.size(); ++i)
        if (auto *column = static_cast<TListColumn *>(FColumns.FindItemID(FWindowColumnIDs[i])))
            column->FWidth = static_cast<int>(SendMessageW(wnd, LVM_GETCOLUMNWIDTH, i, 0));
    while (!FWindowColumnIDs.empty()) {
        SendMessageW(wnd, LVM_DELETECOLUMN, FWindowColumnIDs.size() - 1, 0);
        FWindowColumnIDs.pop_back();
    }
    for (int i = 0; i < FColumns.Count(); ++i)
        InsertColumn(i);
    // Surviving columns keep their order, and new ones are appended in creation order.
    SetWindowOrder(OrderFromIDs(FColumns, orderIDs));
    // The new columns' cells must become callbacks too, so every row is reset.
    for (auto &item : FItems.FItems)
        SetCallbackTexts(item.get());
    InvalidateRect(wnd, nullptr, TRUE);
}

std::vector<int> TCustomListView::WindowOrder() const {
    std::vector<int> order(FWindowColumnIDs.size());
    if (order.empty()) return order;
    HWND wnd = const_cast<TCustomListView *>(this)->Handle();
    // If the window refuses, or answers with something that is not a permutation, the creation
    // order 0..n-1 is used.
    if (!SendMessageW(wnd, LVM_GETCOLUMNORDERARRAY, order.size(),
                      reinterpret_cast<LPARAM>(order.data())) ||
        !IsArrangement(order, static_cast<int>(order.size())))
        for (size_t i = 0; i < order.size(); ++i)
            order[i] = static_cast<int>(i);
    return order;
}

void TCustomListView::SetWindowOrder(const std::vector<int> &order) {
    // An order whose size differs from the window's columns is ignored.
    if (order.empty() || order.size() != FWindowColumnIDs.size()) return;
    SendMessageW(Handle(), LVM_SETCOLUMNORDERARRAY, order.size(),
                 reinterpret_cast<LPARAM>(order.data()));
    if (FHeader) InvalidateRect(FHeader, nullptr, TRUE);
    Invalidate();
}

void TCustomListView::InsertRow(TListItem *item) {
    HWND wnd = Handle();
    LVITEMW lvi{};
    lvi.mask = LVIF_TEXT | LVIF_PARAM | LVIF_STATE | LVIF_IMAGE;
    lvi.iItem = item->FIndex;
    lvi.pszText = LPSTR_TEXTCALLBACKW;
    lvi.iImage = item->FImageIndex;
    // lParam holds the item itself, which ItemOf and CompareRowPositions read back.
    lvi.lParam = reinterpret_cast<LPARAM>(item);
    lvi.stateMask = LVIS_STATEIMAGEMASK | LVIS_SELECTED | LVIS_FOCUSED;
    // The saved selection and focus are restored along with the state image.
    lvi.state = WindowStateImage(item->FStateIndex) | item->FState;
    SendMessageW(wnd, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&lvi));
    // The caption cell is already a callback through pszText; the sub-item cells start at 1.
    SetCallbackTexts(item, 1);
}

void TCustomListView::SetCallbackTexts(TListItem *item, int first) {
    LVITEMW cell{};
    cell.pszText = LPSTR_TEXTCALLBACKW;
    for (int column = first; column < static_cast<int>(FWindowColumnIDs.size()); ++column) {
        cell.iSubItem = column;
        SendMessageW(Handle(), LVM_SETITEMTEXTW, static_cast<WPARAM>(item->FIndex),
                     reinterpret_cast<LPARAM>(&cell));
    }
}

TListItem *TCustomListView::ItemOf(int index, LPARAM param) const {
    // The item in lParam is preferred while it is still in the collection; otherwise the row index
    // decides.
    if (auto *item = reinterpret_cast<TListItem *>(param); item && FItems.IndexOf(item) >= 0)
        return item;
    return FItems.Item(index);
}

TListItem *TCustomListView::Selected() const {
    return GetNextSelected(nullptr);
}

void TCustomListView::SetSelected(TListItem *item) {
    ClearSelection();
    if (item) item->SetSelected(true);
}

int TCustomListView::SelCount() const {
    if (HandleAllocated())
        return static_cast<int>(SendMessageW(const_cast<TCustomListView *>(this)->Handle(),
                                             LVM_GETSELECTEDCOUNT, 0, 0));
    int count = 0;
    for (auto &item : FItems.FItems)
        if (item->FState & LVIS_SELECTED) ++count;
    return count;
}

TListItem *TCustomListView::GetNextSelected(const TListItem *start) const {
    // A null start, or one not in the list, gives -1, which searches from the first row.
    const int from = start ? FItems.IndexOf(start) : -1;
    if (HandleAllocated()) {
        auto index = static_cast<int>(SendMessageW(const_cast<TCustomListView *>(this)->Handle(),
                                                   LVM_GETNEXTITEM, static_cast<WPARAM>(from),
                                                   MAKELPARAM(LVNI_SELECTED, 0)));
        return FItems.Item(index);
    }
    for (int i = from + 1; i < FItems.Count(); ++i)
        if (FItems.Item(i)->FState & LVIS_SELECTED) return FItems.Item(i);
    return nullptr;
}

void TCustomListView::ClearSelection() {
    if (HandleAllocated()) {
        LVITEMW item{};
        item.stateMask = LVIS_SELECTED;
        // Index -1 applies the state to every row, and state 0 clears the selection.
        SendMessageW(Handle(), LVM_SETITEMSTATE, static_cast<WPARAM>(-1),
                     reinterpret_cast<LPARAM>(&item));
        return;
    }
    for (auto &item : FItems.FItems)
        item->FState &= ~LVIS_SELECTED;
}

TListItem *TCustomListView::ItemFocused() const {
    if (HandleAllocated())
        return FItems.Item(static_cast<int>(
            SendMessageW(const_cast<TCustomListView *>(this)->Handle(), LVM_GETNEXTITEM,
                         static_cast<WPARAM>(-1), MAKELPARAM(LVNI_FOCUSED, 0))));
    for (auto &item : FItems.FItems)
        if (item->FState & LVIS_FOCUSED) return item.get();
    return nullptr;
}

void TCustomListView::SetItemFocused(TListItem *item) {
    // The old focus is cleared only when it is a different item.
    if (TListItem *old = ItemFocused(); old && old != item) old->SetFocused(false);
    if (item) item->SetFocused(true);
}

bool TCustomListView::IsEditing() const {
    return HandleAllocated() &&
           SendMessageW(const_cast<TCustomListView *>(this)->Handle(), LVM_GETEDITCONTROL, 0, 0);
}

TListItem *TCustomListView::GetItemAt(int x, int y, UINT *flags) const {
    // x and y are in client coordinates. Without a window, flags is 0 and no item is found.
    if (flags) *flags = 0;
    if (!HandleAllocated()) return nullptr;
    LVHITTESTINFO hit{};
    hit.pt = {x, y};
    auto index = static_cast<int>(SendMessageW(const_cast<TCustomListView *>(this)->Handle(),
                                               LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)));
    if (flags) *flags = hit.flags;
    return FItems.Item(index);
}

void TCustomListView::CustomSort(const std::function<int(TListItem *, TListItem *)> &compare) {
    std::vector<TListItem *> order;
    order.reserve(FItems.FItems.size());
    for (auto &item : FItems.FItems)
        order.push_back(item.get());
    // A stable sort, so items the comparison calls equal keep their relative order.
    StableSort(order, compare);
    ApplyOrder(order);
}

namespace {
// The window's rows follow the new positions of their items (a strict order).
int CALLBACK CompareRowPositions(LPARAM a, LPARAM b, LPARAM) {
    // Rows are compared by their items' new Index.
    return reinterpret_cast<TListItem *>(a)->Index() - reinterpret_cast<TListItem *>(b)->Index();
}
} // namespace

void TCustomListView::ApplyOrder(std::vector<TListItem *> &order) {
    std::vector<std::unique_ptr<TListItem>> sorted;
    sorted.reserve(order.size());
    for (TListItem *item : order)
        sorted.push_back(std::move(FItems.FItems[static_cast<size_t>(item->FIndex)]));
    FItems.FItems = std::move(sorted);
    FItems.Renumber(0);
    // The window's rows are then sorted to the new object order, so row indexes agree with FIndex
    // again.
    if (HandleAllocated())
        SendMessageW(Handle(), LVM_SORTITEMS, 0, reinterpret_cast<LPARAM>(&CompareRowPositions));
}

void TCustomListView::ColClick(TListColumn *column) {
    if (OnColumnClick) OnColumnClick(this, column);
}

// No action by default; derived controls react to a right click on a header column.
void TCustomListView::ColRightClick(TListColumn *, POINT) {}

void TCustomListView::GetDispInfo(NMLVDISPINFOW &info) {
    TListItem *item = ItemOf(info.item.iItem, info.item.lParam);
    if (!item) return;
    if (info.item.mask & LVIF_TEXT)
        CopyToBuffer(info.item.pszText, info.item.cchTextMax, item->CellText(info.item.iSubItem));
    // Images are answered only for the first column.
    if ((info.item.mask & LVIF_IMAGE) && info.item.iSubItem == 0)
        info.item.iImage = item->FImageIndex;
}

void TCustomListView::CustomDrawNotify(TLVCustomDrawEventArgs &args) {
    if (OnCustomDraw) OnCustomDraw(this, args);
}

LRESULT TCustomListView::WndProc(UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case CN_NOTIFY: {
        auto *hdr = reinterpret_cast<NMHDR *>(lp);
        switch (hdr->code) {
        case LVN_GETDISPINFOW: {
            auto &info = *reinterpret_cast<NMLVDISPINFOW *>(lp);
            GetDispInfo(info);
            // The window keeps this text, so the item is flagged for TextChanged to make its cells
            // callbacks again.
            if (info.item.mask & LVIF_DI_SETITEM)
                if (TListItem *item = ItemOf(info.item.iItem, info.item.lParam))
                    item->FStoredText = true;
            return 0;
        }
        case LVN_COLUMNCLICK: {
            int column = reinterpret_cast<NMLISTVIEW *>(lp)->iSubItem;
            // A click outside the collection's columns is ignored.
            if (column >= 0 && column < FColumns.Count()) ColClick(FColumns.Items(column));
            return 0;
        }
        case LVN_ITEMCHANGED: {
            auto *change = reinterpret_cast<NMLISTVIEW *>(lp);
            // Only flips of the selected bit are reported. A change for every row (iItem -1) finds
            // no item and is skipped.
            if ((change->uChanged & LVIF_STATE) &&
                ((change->uNewState ^ change->uOldState) & LVIS_SELECTED) && OnSelectItem)
                if (TListItem *item = FItems.Item(change->iItem))
                    OnSelectItem(this, item, (change->uNewState & LVIS_SELECTED) != 0);
            return 0;
        }
        case LVN_ENDLABELEDITW: {
            // The new caption goes into the row; the window keeps asking for it.
            auto *edit = reinterpret_cast<NMLVDISPINFOW *>(lp);
            // pszText is null when editing was cancelled.
            if (edit->item.pszText)
                if (TListItem *item = ItemOf(edit->item.iItem, edit->item.lParam))
                    item->SetCaption(edit->item.pszText);
            // FALSE rejects the window's own copy of the label. SetCaption has already made the
            // row ask again.
            return FALSE;
        }
        case NM_CUSTOMDRAW: {
            // CDRF_DODEFAULT stands unless OnCustomDraw changes the result.
            TLVCustomDrawEventArgs args{reinterpret_cast<NMLVCUSTOMDRAW *>(lp), CDRF_DODEFAULT};
            CustomDrawNotify(args);
            return args.Result;
        }
        default:
            break;
        }
        break;
    }
    case WM_NOTIFY: {
        // The header's own notifications come to the list view window.
        auto *hdr = reinterpret_cast<NMHDR *>(lp);
        // The click position comes from the WM_RBUTTONUP that HeaderProc recorded, or from the
        // message position otherwise. It is hit-tested in header coordinates and then passed in
        // list view coordinates.
        if (FHeader && hdr->hwndFrom == FHeader && hdr->code == NM_RCLICK) {
            DWORD pos = GetMessagePos();
            POINT point{GET_X_LPARAM(pos), GET_Y_LPARAM(pos)};
            if (FHeaderClicked) point = FHeaderClick;
            FHeaderClicked = false;
            HDHITTESTINFO hit{};
            hit.pt = point;
            ScreenToClient(FHeader, &hit.pt);
            auto index = static_cast<int>(
                SendMessageW(FHeader, HDM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)));
            ScreenToClient(Handle(), &point);
            ColRightClick(index >= 0 && index < FColumns.Count() ? FColumns.Items(index) : nullptr,
                          point);
        }
        break;
    }
    case WM_DESTROY:
        // Selection, focus, widths and order stay with the objects for the next window.
        for (auto &item : FItems.FItems)
            item->FState = static_cast<UINT>(SendMessageW(Handle(), LVM_GETITEMSTATE,
                                                          static_cast<WPARAM>(item->FIndex),
                                                          LVIS_SELECTED | LVIS_FOCUSED));
        FOrderIDs.clear();
        for (int index : WindowOrder())
            FOrderIDs.push_back(FWindowColumnIDs[static_cast<size_t>(index)]);
        for (int i = 0; i < FColumns.Count() && i < static_cast<int>(FWindowColumnIDs.size()); ++i)
            FColumns.Items(i)->FWidth =
                static_cast<int>(SendMessageW(Handle(), LVM_GETCOLUMNWIDTH, i, 0));
        // The window's columns are gone, so Width and Update fall back to the stored fields.
        FWindowColumnIDs.clear();
        UnhookHeader();
        break;
    default:
        break;
    }
    return TWinControl::WndProc(msg, wp, lp);
}

void TCustomListView::ChangeScale(int m, int d) {
    // Negative widths ask the system to size the column; they stay.
    for (int i = 0; i < FColumns.Count(); ++i)
        if (TListColumn *column = FColumns.Items(i); column->Width() > 0)
            column->SetWidth(MulDiv(column->Width(), m, d));
    // The images are handed over again at the new scale, including the gap margin.
    ApplyImages();
}
