// List boxes and combo boxes: items with their objects and the choice survive every kind of new
// window, the choice moves with the items as the window's does, the text of a drop-down list
// and the user's choices, and the height of a combo box's box.
#include "classlib/Application.h"
#include "classlib/Edits.h"
#include "classlib/Lists.h"
#include "support/PretendResolution.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>

namespace {

// Each test builds a fresh form with a client area of 300 by 200 pixels, and the form lives
// exactly as long as the fixture, through the unique_ptr.
struct TListForm {
    TListForm() {
        Form->SetClientWidth(300);
        Form->SetClientHeight(200);
    }
    // FinishLoad comes before Show, and ProcessMessages lets the window handle what showing it
    // queued before a test reads the window back.
    void Show() {
        Form->FinishLoad();
        Form->Show();
        Application->ProcessMessages();
    }
    // The in-class initializer runs before the constructor body, so Form already exists when the
    // constructor sizes it.
    std::unique_ptr<TForm> Form = std::make_unique<TForm>(nullptr);
};

// The items a list window shows, and its choice.
std::vector<std::wstring> WindowItems(TCustomListControl *list, int &selected) {
    // Combo boxes and list boxes answer the same questions with different messages, so the cast
    // picks the CB_ or LB_ family once and every request below follows it.
    const bool combo = dynamic_cast<TComboBox *>(list);
    HWND wnd = list->Handle();
    const auto count = static_cast<int>(SendMessageW(wnd, combo ? CB_GETCOUNT : LB_GETCOUNT, 0, 0));
    std::vector<std::wstring> items;
    for (int i = 0; i < count; ++i) {
        // The buffer holds 64 zeroed characters, which is room enough for the short item texts
        // these tests use.
        wchar_t text[64] = {};
        SendMessageW(wnd, combo ? CB_GETLBTEXT : LB_GETTEXT, i, reinterpret_cast<LPARAM>(text));
        items.push_back(text);
    }
    // The window answers -1 when nothing is chosen.
    selected = static_cast<int>(SendMessageW(wnd, combo ? CB_GETCURSEL : LB_GETCURSEL, 0, 0));
    return items;
}

// Each case makes a new window in its own way: the control changes a style of its own, or the form
// changes its border, which gives the form a new window and its children new ones too.
TEST(Lists, ItemsObjectsAndChoiceSurviveEveryNewWindow) {
    TObject objects[3];
    struct {
        const char *Name;
        std::function<TCustomListControl *(TForm *)> Make;
        std::function<void(TForm *, TCustomListControl *)> Renew;
    } cases[] = {
        {"list box, own border", [](TForm *f) { return new TListBox(f, {.Parent = f}); },
         [](TForm *, TCustomListControl *l) {
             // The test only counts this case when it gives the list box a new handle, as the
             // check after the change demands.
             static_cast<TListBox *>(l)->SetBorderStyle(bsNone);
         }},
        {"combo box, own style", [](TForm *f) { return new TComboBox(f, {.Parent = f}); },
         [](TForm *, TCustomListControl *l) {
             static_cast<TComboBox *>(l)->SetStyle(csDropDownList);
         }},
        {"list box, the form's border", [](TForm *f) { return new TListBox(f, {.Parent = f}); },
         [](TForm *f, TCustomListControl *) { f->SetBorderStyle(bsDialog); }},
        {"combo box, the form's border", [](TForm *f) { return new TComboBox(f, {.Parent = f}); },
         [](TForm *f, TCustomListControl *) { f->SetBorderStyle(bsDialog); }},
    };
    for (auto &c : cases) {
        TListForm f;
        TCustomListControl *list = c.Make(f.Form.get());
        list->Items().AddObject(L"zero", &objects[0]);
        list->Items().AddObject(L"one", &objects[1]);
        list->SetItemIndex(1);
        f.Show();
        // The third item is added while the window exists, so it has to be carried over from the
        // live window and not only from the items set before it.
        list->Items().AddObject(L"two", &objects[2]);
        HWND old = list->Handle();
        c.Renew(f.Form.get(), list);
        // ASSERT ends this test here, because the checks below would prove nothing about a new
        // window if the handle stayed the same.
        ASSERT_NE(list->Handle(), old) << c.Name;
        // It starts at -2 so that a value never written can be told apart from -1, which means no
        // choice.
        int selected = -2;
        EXPECT_EQ(WindowItems(list, selected), (std::vector<std::wstring>{L"zero", L"one", L"two"}))
            << c.Name;
        EXPECT_EQ(selected, 1) << c.Name;
        EXPECT_EQ(list->ItemIndex(), 1) << c.Name;
        // Objects are compared by address, so each item must come back with the very object it was
        // given.
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(list->Items().Objects(i), &objects[i]) << c.Name;
    }
}

// Each worked case starts from a, b, c, d with c at index 2 chosen: deleting index 0 moves c to 1,
// deleting c leaves -1, inserting at 1 pushes c to 3, inserting at 3 or renaming c keeps 2, and
// clearing leaves -1.
TEST(Lists, TheChoiceMovesWithTheItemsAsTheWindowsDoes) {
    struct {
        const char *Name;
        void (*Change)(TStrings &);
        int Selected; // of a, b, c, d with c chosen
    } cases[] = {
        {"delete before", [](TStrings &s) { s.Delete(0); }, 1},
        {"delete the chosen", [](TStrings &s) { s.Delete(2); }, -1},
        {"delete after", [](TStrings &s) { s.Delete(3); }, 2},
        {"insert before", [](TStrings &s) { s.Insert(1, L"x"); }, 3},
        {"insert after", [](TStrings &s) { s.Insert(3, L"x"); }, 2},
        {"rename the chosen", [](TStrings &s) { s.Put(2, L"C"); }, 2},
        {"clear", [](TStrings &s) { s.Clear(); }, -1},
    };
    // The seven cases run for a list box and a combo box, with the change made either before the
    // window exists or while it does.
    for (bool window : {false, true})
        for (bool combo : {false, true})
            for (auto &c : cases) {
                TListForm f;
                TCustomListControl *list =
                    combo ? static_cast<TCustomListControl *>(
                                new TComboBox(f.Form.get(), {.Parent = f.Form.get(),
                                                             .Items = {L"a", L"b", L"c", L"d"}}))
                          : new TListBox(f.Form.get(), {.Parent = f.Form.get(),
                                                        .Items = {L"a", L"b", L"c", L"d"}});
                list->SetItemIndex(2);
                // Without the window the change reaches only the kept items, so the later Show
                // builds the window from them and the check on the window tests that the kept
                // choice gets there.
                if (window) f.Show();
                c.Change(list->Items());
                EXPECT_EQ(list->ItemIndex(), c.Selected) << c.Name << window << combo;
                f.Show();
                int selected = -2;
                WindowItems(list, selected);
                EXPECT_EQ(selected, c.Selected) << c.Name << window << combo;
            }
}

// In a list of one item, index 1 is past the end for Get, -1 is negative for Delete, and 2 lies
// beyond the count of 1 for Insert, both before the window exists and while it does.
TEST(Lists, WrongIndexesRaiseAndSelectNothing) {
    TListForm f;
    auto *list = new TListBox(f.Form.get(), {.Parent = f.Form.get(), .Items = {L"a"}});
    for (bool window : {false, true}) {
        if (window) f.Show();
        EXPECT_THROW(list->Items().Get(1), EStringListError);
        EXPECT_THROW(list->Items().Delete(-1), EStringListError);
        EXPECT_THROW(list->Items().Insert(2, L"x"), EStringListError);
        // A valid choice is made first, so the out-of-range index 5 is seen to clear it to -1 and
        // not to leave 0 standing.
        list->SetItemIndex(0);
        list->SetItemIndex(5);
        EXPECT_EQ(list->ItemIndex(), -1);
    }
}

// The text set before the window differs from the item only in case, yet it chooses item 1, and
// Text then reports the item's own spelling.
TEST(ComboBox, TextOfADropDownListIsItsChoice) {
    TListForm f;
    auto *combo = new TComboBox(f.Form.get(), {.Parent = f.Form.get(),
                                               .Text = L"daytime",
                                               .Style = csDropDownList,
                                               .Items = {L"SNTP", L"DayTime"}});
    f.Show();
    EXPECT_EQ(combo->ItemIndex(), 1); // a text set before the window chose its item
    EXPECT_EQ(combo->Text(), L"DayTime");
    combo->SetText(L"SNTP");
    EXPECT_EQ(combo->ItemIndex(), 0);
    // A text that matches no item clears the choice, and Text becomes empty.
    combo->SetText(L"HTTP");
    EXPECT_EQ(combo->ItemIndex(), -1);
    EXPECT_EQ(combo->Text(), L"");
    combo->SetItemIndex(1);
    EXPECT_EQ(combo->Text(), L"DayTime");
}

// A posted Down key goes through the message loop as a user's key would and moves the choice from
// 0 to 1, reporting exactly one select and one change; WaitUntil gives up after 5000 milliseconds.
TEST(ComboBox, UserChoicesAndTypingAreTold) {
    TListForm f;
    int selects = 0, changes = 0;
    auto *list = new TComboBox(f.Form.get(), {.Parent = f.Form.get(),
                                              .Style = csDropDownList,
                                              .Items = {L"SNTP", L"DayTime"},
                                              .ItemIndex = 0,
                                              .OnChange = [&](TObject *) { ++changes; },
                                              .OnSelect = [&](TObject *) { ++selects; }});
    int typed = 0;
    auto *edit = new TComboBox(f.Form.get(), {.Parent = f.Form.get(),
                                              .Bounds = {0, 50, 100, 0},
                                              .Items = {L"a"},
                                              .OnChange = [&](TObject *) { ++typed; }});
    f.Show();
    list->SetFocus();
    PostMessageW(list->Handle(), WM_KEYDOWN, VK_DOWN, 1);
    Application->WaitUntil([&] { return selects > 0; }, 5000);
    EXPECT_EQ(selects, 1);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(list->ItemIndex(), 1);
    EXPECT_EQ(list->Text(), L"DayTime");
    // The editable combo box has an inner Edit child window that typing goes to, and ASSERT stops
    // the test if it cannot be found.
    HWND inner = FindWindowExW(edit->Handle(), nullptr, L"Edit", nullptr);
    ASSERT_TRUE(inner);
    // Each character sent to the inner edit counts as one change, so the three letters give 3.
    for (wchar_t c : std::wstring(L"ntp"))
        SendMessageW(inner, WM_CHAR, c, 1);
    EXPECT_EQ(typed, 3);
    EXPECT_EQ(edit->Text(), L"ntp");
}

// DropDownCount caps the open list at 5 rows: 2 items show 2 rows, and 20 items show 5.
TEST(ComboBox, OpenListShowsUpToDropDownCountItems) {
    for (int items : {2, 20}) {
        TListForm f;
        auto *combo = new TComboBox(
            f.Form.get(), {.Parent = f.Form.get(), .Style = csDropDownList, .DropDownCount = 5});
        for (int i = 0; i < items; ++i)
            combo->Items().Add(std::to_wstring(i));
        f.Show();
        combo->SetDroppedDown(true);
        COMBOBOXINFO info{};
        info.cbSize = sizeof(info);
        ASSERT_TRUE(GetComboBoxInfo(combo->Handle(), &info));
        RECT list;
        GetClientRect(info.hwndList, &list);
        const auto item = static_cast<int>(SendMessageW(combo->Handle(), CB_GETITEMHEIGHT, 0, 0));
        // The rows shown are the list's client height divided by one item's height; a client
        // height of five item heights gives 5.
        const int shown = list.bottom / item;
        EXPECT_EQ(shown, std::min(items, 5)) << items;
        // The list is closed again before the fixture and its form go away.
        combo->SetDroppedDown(false);
    }
}

// A combo box's closed box is as tall as it is placed, as the edit beside it is, at every
// resolution (the system sizes it to its font alone: 33 pixels beside 46-pixel edits at 192),
// also when a new font or a new place comes; one placed lower than its font needs keeps the
// system's height for that font.
TEST(ComboBox, TheBoxIsAsTallAsPlacedAndNeverLowerThanItsFont) {
    // GetWindowRect measures the outer box, border included, which is what the eye compares with
    // the edit beside it.
    auto boxHeight = [](HWND window) {
        RECT r;
        GetWindowRect(window, &r);
        return static_cast<int>(r.bottom - r.top);
    };
    // TPretendResolution is a local of the loop body, so each pass runs at its own resolution.
    for (int ppi : {96, 120, 144, 192}) {
        SCOPED_TRACE(ppi);
        TPretendResolution pretend(ppi);
        TListForm f;
        auto *edit =
            new TEdit(f.Form.get(), {.Parent = f.Form.get(), .Bounds = {140, 40, 120, 23}});
        auto *combo = new TComboBox(f.Form.get(), {.Parent = f.Form.get(),
                                                   .Bounds = {10, 40, 120, 23},
                                                   .Style = csDropDownList,
                                                   .Items = {L"SNTP (UDP)", L"DayTime (TCP)"},
                                                   .ItemIndex = 0});
        // A height of 8 is less than any font needs, so this box is expected to keep the height
        // the system picks for its font.
        auto *low =
            new TComboBox(f.Form.get(), {.Parent = f.Form.get(), .Bounds = {10, 80, 120, 8}});
        f.Show();
        EXPECT_EQ(boxHeight(combo->Handle()), boxHeight(edit->Handle()));
        EXPECT_EQ(combo->Height(), edit->Height());
        // The system's own box for the font.
        HWND plain = CreateWindowExW(0, L"COMBOBOX", L"", WS_CHILD | CBS_DROPDOWN, 0, 0, 120, 100,
                                     f.Form->Handle(), nullptr, nullptr, nullptr);
        SendMessageW(plain, WM_SETFONT, reinterpret_cast<WPARAM>(low->Font().Handle()), FALSE);
        EXPECT_EQ(boxHeight(low->Handle()), boxHeight(plain));
        DestroyWindow(plain);

        // A larger font must not change the box's height: it still equals the edit's.
        combo->Font().SetHeight(combo->Font().Height() + 2);
        EXPECT_EQ(boxHeight(combo->Handle()), edit->Height());
        // The edit grows by 6, and placing the combo box at the edit's new height must carry both
        // its outer box and its Height value along.
        edit->SetHeight(edit->Height() + 6);
        combo->SetBounds(combo->Left(), combo->Top(), combo->Width(), edit->Height());
        EXPECT_EQ(boxHeight(combo->Handle()), edit->Height());
        EXPECT_EQ(combo->Height(), edit->Height());
    }
}

// Moving the choice with the Down key runs OnClick once and moves ItemIndex from 0 to 1.
TEST(ListBox, UserChoiceRunsOnClick) {
    TListForm f;
    int clicks = 0;
    auto *list = new TListBox(f.Form.get(), {.Parent = f.Form.get(),
                                             .Items = {L"a", L"b"},
                                             .ItemIndex = 0,
                                             .OnClick = [&](TObject *) { ++clicks; }});
    f.Show();
    list->SetFocus();
    PostMessageW(list->Handle(), WM_KEYDOWN, VK_DOWN, 1);
    Application->WaitUntil([&] { return clicks > 0; }, 5000);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(list->ItemIndex(), 1);
}

// Rows of 40 pixels lie at 0, 40 and 80, so ItemRect(2).top is 80; the handler checks each
// rectangle against the variable height, which the test later sets to 30 before it changes the
// list.
TEST(ListBox, OwnerDrawnItemsAreDrawnByTheirHandlerAtTheirHeight) {
    TListForm f;
    std::vector<std::pair<int, bool>> drawn; // index, selected
    int height = 40;
    auto *list =
        new TListBox(f.Form.get(), {.Parent = f.Form.get(),
                                    .Bounds = {0, 0, 120, 150},
                                    .Items = {L"a", L"b", L"c"},
                                    .ItemIndex = 1,
                                    .Style = lbOwnerDrawFixed,
                                    .ItemHeight = 40,
                                    .OnDrawItem = [&](TObject *, const TDrawItemEventArgs &a) {
                                        drawn.push_back({a.Index, (a.State & ODS_SELECTED) != 0});
                                        EXPECT_EQ(a.Rect.bottom - a.Rect.top, height);
                                    }});
    f.Show();
    // UpdateWindow makes the pending paint run before the checks, so the handler has already drawn
    // the rows.
    UpdateWindow(list->Handle());
    EXPECT_EQ(SendMessageW(list->Handle(), LB_GETITEMHEIGHT, 0, 0), 40);
    // Repaints can draw a row more than once, so sorting and unique leave one entry for each index
    // and state.
    std::sort(drawn.begin(), drawn.end());
    drawn.erase(std::unique(drawn.begin(), drawn.end()), drawn.end());
    EXPECT_EQ(drawn, (std::vector<std::pair<int, bool>>{{0, false}, {1, true}, {2, false}}));
    EXPECT_EQ(list->ItemRect(2).top, 80);

    // a new height and a new window keep the style and the height
    height = 30;
    list->SetItemHeight(30);
    EXPECT_EQ(SendMessageW(list->Handle(), LB_GETITEMHEIGHT, 0, 0), 30);
    // A new border gives the list a new window, and the row height, the owner-drawn style and the
    // choice must all come through with it.
    list->SetBorderStyle(bsNone);
    EXPECT_EQ(SendMessageW(list->Handle(), LB_GETITEMHEIGHT, 0, 0), 30);
    EXPECT_TRUE(GetWindowLongW(list->Handle(), GWL_STYLE) & LBS_OWNERDRAWFIXED);
    EXPECT_EQ(list->ItemIndex(), 1);
}

} // namespace
