// The order and widths of a list view's columns as a value, and their place in the settings
// store. Stored data is bounded: counts past the columns, IDs no column has and widths out of
// range are skipped.
#pragma once

#include "classlib/ListView.h"

#include <string>
#include <vector>

// The columns as shown, from left to right: each one's collection ID and width. Count -1 means
// nothing is stored.
struct TListViewColumnsState {
    int Count = -1;
    std::vector<int> IDs;
    std::vector<int> Widths;
};

// The widest column the settings may give (the window takes widths of 16 bits).
constexpr int MaxStoredColumnWidth = 32767;

void GetListViewColumnsState(TCustomListView *listView, TListViewColumnsState &state);
// Gives the columns the stored IDs' places (only when the user may drag columns, FullDrag) and
// widths. Stored IDs are matched after shifting them by (smallest current ID - smallest stored
// ID), so that IDs stored by an earlier run whose IDs began elsewhere still match.
void SetListViewColumnsState(TCustomListView *listView, const TListViewColumnsState &state);
bool SameListViewColumnsState(const TListViewColumnsState &a, const TListViewColumnsState &b);

// Values Prefix + ".ColumnCount", ".Column<i>" and ".Column<i>.Width" of Section of the program's
// settings store; an empty Prefix is "<owner's name>.<list view's name>". Widths are stored with
// the screen's pixels per inch and scaled to the one that reads them (StoredPixels.h); without
// Widths each is stored as -1, which reading leaves as the list has it.
void SaveListViewColumns(TCustomListView *listView, const std::wstring &section,
                         const std::wstring &prefix, bool widths = true);
void LoadListViewColumns(TCustomListView *listView, const std::wstring &section,
                         const std::wstring &prefix);
