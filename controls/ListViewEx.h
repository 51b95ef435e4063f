// The report list of the program: sorting by a clicked column with tie-break columns and a
// sort glyph in the header, three-state check boxes from a shared state image list, grid lines
// and a font for checked or unchecked rows, a column menu on the header, the view (columns,
// sort, grid) kept in the settings store, deferred filling once the window exists, helpers
// that find, select and delete rows by their object, dropped files, a cell text hook and
// columns fitted to the list.
//
// ListViewEx.cpp holds the window, the rows and the drawing; the sort order, the sort header,
// the check states, the stored view, the column menu and the column fit each have a file
// ListViewEx<Topic>.cpp.
#pragma once

#include "classlib/Handles.h"
#include "classlib/ListView.h"
#include "classlib/StringList.h"
#include "controls/ColumnFit.h"
#include "controls/ListViewColumns.h"
#include "controls/MenusEx.h"

#include <commctrl.h>
#include <shellapi.h>

#include <memory>
#include <vector>

enum TSortFormat { sfText, sfDateTime, sfNumericInteger, sfCustom, sfFullCustom };
enum TGridStyle { gsNone, gsVertical, gsHorizontal, gsBoth };
enum TWhenUseFont { ufNever, ufWhenChecked, ufWhenUnchecked };
struct TListViewExArgs;

// Stored by name: "gsNone" ... "gsBoth".
const TEnumInfo &GridStyleEnumInfo();

using TSortFormatEvent = std::function<void(TObject *Sender, int ColumnIndex, TSortFormat &Format)>;
using TSortCompareEvent = std::function<void(TObject *Sender, int ColumnIndex, TListItem *Item1,
                                             TListItem *Item2, int &Result)>;
using TGetItemTextEvent =
    std::function<void(TObject *Sender, TListItem *Item, int Column, std::wstring &Text)>;
using TAllowUserChangeStateEvent =
    std::function<void(TObject *Sender, TListItem *Item, bool &Allow)>;
using TDropFilesEvent = std::function<void(TObject *Sender, TStrings &Files)>;
using TGetRowFontEvent = std::function<void(TObject *Sender, const TListItem *Item, HFONT &Font)>;

// The names of the files of a shell drop, in order, empty names left out; the drop is released
// (DragFinish) when asked, also on failure. True when a name was found.
bool GetDroppedFiles(HDROP drop, TStrings &files, bool finish);

// The state image list of the check boxes that all lists of the program laid out at
// PixelsPerInch share: five pictures at the check-box size of that scale (CheckBoxSizeAt),
// made on first use, freed at exit.
TCustomImageList *SharedCheckImages(int pixelsPerInch = 96);

// Check states are state image indexes: 1 unchecked, 2 checked, 3 grayed, 4 grayed and checked.
// Column numbers (SortColumn, the compare events, SetColumnCaption) are creation indexes: 0 is
// the caption, n sub-item n - 1, wherever the user has dragged the column.
class TCustomListViewEx : public TCustomListView {
public:
    explicit TCustomListViewEx(TComponent *owner);
    TCustomListViewEx(TComponent *owner, const TListViewExArgs &args);
    ~TCustomListViewEx() override;

    // The view (columns, sort, grid) is loaded after the first window is made and saved when
    // the window goes for good, under "View" of the settings store; a window made again keeps
    // the view of the one before.
    bool AutoStore() const { return FAutoStore; }
    void SetAutoStore(bool value) { FAutoStore = value; }
    // A right click on the header offers a menu of the columns.
    bool AutoColSetup() const { return FAutoColSetup; }
    void SetAutoColSetup(bool value) { FAutoColSetup = value; }
    // The rows are sorted again whenever the sort order changes.
    bool AutoSort() const { return FAutoSort; }
    void SetAutoSort(bool value) { FAutoSort = value; }
    bool AutoSelectFirst() const { return FAutoSelectFirst; }
    void SetAutoSelectFirst(bool value) { FAutoSelectFirst = value; }
    bool CheckBoxesEx() const { return FCheckBoxesEx; }
    void SetCheckBoxesEx(bool value);
    // Toggling a checked row makes it grayed-checked instead of unchecked.
    bool AllowGrayed() const { return FAllowGrayed; }
    void SetAllowGrayed(bool value) { FAllowGrayed = value; }

    int SortColumn() const { return FSortColumn; }
    void SetSortColumn(int value);
    bool SortAscending() const { return FSortAscending; }
    void SetSortAscending(bool value);
    int MasterSortColumn() const { return FMasterSortColumn; }
    void SetMasterSortColumn(int value);
    int SecondarySortColumn() const { return FSecondarySortColumn; }
    void SetSecondarySortColumn(int value);
    // Master or Secondary -1 leaves that one as it is; one SortOrderChanged when anything
    // changed.
    void SetSortOrder(int column, bool ascending, int master, int secondary);

    TGridStyle GridStyle() const { return FGridStyle; }
    void SetGridStyle(TGridStyle value);
    bool ShowSortHeader() const { return FShowSortHeader; }
    void SetShowSortHeader(bool value);
    bool SelectSortColumn() const { return FSelectSortColumn; }
    void SetSelectSortColumn(bool value);
    bool DoubleBuffer() const { return FDoubleBuffer; }
    void SetDoubleBuffer(bool value);
    bool BorderSelect() const { return FBorderSelect; }
    void SetBorderSelect(bool value);
    // The rows are filled through RefreshItems once the window exists.
    bool RefreshWhenReady() const { return FRefreshWhenReady; }
    void SetRefreshWhenReady(bool value) { FRefreshWhenReady = value; }
    // The font of the rows WhenUseCustomFont names: the list's font in grey, bold, underlined.
    TFont &CustomFont() { return FCustomFont; }
    TWhenUseFont WhenUseCustomFont() const { return FWhenUseCustomFont; }
    void SetWhenUseCustomFont(TWhenUseFont value);

    bool GetItemChecked(int index) const;
    bool GetItemGrayed(int index) const;
    void SetItemChecked(int index, bool checked);
    // The state that follows State when the user toggles it.
    int NextCheckState(int state) const;
    // Gives the row the next check state, when OnAllowUserChangeState allows.
    void ToggleItem(TListItem *item);
    // Toggles the selected rows: all of them get the state that follows the first allowed one's.
    void ToggleSelected();

    // Sorts by the sort order; scrolls the selected row into view when asked.
    void Sort(bool keepSelectionVisible);

    bool HasSelection() const { return Selected() != nullptr; }
    int GetSelectedIndex() const;
    TObject *GetSelectedData() const;
    TObject *GetItemData(int index) const;
    TListItem *FindItemByData(const TObject *data) const;
    // Makes it the one selected row (none: no selection), focused and in view.
    void SelectItem(TListItem *item);
    // An index past the end selects the last row, a negative one nothing.
    void SelectItemIndex(int index);
    void SelectFirstItem() { SelectItemIndex(0); }
    bool SelectItemByData(const TObject *data);
    // Clears the selection first.
    bool SelectByData(const TObject *data);
    // The first selected row goes with every selected row (DeleteSelected); another row alone.
    void DeleteItem(TListItem *item);
    void DeleteItemByData(TObject *data, bool freeObject);
    // Deletes the selected rows (freeing their objects when asked) and selects the row now at
    // the first one's place.
    void DeleteSelectedItems(bool freeData);
    void DeleteSelected() { DeleteSelectedItems(false); }
    // Sets a cell's text; false when it was already that text (unless Force) or the column
    // does not exist.
    bool SetItemText(TListItem *item, int column, bool force, const std::wstring &text);
    void SetColumnCaption(int column, const std::wstring &caption);
    // The pixels a header cell needs beside its caption's text at the list's scale: the
    // header's margins, or in the sort column the caption's inset and the sort glyph with its
    // gap. A column as wide as its caption and this shows its header whole.
    int HeaderCaptionRoom(int column) const;
    // Clears the rows, fills them (AddItems), sorts them, and selects the first when asked.
    void RefreshItems(bool selectFirst);
    // The selected rows from the first selected one to the end.
    std::vector<TListItem *> GetSelectedItems() const;
    std::vector<TObject *> GetSelectedDataList() const;
    std::vector<TObject *> GetAllDataList() const;
    // Only with MultiSelect.
    void SelectAll();

    // The column layout taken when the window was made, before stored settings were applied
    // (Count -1 until then); "Reset columns" brings it back.
    const TListViewColumnsState &DefaultColumnState() const { return FDefaultColumns; }
    // The menu of a right click on the header (none before the first one).
    TMyPopupMenu *ColumnMenu() const { return FColumnMenu; }
    // The name path the view is stored under (empty until the settings were loaded).
    const std::wstring &SettingsPath() const { return FNamePath; }
    // The widths (by column, in creation order) that the list's owner fitted to its data and
    // room; none when it fitted none. While the columns have exactly these the stored view keeps
    // no widths: the next list fits its columns again (in another language, at another
    // resolution, in a larger dialog), and only widths set otherwise, the user's, are kept.
    const std::vector<int> &FittedWidths() const { return FFittedWidths; }
    void SetFittedWidths(std::vector<int> widths) { FFittedWidths = std::move(widths); }

    // Columns fitted to the list (FitColumnsToNeeds), the widths they have when this is set
    // being their design: while they have that or the widths the list gave them last, every
    // header shows whole with its sort glyph, the key column's texts too, the other cells share
    // what is left, and a list wider than all that is shared in proportion to the design. They
    // are fitted when the list is resized, sorted by another column, filled (RefreshItems) or
    // given new captions, and by FitColumns after rows were changed one by one. Widths the user
    // set or the store gave are kept.
    bool ColumnFit() const { return FColumnFit; }
    void SetColumnFit(bool value);
    // The column whose texts are what the list is of (its names): they show whole before the
    // other cells; -1: none.
    int KeyColumn() const { return FKeyColumn; }
    void SetKeyColumn(int value) { FKeyColumn = value; }
    void FitColumns();
    // With ColumnFit: the width that shows every header and the key column's texts whole, where
    // the list has less. The layout rules widen its form for it as for a caption; a list that
    // lacks that room once its rows came asks its form to run them again.
    SIZE CaptionNeeds(int width) override;

    const TDropFilesEvent &OnDropFiles() const { return FOnDropFiles; }
    // The window accepts files dropped from the shell while a handler is set.
    void SetOnDropFiles(const TDropFilesEvent &handler);

    TNotifyHandler OnSortOrderChanged;
    TSortFormatEvent OnGetSortFormat;
    TSortCompareEvent OnSortCompare;
    TNotifyHandler OnGetDispInfo;
    TGetItemTextEvent OnGetItemText;
    TNotifyHandler OnRefreshAddItems;
    TNotifyHandler OnListViewReady;
    TNotifyHandler OnBeforeToggle, OnAfterToggle;
    TAllowUserChangeStateEvent OnAllowUserChangeState;
    TNotifyHandler OnVScrolled;
    // The font a row's texts are drawn in, where not the list's (a row its owner draws bold):
    // the column fit measures them in it.
    TGetRowFontEvent OnGetRowFont;

protected:
    virtual void SortOrderChanged();
    virtual TSortFormat GetSortFormat(int column);
    virtual bool NeedsCustomDraw();
    virtual void ListViewReady();
    virtual void FullCustomCompare(int column, TListItem *item1, TListItem *item2, int &result);
    virtual void AddItems();
    virtual void DoRefreshAddItems();

    void Loaded() override;
    void FontChanged() override;
    // The check boxes follow the list's scale.
    void ChangeScale(int m, int d) override;
    void CreateWndDone() override;
    void DestroyWnd() override;
    LRESULT WndProc(UINT msg, WPARAM wp, LPARAM lp) override;
    DWORD GetExtendedStyles() override;
    void ColClick(TListColumn *column) override;
    void ColRightClick(TListColumn *column, POINT point) override;
    void DoContextPopup(POINT mousePos, bool &handled) override;
    void GetDispInfo(NMLVDISPINFOW &info) override;
    void CustomDrawNotify(TLVCustomDrawEventArgs &args) override;
    LRESULT HeaderWndProc(UINT msg, WPARAM wp, LPARAM lp) override;
    void KeyDown(TKeyEventArgs &args) override;
    void KeyPress(TKeyPressEventArgs &args) override;
    // A list without small images that draws its horizontal grid lines gets a spacer list one
    // pixel wide as small images: the system makes a row only as high as the text, and the line
    // at the row's bottom would cover the descenders.
    void ApplyImages() override;

private:
    void LoadSettings();
    void SaveSettings() noexcept;
    bool CanStoreSettings() const;
    void UpdateSortHeader();
    void PaintSortHeader();
    void DrawVerticalGrid(const NMLVCUSTOMDRAW &draw);
    bool MouseOnStateIcon(LPARAM lp);
    void UpdateDragAccept();
    void ApplyColumnState(const TListViewColumnsState &state);
    void ToggleItems(const std::vector<TListItem *> &selected);
    // Posted to the list's own window: the column fit's deferred steps.
    static constexpr UINT CM_FITCOLUMNS = WM_USER + 2, CM_FITFORM = WM_USER + 3;
    // Whether the row is drawn in CustomFont.
    bool InCustomFont(int index) const;
    // The column fit: the widths now, whether they are the design or the last fit, what each
    // column asks for, the font a row is measured in, and the deferred steps (a fit once the
    // window is done with what resized it, once for many calls; the form's layout rules run
    // again for a list that lacks the room of its names and headers).
    std::vector<int> ColumnWidths() const;
    bool ColumnsFitted() const;
    // The list's client width less the room of a vertical scroll bar, shown or not.
    int ColumnsRoom();
    std::vector<TColumnNeeds> ColumnNeeds();
    HFONT RowFont(const TListItem *item);
    void FitColumnsLater();
    void AskFormForRoom(int width);
    void FitForm();

    TUniqueHandle<TImageListHandleTraits> FRowSpacer;
    bool FAutoStore = true;
    bool FAutoColSetup = true;
    bool FAutoSort = true;
    bool FAutoSelectFirst = false;
    bool FCheckBoxesEx = false;
    bool FAllowGrayed = false;
    int FSortColumn = -1;
    bool FSortAscending = true;
    int FMasterSortColumn = 0;
    int FSecondarySortColumn = 0;
    TGridStyle FGridStyle = gsNone;
    bool FShowSortHeader = true;
    bool FSelectSortColumn = true;
    bool FDoubleBuffer = false;
    bool FBorderSelect = false;
    bool FRefreshWhenReady = false;
    TFont FCustomFont;
    TWhenUseFont FWhenUseCustomFont = ufNever;
    TDropFilesEvent FOnDropFiles;

    TListViewColumnsState FDefaultColumns;
    std::vector<int> FFittedWidths;
    bool FColumnFit = false;
    int FKeyColumn = -1;
    // In pixels at 96 pixels per inch.
    std::vector<int> FDesignedWidths;
    bool FFitPending = false;
    // The width the form was last asked for.
    int FRoomAsked = 0;
    std::wstring FNamePath;
    bool FUpdatePending = false;
    bool FReadyDone = false;
    bool FAcceptsFiles = false;
    bool FSettingsSaved = false;
    bool FColumnMenuShown = false;
    bool FSpaceToggled = false;
    TMyPopupMenu *FColumnMenu = nullptr;
};

// The list view that forms put on themselves.
class TListViewEx : public TCustomListViewEx {
public:
    using TCustomListViewEx::TCustomListViewEx;
};

// The creation arguments of the program's lists (see ApplyControlArgs). Name it: the view is
// stored under its name path.
struct TListViewExArgs {
    TWinControl *Parent = nullptr;
    TBounds Bounds{};
    std::wstring Name{}, Hint{};
    TAlign Align = alNone;
    unsigned Anchors = akLeft | akTop;
    bool Enabled = true, Visible = true;
    std::vector<TListColumnArgs> Columns{};
    bool MultiSelect = false, ReadOnly = false, RowSelect = false, FullDrag = false;
    bool ColumnClick = true, HideSelection = true;
    TCustomImageList *SmallImages = nullptr;
    bool AutoStore = true, AutoColSetup = true, AutoSort = true, AutoSelectFirst = false;
    bool CheckBoxesEx = false, AllowGrayed = false;
    int SortColumn = -1;
    bool SortAscending = true;
    int MasterSortColumn = 0, SecondarySortColumn = 0;
    TGridStyle GridStyle = gsNone;
    bool ShowSortHeader = true, SelectSortColumn = true, DoubleBuffer = false;
    bool BorderSelect = false, RefreshWhenReady = false;
    TWhenUseFont WhenUseCustomFont = ufNever;
    bool ColumnFit = false;
    int KeyColumn = -1;
    TLVColumnClickEvent OnColumnClick{};
    TLVSelectItemEvent OnSelectItem{};
    TSortFormatEvent OnGetSortFormat{};
    TSortCompareEvent OnSortCompare{};
    TNotifyHandler OnSortOrderChanged{};
    TGetItemTextEvent OnGetItemText{};
    TNotifyHandler OnRefreshAddItems{}, OnListViewReady{};
    TAllowUserChangeStateEvent OnAllowUserChangeState{};
    TDropFilesEvent OnDropFiles{};
};
