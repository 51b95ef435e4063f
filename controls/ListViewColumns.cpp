/*
 * Turns a list view's column order and widths into a TListViewColumnsState and back, and keeps
 * that state in the program's settings store. Saving takes a snapshot in shown order and writes a
 * count, the screen's pixels per inch and one ID and width per column under a name built by
 * ColumnsPrefix. Loading reads the same keys, bounds the count, scales each width from the stored
 * pixels per inch to the screen's, and hands the state to SetListViewColumnsState. That function
 * matches stored IDs to current columns, moves columns only when FullDrag allows it, and changes
 * only widths that are in range and differ.
 */
#include "ListViewColumns.h"

#include "classlib/Application.h"
#include "classlib/SysUtils.h"
#include "controls/StoredPixels.h"
#include "foundation/AppIni.h"

#include <algorithm>
#include <climits>
#include <cstdint>

namespace {

// A non-empty prefix is used as given; otherwise the key is "<owner>.<name>", and a list with no
// owner gets ".<name>".
std::wstring ColumnsPrefix(TCustomListView *listView, const std::wstring &prefix) {
    if (!prefix.empty()) return prefix;
    std::wstring owner = listView->Owner() ? listView->Owner()->Name() : std::wstring();
    return owner + L"." + listView->Name();
}

// Takes the column out and puts it back at position, clamped to the shortened order; for example
// {0,1,2} with column 2 at 0 gives {2,0,1}. A column not in the order leaves it unchanged.
void MoveColumn(std::vector<int> &order, int column, int position) {
    auto it = std::find(order.begin(), order.end(), column);
    if (it == order.end()) return;
    order.erase(it);
    position = std::clamp(position, 0, static_cast<int>(order.size()));
    order.insert(order.begin() + position, column);
}

} // namespace

void GetListViewColumnsState(TCustomListView *listView, TListViewColumnsState &state) {
    const TListColumns &columns = listView->Columns();
    state.Count = columns.Count();
    state.IDs.clear();
    state.Widths.clear();
    // Walking Order() rather than the collection makes IDs[i] and Widths[i] describe the i-th
    // column from the left.
    for (int index : columns.Order()) {
        state.IDs.push_back(columns.Items(index)->ID());
        state.Widths.push_back(columns.Items(index)->Width());
    }
}

void SetListViewColumnsState(TCustomListView *listView, const TListViewColumnsState &state) {
    TListColumns &columns = listView->Columns();
    // The loop bound is the least of the stored count, the current column count and the stored
    // IDs; a count of -1 or an empty ID list returns before anything changes.
    const int count =
        std::min({std::max(state.Count, -1), columns.Count(), static_cast<int>(state.IDs.size())});
    if (count <= 0) return;
    // IDs come from outside: the shift and the shifted IDs are worked out in 64 bits.
    int64_t storedLow = 0, currentLow = 0;
    bool anyStored = false;
    // The smallest stored ID, with -1 entries ignored; for example stored {5,7,6} against current
    // IDs 0 to 2 gives a shift of -5, so 5 matches 0.
    for (int i = 0; i < count; ++i)
        if (state.IDs[i] != -1) {
            storedLow = anyStored ? std::min<int64_t>(storedLow, state.IDs[i]) : state.IDs[i];
            anyStored = true;
        }
    for (int i = 0; i < columns.Count(); ++i)
        currentLow =
            i == 0 ? columns.Items(0)->ID() : std::min<int64_t>(currentLow, columns.Items(i)->ID());
    const int64_t shift = currentLow - storedLow;
    // Every change of the window lays its header out anew: the order is worked out on a copy
    // and given once, and only widths that differ are set.
    const std::vector<int> shown = columns.Order();
    std::vector<int> order = shown;
    for (int i = 0; i < count; ++i) {
        if (state.IDs[i] == -1) continue;
        const int64_t id = state.IDs[i] + shift;
        // An ID pushed outside the int range by the shift can match no column and is skipped.
        if (id < INT_MIN || id > INT_MAX) continue;
        auto *column = static_cast<TListColumn *>(columns.FindItemID(static_cast<int>(id)));
        if (!column) continue;
        // The i-th stored entry asks for the i-th place from the left.
        if (listView->FullDrag()) MoveColumn(order, column->Index(), i);
        if (i < static_cast<int>(state.Widths.size()) && state.Widths[i] >= 0 &&
            state.Widths[i] <= MaxStoredColumnWidth && state.Widths[i] != column->Width())
            column->SetWidth(state.Widths[i]);
    }
    // The header is given a new order only when a column actually moved.
    if (order != shown) columns.SetOrder(order);
}

bool SameListViewColumnsState(const TListViewColumnsState &a, const TListViewColumnsState &b) {
    return a.Count == b.Count && a.IDs == b.IDs && a.Widths == b.Widths;
}

void SaveListViewColumns(TCustomListView *listView, const std::wstring &section,
                         const std::wstring &prefix, bool widths) {
    const std::wstring name = ColumnsPrefix(listView, prefix);
    TListViewColumnsState state;
    GetListViewColumnsState(listView, state);
    AppIni->WriteInteger(section, name + L".ColumnCount", state.Count);
    WriteStoredPixelsPerInch(section, name);
    // Each column's ID goes under ".Column<i>", and its width, or -1 when widths are not kept,
    // goes under ".Column<i>.Width".
    for (int i = 0; i < state.Count; ++i) {
        const std::wstring column = name + L".Column" + IntToStr(i);
        AppIni->WriteInteger(section, column, state.IDs[i]);
        AppIni->WriteInteger(section, column + L".Width", widths ? state.Widths[i] : -1);
    }
}

void LoadListViewColumns(TCustomListView *listView, const std::wstring &section,
                         const std::wstring &prefix) {
    const std::wstring name = ColumnsPrefix(listView, prefix);
    TListViewColumnsState state;
    // A missing ".ColumnCount" reads as -1 and ends loading; a stored count above the current
    // columns is cut down to them.
    state.Count = std::clamp(AppIni->ReadInteger(section, name + L".ColumnCount", -1), -1,
                             listView->Columns().Count());
    if (state.Count < 0) return;
    const int storedPpi = ReadStoredPixelsPerInch(section, name);
    for (int i = 0; i < state.Count; ++i) {
        const std::wstring column = name + L".Column" + IntToStr(i);
        // Missing entries read as -1, which SetListViewColumnsState skips.
        state.IDs.push_back(AppIni->ReadInteger(section, column, -1));
        const int width = AppIni->ReadInteger(section, column + L".Width", -1);
        // Out of range before scaling is out of range: the scaling must not bring it back.
        state.Widths.push_back(width > MaxStoredColumnWidth
                                   ? width
                                   : ScaleStoredPixels(width, storedPpi, Screen->PixelsPerInch()));
    }
    SetListViewColumnsState(listView, state);
}
