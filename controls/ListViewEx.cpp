#include "ListViewEx.h"

#include "classlib/Application.h"
#include "classlib/Bitmap.h"
#include "classlib/Canvas.h"
#include "classlib/Forms.h"
#include "classlib/SysUtils.h"
#include "classlib/Themes.h"
#include "controls/CheckStateImages.h"
#include "foundation/AppIni.h"
#include "foundation/LanguageConsts.h"
#include "foundation/StrUtilsEx.h"
#include "foundation/SysInfo.h"
#include "foundation/WindowUtils.h"

#include <oleauto.h>
#include <shellapi.h>
#include <vsstyle.h>
#include <vssym32.h>
#include <windowsx.h>

#include <algorithm>
#include <array>

namespace {

const wchar_t *const ResetColumnsText = L"ListView.ResetColumns=Reset columns";

const bool ConstantsRegistered = [] {
    RegisterLanguageConstants({ResetColumnsText});
    return true;
}();

// Posted to the list view's own window once it exists: the settings come after the window.
constexpr UINT CM_DEFERREDLOAD = WM_USER + 1;

const std::wstring ViewSection = L"View";
constexpr TColor cl3DLight = SysColor(COLOR_3DLIGHT);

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

// The names of the named components from the outermost owner down to Component.
std::wstring NamePath(const TComponent *component) {
    std::wstring path;
    for (const TComponent *c = component; c; c = c->Owner())
        if (!c->Name().empty()) path = path.empty() ? c->Name() : c->Name() + L"." + path;
    return path;
}

// Owned by a form, or by frames whose owners lead to a form.
bool IsOnForm(const TComponent *component) {
    for (const TComponent *owner = component->Owner(); owner; owner = owner->Owner()) {
        if (dynamic_cast<const TCustomForm *>(owner)) return true;
        if (!IsFrame(owner)) return false;
    }
    return false;
}

int CompareTexts(const std::wstring &a, const std::wstring &b) {
    int result = CompareStringW(LOCALE_USER_DEFAULT, 0, a.c_str(), static_cast<int>(a.size()),
                                b.c_str(), static_cast<int>(b.size()));
    return result == 0 ? 0 : result - CSTR_EQUAL;
}

// A date and time in the user's format; 0 when the text is empty or is none.
double DateValue(const std::wstring &text) {
    DATE value = 0;
    if (text.empty() ||
        FAILED(VarDateFromStr(const_cast<wchar_t *>(text.c_str()), LOCALE_USER_DEFAULT, 0, &value)))
        return 0.0;
    return value;
}

template <class T> int CompareValues(T a, T b) {
    return a < b ? -1 : b < a ? 1 : 0;
}

bool ValidFormat(TSortFormat format) {
    return format >= sfText && format <= sfFullCustom;
}

} // namespace

const TEnumInfo &GridStyleEnumInfo() {
    static const TEnumInfo info{{L"gsNone", L"gsVertical", L"gsHorizontal", L"gsBoth"}, 0};
    return info;
}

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
        std::wstring name(length + 1, L'\0');
        name.resize(DragQueryFileW(drop, i, name.data(), length + 1));
        if (!name.empty()) files.Add(name);
    }
    return files.Count() > 0;
}

TCustomImageList *SharedCheckImages() {
    static std::unique_ptr<TImageList> images = CreateCheckStateImages(-1, -1);
    return images.get();
}

TCustomListViewEx::TCustomListViewEx(TComponent *owner) : TCustomListView(owner) {
    FCustomFont.Assign(Font());
    FCustomFont.SetColor(clGrayText);
    FCustomFont.SetStyle(fsBold | fsUnderline);
    FCustomFont.OnChange = [this](TFont *) {
        if (FWhenUseCustomFont != ufNever) Invalidate();
    };
}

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
    if (args.Parent) SetParent(args.Parent);
}

// The view is stored while the window is still there: the window layer destroys it without
// passing its messages on once the control is going.
TCustomListViewEx::~TCustomListViewEx() {
    if (HandleAllocated()) SaveSettings();
    if (FAcceptsFiles && HandleAllocated()) DragAcceptFiles(Handle(), FALSE);
}

// --- settings -------------------------------------------------------------------------------

// The name path is only remembered for a list on a form (whose form may already be going).
bool TCustomListViewEx::CanStoreSettings() const {
    return FAutoStore && !FNamePath.empty() && AppIni->HasAppKey();
}

void TCustomListViewEx::LoadSettings() {
    bool loaded = false;
    Items().BeginUpdate();
    try {
        GetListViewColumnsState(this, FDefaultColumns);
        if (AppIni->HasAppKey() && IsOnForm(this)) {
            const std::wstring path = NamePath(this);
            if (FAutoStore) {
                LoadListViewColumns(this, ViewSection, path);
                int column = AppIni->ReadInteger(ViewSection, path + L".SortCol", FSortColumn);
                column = std::clamp(column, -1, Columns().Count() - 1);
                bool ascending = AppIni->ReadBool(ViewSection, path + L".SortAsc", true);
                SetSortOrder(column, ascending, -1, -1);
                SetGridStyle(static_cast<TGridStyle>(AppIni->ReadEnum(
                    ViewSection, path + L".GridStyle", FGridStyle, GridStyleEnumInfo())));
                loaded = true;
            }
            FNamePath = path;
        }
    } catch (...) {
        Items().EndUpdate();
        throw;
    }
    Items().EndUpdate();
    if (loaded) UpdateSortHeader();
    if (!FReadyDone) {
        FReadyDone = true;
        ListViewReady();
    }
}

void TCustomListViewEx::SaveSettings() noexcept {
    try {
        if (!CanStoreSettings()) return;
        SaveListViewColumns(this, ViewSection, FNamePath);
        AppIni->WriteInteger(ViewSection, FNamePath + L".SortCol", FSortColumn);
        AppIni->WriteBool(ViewSection, FNamePath + L".SortAsc", FSortAscending);
        AppIni->WriteEnum(ViewSection, FNamePath + L".GridStyle", GridStyleEnumInfo(), FGridStyle);
    } catch (...) {
        HandleWindowException();
    }
}

void TCustomListViewEx::ListViewReady() {
    if (FRefreshWhenReady) RefreshItems(FAutoSelectFirst);
    if (OnListViewReady) OnListViewReady(this);
}

// --- window ---------------------------------------------------------------------------------

void TCustomListViewEx::CreateWndDone() {
    TCustomListView::CreateWndDone();
    if (!FUpdatePending) {
        Items().BeginUpdate();
        FUpdatePending = true;
    }
    PostMessageW(Handle(), CM_DEFERREDLOAD, 0, 0);
    UpdateDragAccept();
}

void TCustomListViewEx::DestroyWnd() {
    if (FAcceptsFiles && HandleAllocated()) DragAcceptFiles(Handle(), FALSE);
    FAcceptsFiles = false;
    TCustomListView::DestroyWnd();
}

void TCustomListViewEx::UpdateDragAccept() {
    if (!HandleAllocated()) return;
    const bool accept = static_cast<bool>(FOnDropFiles);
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
    TCustomListView::Loaded();
    FCustomFont.SetName(Font().Name());
    FCustomFont.SetHeight(Font().Height());
}

void TCustomListViewEx::FontChanged() {
    TCustomListView::FontChanged();
    FCustomFont.SetName(Font().Name());
    FCustomFont.SetHeight(Font().Height());
    FCustomFont.SetCharset(Font().Charset());
}

void TCustomListViewEx::SetWhenUseCustomFont(TWhenUseFont value) {
    if (value == FWhenUseCustomFont) return;
    FWhenUseCustomFont = value;
    Invalidate();
}

void TCustomListViewEx::SetGridStyle(TGridStyle value) {
    if (value == FGridStyle) return;
    FGridStyle = value;
    Invalidate();
}

void TCustomListViewEx::SetShowSortHeader(bool value) {
    FShowSortHeader = value;
    if (HeaderHandle()) InvalidateRect(HeaderHandle(), nullptr, TRUE);
}

void TCustomListViewEx::SetSelectSortColumn(bool value) {
    FSelectSortColumn = value;
    UpdateSortHeader();
}

bool TCustomListViewEx::MouseOnStateIcon(LPARAM lp) {
    UINT flags = 0;
    return GetItemAt(GET_X_LPARAM(lp), GET_Y_LPARAM(lp), &flags) && (flags & LVHT_ONITEMSTATEICON);
}

LRESULT TCustomListViewEx::WndProc(UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case CM_DEFERREDLOAD:
        LoadSettings();
        if (FUpdatePending) {
            FUpdatePending = false;
            Items().EndUpdate();
        }
        UpdateSortHeader();
        if (FAutoSelectFirst && !Selected()) SelectFirstItem();
        return 0;
    case WM_DESTROY:
        if (!Recreating()) SaveSettings();
        break;
    case WM_DROPFILES: {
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

void TCustomListViewEx::KeyDown(TKeyEventArgs &args) {
    FSpaceToggled = false;
    if (args.Key == VK_SPACE && (args.Shift & (ssShift | ssCtrl | ssAlt)) == 0 && !IsEditing() &&
        FCheckBoxesEx) {
        ToggleSelected();
        args.Key = 0;
        FSpaceToggled = true;
        return;
    }
    TCustomListView::KeyDown(args);
}

// The character of a Space that toggled does not reach the list's type-ahead search.
void TCustomListViewEx::KeyPress(TKeyPressEventArgs &args) {
    if (std::exchange(FSpaceToggled, false) && args.Key == L' ') {
        args.Key = 0;
        return;
    }
    TCustomListView::KeyPress(args);
}

// --- check boxes ----------------------------------------------------------------------------

void TCustomListViewEx::SetCheckBoxesEx(bool value) {
    FCheckBoxesEx = value;
    if (value)
        SetStateImages(SharedCheckImages());
    else if (StateImages() == SharedCheckImages())
        SetStateImages(nullptr);
    if (FWhenUseCustomFont != ufNever) Invalidate();
}

bool TCustomListViewEx::GetItemChecked(int index) const {
    const TListItem *item = Items()[index];
    return item && (item->StateIndex() == 2 || item->StateIndex() == 4);
}

bool TCustomListViewEx::GetItemGrayed(int index) const {
    const TListItem *item = Items()[index];
    return item && (item->StateIndex() == 3 || item->StateIndex() == 4);
}

void TCustomListViewEx::SetItemChecked(int index, bool checked) {
    TListItem *item = Items()[index];
    if (!item) return;
    if (GetItemGrayed(index))
        item->SetStateIndex(checked ? 4 : 3);
    else
        item->SetStateIndex(checked ? 2 : 1);
}

int TCustomListViewEx::NextCheckState(int state) const {
    if (state == 1) return 2;
    if (state == 2) return FAllowGrayed ? 4 : 1;
    return 1;
}

void TCustomListViewEx::ToggleItem(TListItem *item) {
    if (!item) return;
    bool allow = true;
    if (OnAllowUserChangeState) OnAllowUserChangeState(this, item, allow);
    if (allow) item->SetStateIndex(NextCheckState(item->StateIndex()));
}

void TCustomListViewEx::ToggleSelected() {
    std::vector<TListItem *> selected = GetSelectedItems();
    if (selected.empty()) return;
    if (OnBeforeToggle) OnBeforeToggle(this);
    try {
        ToggleItems(selected);
    } catch (...) {
        if (OnAfterToggle) OnAfterToggle(this);
        throw;
    }
    if (OnAfterToggle) OnAfterToggle(this);
}

void TCustomListViewEx::ToggleItems(const std::vector<TListItem *> &selected) {
    if (selected.size() == 1) {
        ToggleItem(selected.front());
        return;
    }
    // A handler may delete rows: a row is only touched again while it is still in the list.
    const unsigned removals = Items().Removals();
    auto alive = [&](TListItem *item) {
        return Items().Removals() == removals || Items().Contains(item);
    };
    auto allowed = [&](TListItem *item) {
        bool allow = true;
        if (OnAllowUserChangeState) OnAllowUserChangeState(this, item, allow);
        return allow;
    };
    size_t first = 0;
    while (first < selected.size() && !(alive(selected[first]) && allowed(selected[first])))
        ++first;
    if (first == selected.size()) return;
    const int state = NextCheckState(selected[first]->StateIndex());
    selected[first]->SetStateIndex(state);
    for (size_t i = first + 1; i < selected.size(); ++i) {
        TListItem *item = selected[i];
        if (alive(item) && item->Selected() && allowed(item) && alive(item))
            item->SetStateIndex(state);
    }
}

// --- sorting --------------------------------------------------------------------------------

void TCustomListViewEx::SetSortColumn(int value) {
    if (value == FSortColumn) return;
    FSortColumn = value;
    SortOrderChanged();
}

void TCustomListViewEx::SetSortAscending(bool value) {
    if (value == FSortAscending) return;
    FSortAscending = value;
    SortOrderChanged();
}

void TCustomListViewEx::SetMasterSortColumn(int value) {
    if (value == FMasterSortColumn) return;
    FMasterSortColumn = value;
    SortOrderChanged();
}

void TCustomListViewEx::SetSecondarySortColumn(int value) {
    if (value == FSecondarySortColumn) return;
    FSecondarySortColumn = value;
    SortOrderChanged();
}

void TCustomListViewEx::SetSortOrder(int column, bool ascending, int master, int secondary) {
    if (master == -1) master = FMasterSortColumn;
    if (secondary == -1) secondary = FSecondarySortColumn;
    if (column == FSortColumn && ascending == FSortAscending && master == FMasterSortColumn &&
        secondary == FSecondarySortColumn)
        return;
    FSortColumn = column;
    FSortAscending = ascending;
    FMasterSortColumn = master;
    FSecondarySortColumn = secondary;
    SortOrderChanged();
}

void TCustomListViewEx::SortOrderChanged() {
    if (ComponentState() & csLoading) return;
    UpdateSortHeader();
    if (FAutoSort) Sort(true);
    if (OnSortOrderChanged) OnSortOrderChanged(this);
}

TSortFormat TCustomListViewEx::GetSortFormat(int column) {
    TSortFormat format = sfText;
    if (OnGetSortFormat) OnGetSortFormat(this, column, format);
    return format;
}

void TCustomListViewEx::FullCustomCompare(int, TListItem *, TListItem *, int &result) {
    result = 0;
}

void TCustomListViewEx::UpdateSortHeader() {
    if (HeaderHandle()) InvalidateRect(HeaderHandle(), nullptr, TRUE);
    if (FSelectSortColumn && IsWinXPOrLater() && HandleAllocated())
        SendMessageW(Handle(), LVM_SETSELECTEDCOLUMN, static_cast<WPARAM>(FSortColumn), 0);
}

void TCustomListViewEx::Sort(bool keepSelectionVisible) {
    const int count = Columns().Count();
    if (FSortColumn < 0 || FSortColumn >= count) return;
    TListItem *selected = Selected();
    const TSortFormat format = GetSortFormat(FSortColumn);
    const bool ascending = FSortAscending;
    if (format == sfFullCustom) {
        const int column = FSortColumn;
        CustomSort([&](TListItem *a, TListItem *b) {
            int result = 0;
            FullCustomCompare(column, a, b, result);
            return ascending ? result : -result;
        });
    } else if (format == sfCustom && !OnSortCompare) {
        return;
    } else {
        std::vector<TSortFormat> formats(static_cast<size_t>(count));
        for (int i = 0; i < count; ++i)
            formats[i] = i == FSortColumn ? format : GetSortFormat(i);
        // The compared columns in turn: sort column, master, secondary (each once).
        std::vector<int> keys{FSortColumn};
        if (FMasterSortColumn != FSortColumn) keys.push_back(FMasterSortColumn);
        if (FSecondarySortColumn != FSortColumn && FSecondarySortColumn != FMasterSortColumn)
            keys.push_back(FSecondarySortColumn);
        for (int &key : keys)
            if (key < 0 || key >= count) key = -1;
        for (int key : keys)
            if (key >= 0 && !ValidFormat(formats[key]))
                throw EAssertionFailed(L"Unknown sort compare method");
        // Numbers and dates are read once per row, not once per comparison.
        const int rows = Items().Count();
        std::vector<std::vector<double>> values(keys.size());
        for (size_t k = 0; k < keys.size(); ++k) {
            if (keys[k] < 0) continue;
            const TSortFormat f = formats[keys[k]];
            if (f != sfDateTime && f != sfNumericInteger) continue;
            values[k].resize(static_cast<size_t>(rows));
            for (int i = 0; i < rows; ++i) {
                const std::wstring &text = Items()[i]->CellText(keys[k]);
                values[k][i] =
                    f == sfDateTime
                        ? DateValue(text)
                        : ParseLeadingInt(text, 0, pliSkipBlanks | pliAllowSign | pliAllowHex);
            }
        }
        auto compareOn = [&](size_t k, TListItem *a, TListItem *b) {
            const int column = keys[k];
            if (column < 0) return 0;
            int result = 0;
            switch (formats[column]) {
            case sfText:
                return CompareTexts(a->CellText(column), b->CellText(column));
            case sfDateTime:
            case sfNumericInteger:
                return CompareValues(values[k][a->Index()], values[k][b->Index()]);
            case sfCustom:
                if (OnSortCompare) OnSortCompare(this, column, a, b, result);
                return result;
            default:
                FullCustomCompare(column, a, b, result);
                return result;
            }
        };
        CustomSort([&](TListItem *a, TListItem *b) {
            int result = 0;
            for (size_t k = 0; k < keys.size() && result == 0; ++k)
                result = compareOn(k, a, b);
            return ascending ? result : -result;
        });
    }
    if (keepSelectionVisible && selected) selected->MakeVisible(false);
}

void TCustomListViewEx::ColClick(TListColumn *column) {
    const int index = column->Index();
    SetSortOrder(index, index == FSortColumn ? !FSortAscending : true, -1, -1);
    TCustomListView::ColClick(column);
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
    if (!data) return nullptr;
    for (int i = 0; i < Items().Count(); ++i)
        if (Items()[i]->Data() == data) return Items()[i];
    return nullptr;
}

void TCustomListViewEx::SelectItem(TListItem *item) {
    SetSelected(item);
    if (!item) return;
    SetItemFocused(item);
    item->MakeVisible(false);
}

void TCustomListViewEx::SelectItemIndex(int index) {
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
    if (item == Selected())
        DeleteSelected();
    else
        Items().Delete(item->Index());
}

void TCustomListViewEx::DeleteItemByData(TObject *data, bool freeObject) {
    DeleteItem(FindItemByData(data));
    if (freeObject) delete data;
}

void TCustomListViewEx::DeleteSelectedItems(bool freeData) {
    TListItem *first = Selected();
    if (!first) return;
    const int index = first->Index();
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
    if (column >= 0 && column < Columns().Count()) Columns().Items(column)->SetCaption(caption);
}

void TCustomListViewEx::AddItems() {
    DoRefreshAddItems();
}

void TCustomListViewEx::DoRefreshAddItems() {
    if (OnRefreshAddItems) OnRefreshAddItems(this);
}

void TCustomListViewEx::RefreshItems(bool selectFirst) {
    Items().BeginUpdate();
    try {
        Items().Clear();
        AddItems();
        if (FSortColumn != -1) Sort(true);
        if (selectFirst) SelectFirstItem();
    } catch (...) {
        Items().EndUpdate();
        throw;
    }
    Items().EndUpdate();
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

// --- column menu ----------------------------------------------------------------------------

void TCustomListViewEx::ApplyColumnState(const TListViewColumnsState &state) {
    SetListViewColumnsState(this, state);
    Invalidate();
}

// The menu of the header: an item per column that shows or hides it, and "Reset columns"
// while the layout differs from the one the window was made with.
void TCustomListViewEx::ColRightClick(TListColumn *, POINT point) {
    const bool canReset = FDefaultColumns.Count >= 0;
    if ((!FAutoColSetup && !canReset) || Columns().Count() == 0) return;
    if (!FColumnMenu) FColumnMenu = new TMyPopupMenu(this);
    TMenuItem *root = FColumnMenu->Items();
    root->Clear();
    auto add = [&](const std::wstring &caption) {
        auto *item = new TMenuItem(FColumnMenu);
        item->SetCaption(caption);
        root->Add(item);
        return item;
    };
    if (FAutoColSetup)
        for (int i = 0; i < Columns().Count(); ++i) {
            TListColumn *column = Columns().Items(i);
            TMenuItem *item = add(column->Caption());
            item->SetChecked(column->Width() > 3);
            item->OnClick = [this, id = column->ID()](TObject *) {
                if (auto *column = static_cast<TListColumn *>(Columns().FindItemID(id))) {
                    const int width = column->Width();
                    column->SetWidth(width < 0 || width > 3 ? 0 : 100);
                }
            };
        }
    if (canReset) {
        if (FAutoColSetup) add(L"-");
        TMenuItem *reset = add(GetLocalizedText(ResetColumnsText));
        TListViewColumnsState now;
        GetListViewColumnsState(this, now);
        reset->SetEnabled(!SameListViewColumnsState(now, FDefaultColumns));
        reset->OnClick = [this](TObject *) { ApplyColumnState(FDefaultColumns); };
    }
    POINT screen = point;
    ClientToScreen(Handle(), &screen);
    FColumnMenu->SetPopupComponent(this);
    FColumnMenu->Popup(screen.x, screen.y);
    FColumnMenuShown = true;
}

void TCustomListViewEx::DoContextPopup(POINT mousePos, bool &handled) {
    if (std::exchange(FColumnMenuShown, false)) {
        handled = true;
        return;
    }
    const bool fromKeyboard = mousePos.x == -1 && mousePos.y == -1;
    if (fromKeyboard || ChildWindowFromPoint(Handle(), mousePos) == Handle()) {
        TCustomListView::DoContextPopup(mousePos, handled);
        return;
    }
    ColRightClick(nullptr, mousePos);
    FColumnMenuShown = false;
    handled = true;
}

// --- cell texts and drawing -----------------------------------------------------------------

void TCustomListViewEx::GetDispInfo(NMLVDISPINFOW &info) {
    if (OnGetDispInfo) OnGetDispInfo(this);
    if (!OnGetItemText || !(info.item.mask & LVIF_TEXT)) {
        TCustomListView::GetDispInfo(info);
        return;
    }
    TCustomListView::GetDispInfo(info);
    TListItem *item = ItemOf(info.item.iItem, info.item.lParam);
    if (!item) return;
    std::wstring text = item->CellText(info.item.iSubItem);
    OnGetItemText(this, item, info.item.iSubItem, text);
    // A request without room gets nothing, and the window keeps no text from it.
    if (!info.item.pszText || info.item.cchTextMax <= 0) return;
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
        args.Result |= CDRF_NOTIFYITEMDRAW | CDRF_NOTIFYPOSTPAINT;
        break;
    case CDDS_POSTPAINT:
        if (FGridStyle != gsNone && !OnCustomDraw &&
            (FGridStyle == gsVertical || FGridStyle == gsBoth))
            DrawVerticalGrid(draw);
        break;
    case CDDS_ITEMPREPAINT: {
        args.Result |= CDRF_NOTIFYPOSTPAINT;
        if (!FCheckBoxesEx || FWhenUseCustomFont == ufNever) break;
        const int index = static_cast<int>(draw.nmcd.dwItemSpec);
        const bool checked = GetItemChecked(index);
        TFont &font = (checked && FWhenUseCustomFont == ufWhenChecked) ||
                              (!checked && FWhenUseCustomFont == ufWhenUnchecked)
                          ? FCustomFont
                          : Font();
        SelectObject(draw.nmcd.hdc, font.Handle());
        draw.clrText = ColorToRGB(font.Color());
        args.Result |= CDRF_NEWFONT;
        break;
    }
    case CDDS_ITEMPOSTPAINT:
        if (FGridStyle == gsHorizontal || FGridStyle == gsBoth) {
            RECT bounds{LVIR_BOUNDS, 0, 0, 0};
            if (!SendMessageW(Handle(), LVM_GETITEMRECT, draw.nmcd.dwItemSpec,
                              reinterpret_cast<LPARAM>(&bounds)))
                break;
            TCanvas canvas(draw.nmcd.hdc);
            canvas.Pen().SetColor(cl3DLight);
            canvas.MoveTo(0, bounds.bottom - 1);
            canvas.LineTo(ClientWidth(), bounds.bottom - 1);
        }
        break;
    default:
        break;
    }
}

void TCustomListViewEx::DrawVerticalGrid(const NMLVCUSTOMDRAW &draw) {
    HWND header = HeaderHandle();
    if (!header) return;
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
        MapWindowPoints(header, Handle(), reinterpret_cast<POINT *>(&cell), 2);
        canvas.MoveTo(cell.right - 1, top);
        canvas.LineTo(cell.right - 1, draw.nmcd.rc.bottom);
    }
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
        int gx = themed ? width - glyph->Width() - (pressed ? 7 : 8) : width - glyph->Width() - 3;
        int gy = (height - glyph->Height()) / 2 + (themed && pressed ? 1 : 0);
        canvas.Draw(gx, gy, glyph);
    }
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
    HDC dc = GetDC(header);
    BitBlt(dc, destX, destY, width, height, canvas.Handle(), 0, 0, SRCCOPY);
    ReleaseDC(header, dc);
}
