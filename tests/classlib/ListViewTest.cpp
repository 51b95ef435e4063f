// The list view keeps its rows and columns as objects: the window shows their texts, and
// rows, selection, check state, widths and column order come back after a re-creation of the
// window. Sorting goes through the rows, whatever the comparison says.
#include "classlib/Application.h"
#include "classlib/ListView.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

struct TListForm {
    TListForm() {
        Form = std::make_unique<TForm>(nullptr);
        Form->SetBounds(0, 0, 400, 300);
        List = new TListView(Form.get());
        List->SetParent(Form.get());
        List->SetBounds(5, 5, 380, 250);
        for (const wchar_t *caption : {L"Name", L"Size", L"Kind"}) {
            TListColumn *column = List->Columns().Add();
            column->SetCaption(caption);
            column->SetWidth(90);
        }
    }
    void AddRows(std::initializer_list<std::vector<std::wstring>> rows) {
        for (auto &row : rows) {
            TListItem *item = List->Items().Add();
            item->SetCaption(row[0]);
            for (size_t i = 1; i < row.size(); ++i)
                item->AddSubItem(row[i]);
        }
    }
    void Show() {
        Form->FinishLoad();
        Form->Show();
        Application->ProcessMessages();
    }
    // What the window shows in a cell (asked through the window, as a screen reader would).
    std::wstring Shown(int row, int column) {
        wchar_t text[64] = L"?";
        LVITEMW item{};
        item.iSubItem = column;
        item.pszText = text;
        item.cchTextMax = 64;
        SendMessageW(List->Handle(), LVM_GETITEMTEXTW, row, reinterpret_cast<LPARAM>(&item));
        return text;
    }
    std::vector<std::wstring> ShownColumn(int column) {
        std::vector<std::wstring> texts;
        int count = static_cast<int>(SendMessageW(List->Handle(), LVM_GETITEMCOUNT, 0, 0));
        for (int i = 0; i < count; ++i)
            texts.push_back(Shown(i, column));
        return texts;
    }
    std::unique_ptr<TForm> Form;
    TListView *List;
};

TEST(ListView, WindowShowsTheRowsAndFollowsTheirChanges) {
    TListForm f;
    f.AddRows({{L"alpha", L"1", L"file"}, {L"beta"}});
    f.Show();
    EXPECT_EQ(f.ShownColumn(0), (std::vector<std::wstring>{L"alpha", L"beta"}));
    EXPECT_EQ(f.Shown(0, 2), L"file");
    EXPECT_EQ(f.Shown(1, 2), L"");
    TListItem *beta = f.List->Items()[1];
    beta->SetSubItem(1, L"folder"); // adds the empty sub-item 0 on the way
    beta->SetCaption(L"gamma");
    EXPECT_EQ(beta->SubItemCount(), 2);
    EXPECT_EQ(f.Shown(1, 0), L"gamma");
    EXPECT_EQ(f.Shown(1, 1), L"");
    EXPECT_EQ(f.Shown(1, 2), L"folder");
    // rows added and removed while the window exists
    f.List->Items().Insert(0)->SetCaption(L"first");
    f.List->Items().Delete(2);
    EXPECT_EQ(f.ShownColumn(0), (std::vector<std::wstring>{L"first", L"alpha"}));
    EXPECT_EQ(f.List->Items()[1]->Index(), 1);
    // a column added later shows the sub-items that were there
    f.List->Columns().Add()->SetCaption(L"More");
    f.List->Items()[1]->SetSubItem(2, L"x");
    EXPECT_EQ(f.Shown(1, 3), L"x");
    EXPECT_EQ(f.Shown(1, 2), L"file");
}

TEST(ListView, RowsColumnsAndStatesOutliveTheWindow) {
    TListForm f;
    f.AddRows({{L"a", L"1"}, {L"b", L"2"}, {L"c", L"3"}});
    f.List->SetMultiSelect(true);
    f.List->SetFullDrag(true);
    f.Show();
    f.List->Items()[0]->SetSelected(true);
    f.List->Items()[2]->SetSelected(true);
    f.List->Items()[1]->SetStateIndex(2);
    f.List->Columns().Items(1)->SetWidth(33);
    f.List->Columns().SetOrder({2, 0, 1});
    HWND before = f.List->Handle();
    f.List->RecreateWnd();
    ASSERT_NE(f.List->Handle(), before);
    EXPECT_EQ(f.ShownColumn(1), (std::vector<std::wstring>{L"1", L"2", L"3"}));
    EXPECT_EQ(f.List->SelCount(), 2);
    EXPECT_TRUE(f.List->Items()[2]->Selected());
    EXPECT_EQ(f.List->Selected(), f.List->Items()[0]);
    EXPECT_EQ(f.List->GetNextSelected(f.List->Items()[0]), f.List->Items()[2]);
    EXPECT_EQ(SendMessageW(f.List->Handle(), LVM_GETITEMSTATE, 1, LVIS_STATEIMAGEMASK),
              INDEXTOSTATEIMAGEMASK(3)); // image 2
    EXPECT_EQ(f.List->Columns().Items(1)->Width(), 33);
    EXPECT_EQ(f.List->Columns().Order(), (std::vector<int>{2, 0, 1}));
    // a column removed while the window exists leaves the others in their order
    delete f.List->Columns().Items(0);
    EXPECT_EQ(f.List->Columns().Order(), (std::vector<int>{1, 0}));
    EXPECT_EQ(f.List->Columns().Items(0)->Caption(), L"Size");
    EXPECT_EQ(f.List->Columns().Items(0)->Width(), 33);
}

TEST(ListView, OrderSetBeforeTheWindowIsKeptAndBadOrdersIgnored) {
    TListForm f;
    f.List->Columns().SetOrder({1, 2, 0});
    f.List->Columns().SetOrder({0, 0, 1}); // not an arrangement
    f.List->Columns().SetOrder({0, 1});    // too short
    EXPECT_EQ(f.List->Columns().Order(), (std::vector<int>{1, 2, 0}));
    f.Show();
    EXPECT_EQ(f.List->Columns().Order(), (std::vector<int>{1, 2, 0}));
}

TEST(ListView, SortMovesRowsWithTheirStates) {
    TListForm f;
    f.AddRows({{L"c"}, {L"a"}, {L"b"}});
    f.Show();
    f.List->Items()[1]->SetSelected(true);
    f.List->CustomSort(
        [](TListItem *a, TListItem *b) { return a->Caption().compare(b->Caption()); });
    EXPECT_EQ(f.ShownColumn(0), (std::vector<std::wstring>{L"a", L"b", L"c"}));
    EXPECT_EQ(f.List->Items()[0]->Caption(), L"a");
    EXPECT_EQ(f.List->Items()[0]->Index(), 0);
    EXPECT_EQ(f.List->Selected(), f.List->Items()[0]);
}

TEST(ListView, SortByAComparisonThatContradictsItselfKeepsEveryRow) {
    TListForm f;
    for (int i = 0; i < 500; ++i)
        f.List->Items().Add()->SetCaption(std::to_wstring(i));
    f.Show();
    std::mt19937 random(7);
    f.List->CustomSort([&](TListItem *, TListItem *) { return int(random() % 3) - 1; });
    std::vector<bool> seen(500, false);
    for (int i = 0; i < 500; ++i) {
        TListItem *item = f.List->Items()[i];
        EXPECT_EQ(item->Index(), i);
        int n = std::stoi(f.Shown(i, 0));
        EXPECT_EQ(std::to_wstring(n), item->Caption());
        seen[n] = true;
    }
    EXPECT_EQ(std::count(seen.begin(), seen.end(), true), 500);
}

// A hand-made request for a cell's text, as the window sends it: a request without room
// gets nothing written, and a long text is cut to the room there is.
TEST(ListView, CellTextRequestsRespectTheBuffer) {
    TListForm f;
    f.AddRows({{L"a long caption"}});
    f.Show();
    struct {
        int Room;
        std::wstring Expected;
    } cases[] = {{0, L"#####"}, {-3, L"#####"}, {1, L""}, {5, L"a lo"}, {64, L"a long caption"}};
    for (auto &c : cases) {
        wchar_t buffer[64];
        std::fill(std::begin(buffer), std::end(buffer), L'#');
        buffer[5] = L'\0';
        NMLVDISPINFOW info{};
        info.hdr.hwndFrom = f.List->Handle();
        info.hdr.idFrom = static_cast<UINT_PTR>(f.List->ControlId());
        info.hdr.code = LVN_GETDISPINFOW;
        info.item.mask = LVIF_TEXT;
        info.item.iItem = 0;
        info.item.pszText = buffer;
        info.item.cchTextMax = c.Room;
        SendMessageW(f.Form->Handle(), WM_NOTIFY, info.hdr.idFrom, reinterpret_cast<LPARAM>(&info));
        EXPECT_EQ(std::wstring(buffer), c.Expected) << c.Room;
        EXPECT_EQ(buffer[20], L'#'); // nothing past the text
    }
}

TEST(ListView, ImageListsStayThePrograms) {
    // The window never destroys the image lists it is given (LVS_SHAREIMAGELISTS).
    TImageList images(nullptr);
    TBitmap picture(16, 16);
    images.AddMasked(&picture, clWhite);
    {
        TListForm f;
        f.List->SetStateImages(&images);
        f.List->SetSmallImages(&images);
        f.Show();
        EXPECT_TRUE(GetWindowLongW(f.List->Handle(), GWL_STYLE) & LVS_SHAREIMAGELISTS);
    }
    IMAGEINFO info{};
    EXPECT_EQ(ImageList_GetImageCount(images.Handle()), 1);
    EXPECT_TRUE(ImageList_GetImageInfo(images.Handle(), 0, &info));
    // a list freed first leaves no pointer behind
    TListForm g;
    auto *own = new TImageList(nullptr);
    g.List->SetStateImages(own);
    g.Show();
    delete own;
    EXPECT_EQ(g.List->StateImages(), nullptr);
}

} // namespace
