// The program's report list: header clicks sort with tie-breaks and a glyph, the view is
// stored under "View" and comes back (its widths at the resolution that reads them), a window
// made again keeps the live view, stored column data is bounded, Space and clicks toggle
// three-state check boxes, dropped files arrive in order, the shared check images outlive any
// one list, the cell text hook respects the window's buffer, rows leave room for the grid line
// the list draws below the text, and fitted columns follow the sort glyph and the rows' font.
#include "controls/ListViewEx.h"

#include "classlib/Application.h"
#include "classlib/Graphics.h"
#include "classlib/Themes.h"
#include "controls/MenusEx.h"
#include "foundation/AppIni.h"
#include "ViewsTestSupport.h"
#include "support/GuiInput.h"
#include "support/PretendResolution.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

namespace {

const std::wstring Prefix = L"ViewsForm.Servers";

// A form with a three-column server list: names, delays (integers) and dates.
struct TServerList {
    TServerList() {
        Form = std::make_unique<TTestForm>(L"ViewsForm", 460, 200);
        List = new TListViewEx(Form.get(),
                               {.Parent = Form.get(),
                                .Name = L"Servers",
                                .Align = alClient,
                                .Columns = {{L"Server", 150}, {L"Delay", 80}, {L"Checked", 150}},
                                .RowSelect = true,
                                .FullDrag = true,
                                .OnGetSortFormat =
                                    [](TObject *, int column, TSortFormat &format) {
                                        if (column == 1) format = sfNumericInteger;
                                        if (column == 2) format = sfDateTime;
                                    },
                                .OnListViewReady = [this](TObject *) { ++Ready; }});
    }
    TListItem *Row(const std::wstring &name, const std::wstring &delay = L"",
                   const std::wstring &date = L"") {
        TListItem *item = List->Items().Add();
        item->SetCaption(name);
        item->AddSubItem(delay);
        item->AddSubItem(date);
        return item;
    }
    void Show() {
        Form->ShowNow();
        ASSERT_TRUE(PumpUntil([this] { return Ready > 0; }));
    }
    std::vector<std::wstring> Names() const {
        std::vector<std::wstring> names;
        for (int i = 0; i < List->Items().Count(); ++i)
            names.push_back(List->Items()[i]->Caption());
        return names;
    }
    // What the window shows in a cell.
    std::wstring Shown(int row, int column) {
        wchar_t text[64] = L"?";
        LVITEMW item{};
        item.iSubItem = column;
        item.pszText = text;
        item.cchTextMax = 64;
        SendMessageW(List->Handle(), LVM_GETITEMTEXTW, row, reinterpret_cast<LPARAM>(&item));
        return text;
    }
    void ClickHeader(int column) {
        RECT cell{};
        SendMessageW(List->HeaderHandle(), HDM_GETITEMRECT, column,
                     reinterpret_cast<LPARAM>(&cell));
        PostClick(List->HeaderHandle(),
                  {(cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2});
    }
    // The state image the window shows (it counts them from 1).
    int StateOf(int row) {
        return (static_cast<int>(
                    SendMessageW(List->Handle(), LVM_GETITEMSTATE, row, LVIS_STATEIMAGEMASK)) >>
                12) -
               1;
    }
    TTestSettingsKey Key{L"Views"};
    std::unique_ptr<TTestForm> Form;
    TListViewEx *List;
    int Ready = 0;
};

std::wstring ShortDate(int year, int month, int day) {
    SYSTEMTIME st{};
    st.wYear = static_cast<WORD>(year);
    st.wMonth = static_cast<WORD>(month);
    st.wDay = static_cast<WORD>(day);
    wchar_t text[64];
    GetDateFormatW(LOCALE_USER_DEFAULT, DATE_SHORTDATE, &st, nullptr, text, 64);
    return text;
}

TEST(ListViewEx, HeaderClicksSortAndBreakTiesByTheMasterColumn) {
    TServerList f;
    f.Row(L"ntp-b", L"9");
    f.Row(L"ntp-c", L"10");
    f.Row(L"ntp-a", L"9");
    int changes = 0;
    std::vector<std::wstring> seenAtChange;
    f.List->OnSortOrderChanged = [&](TObject *) {
        ++changes;
        seenAtChange = f.Names();
    };
    f.Show();
    struct {
        int Column;
        bool Ascending;
        std::vector<std::wstring> Names;
    } clicks[] = {
        {1, true, {L"ntp-a", L"ntp-b", L"ntp-c"}},  // 9 before 10, the tie by name
        {1, false, {L"ntp-c", L"ntp-b", L"ntp-a"}}, // reversed, the tie too
        {0, true, {L"ntp-a", L"ntp-b", L"ntp-c"}},
    };
    int expected = 0;
    for (auto &c : clicks) {
        f.ClickHeader(c.Column);
        ASSERT_TRUE(PumpUntil([&] { return changes == expected + 1; })) << c.Column;
        ++expected;
        EXPECT_EQ(f.List->SortColumn(), c.Column);
        EXPECT_EQ(f.List->SortAscending(), c.Ascending);
        EXPECT_EQ(f.Names(), c.Names);
        EXPECT_EQ(seenAtChange, c.Names); // the event comes after the sort
        EXPECT_EQ(f.Shown(0, 0), c.Names[0]);
        EXPECT_EQ(SendMessageW(f.List->Handle(), LVM_GETSELECTEDCOLUMN, 0, 0), c.Column);
    }
    f.ClickHeader(1);
    ASSERT_TRUE(PumpUntil([&] { return changes == 4; }));
    f.List->SetGridStyle(gsBoth);
    Screenshot(f.Form->Handle(), L"ListViewEx-sorted-themed");
    ThemeServices::SetClassicLook(true);
    f.List->SetSortAscending(false);
    Screenshot(f.Form->Handle(), L"ListViewEx-sorted-classic");
    ThemeServices::SetClassicLook(false);
}

TEST(ListViewEx, SortFormatsCompareAsTheirKind) {
    const std::wstring early = ShortDate(1999, 12, 31), late = ShortDate(2021, 1, 2);
    struct {
        TSortFormat Format;
        std::vector<std::wstring> Cells; // column 1 of rows "r0", "r1", ...
        std::vector<std::wstring> Expected;
    } cases[] = {
        {sfNumericInteger,
         {L"10", L"9", L" 0x1A", L"25", L"abc", L"-3"},
         {L"r5", L"r4", L"r1", L"r0", L"r3", L"r2"}},
        // empty and unreadable dates count as 0.0 and sort first; ties go by column 0
        {sfDateTime, {late, L"", early, L"no date"}, {L"r1", L"r3", L"r2", L"r0"}},
        {sfText, {L"b", L"A", L"a"}, {L"r2", L"r1", L"r0"}},
        {sfCustom, {L"3", L"1", L"2"}, {L"r0", L"r1", L"r2"}}, // no handler: left alone
    };
    for (auto &c : cases) {
        TServerList f;
        f.List->OnGetSortFormat = [&](TObject *, int column, TSortFormat &format) {
            if (column == 1) format = c.Format;
        };
        for (size_t i = 0; i < c.Cells.size(); ++i)
            f.Row(L"r" + std::to_wstring(i), c.Cells[i]);
        f.List->SetSortColumn(1);
        EXPECT_EQ(f.Names(), c.Expected) << c.Format;
    }
}

TEST(ListViewEx, CustomComparisonsAndTheirDirection) {
    TServerList f;
    for (auto name : {L"x", L"yyy", L"zz"})
        f.Row(name, L"same");
    f.List->OnGetSortFormat = [](TObject *, int column, TSortFormat &format) {
        if (column == 1) format = sfCustom;
    };
    f.List->OnSortCompare = [](TObject *, int column, TListItem *a, TListItem *b, int &result) {
        EXPECT_EQ(column, 1);
        result = static_cast<int>(a->Caption().size()) - static_cast<int>(b->Caption().size());
    };
    f.List->SetSortOrder(1, false, -1, -1);
    EXPECT_EQ(f.Names(), (std::vector<std::wstring>{L"yyy", L"zz", L"x"}));
    // an unknown format is a programming error, reported before anything moves
    f.List->OnGetSortFormat = [](TObject *, int, TSortFormat &format) {
        format = static_cast<TSortFormat>(17);
    };
    EXPECT_THROW(f.List->Sort(false), EAssertionFailed);
    EXPECT_EQ(f.Names(), (std::vector<std::wstring>{L"yyy", L"zz", L"x"}));
}

TEST(ListViewEx, ViewIsStoredUnderViewAndComesBack) {
    TServerList f;
    f.Row(L"b", L"2");
    f.Row(L"a", L"1");
    f.Show();
    f.List->Columns().Items(1)->SetWidth(60);
    f.List->Columns().SetOrder({2, 0, 1});
    f.List->SetSortOrder(1, false, -1, -1);
    f.List->SetGridStyle(gsVertical);
    f.Form.reset();
    EXPECT_EQ(AppIni->ReadInteger(L"View", Prefix + L".ColumnCount", 0), 3);
    EXPECT_EQ(AppIni->ReadInteger(L"View", Prefix + L".Column0", -1), 2);
    EXPECT_EQ(AppIni->ReadInteger(L"View", Prefix + L".Column2", -1), 1);
    EXPECT_EQ(AppIni->ReadInteger(L"View", Prefix + L".Column2.Width", -1), 60);
    EXPECT_EQ(AppIni->ReadInteger(L"View", Prefix + L".SortCol", -1), 1);
    EXPECT_FALSE(AppIni->ReadBool(L"View", Prefix + L".SortAsc", true));
    EXPECT_EQ(AppIni->ReadString(L"View", Prefix + L".GridStyle", L""), L"gsVertical");

    TServerList g;
    g.Row(L"b", L"2");
    g.Row(L"a", L"1");
    g.Row(L"c", L"3");
    g.Show();
    EXPECT_EQ(g.List->Columns().Order(), (std::vector<int>{2, 0, 1}));
    EXPECT_EQ(g.List->Columns().Items(1)->Width(), 60);
    EXPECT_EQ(g.List->SortColumn(), 1);
    EXPECT_FALSE(g.List->SortAscending());
    EXPECT_EQ(g.List->GridStyle(), gsVertical);
    EXPECT_EQ(g.Names(), (std::vector<std::wstring>{L"c", L"b", L"a"}));
    // the layout of the creation is kept as the default, and differs from the stored one
    const TListViewColumnsState &initial = g.List->DefaultColumnState();
    EXPECT_EQ(initial.IDs, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(initial.Widths, (std::vector<int>{150, 80, 150}));
    TListViewColumnsState now;
    GetListViewColumnsState(g.List, now);
    EXPECT_FALSE(SameListViewColumnsState(initial, now));
    // a re-created window keeps the view and does not announce the list as ready again
    g.List->RecreateWnd();
    Application->ProcessMessages(); // the new window's deferred load is posted
    EXPECT_EQ(g.List->Columns().Order(), (std::vector<int>{2, 0, 1}));
    EXPECT_EQ(g.Ready, 1);
}

// Widths the list's owner fitted are not stored: the next list is fitted again (in another
// language, say). Widths changed since the fit, the user's, are.
TEST(ListViewEx, FittedWidthsAreFittedAgainAndOthersStored) {
    for (const bool changedSince : {false, true}) {
        TServerList f;
        f.Show();
        f.List->Columns().Items(1)->SetWidth(60);
        f.List->SetFittedWidths({150, 60, 150});
        if (changedSince) f.List->Columns().Items(0)->SetWidth(170);
        f.Form.reset();
        TServerList g;
        g.Show();
        EXPECT_EQ(g.List->Columns().Items(0)->Width(), changedSince ? 170 : 150) << changedSince;
        EXPECT_EQ(g.List->Columns().Items(1)->Width(), changedSince ? 60 : 80) << changedSince;
    }
}

// A list that fits its columns gives each header the room of its caption and of the sort glyph
// where that is now, measures each row's texts in the font the row is drawn in, and leaves
// alone the widths the user set.
TEST(ListViewEx, FittedColumnsFollowTheSortGlyphAndTheRowsFont) {
    TServerList f;
    f.List->SetAutoStore(false);
    f.List->SetColumnFit(true);
    f.List->SetKeyColumn(0);
    f.List->SetSortColumn(0);
    f.Form->SetClientWidth(300);
    f.Row(L"time.example.net", L"25", L"2026-01-02");
    f.Show();
    Application->ProcessMessages(); // fitted once the window is done with its sizing
    auto headersWhole = [&](const char *when) {
        for (int i = 0; i < 3; ++i) {
            const TListColumn *column = f.List->Columns().Items(i);
            EXPECT_GE(column->Width(), TextExtent(f.List->Font().Handle(), column->Caption()).cx +
                                           f.List->HeaderCaptionRoom(i))
                << when << ", column " << i;
        }
    };
    headersWhole("sorted by the first column");
    // The glyph's room is more than a header's margins: it moved with the sort.
    EXPECT_GT(f.List->HeaderCaptionRoom(0), f.List->HeaderCaptionRoom(1));
    f.List->SetSortColumn(1);
    Application->ProcessMessages();
    headersWhole("sorted by the second column");

    // Room for the name in a font three times as large, not for every cell in it.
    f.Form->SetClientWidth(460);
    Application->ProcessMessages();
    TFont large;
    large.Assign(f.List->Font());
    large.SetHeight(3 * f.List->Font().Height());
    f.List->OnGetRowFont = [&](TObject *, const TListItem *, HFONT &font) {
        font = large.Handle();
    };
    f.List->FitColumns();
    const RECT label = f.List->Items()[0]->DisplayRect(LVIR_LABEL);
    EXPECT_GE(label.right - label.left, TextExtent(large.Handle(), L"time.example.net").cx);

    f.List->Columns().Items(2)->SetWidth(40);
    f.List->FitColumns();
    EXPECT_EQ(f.List->Columns().Items(2)->Width(), 40) << "the user's width stays";
}

// A list given its rows and sort column before it has a window fits once it has one: its
// window came with the size it keeps, so no later sizing asked for a fit.
TEST(ListViewEx, AListFilledBeforeItsWindowFitsItsColumnsWhenShown) {
    TTestForm form(L"ViewsForm", 460, 200);
    auto *list =
        new TListViewEx(&form, {.Parent = &form,
                                .Name = L"Servers",
                                .Align = alClient,
                                .Columns = {{L"Server", 150}, {L"Delay in milliseconds", 40}},
                                .AutoStore = false,
                                .ColumnFit = true,
                                .KeyColumn = 0});
    TListItem *item = list->Items().Add();
    item->SetCaption(L"time.example.net");
    item->AddSubItem(L"25");
    list->SetSortColumn(1);
    form.ShowNow();
    ASSERT_TRUE(PumpUntil([&] {
        return list->Columns().Items(1)->Width() >=
               TextExtent(list->Font().Handle(), L"Delay in milliseconds").cx +
                   list->HeaderCaptionRoom(1);
    })) << list->Columns().Items(1)->Width();
}

// Changes made after the stored view was read survive a window made again, whether the list's
// own (another reading order) or its form's; the stored view is not read again.
TEST(ListViewEx, WindowMadeAgainKeepsTheLiveView) {
    struct {
        const char *Name;
        bool WholeForm;
    } cases[] = {{"list", false}, {"form", true}};
    for (auto &c : cases) {
        TServerList f;
        AppIni->WriteInteger(L"View", Prefix + L".ColumnCount", 3);
        for (int i = 0; i < 3; ++i) {
            AppIni->WriteInteger(L"View", Prefix + L".Column" + std::to_wstring(i), 2 - i);
            AppIni->WriteInteger(L"View", Prefix + L".Column" + std::to_wstring(i) + L".Width", 90);
        }
        AppIni->WriteInteger(L"View", Prefix + L".SortCol", 2);
        f.Row(L"b", L"1");
        f.Row(L"a", L"2");
        f.Show();
        ASSERT_EQ(f.List->Columns().Order(), (std::vector<int>{2, 1, 0})) << c.Name;
        f.List->Columns().SetOrder({1, 2, 0});
        f.List->Columns().Items(0)->SetWidth(120);
        f.List->SetSortOrder(1, false, -1, -1);
        // A mark on the window that goes: the new one has none.
        SetPropW(f.List->Handle(), L"OldWindow", reinterpret_cast<HANDLE>(1));
        if (c.WholeForm)
            f.Form->SetBiDiMode(bdRightToLeft);
        else
            f.List->SetBiDiMode(bdRightToLeft);
        ASSERT_EQ(GetPropW(f.List->Handle(), L"OldWindow"), nullptr) << c.Name;
        Application->ProcessMessages(); // the new window's deferred load is posted
        EXPECT_EQ(f.List->Columns().Order(), (std::vector<int>{1, 2, 0})) << c.Name;
        EXPECT_EQ(f.List->Columns().Items(0)->Width(), 120) << c.Name;
        EXPECT_EQ(static_cast<int>(SendMessageW(f.List->Handle(), LVM_GETCOLUMNWIDTH, 0, 0)), 120)
            << c.Name;
        EXPECT_EQ(f.List->SortColumn(), 1) << c.Name;
        EXPECT_FALSE(f.List->SortAscending()) << c.Name;
        EXPECT_EQ(f.Names(), (std::vector<std::wstring>{L"a", L"b"})) << c.Name;
        EXPECT_EQ(SendMessageW(f.List->Handle(), LVM_GETSELECTEDCOLUMN, 0, 0), 1) << c.Name;
        // "Reset columns" still goes back to the layout the list was made with
        EXPECT_EQ(f.List->DefaultColumnState().IDs, (std::vector<int>{0, 1, 2})) << c.Name;
        EXPECT_EQ(f.Ready, 1) << c.Name;
        f.Form.reset();
        EXPECT_EQ(AppIni->ReadInteger(L"View", Prefix + L".SortCol", -1), 1) << c.Name;
        EXPECT_EQ(AppIni->ReadInteger(L"View", Prefix + L".Column0", -1), 1) << c.Name;
    }
}

// Right clicks on the header bring up the column menu, never the list's own menu.
struct TColumnMenuClicks {
    explicit TColumnMenuClicks(TServerList &f) : F(f) {
        Own = new TPopupMenu(f.Form.get());
        auto *item = new TMenuItem(Own);
        item->SetCaption(L"Own item");
        Own->Items()->Add(item);
        Own->OnPopup = [this](TObject *) { ++OwnPopups; };
        f.List->SetPopupMenu(Own);
    }
    // Opens the column menu over the header of Column and types Keys into it.
    bool Choose(int column, const std::vector<WORD> &keys) {
        RECT cell{};
        SendMessageW(F.List->HeaderHandle(), HDM_GETITEMRECT, column,
                     reinterpret_cast<LPARAM>(&cell));
        return TypeIntoMenu(PopupListWindow(), keys, [&] {
            SendMessageW(F.List->HeaderHandle(), WM_RBUTTONUP, 0,
                         MAKELPARAM(cell.left + 5, (cell.top + cell.bottom) / 2));
        });
    }
    std::vector<std::wstring> Captions() {
        std::vector<std::wstring> captions;
        TMenuItem *root = F.List->ColumnMenu()->Items();
        for (int i = 0; i < root->Count(); ++i)
            captions.push_back(root->Items(i)->Caption());
        return captions;
    }
    TServerList &F;
    TPopupMenu *Own;
    int OwnPopups = 0;
};

TEST(ListViewEx, ColumnMenuHidesColumnsAndResetsTheLayout) {
    TServerList f;
    f.Row(L"a", L"1");
    AppIni->WriteInteger(L"View", Prefix + L".ColumnCount", 3);
    for (int i = 0; i < 3; ++i) {
        AppIni->WriteInteger(L"View", Prefix + L".Column" + std::to_wstring(i), 2 - i);
        AppIni->WriteInteger(L"View", Prefix + L".Column" + std::to_wstring(i) + L".Width", 90);
    }
    TColumnMenuClicks menu(f);
    f.Show();
    ASSERT_EQ(f.List->Columns().Order(), (std::vector<int>{2, 1, 0}));
    // "Reset columns" is the last item, enabled since the stored layout differs
    ASSERT_TRUE(menu.Choose(0, {VK_UP, VK_RETURN}));
    EXPECT_EQ(menu.Captions(),
              (std::vector<std::wstring>{L"Server", L"Delay", L"Checked", L"-", L"Reset columns"}));
    EXPECT_EQ(f.List->Columns().Order(), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(f.List->Columns().Items(0)->Width(), 150);
    EXPECT_EQ(f.List->Columns().Items(1)->Width(), 80);
    // the column items show and hide their columns
    ASSERT_TRUE(menu.Choose(1, {VK_DOWN, VK_DOWN, VK_RETURN}));
    EXPECT_TRUE(f.List->ColumnMenu()->Items()->Items(1)->Checked());
    EXPECT_EQ(f.List->Columns().Items(1)->Width(), 0);
    ASSERT_TRUE(menu.Choose(0, {VK_DOWN, VK_DOWN, VK_RETURN}));
    EXPECT_FALSE(f.List->ColumnMenu()->Items()->Items(1)->Checked());
    EXPECT_EQ(f.List->Columns().Items(1)->Width(), 100);
    EXPECT_TRUE(f.List->ColumnMenu()->Items()->Items(4)->Enabled());
    EXPECT_EQ(menu.OwnPopups, 0);
    // back at the first layout "Reset columns" is disabled
    ASSERT_TRUE(menu.Choose(0, {VK_UP, VK_RETURN}));
    ASSERT_TRUE(menu.Choose(0, {VK_ESCAPE}));
    EXPECT_FALSE(f.List->ColumnMenu()->Items()->Items(4)->Enabled());
    EXPECT_EQ(menu.OwnPopups, 0);
    // a right click on the rows shows the list's own menu
    POINT row{20, 30};
    ClientToScreen(f.List->Handle(), &row);
    EXPECT_TRUE(TypeIntoMenu(PopupListWindow(), {VK_ESCAPE}, [&] {
        SendMessageW(f.List->Handle(), WM_CONTEXTMENU, reinterpret_cast<WPARAM>(f.List->Handle()),
                     MAKELPARAM(row.x, row.y));
    }));
    EXPECT_EQ(menu.OwnPopups, 1);
}

TEST(ListViewEx, WithoutAnApplicationKeyNothingIsStored) {
    TServerList f;
    f.Show();
    f.List->SetSortColumn(2);
    AppIni->SetAppKey(L"");
    f.Form.reset();
    AppIni->SetAppKey(f.Key.Key());
    EXPECT_FALSE(AppIni->ValueExists(L"View", Prefix + L".SortCol"));
}

// Stored column data from the settings store, however damaged, only ever touches existing
// columns with sane widths; IDs stored by a run whose IDs began elsewhere are shifted.
TEST(ListViewEx, StoredColumnDataIsBounded) {
    struct {
        const char *Name;
        int Count;
        std::vector<int> IDs, Widths;
        bool FullDrag;
        std::vector<int> Order, Widths_;
    } cases[] = {
        {"shifted by 5", 3, {7, 5, 6}, {30, 10, 20}, true, {2, 0, 1}, {10, 20, 30}},
        {"order needs FullDrag", 3, {7, 5, 6}, {30, 10, 20}, false, {0, 1, 2}, {10, 20, 30}},
        {"count past the columns", 1000, {0, 1, 2}, {11, 12, 13}, true, {0, 1, 2}, {11, 12, 13}},
        {"negative count", -7, {0, 1, 2}, {11, 12, 13}, true, {0, 1, 2}, {150, 80, 150}},
        {"extreme IDs", 3, {INT_MIN, 0, INT_MAX}, {11, 12, 13}, true, {0, 1, 2}, {11, 80, 150}},
        {"IDs no column has", 3, {0, -1, 9}, {11, 12, 13}, true, {0, 1, 2}, {11, 80, 150}},
        {"widths out of range", 3, {0, 1, 2}, {-5, 100000, 40}, true, {0, 1, 2}, {150, 80, 40}},
    };
    for (auto &c : cases) {
        TServerList f;
        f.List->SetFullDrag(c.FullDrag);
        AppIni->WriteInteger(L"View", Prefix + L".ColumnCount", c.Count);
        for (size_t i = 0; i < c.IDs.size(); ++i) {
            AppIni->WriteInteger(L"View", Prefix + L".Column" + std::to_wstring(i), c.IDs[i]);
            AppIni->WriteInteger(L"View", Prefix + L".Column" + std::to_wstring(i) + L".Width",
                                 c.Widths[i]);
        }
        LoadListViewColumns(f.List, L"View", Prefix);
        EXPECT_EQ(f.List->Columns().Order(), c.Order) << c.Name;
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(f.List->Columns().Items(i)->Width(), c.Widths_[i]) << c.Name << " " << i;
        AppIni->EraseSection(L"View");
    }
}

// Widths are pixels of the resolution they were stored at; a store from before the resolution
// was noted is at 96 pixels per inch.
TEST(ListViewEx, StoredWidthsFollowTheResolution) {
    struct {
        const char *Name;
        int Stored, Read; // pixels per inch; 0: none noted
        std::vector<int> Widths, Expected;
    } cases[] = {
        {"96, read at 144", 96, 144, {100, 60, 40}, {150, 90, 60}},
        {"144, read at 96", 144, 96, {150, 90, 60}, {100, 60, 40}},
        {"none noted, read at 144", 0, 144, {100, 60, 40}, {150, 90, 60}},
        {"120, read at 120", 120, 120, {125, 75, 50}, {125, 75, 50}},
    };
    TServerList f;
    for (const auto &c : cases) {
        {
            TPretendResolution stored(c.Stored ? c.Stored : 96);
            for (int i = 0; i < 3; ++i)
                f.List->Columns().Items(i)->SetWidth(c.Widths[i]);
            SaveListViewColumns(f.List, L"View", Prefix);
        }
        EXPECT_EQ(AppIni->ReadInteger(L"View", Prefix + L".PixelsPerInch", 0),
                  c.Stored ? c.Stored : 96)
            << c.Name;
        if (!c.Stored) AppIni->DeleteKey(L"View", Prefix + L".PixelsPerInch");
        for (int i = 0; i < 3; ++i)
            f.List->Columns().Items(i)->SetWidth(10);
        TPretendResolution read(c.Read);
        LoadListViewColumns(f.List, L"View", Prefix);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(f.List->Columns().Items(i)->Width(), c.Expected[i]) << c.Name << " " << i;
    }
}

TEST(ListViewEx, SpaceTogglesTheSelectedRowsToOneState) {
    TServerList f;
    for (auto name : {L"a", L"b", L"c"})
        f.Row(name);
    f.List->SetMultiSelect(true);
    f.List->SetCheckBoxesEx(true);
    f.List->SetAllowGrayed(true);
    int before = 0, after = 0;
    f.List->OnBeforeToggle = [&](TObject *) { ++before; };
    f.List->OnAfterToggle = [&](TObject *) { ++after; };
    f.Show();
    for (int i = 0; i < 3; ++i)
        f.List->Items()[i]->SetStateIndex(1);
    f.List->Items()[0]->SetSelected(true);
    f.List->Items()[2]->SetSelected(true);
    auto space = [&] {
        const int toggles = after;
        PostMessageW(f.List->Handle(), WM_KEYDOWN, VK_SPACE, 0x00390001);
        PostMessageW(f.List->Handle(), WM_KEYUP, VK_SPACE, 0xC0390001);
        EXPECT_TRUE(PumpUntil([&] { return after > toggles; }));
        Application->ProcessMessages(); // the key-up and the character the key-down made
    };
    // unchecked -> checked -> grayed-checked -> unchecked, on both rows
    for (int state : {2, 4, 1}) {
        space();
        EXPECT_EQ(f.StateOf(0), state);
        EXPECT_EQ(f.StateOf(2), state);
        EXPECT_EQ(f.StateOf(1), 1);
    }
    EXPECT_EQ(before, 3);
    EXPECT_EQ(after, 3);
    // a mixed selection becomes uniform: the state after the first allowed row's
    f.List->Items()[0]->SetStateIndex(3);
    f.List->Items()[2]->SetStateIndex(2);
    space();
    EXPECT_EQ(f.StateOf(0), 1);
    EXPECT_EQ(f.StateOf(2), 1);
    f.List->OnAllowUserChangeState = [&](TObject *, TListItem *item, bool &allow) {
        allow = item->Index() != 0;
    };
    space();
    EXPECT_EQ(f.StateOf(0), 1);
    EXPECT_EQ(f.StateOf(2), 2);
    EXPECT_TRUE(f.List->GetItemChecked(2));
    EXPECT_FALSE(f.List->GetItemGrayed(2));
}

TEST(ListViewEx, PressOnTheCheckBoxTogglesAndSelects) {
    TServerList f;
    for (auto name : {L"a", L"b"})
        f.Row(name)->SetStateIndex(1);
    f.Row(L"grayed", L"", L"unchecked: custom font")->SetStateIndex(3);
    f.Row(L"grayed checked")->SetStateIndex(4);
    f.List->SetCheckBoxesEx(true);
    f.List->SetWhenUseCustomFont(ufWhenUnchecked);
    f.List->SetGridStyle(gsHorizontal);
    int downs = 0;
    f.List->OnMouseDown = [&](TObject *, const TMouseEventArgs &) { ++downs; };
    f.Show();
    RECT bounds{LVIR_BOUNDS, 0, 0, 0};
    SendMessageW(f.List->Handle(), LVM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&bounds));
    POINT box{-1, (bounds.top + bounds.bottom) / 2};
    for (int x = bounds.left; x < bounds.left + 40 && box.x < 0; ++x) {
        LVHITTESTINFO hit{};
        hit.pt = {x, box.y};
        SendMessageW(f.List->Handle(), LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit));
        if (hit.flags & LVHT_ONITEMSTATEICON) box.x = x + 2;
    }
    ASSERT_GE(box.x, 0);
    PostClick(f.List->Handle(), box);
    ASSERT_TRUE(PumpUntil([&] { return f.StateOf(1) == 2; }));
    EXPECT_EQ(f.List->Selected(), f.List->Items()[1]);
    EXPECT_EQ(f.StateOf(0), 1);
    EXPECT_EQ(downs, 0); // the list's own press handling is skipped
    Screenshot(f.Form->Handle(), L"ListViewEx-checkboxes");
}

TEST(ListViewEx, DroppedFilesArriveInOrder) {
    TServerList f;
    std::vector<std::wstring> received;
    f.Show();
    EXPECT_FALSE(GetWindowLongW(f.List->Handle(), GWL_EXSTYLE) & WS_EX_ACCEPTFILES);
    f.List->SetOnDropFiles([&](TObject *, TStrings &files) {
        for (int i = 0; i < files.Count(); ++i)
            received.push_back(files.Strings(i));
    });
    EXPECT_TRUE(GetWindowLongW(f.List->Handle(), GWL_EXSTYLE) & WS_EX_ACCEPTFILES);
    const std::vector<std::wstring> names{L"C:\\b.txt", L"C:\\Ордер\\a.dat", L"C:\\c"};
    PostMessageW(f.List->Handle(), WM_DROPFILES, reinterpret_cast<WPARAM>(MakeDrop(names)), 0);
    ASSERT_TRUE(PumpUntil([&] { return !received.empty(); }));
    EXPECT_EQ(received, names);
    f.List->SetOnDropFiles(nullptr);
    EXPECT_FALSE(GetWindowLongW(f.List->Handle(), GWL_EXSTYLE) & WS_EX_ACCEPTFILES);
}

TEST(ListViewEx, SharedCheckImagesOutliveOneList) {
    TServerList f;
    auto *second = new TListViewEx(f.Form.get());
    second->SetParent(f.Form.get());
    second->SetAlign(alBottom);
    f.List->SetCheckBoxesEx(true);
    second->SetCheckBoxesEx(true);
    f.Row(L"a")->SetStateIndex(2);
    f.Show();
    HIMAGELIST shared = SharedCheckImages()->Handle();
    EXPECT_EQ(reinterpret_cast<HIMAGELIST>(
                  SendMessageW(second->Handle(), LVM_GETIMAGELIST, LVSIL_STATE, 0)),
              shared);
    EXPECT_TRUE(GetWindowLongW(second->Handle(), GWL_STYLE) & LVS_SHAREIMAGELISTS);
    delete second;
    IMAGEINFO info{};
    EXPECT_EQ(ImageList_GetImageCount(shared), 5);
    EXPECT_TRUE(ImageList_GetImageInfo(shared, 4, &info));
    EXPECT_EQ(reinterpret_cast<HIMAGELIST>(
                  SendMessageW(f.List->Handle(), LVM_GETIMAGELIST, LVSIL_STATE, 0)),
              shared);
    // switching the check boxes off gives the shared list back, and on takes it again
    f.List->SetCheckBoxesEx(false);
    EXPECT_EQ(f.List->StateImages(), nullptr);
    f.List->SetCheckBoxesEx(true);
    EXPECT_EQ(f.List->StateImages(), SharedCheckImages());
}

TEST(ListViewEx, CellTextHookCopiesNoMoreThanTheBufferHolds) {
    TServerList f;
    f.Row(L"alpha", L"9");
    f.List->OnGetItemText = [](TObject *, TListItem *, int column, std::wstring &text) {
        if (column == 1) text += L" ms";
    };
    f.Show();
    EXPECT_EQ(f.Shown(0, 1), L"9 ms");
    EXPECT_EQ(f.Shown(0, 0), L"alpha");
    struct {
        int Room;
        std::wstring Expected;
        bool Kept; // the window is told to keep the text
    } cases[] = {
        {0, L"#####", false}, {-1, L"#####", false}, {3, L"9 ", true}, {64, L"9 ms", true}};
    for (auto &c : cases) {
        wchar_t buffer[16];
        std::fill(std::begin(buffer), std::end(buffer), L'#');
        buffer[5] = L'\0';
        NMLVDISPINFOW info{};
        info.hdr.hwndFrom = f.List->Handle();
        info.hdr.idFrom = static_cast<UINT_PTR>(f.List->ControlId());
        info.hdr.code = LVN_GETDISPINFOW;
        info.item.mask = LVIF_TEXT;
        info.item.iSubItem = 1;
        info.item.pszText = buffer;
        info.item.cchTextMax = c.Room;
        SendMessageW(f.Form->Handle(), WM_NOTIFY, info.hdr.idFrom, reinterpret_cast<LPARAM>(&info));
        EXPECT_EQ(std::wstring(buffer), c.Expected) << c.Room;
        EXPECT_EQ((info.item.mask & LVIF_DI_SETITEM) != 0, c.Kept) << c.Room;
        EXPECT_EQ(buffer[10], L'#');
    }
}

class TCounted : public TObject {
public:
    explicit TCounted(int &alive) : FAlive(alive) { ++FAlive; }
    ~TCounted() override { --FAlive; }

private:
    int &FAlive;
};

TEST(ListViewEx, RowsFoundSelectedAndDeletedByTheirObjects) {
    TServerList f;
    int alive = 0;
    std::vector<TObject *> data;
    for (int i = 0; i < 5; ++i) {
        data.push_back(new TCounted(alive));
        f.Row(L"r" + std::to_wstring(i))->SetData(data.back());
    }
    f.List->SetMultiSelect(true);
    f.Show();
    f.List->SelectItemIndex(1000);
    EXPECT_EQ(f.List->GetSelectedIndex(), 4);
    f.List->SelectItemIndex(-1);
    EXPECT_FALSE(f.List->HasSelection());
    EXPECT_TRUE(f.List->SelectByData(data[2]));
    EXPECT_EQ(f.List->GetSelectedData(), data[2]);
    EXPECT_EQ(f.List->FindItemByData(nullptr), nullptr);
    // several selected rows go, with their objects; the row now at the first one's place is
    // selected
    f.List->Items()[3]->SetSelected(true);
    f.List->Items()[1]->SetSelected(true);
    EXPECT_EQ(f.List->GetSelectedDataList(), (std::vector<TObject *>{data[1], data[2], data[3]}));
    f.List->DeleteSelectedItems(true);
    EXPECT_EQ(alive, 2);
    EXPECT_EQ(f.Names(), (std::vector<std::wstring>{L"r0", L"r4"}));
    EXPECT_EQ(f.List->GetSelectedIndex(), 1);
    EXPECT_EQ(f.List->GetAllDataList(), (std::vector<TObject *>{data[0], data[4]}));
    f.List->DeleteItemByData(data[0], true);
    EXPECT_EQ(alive, 1);
    EXPECT_EQ(f.Names(), (std::vector<std::wstring>{L"r4"}));
    delete data[4];
}

TEST(ListViewEx, SetItemTextSaysWhetherItChangedAnything) {
    TServerList f;
    TListItem *item = f.List->Items().Add();
    item->SetCaption(L"a");
    struct {
        int Column;
        bool Force;
        std::wstring Text;
        bool Result;
    } cases[] = {
        {0, false, L"a", false}, {0, true, L"a", true},   {0, false, L"b", true},
        {2, false, L"x", true},  {2, false, L"x", false}, {1, false, L"", false}, // added empty
        {1, true, L"", true},    {3, false, L"y", false}, {-1, false, L"z", false},
    };
    for (auto &c : cases)
        EXPECT_EQ(f.List->SetItemText(item, c.Column, c.Force, c.Text), c.Result)
            << c.Column << " " << c.Force;
    EXPECT_EQ(item->Caption(), L"b");
    EXPECT_EQ(item->SubItemCount(), 2);
    EXPECT_EQ(item->SubItem(1), L"x");
}

TEST(ListViewEx, RefreshedWhenReadyAndFirstRowSelected) {
    TServerList f;
    f.List->SetRefreshWhenReady(true);
    f.List->SetAutoSelectFirst(true);
    f.List->SetSortColumn(0);
    int fills = 0;
    f.List->OnRefreshAddItems = [&](TObject *) {
        ++fills;
        for (auto name : {L"c", L"a", L"b"})
            f.Row(name);
    };
    f.Row(L"stale");
    f.Show();
    EXPECT_EQ(fills, 1);
    EXPECT_EQ(f.Names(), (std::vector<std::wstring>{L"a", L"b", L"c"}));
    EXPECT_EQ(f.List->GetSelectedIndex(), 0);
    EXPECT_EQ(f.Ready, 1);
}

} // namespace

namespace {

// The list draws its horizontal grid line on a row's last pixel: a row is the text's height,
// a pixel above it, a pixel and the line below it, also after a larger font and with check
// boxes; its own small images, or no line, leave the height to the system.
TEST(ListViewEx, RowsLeaveRoomForTheGridLineBelowTheText) {
    struct {
        TGridStyle Grid;
        bool CheckBoxes, LargerFont;
    } cases[] = {
        {gsHorizontal, false, false}, {gsBoth, true, false}, {gsBoth, false, true},
        {gsVertical, false, false},   {gsNone, true, false},
    };
    for (auto &c : cases) {
        TServerList servers;
        servers.List->SetGridStyle(c.Grid);
        servers.List->SetCheckBoxesEx(c.CheckBoxes);
        servers.Row(L"time.google.com", L"21");
        servers.Row(L"ptbtime1.ptb.de", L"38");
        servers.Show();
        if (c.LargerFont) servers.List->Font().SetHeight(servers.List->Font().Height() * 3 / 2);
        const HWND list = servers.List->Handle();
        TEXTMETRICW metrics{};
        HDC dc = GetDC(list);
        HGDIOBJ old = SelectObject(dc, servers.List->Font().Handle());
        GetTextMetricsW(dc, &metrics);
        SelectObject(dc, old);
        ReleaseDC(list, dc);
        RECT row{LVIR_BOUNDS, 0, 0, 0};
        ASSERT_TRUE(SendMessageW(list, LVM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&row)));
        const bool line = c.Grid == gsHorizontal || c.Grid == gsBoth;
        if (line) {
            EXPECT_GE(row.bottom - row.top, metrics.tmHeight + 3) << c.Grid;
        } else {
            EXPECT_EQ(SendMessageW(list, LVM_GETIMAGELIST, LVSIL_SMALL, 0), 0) << c.Grid;
        }
    }
}

} // namespace
