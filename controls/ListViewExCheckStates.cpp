// The check boxes of the rows: states from the shared state image list, toggled by a press on
// the box or by Space on the selected rows.
#include "ListViewEx.h"

#include "controls/CheckStateImages.h"

#include <map>

namespace {

// The shared lists by pixels per inch.
std::map<int, std::unique_ptr<TImageList>> &SharedCheckLists() {
    static std::map<int, std::unique_ptr<TImageList>> lists;
    return lists;
}

bool IsSharedCheckList(const TCustomImageList *images) {
    for (const auto &[ppi, list] : SharedCheckLists())
        if (list.get() == images) return true;
    return false;
}

} // namespace

TCustomImageList *SharedCheckImages(int pixelsPerInch) {
    std::unique_ptr<TImageList> &images = SharedCheckLists()[pixelsPerInch];
    if (!images) images = CreateCheckStateImages(-1, -1, CheckBoxSizeAt(pixelsPerInch));
    return images.get();
}

void TCustomListViewEx::SetCheckBoxesEx(bool value) {
    // Comes before the state images change, so anything those calls trigger already sees the new
    // setting.
    FCheckBoxesEx = value;
    // Turning the boxes off removes the state images only when they are a shared list, so a list
    // set by other code stays in place.
    if (value)
        SetStateImages(SharedCheckImages(CurrentPixelsPerInch()));
    else if (IsSharedCheckList(StateImages()))
        SetStateImages(nullptr);
    if (FWhenUseCustomFont != ufNever) Invalidate();
}

void TCustomListViewEx::ChangeScale(int m, int d) {
    TCustomListView::ChangeScale(m, d);
    // After rescaling, a shared list is swapped for the one made at the new pixels per inch; a
    // list set by other code is left alone.
    if (FCheckBoxesEx && IsSharedCheckList(StateImages()))
        SetStateImages(SharedCheckImages(CurrentPixelsPerInch()));
}

bool TCustomListViewEx::GetItemChecked(int index) const {
    const TListItem *item = Items()[index];
    // States 2 and 4 are the checked ones. A null row counts as unchecked.
    return item && (item->StateIndex() == 2 || item->StateIndex() == 4);
}

bool TCustomListViewEx::GetItemGrayed(int index) const {
    const TListItem *item = Items()[index];
    return item && (item->StateIndex() == 3 || item->StateIndex() == 4);
}

void TCustomListViewEx::SetItemChecked(int index, bool checked) {
    TListItem *item = Items()[index];
    if (!item) return;
    // The grayed flag is kept: a grayed row goes between 3 and 4, any other row between 1 and 2.
    if (GetItemGrayed(index))
        item->SetStateIndex(checked ? 4 : 3);
    else
        item->SetStateIndex(checked ? 2 : 1);
}

// The cycle is 1 → 2 → 1, or 1 → 2 → 4 → 1 when graying is allowed. Any other state, such as 3 or
// 0, goes to 1.
int TCustomListViewEx::NextCheckState(int state) const {
    if (state == 1) return 2;
    if (state == 2) return FAllowGrayed ? 4 : 1;
    return 1;
}

void TCustomListViewEx::ToggleItem(TListItem *item) {
    if (!item) return;
    bool allow = true;
    // The handler can set allow to false, which leaves the row as it is.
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
    // The first allowed row decides the new state for every row. For example, rows in states 1 and
    // 2 both end in state 2.
    const int state = NextCheckState(selected[first]->StateIndex());
    selected[first]->SetStateIndex(state);
    for (size_t i = first + 1; i < selected.size(); ++i) {
        TListItem *item = selected[i];
        // Aliveness is checked again after the handler, because the handler may delete or deselect
        // the row.
        if (alive(item) && item->Selected() && allowed(item) && alive(item))
            item->SetStateIndex(state);
    }
}

void TCustomListViewEx::KeyDown(TKeyEventArgs &args) {
    // Cleared on each key press, so a Space that toggled earlier cannot swallow a later character.
    FSpaceToggled = false;
    if (args.Key == VK_SPACE && (args.Shift & (ssShift | ssCtrl | ssAlt)) == 0 && !IsEditing() &&
        FCheckBoxesEx) {
        ToggleSelected();
        // Zeroing the key and returning keeps the base list from also acting on this Space.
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
