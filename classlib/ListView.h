// The list view: columns as a collection whose items keep their IDs, and rows as objects the
// control keeps in memory (their texts reach the window through LVN_GETDISPINFO), so that both
// outlive a re-creation of the window; sorting, custom drawing, and the header window.
#pragma once

#include "classlib/Collection.h"
#include "classlib/Controls.h"
#include "classlib/ExtCtrls.h"
#include "classlib/ImageList.h"

#include <commctrl.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class TCustomListView;
class TListItems;
struct TListViewArgs;

// One column. Its index in the collection is its creation index: column 0 shows the items'
// captions, column n their sub-item n - 1, wherever the user drags it. Its ID stays with it.
class TListColumn : public TCollectionItem {
public:
    explicit TListColumn(TCollection *collection);
    const std::wstring &Caption() const { return FCaption; }
    void SetCaption(const std::wstring &value);
    // Pixels; while the window exists, the width it shows (the user may drag the divider).
    int Width() const;
    void SetWidth(int value);
    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment value);
    void Assign(const TPersistent *source) override;

private:
    friend class TCustomListView;
    TCustomListView *ListView() const;
    std::wstring FCaption;
    int FWidth = 50;
    TAlignment FAlignment = taLeftJustify;
};

// The columns of a list view, in creation order.
class TListColumns : public TCollection {
public:
    explicit TListColumns(TCustomListView *owner);
    TListColumn *Add();
    TListColumn *Items(int index) const;
    TCustomListView *Owner() const { return FOwner; }
    // The creation indexes of the columns from left to right as they are shown.
    std::vector<int> Order() const;
    // Shows the columns in this order (creation indexes); anything but an arrangement of all
    // the columns is ignored.
    void SetOrder(const std::vector<int> &order);

protected:
    void Update(TCollectionItem *item) override;

private:
    TCustomListView *FOwner;
};

// One row: a caption, sub-items for the further columns, images and an object of the program.
class TListItem {
public:
    TListItems *Owner() const { return FOwner; }
    int Index() const { return FIndex; }
    const std::wstring &Caption() const { return FCaption; }
    void SetCaption(const std::wstring &value);
    int SubItemCount() const { return static_cast<int>(FSubItems.size()); }
    // Sub-item Index (0 shows in column 1); empty outside 0..SubItemCount - 1.
    const std::wstring &SubItem(int index) const;
    // Sets sub-item Index, adding empty ones up to it.
    void SetSubItem(int index, const std::wstring &value);
    void AddSubItem(const std::wstring &value);
    void ClearSubItems();
    // The text shown in a column (creation index): the caption in column 0, sub-item n - 1 in
    // column n, empty where the item has none.
    const std::wstring &CellText(int column) const;
    // An object the program keeps with the row; the row never frees it.
    TObject *Data() const { return FData; }
    void SetData(TObject *value) { FData = value; }
    int ImageIndex() const { return FImageIndex; }
    void SetImageIndex(int value);
    // The image of the state images shown before the row (-1: none).
    int StateIndex() const { return FStateIndex; }
    void SetStateIndex(int value);
    bool Selected() const;
    void SetSelected(bool value);
    bool Focused() const;
    void SetFocused(bool value);
    // Scrolls the row into view.
    void MakeVisible(bool partialOk = false);
    // The row's bounds in client pixels (LVIR_*); empty without a window.
    RECT DisplayRect(int code = LVIR_BOUNDS) const;

private:
    friend class TListItems;
    friend class TCustomListView;
    explicit TListItem(TListItems *owner) : FOwner(owner) {}
    TCustomListView *ListView() const;
    bool State(UINT mask) const;
    void SetState(UINT mask, bool value);
    // Asks the window to show the texts of the row (from column First on) again.
    void TextChanged(int first);
    // The window was told to keep a text of the row instead of asking for it.
    bool FStoredText = false;

    TListItems *FOwner;
    int FIndex = -1;
    std::wstring FCaption;
    std::vector<std::wstring> FSubItems;
    TObject *FData = nullptr;
    int FImageIndex = -1;
    int FStateIndex = -1;
    UINT FState = 0; // LVIS_SELECTED, LVIS_FOCUSED while there is no window
};

// The rows of a list view, in the order shown.
class TListItems {
public:
    explicit TListItems(TCustomListView *owner) : FOwner(owner) {}
    ~TListItems();
    TListItems(const TListItems &) = delete;
    TListItems &operator=(const TListItems &) = delete;

    TCustomListView *Owner() const { return FOwner; }
    int Count() const { return static_cast<int>(FItems.size()); }
    // None outside 0..Count - 1.
    TListItem *Item(int index) const;
    TListItem *operator[](int index) const { return Item(index); }
    TListItem *Add();
    // An index outside 0..Count appends.
    TListItem *Insert(int index);
    void Delete(int index);
    void Clear();
    int IndexOf(const TListItem *item) const;
    // Whether the row is (still) in the list; the pointer is only compared, never followed.
    bool Contains(const TListItem *item) const;
    // Counts the rows taken out of the list so far (Delete, Clear): a caller holding row
    // pointers across outside code sees whether any may be gone.
    unsigned Removals() const { return FRemovals; }
    // The window does not paint while changes go on inside a bracket; brackets nest.
    void BeginUpdate();
    void EndUpdate();
    int UpdateCount() const { return FUpdateCount; }

private:
    friend class TCustomListView;
    void Renumber(int from);
    TCustomListView *FOwner;
    std::vector<std::unique_ptr<TListItem>> FItems;
    int FUpdateCount = 0;
    unsigned FRemovals = 0;
};

enum TViewStyle { vsIcon, vsSmallIcon, vsList, vsReport };

// A custom-draw request of the window (NM_CUSTOMDRAW) and the answer to give it.
struct TLVCustomDrawEventArgs {
    NMLVCUSTOMDRAW *Info;
    LRESULT Result; // CDRF_*; starts as CDRF_DODEFAULT
};
using TLVCustomDrawEvent = std::function<void(TObject *Sender, TLVCustomDrawEventArgs &Args)>;
using TLVColumnClickEvent = std::function<void(TObject *Sender, TListColumn *Column)>;
using TLVSelectItemEvent = std::function<void(TObject *Sender, TListItem *Item, bool Selected)>;

// The system list view over the rows and columns above. Image lists are the program's
// (LVS_SHAREIMAGELISTS): the window never destroys them.
class TCustomListView : public TWinControl {
public:
    explicit TCustomListView(TComponent *owner);
    TCustomListView(TComponent *owner, const TListViewArgs &args);
    ~TCustomListView() override;

    TListColumns &Columns() { return FColumns; }
    const TListColumns &Columns() const { return FColumns; }
    TListItems &Items() { return FItems; }
    const TListItems &Items() const { return FItems; }

    TViewStyle ViewStyle() const { return FViewStyle; }
    void SetViewStyle(TViewStyle value);
    bool MultiSelect() const { return FMultiSelect; }
    void SetMultiSelect(bool value);
    // No label editing.
    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool value);
    bool RowSelect() const { return FRowSelect; }
    void SetRowSelect(bool value);
    // The user may drag the columns into another order.
    bool FullDrag() const { return FFullDrag; }
    void SetFullDrag(bool value);
    // The column headers are buttons (OnColumnClick).
    bool ColumnClick() const { return FColumnClick; }
    void SetColumnClick(bool value);
    bool HideSelection() const { return FHideSelection; }
    void SetHideSelection(bool value);
    bool ShowColumnHeaders() const { return FShowColumnHeaders; }
    void SetShowColumnHeaders(bool value);
    bool GridLines() const { return FGridLines; }
    void SetGridLines(bool value);
    TCustomImageList *StateImages() const { return FStateImages; }
    void SetStateImages(TCustomImageList *value);
    TCustomImageList *SmallImages() const { return FSmallImages; }
    void SetSmallImages(TCustomImageList *value);

    // The first selected row, none when nothing is selected. Setting selects only that row
    // (none: clears the selection).
    TListItem *Selected() const;
    void SetSelected(TListItem *item);
    int SelCount() const;
    // The selected rows after Start (none: from the top) in order, none after the last.
    TListItem *GetNextSelected(const TListItem *start) const;
    void ClearSelection();
    TListItem *ItemFocused() const;
    void SetItemFocused(TListItem *item);
    // A caption is being edited.
    bool IsEditing() const;
    // The row under a client point; LVHT_* flags in Flags when asked.
    TListItem *GetItemAt(int x, int y, UINT *flags = nullptr) const;
    // Sorts the rows by Compare (negative: A first, 0: equal, positive: B first); equal rows
    // keep their order. A comparison that contradicts itself gives some order, no failure.
    void CustomSort(const std::function<int(TListItem *A, TListItem *B)> &compare);
    // The header window (none without a window or in other views than vsReport).
    HWND HeaderHandle() const { return FHeader; }

    TLVColumnClickEvent OnColumnClick;
    TLVSelectItemEvent OnSelectItem;
    // Every stage of the window's custom drawing.
    TLVCustomDrawEvent OnCustomDraw;

protected:
    void CreateParams(TCreateParams &params) override;
    void CreateWndDone() override;
    void DestroyWnd() override;
    void ChangeScale(int m, int d) override;
    LRESULT WndProc(UINT msg, WPARAM wp, LPARAM lp) override;
    void Notification(TComponent *component, TOperation operation) override;
    // The extended styles (LVS_EX_*) of the window; UpdateExtendedStyles gives them again.
    virtual DWORD GetExtendedStyles();
    void UpdateExtendedStyles();
    // A click on a column's header (OnColumnClick).
    virtual void ColClick(TListColumn *column);
    // A right click on the header: the column under it (none past the last) and the point in
    // client pixels of the list view.
    virtual void ColRightClick(TListColumn *column, POINT point);
    // LVN_GETDISPINFO: the texts and images the window asks for, from the rows.
    virtual void GetDispInfo(NMLVDISPINFOW &info);
    // NM_CUSTOMDRAW of the list: OnCustomDraw.
    virtual void CustomDrawNotify(TLVCustomDrawEventArgs &args);
    // The messages of the header window, subclassed while it exists; DefaultHeaderHandler
    // passes one on to the header's own procedure.
    virtual LRESULT HeaderWndProc(UINT msg, WPARAM wp, LPARAM lp);
    LRESULT DefaultHeaderHandler(UINT msg, WPARAM wp, LPARAM lp);
    // Whether the window is destroyed to be made again (RecreateWnd), while it goes.
    bool Recreating() const { return FRecreating; }
    // Gives the window the state and small image lists (again): the small images at the list's
    // scale, with the gap to the row's text scaled too. State images are the list's own at every
    // scale (check boxes come at each).
    virtual void ApplyImages();
    // The row a notification means: its lParam, or the row at its index.
    TListItem *ItemOf(int index, LPARAM param) const;

private:
    friend class TListColumn;
    friend class TListColumns;
    friend class TListItem;
    friend class TListItems;
    static LRESULT CALLBACK HeaderProc(HWND wnd, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR id,
                                       DWORD_PTR data);
    void ApplyStyle(DWORD style, bool on);
    // The columns of the window made again from the collection, keeping widths and order.
    void RebuildColumns();
    void InsertColumn(int index);
    void UpdateColumn(int index);
    void InsertRow(TListItem *item);
    // Makes the row's cells from column First on callback cells again.
    void SetCallbackTexts(TListItem *item, int first = 0);
    void ApplyOrder(std::vector<TListItem *> &order);
    void HookHeader();
    void UnhookHeader();
    std::vector<int> WindowOrder() const;
    void SetWindowOrder(const std::vector<int> &order);

    TListColumns FColumns;
    TListItems FItems;
    // The IDs of the columns in the order shown, while there is no window.
    std::vector<int> FOrderIDs;
    // The IDs of the columns as the window holds them, by window column index.
    std::vector<int> FWindowColumnIDs;
    TViewStyle FViewStyle = vsReport;
    bool FMultiSelect = false;
    bool FReadOnly = false;
    bool FRowSelect = false;
    bool FFullDrag = false;
    bool FColumnClick = true;
    bool FHideSelection = true;
    bool FShowColumnHeaders = true;
    bool FGridLines = false;
    TCustomImageList *FStateImages = nullptr;
    TCustomImageList *FSmallImages = nullptr;
    TChangeLink FStateLink, FSmallLink;
    TScaledImages FSmallShown;
    // The small images the window shows at a scale above 96 pixels per inch: those of
    // FSmallShown with the rest of their scaled gap to the text (ImageListWithMargin).
    TUniqueHandle<TImageListHandleTraits> FSmallWithGap;
    HWND FHeader = nullptr;
    POINT FHeaderClick{};
    bool FHeaderClicked = false;
    bool FRecreating = false;
};

// The list view that forms put on themselves.
class TListView : public TCustomListView {
public:
    using TCustomListView::TCustomListView;
};

// A column of the creation arguments.
struct TListColumnArgs {
    std::wstring Caption{};
    int Width = 50;
    TAlignment Alignment = taLeftJustify;
};

// The creation arguments of a list view (see ApplyControlArgs); list views have no caption.
struct TListViewArgs {
    TWinControl *Parent = nullptr;
    TBounds Bounds{};
    std::wstring Name{}, Hint{};
    TAlign Align = alNone;
    unsigned Anchors = akLeft | akTop;
    bool Enabled = true, Visible = true;
    std::vector<TListColumnArgs> Columns{};
    TViewStyle ViewStyle = vsReport;
    bool MultiSelect = false, ReadOnly = false, RowSelect = false, FullDrag = false;
    bool ColumnClick = true, HideSelection = true, ShowColumnHeaders = true, GridLines = false;
    TCustomImageList *StateImages = nullptr, *SmallImages = nullptr;
    TLVColumnClickEvent OnColumnClick{};
    TLVSelectItemEvent OnSelectItem{};
    TLVCustomDrawEvent OnCustomDraw{};
};

// The list view members of creation arguments (of TListViewArgs, or of the arguments of a
// derived list that repeat them), after ApplyControlArgs and before the parent is set.
template <class TArgs> void ApplyListViewArgs(TCustomListView &view, const TArgs &args) {
    for (const TListColumnArgs &c : args.Columns) {
        TListColumn *column = view.Columns().Add();
        column->SetCaption(c.Caption);
        column->SetWidth(c.Width);
        column->SetAlignment(c.Alignment);
    }
    if constexpr (requires { args.ViewStyle; }) view.SetViewStyle(args.ViewStyle);
    view.SetMultiSelect(args.MultiSelect);
    view.SetReadOnly(args.ReadOnly);
    view.SetRowSelect(args.RowSelect);
    view.SetFullDrag(args.FullDrag);
    view.SetColumnClick(args.ColumnClick);
    view.SetHideSelection(args.HideSelection);
    if constexpr (requires { args.ShowColumnHeaders; })
        view.SetShowColumnHeaders(args.ShowColumnHeaders);
    if constexpr (requires { args.GridLines; }) view.SetGridLines(args.GridLines);
    if constexpr (requires { args.StateImages; }) view.SetStateImages(args.StateImages);
    view.SetSmallImages(args.SmallImages);
    view.OnColumnClick = args.OnColumnClick;
    view.OnSelectItem = args.OnSelectItem;
    if constexpr (requires { args.OnCustomDraw; }) view.OnCustomDraw = args.OnCustomDraw;
}
