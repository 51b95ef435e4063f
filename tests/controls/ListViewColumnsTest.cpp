// The columns' order and widths as a value, given to a shown list: the list shows the state,
// and its window is told only what differs from what it shows.
#include "controls/ListViewColumns.h"

#include "ViewsTestSupport.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include <vector>

namespace {

// Counts the changes of its columns that a list's window is told of.
struct TColumnChanges : TObject {
    int Count = 0;
    void Hook(TObject *, TMessage &message, bool &) {
        if (message.Msg == LVM_SETCOLUMNWIDTH || message.Msg == LVM_SETCOLUMNORDERARRAY) ++Count;
    }
};

TEST(ListViewColumns, AShownListTakesTheStateAndOnlyWhatDiffers) {
    TTestForm form(L"ColumnsForm", 400, 200);
    auto *list = new TListView(&form, {.Parent = &form,
                                       .Align = alClient,
                                       .Columns = {{L"A", 100}, {L"B", 80}, {L"C", 60}},
                                       .FullDrag = true});
    form.ShowNow();
    TColumnChanges changes;
    list->AddMessageHook(TMessageHook(&changes, &TColumnChanges::Hook));
    // IDs are stored in the order shown, each with its width.
    struct {
        const char *Name;
        TListViewColumnsState State;
        std::vector<int> Order, Widths;
        int Changes;
    } cases[] = {
        {"as shown", {3, {0, 1, 2}, {100, 80, 60}}, {0, 1, 2}, {100, 80, 60}, 0},
        {"moved, one width", {3, {2, 0, 1}, {60, 120, 80}}, {2, 0, 1}, {120, 80, 60}, 2},
        {"the same again", {3, {2, 0, 1}, {60, 120, 80}}, {2, 0, 1}, {120, 80, 60}, 0},
        {"widths only", {3, {2, 0, 1}, {70, 110, 90}}, {2, 0, 1}, {110, 90, 70}, 3},
        {"back in place", {3, {0, 1, 2}, {110, 90, 70}}, {0, 1, 2}, {110, 90, 70}, 1},
    };
    for (const auto &c : cases) {
        changes.Count = 0;
        SetListViewColumnsState(list, c.State);
        EXPECT_EQ(list->Columns().Order(), c.Order) << c.Name;
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(list->Columns().Items(i)->Width(), c.Widths[i]) << c.Name << " " << i;
        EXPECT_EQ(changes.Count, c.Changes) << c.Name;
        TListViewColumnsState shown;
        GetListViewColumnsState(list, shown);
        EXPECT_TRUE(SameListViewColumnsState(shown, c.State)) << c.Name;
    }
}

} // namespace
