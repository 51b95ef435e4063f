// The sort order (the clicked column, then the master and secondary columns to break ties) and
// the comparison of the rows by each column's format.
#include "ListViewEx.h"

#include "classlib/SysUtils.h"
#include "foundation/StrUtilsEx.h"

#include <oleauto.h>

namespace {

// CompareStringW returns CSTR_LESS_THAN, CSTR_EQUAL or CSTR_GREATER_THAN (1, 2, 3), so subtracting
// CSTR_EQUAL gives -1, 0 or 1. A failed call returns 0 and is mapped to 0, so the two texts rank
// as equal.
int CompareTexts(const std::wstring &a, const std::wstring &b) {
    int result = CompareStringW(LOCALE_USER_DEFAULT, 0, a.c_str(), static_cast<int>(a.size()),
                                b.c_str(), static_cast<int>(b.size()));
    return result == 0 ? 0 : result - CSTR_EQUAL;
}

// A date and time in the user's format; 0 when the text is empty or is none.
double DateValue(const std::wstring &text) {
    // Every row whose text does not parse gets the same value 0, so such rows tie with each other
    // and with a real date whose value is 0.
    DATE value = 0;
    if (text.empty() ||
        FAILED(VarDateFromStr(const_cast<wchar_t *>(text.c_str()), LOCALE_USER_DEFAULT, 0, &value)))
        return 0.0;
    return value;
}

// Uses only operator< and gives -1, 0 or 1, for example CompareValues(3.0, 5.0) is -1 and
// CompareValues(5.0, 5.0) is 0.
template <class T> int CompareValues(T a, T b) {
    return a < b ? -1 : b < a ? 1 : 0;
}

// Relies on the enumerators from sfText to sfFullCustom being contiguous in declaration order.
bool ValidFormat(TSortFormat format) {
    return format >= sfText && format <= sfFullCustom;
}

} // namespace

// This setter and the three after it return early on an unchanged value, so SortOrderChanged, with
// its header update, re-sort and event, runs only on a real change.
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

// A master or secondary of -1 keeps the current column. All four values are compared together, so
// a combined change raises SortOrderChanged once instead of up to four times through the separate
// setters.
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
    // While the component is being loaded, its properties arrive in any order, so nothing is
    // updated or sorted until loading ends.
    if (ComponentState() & csLoading) return;
    UpdateSortHeader();
    if (FAutoSort) Sort(true);
    // The sort glyph moved to another header.
    FitColumnsLater();
    if (OnSortOrderChanged) OnSortOrderChanged(this);
}

TSortFormat TCustomListViewEx::GetSortFormat(int column) {
    TSortFormat format = sfText;
    // The handler may replace the default sfText for any column; it is asked again on every Sort.
    if (OnGetSortFormat) OnGetSortFormat(this, column, format);
    return format;
}

void TCustomListViewEx::FullCustomCompare(int, TListItem *, TListItem *, int &result) {
    // Gives 0 for every pair, so on its own it ranks no row before another.
    result = 0;
}

void TCustomListViewEx::Sort(bool keepSelectionVisible) {
    const int count = Columns().Count();
    // A sort column of -1, or one beyond the last column, leaves the rows as they are and does not
    // scroll to the selection.
    if (FSortColumn < 0 || FSortColumn >= count) return;
    TListItem *selected = Selected();
    const TSortFormat format = GetSortFormat(FSortColumn);
    const bool ascending = FSortAscending;
    // With sfFullCustom the whole comparison is handed to FullCustomCompare for the sort column;
    // the master and secondary columns are not consulted.
    if (format == sfFullCustom) {
        const int column = FSortColumn;
        CustomSort([&](TListItem *a, TListItem *b) {
            int result = 0;
            FullCustomCompare(column, a, b, result);
            return ascending ? result : -result;
        });
    } else if (format == sfCustom && !OnSortCompare) {
        // No handler means no way to compare, so the rows are not sorted at all.
        return;
    } else {
        std::vector<TSortFormat> formats(static_cast<size_t>(count));
        for (int i = 0; i < count; ++i)
            formats[i] = i == FSortColumn ? format : GetSortFormat(i);
        // The compared columns in turn: sort column, master, secondary (each once).
        std::vector<int> keys{FSortColumn};
        // Example: sort column 2, master 0 and secondary 2 give keys {2, 0}; the secondary is
        // dropped as a duplicate of the sort column.
        if (FMasterSortColumn != FSortColumn) keys.push_back(FMasterSortColumn);
        if (FSecondarySortColumn != FSortColumn && FSecondarySortColumn != FMasterSortColumn)
            keys.push_back(FSecondarySortColumn);
        // Master or secondary columns out of range become -1, which compareOn treats as a tie.
        for (int &key : keys)
            if (key < 0 || key >= count) key = -1;
        // The check runs before any rows are read, so an unknown format throws without sorting
        // anything.
        for (int key : keys)
            if (key >= 0 && !ValidFormat(formats[key]))
                throw EAssertionFailed(L"Unknown sort compare method");
        // Numbers and dates are read once per row, not once per comparison.
        const int rows = Items().Count();
        // values[k] belongs to key position k, not to a column index, and is filled only for date
        // and integer keys; the other entries stay empty and are never indexed.
        std::vector<std::vector<double>> values(keys.size());
        for (size_t k = 0; k < keys.size(); ++k) {
            if (keys[k] < 0) continue;
            const TSortFormat f = formats[keys[k]];
            if (f != sfDateTime && f != sfNumericInteger) continue;
            values[k].resize(static_cast<size_t>(rows));
            for (int i = 0; i < rows; ++i) {
                const std::wstring &text = Items()[i]->CellText(keys[k]);
                // Integers are kept as double, so one vector type holds both dates and numbers,
                // and CompareValues serves both.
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
                // The cached value is looked up by the row's Index, the position it had when the
                // values were read.
                return CompareValues(values[k][a->Index()], values[k][b->Index()]);
            case sfCustom:
                // A master or secondary column of sfCustom without a handler compares as equal.
                if (OnSortCompare) OnSortCompare(this, column, a, b, result);
                return result;
            default:
                // Reached for sfFullCustom when it is the format of a master or secondary column.
                FullCustomCompare(column, a, b, result);
                return result;
            }
        };
        CustomSort([&](TListItem *a, TListItem *b) {
            int result = 0;
            // The first key that differs decides. Descending order negates the final result, so
            // the tie-breaking columns are reversed too. Example: when rows tie on key 0 and key 1
            // gives -1, descending order returns 1.
            for (size_t k = 0; k < keys.size() && result == 0; ++k)
                result = compareOn(k, a, b);
            return ascending ? result : -result;
        });
    }
    // The selected row was captured before the sort, so it is scrolled to at its new position.
    if (keepSelectionVisible && selected) selected->MakeVisible(false);
}

void TCustomListViewEx::ColClick(TListColumn *column) {
    const int index = column->Index();
    // Clicking the current sort column flips the direction, and clicking any other column starts
    // ascending. The -1 arguments keep the master and secondary columns. The inherited handler
    // runs after the sort.
    SetSortOrder(index, index == FSortColumn ? !FSortAscending : true, -1, -1);
    TCustomListView::ColClick(column);
}
