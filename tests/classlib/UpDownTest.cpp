// The up-down control: 32-bit positions kept inside the range, the associate's text, steps by
// the arrow keys that ask first, and settings that survive a new window.
#include "classlib/Application.h"
#include "classlib/Edits.h"
#include "classlib/UpDown.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Builds a 300×100 form holding an edit and an up-down. Parent and Associate are always set to the
// form and the edit, whatever args holds. The form is shown and its messages handled, so both
// windows exist before a test starts.
struct TSpinForm {
    explicit TSpinForm(const TUpDownArgs &args) {
        Form->SetClientWidth(300);
        Form->SetClientHeight(100);
        Edit = new TEdit(Form.get(), {.Parent = Form.get(), .Bounds = {10, 10, 100, 21}});
        TUpDownArgs spin = args;
        spin.Parent = Form.get();
        spin.Associate = Edit;
        Spin = new TUpDown(Form.get(), spin);
        Form->FinishLoad();
        Form->Show();
        Application->ProcessMessages();
    }
    // Declared before Edit and Spin and built before the constructor body runs. The form owns both
    // controls and frees them with itself.
    std::unique_ptr<TForm> Form = std::make_unique<TForm>(nullptr);
    TEdit *Edit;
    TUpDown *Spin;
};

TEST(UpDown, PositionsOfThirtyTwoBitsStayInsideTheRange) {
    struct {
        int Min, Max, Set, Expected;
    } cases[] = {
        {0, 100000, 70000, 70000}, // beyond 16 bits
        {-100000, 0, -70000, -70000},
        {1, 99, 150, 99},
        {1, 99, -5, 1},
        {99, 1, 150, 99}, // a range upside down
    };
    // Each case gets a fresh form. Values past 16 bits are tried with both signs. A value out of
    // range lands on the nearer end: 150 in 1..99 gives 99, and -5 gives 1. With the range upside
    // down, 99..1, 150 still gives 99.
    for (auto &c : cases) {
        // With Thousands off, the edit's text has no separators and can be compared with
        // std::to_wstring.
        TSpinForm f({.Min = c.Min, .Max = c.Max, .Thousands = false});
        f.Spin->SetPosition(c.Set);
        EXPECT_EQ(f.Spin->Position(), c.Expected) << c.Set;
        EXPECT_EQ(f.Edit->Text(), std::to_wstring(c.Expected)) << c.Set;
    }
}

TEST(UpDown, TypedNumberCountsAndArrowKeysStepAfterAsking) {
    std::vector<int> asked;
    std::vector<TUDBtnType> clicked;
    bool allow = true;
    TSpinForm f({.Min = 0,
                 .Max = 100000,
                 .Increment = 5,
                 .Thousands = false,
                 .OnChanging =
                     [&](TObject *, TUDChangingEventArgs &a) {
                         asked.push_back(a.Position);
                         asked.push_back(a.Delta);
                         a.AllowChange = allow;
                     },
                 .OnClick = [&](TObject *, TUDBtnType b) { clicked.push_back(b); }});
    // Typing into the associate sets the position, so the first step starts from 40000.
    f.Edit->SetText(L"40000");
    EXPECT_EQ(f.Spin->Position(), 40000);
    f.Edit->SetFocus();
    // The key goes to the edit, not the up-down. The wait ends on OnClick, which comes after
    // OnChanging has been asked with position 40000 and delta 5, the Increment.
    PostMessageW(f.Edit->Handle(), WM_KEYDOWN, VK_UP, 1);
    Application->WaitUntil([&] { return !clicked.empty(); }, 5000);
    EXPECT_EQ(f.Spin->Position(), 40005);
    EXPECT_EQ(asked, (std::vector<int>{40000, 5}));
    EXPECT_EQ(clicked, std::vector<TUDBtnType>{btNext});
    // The second step is asked, which makes asked reach 4 entries, and refused. Messages still
    // pending are handled before the checks, and both position and text must stay at 40005.
    allow = false;
    PostMessageW(f.Edit->Handle(), WM_KEYDOWN, VK_DOWN, 1);
    Application->WaitUntil([&] { return asked.size() == 4; }, 5000);
    Application->ProcessMessages();
    EXPECT_EQ(f.Spin->Position(), 40005);
    EXPECT_EQ(f.Edit->Text(), L"40005");
}

// SetWrap gives the up-down a new window, as the ASSERT shows. The range, the buddy and the
// position must carry over. That position is 80000, from the typed text, not the 70000 given at
// creation.
TEST(UpDown, RangePositionAndAssociateSurviveANewWindow) {
    TSpinForm f({.Min = 0, .Max = 100000, .Position = 70000, .Thousands = false});
    f.Edit->SetText(L"80000");
    HWND old = f.Spin->Handle();
    f.Spin->SetWrap(true);
    ASSERT_NE(f.Spin->Handle(), old);
    EXPECT_TRUE(GetWindowLongW(f.Spin->Handle(), GWL_STYLE) & UDS_WRAP);
    EXPECT_EQ(reinterpret_cast<HWND>(SendMessageW(f.Spin->Handle(), UDM_GETBUDDY, 0, 0)),
              f.Edit->Handle());
    // UDM_GETRANGE32 writes both 32-bit ends through the pointers it is handed.
    int low = 0, high = 0;
    SendMessageW(f.Spin->Handle(), UDM_GETRANGE32, reinterpret_cast<WPARAM>(&low),
                 reinterpret_cast<LPARAM>(&high));
    EXPECT_EQ(low, 0);
    EXPECT_EQ(high, 100000);
    EXPECT_EQ(f.Spin->Position(), 80000);
    f.Edit->SetText(L"7");
    EXPECT_EQ(f.Spin->Position(), 7);
    // A new window of the associate is the new buddy.
    old = f.Edit->Handle();
    // A new border style re-creates the edit's window. The up-down must take the new handle as its
    // buddy.
    f.Edit->SetBorderStyle(bsNone);
    ASSERT_NE(f.Edit->Handle(), old);
    EXPECT_EQ(reinterpret_cast<HWND>(SendMessageW(f.Spin->Handle(), UDM_GETBUDDY, 0, 0)),
              f.Edit->Handle());
    f.Spin->SetPosition(9);
    EXPECT_EQ(f.Edit->Text(), L"9");
}

// Default args. Once the edit is freed, both the object's Associate and the window's buddy are
// cleared, and the up-down still keeps its own position.
TEST(UpDown, FreedAssociateIsDropped) {
    TSpinForm f({});
    delete f.Edit;
    EXPECT_EQ(f.Spin->Associate(), nullptr);
    EXPECT_EQ(SendMessageW(f.Spin->Handle(), UDM_GETBUDDY, 0, 0), 0);
    f.Spin->SetPosition(3);
    EXPECT_EQ(f.Spin->Position(), 3);
}

} // namespace
