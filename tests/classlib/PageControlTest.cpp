// The page control: tabs follow the sheets, only the active page shows and fills the page area,
// a page gets its windows when first shown, the user's change asks and tells, and freeing pages
// leaves a sound control.
#include "classlib/Application.h"
#include "classlib/PageControl.h"
#include "classlib/StdCtrls.h"
#include "support/GuiInput.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

struct TPagesForm {
    TPagesForm() {
        Form->SetClientWidth(300);
        Form->SetClientHeight(200);
        Pages = new TPageControl(Form.get(), {.Parent = Form.get(), .Bounds = {10, 10, 280, 180}});
        for (const wchar_t *caption : {L"One", L"Two", L"Three"})
            Sheets.push_back(new TTabSheet(Form.get(), {.PageControl = Pages, .Caption = caption}));
        new TButton(Form.get(), {.Parent = Sheets[1], .Bounds = {5, 5, 75, 25}, .Caption = L"Go"});
    }
    void Show() {
        Form->FinishLoad();
        Form->Show();
        Application->ProcessMessages();
    }
    std::vector<std::wstring> Tabs() {
        std::vector<std::wstring> tabs;
        const auto count = static_cast<int>(SendMessageW(Pages->Handle(), TCM_GETITEMCOUNT, 0, 0));
        for (int i = 0; i < count; ++i) {
            wchar_t text[32] = {};
            TCITEMW item{};
            item.mask = TCIF_TEXT;
            item.pszText = text;
            item.cchTextMax = 32;
            SendMessageW(Pages->Handle(), TCM_GETITEMW, i, reinterpret_cast<LPARAM>(&item));
            tabs.push_back(text);
        }
        return tabs;
    }
    int SelectedTab() {
        return static_cast<int>(SendMessageW(Pages->Handle(), TCM_GETCURSEL, 0, 0));
    }
    // The only sheet whose window shows (nullptr: none or several). A sheet without a window
    // shows nothing and is left without one.
    TTabSheet *ShownSheet() {
        TTabSheet *shown = nullptr;
        for (TTabSheet *s : Sheets)
            if (s->HandleAllocated() && IsWindowVisible(s->Handle())) {
                if (shown) return nullptr;
                shown = s;
            }
        return shown;
    }
    void ClickTab(int tab) {
        RECT r;
        SendMessageW(Pages->Handle(), TCM_GETITEMRECT, tab, reinterpret_cast<LPARAM>(&r));
        PostClick(Pages->Handle(), {(r.left + r.right) / 2, (r.top + r.bottom) / 2});
    }
    std::unique_ptr<TForm> Form = std::make_unique<TForm>(nullptr);
    TPageControl *Pages;
    std::vector<TTabSheet *> Sheets;
};

TEST(PageControl, TabsFollowTheSheets) {
    TPagesForm f;
    f.Sheets[2]->SetCaption(L"Third");
    f.Show();
    EXPECT_EQ(f.Tabs(), (std::vector<std::wstring>{L"One", L"Two", L"Third"}));
    f.Pages->SetActivePageIndex(2);
    f.Sheets[1]->SetTabVisible(false);
    EXPECT_EQ(f.Tabs(), (std::vector<std::wstring>{L"One", L"Third"}));
    EXPECT_EQ(f.SelectedTab(), 1);
    // A page without a tab still shows when code activates it.
    f.Pages->SetActivePage(f.Sheets[1]);
    EXPECT_EQ(f.ShownSheet(), f.Sheets[1]);
    EXPECT_EQ(f.SelectedTab(), -1);
    f.Sheets[1]->SetTabVisible(true);
    HWND old = f.Pages->Handle();
    f.Pages->RecreateWnd();
    ASSERT_NE(f.Pages->Handle(), old);
    EXPECT_EQ(f.Tabs(), (std::vector<std::wstring>{L"One", L"Two", L"Third"}));
    EXPECT_EQ(f.SelectedTab(), 1);
    EXPECT_EQ(f.ShownSheet(), f.Sheets[1]);
}

TEST(PageControl, OnlyTheActivePageShowsAndFillsThePageArea) {
    TPagesForm f;
    f.Show();
    EXPECT_EQ(f.Pages->ActivePageIndex(), 0); // the first sheet placed
    EXPECT_EQ(f.ShownSheet(), f.Sheets[0]);
    RECT area;
    GetClientRect(f.Pages->Handle(), &area);
    SendMessageW(f.Pages->Handle(), TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&area));
    for (TTabSheet *sheet : f.Sheets) {
        RECT bounds = sheet->BoundsRect();
        EXPECT_TRUE(EqualRect(&bounds, &area)) << sheet->Caption();
    }
    f.Pages->SetActivePageIndex(7);
    EXPECT_EQ(f.Pages->ActivePage(), nullptr);
    for (TTabSheet *sheet : f.Sheets)
        EXPECT_FALSE(IsWindowVisible(sheet->Handle()));
}

// Controls are placed on sheets and anchored to their edges before any window exists: every
// sheet, the last one made too, has the page area's size from the moment it is a page.
TEST(PageControl, EverySheetHasItsSizeBeforeTheWindowExists) {
    TPagesForm f;
    for (TTabSheet *sheet : f.Sheets) {
        EXPECT_EQ(sheet->Width(), 280) << sheet->Caption();
        EXPECT_EQ(sheet->Height(), 180) << sheet->Caption();
    }
    auto *button = new TButton(f.Form.get(), {.Parent = f.Sheets[2],
                                              .Bounds = {180, 5, 75, 25},
                                              .Caption = L"Right",
                                              .Anchors = akTop | akRight});
    f.Show();
    RECT area;
    GetClientRect(f.Sheets[2]->Handle(), &area);
    EXPECT_EQ(area.right - (button->Left() + button->Width()), 280 - 255)
        << "the button keeps its distance to the sheet's right edge";
}

// A sheet not yet shown has no window when its page control takes its final size; a control
// placed on it after that (a translation's longer caption widens a button to the left) keeps
// its distances to the edges it is anchored to, on that size and on later ones.
TEST(PageControl, AControlPlacedOnASheetWithoutWindowKeepsItsAnchors) {
    TPagesForm f;
    auto *button = new TButton(f.Form.get(), {.Parent = f.Sheets[2],
                                              .Bounds = {180, 140, 75, 25},
                                              .Caption = L"Right",
                                              .Anchors = akRight | akBottom});
    f.Show(); // the page area shrinks by the tabs and the frame
    ASSERT_FALSE(f.Sheets[2]->HandleAllocated());
    button->SetBounds(button->Left() - 20, button->Top(), button->Width() + 20, button->Height());
    f.Pages->SetBounds(10, 10, 320, 220);
    f.Pages->SetActivePageIndex(2);
    RECT area;
    GetClientRect(f.Sheets[2]->Handle(), &area);
    EXPECT_EQ(area.right - (button->Left() + button->Width()), 280 - 255);
    EXPECT_EQ(area.bottom - (button->Top() + button->Height()), 180 - 165);
}

// Tabs that do not fit one row: a multi-line control wraps them and gives the sheets the rest,
// and switched back it keeps one row that scrolls.
TEST(PageControl, MultiLineTabsWrapAndTheSheetsMakeRoom) {
    TPagesForm f;
    f.Sheets[2]->SetCaption(L"A title far too long to share one row with the others");
    f.Pages->SetMultiLine(true);
    f.Show();
    auto rows = [&f] { return SendMessageW(f.Pages->Handle(), TCM_GETROWCOUNT, 0, 0); };
    auto sheetTop = [&f] { return f.Sheets[0]->Top(); };
    EXPECT_GT(rows(), 1);
    const int wrapped = sheetTop();
    // The row of the selected tab moves next to the sheet: any tab may be in the lowest row.
    int lowestRow = 0;
    for (size_t i = 0; i < f.Sheets.size(); ++i) {
        RECT tab;
        SendMessageW(f.Pages->Handle(), TCM_GETITEMRECT, i, reinterpret_cast<LPARAM>(&tab));
        lowestRow = std::max(lowestRow, static_cast<int>(tab.bottom));
    }
    EXPECT_GE(wrapped, lowestRow) << "the sheet starts below every row";
    f.Pages->SetMultiLine(false);
    EXPECT_EQ(rows(), 1);
    EXPECT_LT(sheetTop(), wrapped);
}

// The sheets' windows in their order under the page control (those that exist).
std::vector<TTabSheet *> SheetWindowOrder(TPagesForm &f) {
    std::vector<TTabSheet *> order;
    for (HWND w = GetWindow(f.Pages->Handle(), GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT))
        for (TTabSheet *s : f.Sheets)
            if (s->HandleAllocated() && s->Handle() == w) order.push_back(s);
    return order;
}

// A page not yet shown has no windows; when it is shown, or its window is asked for, its
// window takes the sheet's place among the others, so that the order of the windows (the tab
// order) is the sheets' order.
TEST(PageControl, APageGetsItsWindowsWhenFirstShownInTheSheetsOrder) {
    TPagesForm f;
    TButton *go = dynamic_cast<TButton *>(f.Sheets[1]->Controls(0));
    ASSERT_NE(go, nullptr);
    f.Show();
    EXPECT_TRUE(f.Sheets[0]->HandleAllocated());
    for (TWinControl *c : std::vector<TWinControl *>{f.Sheets[1], f.Sheets[2], go})
        EXPECT_FALSE(c->HandleAllocated()) << c->Caption();
    f.Pages->SetActivePageIndex(2);
    EXPECT_EQ(f.ShownSheet(), f.Sheets[2]);
    EXPECT_FALSE(f.Sheets[1]->HandleAllocated());
    EXPECT_EQ(SheetWindowOrder(f), (std::vector<TTabSheet *>{f.Sheets[0], f.Sheets[2]}));
    // Asked for while hidden: made hidden, in its place, with its controls.
    ASSERT_NE(go->Handle(), nullptr);
    EXPECT_FALSE(IsWindowVisible(f.Sheets[1]->Handle()));
    EXPECT_EQ(GetParent(go->Handle()), f.Sheets[1]->Handle());
    EXPECT_EQ(SheetWindowOrder(f), f.Sheets);
    f.Pages->SetActivePageIndex(1);
    EXPECT_EQ(f.ShownSheet(), f.Sheets[1]);
    EXPECT_TRUE(IsWindowVisible(go->Handle()));
    RECT area;
    GetClientRect(f.Pages->Handle(), &area);
    SendMessageW(f.Pages->Handle(), TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&area));
    RECT bounds;
    GetWindowRect(f.Sheets[1]->Handle(), &bounds);
    MapWindowPoints(nullptr, f.Pages->Handle(), reinterpret_cast<POINT *>(&bounds), 2);
    EXPECT_TRUE(EqualRect(&bounds, &area)) << "the late window fills the page area";
}

TEST(PageControl, UserChangeAsksAndTells) {
    TPagesForm f;
    bool allow = false;
    int asked = 0, told = 0;
    f.Pages->OnChanging = [&](TObject *, TTabChangingEventArgs &a) {
        ++asked;
        a.AllowChange = allow;
    };
    f.Pages->OnChange = [&](TObject *) { ++told; };
    f.Show();
    f.ClickTab(1);
    Application->WaitUntil([&] { return asked == 1; }, 5000);
    Application->ProcessMessages();
    EXPECT_EQ(told, 0);
    EXPECT_EQ(f.Pages->ActivePage(), f.Sheets[0]);
    allow = true;
    f.ClickTab(1);
    Application->WaitUntil([&] { return told == 1; }, 5000);
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(f.Pages->ActivePage(), f.Sheets[1]);
    EXPECT_EQ(f.ShownSheet(), f.Sheets[1]);
}

TEST(PageControl, FreeingTheActivePageActivatesTheNextOne) {
    TPagesForm f;
    f.Show();
    f.Pages->SetActivePageIndex(1);
    delete f.Sheets[1];
    EXPECT_EQ(f.Pages->PageCount(), 2);
    EXPECT_EQ(f.Pages->ActivePage(), f.Sheets[2]);
    EXPECT_EQ(f.Sheets[2]->PageIndex(), 1);
    EXPECT_EQ(f.Tabs(), (std::vector<std::wstring>{L"One", L"Three"}));
    delete f.Sheets[2];
    EXPECT_EQ(f.Pages->ActivePage(), f.Sheets[0]);
    // The page control goes with the form, taking its last sheet along.
}

} // namespace
