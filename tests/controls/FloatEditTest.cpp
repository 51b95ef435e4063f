// The decimal box: typed and pasted text is rounded to the decimals and kept inside the used
// bounds, never becomes an infinity or NaN, shows fixed or short; steps, with and without the
// grid of the increment.
#include "support/EditorTestForm.h"

#include "classlib/FormatSettings.h"
#include "controls/FloatEdit.h"
#include "support/FocusKeys.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace {

// A text with the locale's decimal separator in place of ".".
std::wstring Local(std::wstring text) {
    std::replace(text.begin(), text.end(), L'.', FormatSettings().DecimalSeparator);
    return text;
}

struct TFloatForm : TEditorTestForm {
    explicit TFloatForm(TFloatEditArgs args) {
        args.Parent = Form.get();
        args.Bounds = {10, 10, 80, 0};
        args.OnChange = [this](TObject *) { ++Changes; };
        Box = new TFloatEdit(Form.get(), args);
        Show();
        Box->SetFocus();
    }
    TFloatEdit *Box;
    int Changes = 0;
};

TEST(FloatEdit, TypedAndPastedNumbersAreNormalizedAndNeverInfinite) {
    struct {
        TFloatEditArgs Args;
        bool Pasted;
        const wchar_t *Text;
        double Value;
        const wchar_t *Left; // shown once the box is left
    } cases[] = {
        {{}, false, L"1.234", 1.23, L"1.23"},
        {{}, false, L"0.125", 0.12, L"0.12"}, // halves go to the even neighbour
        {{}, false, L"0.375", 0.38, L"0.38"},
        {{}, false, L"-5", 5, L"5"}, // no "-" while MinValue is not below 0
        {{.MinValue = -1}, false, L"-5", -5, L"-5"},
        {{.Precision = 0}, false, L"2.5", 2, L"2"},
        {{.UseMaxValue = true, .MaxValue = 10}, false, L"12.5", 10, L"10"},
        {{.FixedFormat = true}, false, L"3", 3, L"3.00"},
        {{}, true, L"inf", 0, L"0"},
        {{}, true, L"-inf", 0, L"0"},
        {{}, true, L"nan", 0, L"0"},
        {{}, true, L"1e400", 0, L"0"},
        {{}, true, L"-1e400", 0, L"0"},
        {{}, true, L"1e307", 0, L"0"}, // a number that overflows when rounded
        {{}, true, L"2.5e3", 2500, L"2500"},
        {{}, true, L"0x10", 0, L"0"},
        {{}, true, L"12abc", 0, L"0"},
        {{.UseMinValue = true, .MinValue = 5}, true, L"inf", 5, L"5"}, // the nearest bound
        {{.UseMinValue = true, .MinValue = 5}, true, L"1e400", 5, L"5"},
    };
    for (const auto &c : cases) {
        TFloatForm f(c.Args);
        const std::wstring text = Local(c.Text);
        if (c.Pasted)
            ASSERT_TRUE(TEditorTestForm::Paste(f.Box->Edit(), text)) << c.Text;
        else
            TEditorTestForm::Type(f.Box->Edit(), text);
        EXPECT_TRUE(std::isfinite(f.Box->Value())) << c.Text;
        EXPECT_DOUBLE_EQ(f.Box->Value(), c.Value) << c.Text;
        EXPECT_GT(f.Changes, 0) << c.Text;
        f.Leave();
        EXPECT_EQ(f.Box->Edit()->Text(), Local(c.Left)) << c.Text;
    }
}

TEST(FloatEdit, TypedTextStaysUntilTheBoxIsLeft) {
    TFloatForm f({});
    TEditorTestForm::Type(f.Box->Edit(), Local(L"1.234"));
    EXPECT_EQ(f.Box->Edit()->Text(), Local(L"1.234"));
    EXPECT_DOUBLE_EQ(f.Box->Value(), 1.23);
}

TEST(FloatEdit, FixedFormatShowsThePrecision) {
    TFloatForm f({.Precision = 1, .FixedFormat = true, .Value = 2});
    EXPECT_TRUE(TabMovesFocus(f.Other, f.Box->Edit()));
    EXPECT_EQ(f.Box->Edit()->Text(), Local(L"2.0"));
    f.Box->SetFixedFormat(false);
    EXPECT_EQ(f.Box->Edit()->Text(), L"2");
    f.Box->SetValue(1.5);
    EXPECT_EQ(f.Box->Edit()->Text(), Local(L"1.5"));
}

TEST(FloatEdit, StepsFollowTheIncrementAndItsGrid) {
    struct {
        TFloatEditArgs Args;
        const wchar_t *Text;
        bool Up;
        double Expected;
    } cases[] = {
        {{.Increment = 0.5, .RoundIncrement = true}, L"1.2", true, 1.5},
        {{.Increment = 0.5, .RoundIncrement = true}, L"1.2", false, 1},
        {{.Increment = 0.5, .RoundIncrement = true}, L"1.5", true, 2},
        {{.Increment = 0.5, .RoundIncrement = true}, L"1.8", false, 1.5},
        {{.Increment = 0.5}, L"1.2", true, 1.7},
        {{.UseMinValue = true}, L"0", false, 0}, // MinValue 0 in use: no step below it
        {{}, L"0", false, -1},                   // not in use: -1
        {{.Increment = 0.1}, L"", true, 0.1},
        {{.UseMaxValue = true, .MaxValue = 3}, L"2.5", true, 3},
    };
    for (const auto &c : cases)
        for (bool spin : {false, true}) {
            TFloatForm f(c.Args);
            f.Box->Edit()->SetText(Local(c.Text));
            if (spin)
                SendMessageW(f.Box->Spin()->Handle(), WM_KEYDOWN, c.Up ? VK_UP : VK_DOWN, 1);
            else
                SendMessageW(f.Box->Edit()->Handle(), WM_KEYDOWN, c.Up ? VK_UP : VK_DOWN, 1);
            Application->ProcessMessages();
            EXPECT_DOUBLE_EQ(f.Box->Value(), c.Expected) << c.Text << (c.Up ? " up" : " down");
        }
}

} // namespace
