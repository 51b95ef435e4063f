// The whole-number box: typed and pasted text is clamped to the range on its way to the spin
// (a number beyond 16 or 64 bits too), leaving the box shows the value, the spin steps and
// wraps, a hidden zero, and the smallest width.
#include "support/EditorTestForm.h"

#include "controls/NumericEdit.h"
#include "support/FocusKeys.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include <string>

namespace {

struct TNumericForm : TEditorTestForm {
    explicit TNumericForm(TNumericEditArgs args) {
        args.Parent = Form.get();
        args.Bounds = {10, 10, 60, 0};
        args.OnChange = [this](TObject *sender) {
            EXPECT_EQ(sender, Box);
            ++Changes;
        };
        Box = new TNumericEdit(Form.get(), args);
        Show();
        Box->SetFocus();
    }
    TNumericEdit *Box;
    int Changes = 0;
};

TEST(NumericEdit, TypedAndPastedTextIsClampedToTheRange) {
    struct {
        int16_t Min, Max;
        bool Pasted;
        const wchar_t *Text;
        int Value;           // at once
        const wchar_t *Left; // shown once the box is left
    } cases[] = {
        {1, 99, false, L"150", 99, L"99"},
        {1, 99, false, L"99999", 99, L"99"}, // not 1: beyond 16 bits
        {1, 99, false, L"0", 1, L"1"},
        {1, 99, false, L"42", 42, L"42"},
        {1, 99, false, L"-5", 5, L"5"},   // no "-" with a range above 0
        {1, 99, false, L"x7y", 7, L"7"},  // letters cannot be typed
        {1, 99, false, L"12.5", 1, L"1"}, // "." can, but is no whole number
        {-100, 100, false, L"-40", -40, L"-40"},
        {-100, 100, false, L"-", -100, L"-100"},
        {1, 99, true, L"99999999999999999999999999", 99, L"99"}, // beyond 64 bits
        {1, 99, true, L"4294967297", 99, L"99"},                 // 2^32 + 1
        {-100, 100, true, L"-40000", -100, L"-100"},
        {1, 99, true, L" 42 ", 42, L"42"},
        {1, 99, true, L"4x", 1, L"1"},
        {1, 99, true, L"inf", 1, L"1"},
    };
    for (const auto &c : cases) {
        TNumericForm f({.MinValue = c.Min, .MaxValue = c.Max, .Value = c.Min});
        if (c.Pasted)
            ASSERT_TRUE(TEditorTestForm::Paste(f.Box->Edit(), c.Text)) << c.Text;
        else
            TEditorTestForm::Type(f.Box->Edit(), c.Text);
        EXPECT_EQ(f.Box->Value(), c.Value) << c.Text;
        EXPECT_GT(f.Changes, 0) << c.Text;
        f.Leave();
        EXPECT_EQ(f.Box->Edit()->Text(), c.Left) << c.Text;
        EXPECT_EQ(f.Box->Value(), c.Value) << c.Text;
    }
}

TEST(NumericEdit, TypedTextStaysAsItIsUntilTheBoxIsLeft) {
    TNumericForm f({.MinValue = 1, .MaxValue = 99, .Value = 5});
    TEditorTestForm::Type(f.Box->Edit(), L"150");
    EXPECT_EQ(f.Box->Edit()->Text(), L"150");
    EXPECT_EQ(f.Changes, 4); // the emptied box and three digits
    // A value from code is shown at once and is no change of the user's.
    f.Box->SetValue(150);
    EXPECT_EQ(f.Box->Edit()->Text(), L"99");
    f.Box->SetValue(-3);
    EXPECT_EQ(f.Box->Value(), 1);
    EXPECT_EQ(f.Changes, 4);
}

TEST(NumericEdit, SpinStepsAndWrapsAtTheEnds) {
    struct {
        bool Wrap;
        int Start;
        WORD Key;
        int Expected;
    } cases[] = {
        {true, 99, VK_UP, 1},   {true, 1, VK_DOWN, 99}, {false, 99, VK_UP, 99},
        {false, 1, VK_DOWN, 1}, {true, 50, VK_UP, 51},  {true, 50, VK_DOWN, 49},
    };
    for (const auto &c : cases) {
        TNumericForm f({.MinValue = 1, .MaxValue = 99, .Value = c.Start, .Wrap = c.Wrap});
        SendMessageW(f.Box->Edit()->Handle(), WM_KEYDOWN, c.Key, 1);
        Application->ProcessMessages();
        EXPECT_EQ(f.Box->Value(), c.Expected) << c.Start << " " << c.Key;
        EXPECT_EQ(f.Box->Edit()->Text(), std::to_wstring(c.Expected));
        EXPECT_EQ(f.Changes, c.Expected == c.Start ? 0 : 1) << c.Start << " " << c.Key;
    }
}

TEST(NumericEdit, HiddenZeroIsAnEmptyBox) {
    TNumericForm f({.MinValue = 0, .MaxValue = 10, .Value = 0, .HideZero = true});
    EXPECT_EQ(f.Box->Edit()->Text(), L"");
    EXPECT_EQ(f.Box->Value(), 0);
    SendMessageW(f.Box->Edit()->Handle(), WM_KEYDOWN, VK_UP, 1);
    EXPECT_EQ(f.Box->Edit()->Text(), L"1");
    SendMessageW(f.Box->Edit()->Handle(), WM_KEYDOWN, VK_DOWN, 1);
    Application->ProcessMessages();
    EXPECT_EQ(f.Box->Edit()->Text(), L"");
    EXPECT_EQ(f.Box->Value(), 0);
    f.Box->SetHideZero(false);
    EXPECT_EQ(f.Box->Edit()->Text(), L"0");

    // Emptied by the user: the minimum.
    TNumericForm g({.MinValue = 3, .MaxValue = 10, .Value = 7, .HideZero = true});
    TEditorTestForm::Type(g.Box->Edit(), L"");
    EXPECT_EQ(g.Box->Value(), 3);
}

TEST(NumericEdit, NeverNarrowerThanSixteenPixelsAndTheSpin) {
    TNumericForm f({});
    EXPECT_TRUE(TabMovesFocus(f.Other, f.Box->Edit()));
    const int spin = f.Box->Spin()->Width();
    f.Box->SetWidth(5);
    EXPECT_EQ(f.Box->Width(), 16 + spin);
    f.Box->SetWidth(80);
    EXPECT_EQ(f.Box->Edit()->Width(), 80 - spin);
    EXPECT_EQ(f.Box->Spin()->Left(), 80 - spin);
    // A new edit window keeps its place beside the spin.
    f.Box->SetBorderStyle(bsNone);
    EXPECT_EQ(f.Box->Edit()->Width(), 80 - spin);
    EXPECT_EQ(f.Box->Spin()->Left(), 80 - spin);
    EXPECT_EQ(reinterpret_cast<HWND>(SendMessageW(f.Box->Spin()->Handle(), UDM_GETBUDDY, 0, 0)),
              f.Box->Edit()->Handle());
}

// Under a Cyrillic locale Wine gives the box's font margins of three pixels a side, and two
// digits no longer fit the narrow box of the duration editor: the box keeps its own margins
// through every new font.
TEST(NumericEdit, TwoDigitsFitTheBoxWhateverMarginsAFontBrings) {
    TNumericForm f({.MinValue = 1, .MaxValue = 99, .Value = 30});
    f.Box->SetWidth(38); // as in the duration editor
    HWND edit = f.Box->Edit()->Handle();
    SendMessageW(edit, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, MAKELPARAM(3, 3));
    f.Box->Font().SetSize(9, 96);
    f.Box->Font().SetSize(8, 96);
    const LRESULT margins = SendMessageW(edit, EM_GETMARGINS, 0, 0);
    RECT client;
    GetClientRect(edit, &client);
    HDC dc = GetDC(edit);
    HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(edit, WM_GETFONT, 0, 0)));
    SIZE text;
    GetTextExtentPoint32W(dc, L"99", 2, &text);
    SelectObject(dc, old);
    ReleaseDC(edit, dc);
    EXPECT_EQ(LOWORD(margins), 1);
    EXPECT_EQ(HIWORD(margins), 1);
    EXPECT_LE(LOWORD(margins) + HIWORD(margins) + text.cx, client.right);
}

} // namespace
