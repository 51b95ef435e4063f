// The check box that sizes itself, the label's ellipsis switches, and what the group box and
// the panel paint.
#include "classlib/Application.h"
#include "controls/CheckBoxEx.h"
#include "controls/GroupBoxEx.h"
#include "controls/LabelEx.h"
#include "classlib/Themes.h"
#include "controls/MyPanel.h"
#include "support/WindowsTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Width is text + check + check / 2: 60 + 13 + 6 = 79. Height is the larger of text + 4 × border
// and check: 13 + 4 = 17 against 13, then 8 + 4 = 12 against 13, then 13 + 8 = 21 against 16.
TEST(CheckBoxSize, TextPlusOneAndAHalfCheckMarks) {
    struct {
        SIZE Text, Check;
        int Border;
        SIZE Expected;
    } cases[] = {
        {{60, 13}, {13, 13}, 1, {60 + 13 + 6, 17}}, // height from the text and borders
        {{60, 8}, {13, 13}, 1, {79, 13}},           // height from the check mark
        {{0, 13}, {16, 16}, 2, {24, 21}},           // empty caption: the check mark alone
    };
    for (auto &c : cases) {
        SIZE s = CheckBoxSizeForText(c.Text, c.Check, c.Border);
        EXPECT_EQ(s.cx, c.Expected.cx);
        EXPECT_EQ(s.cy, c.Expected.cy);
    }
}

struct TFormWithBox {
    TFormWithBox() {
        // The box is created with the form as its owner, and its caption and bounds are set before
        // FinishLoad and Show.
        Form = std::make_unique<TForm>(nullptr);
        Form->SetClientWidth(400);
        Form->SetClientHeight(200);
        Box = new TCheckBoxEx(Form.get());
        Box->SetParent(Form.get());
        Box->SetBounds(10, 10, 50, 30);
        Box->SetCaption(L"Short");
        Form->FinishLoad();
        Form->Show();
    }
    std::unique_ptr<TForm> Form;
    TCheckBoxEx *Box;
};

TEST(CheckBoxEx, GrowsWithItsCaptionAndKeepsItsPlace) {
    TFormWithBox f;
    SIZE check = GetCheckMarkSize();
    int before = f.Box->Width();
    std::wstring longer = L"A much longer caption than before";
    f.Box->SetCaption(longer);
    // The expected width is measured with the box's own font, so it matches however the font is
    // set up.
    int textWidth = TextExtent(f.Box->Font().Handle(), longer).cx;
    EXPECT_EQ(f.Box->Width(), textWidth + check.cx + check.cx / 2);
    EXPECT_GT(f.Box->Width(), before);
    // The box grows to the right only: its left and top stay at 10.
    EXPECT_EQ(f.Box->Left(), 10);
    EXPECT_EQ(f.Box->Top(), 10);
    // accelerator marks are not measured
    f.Box->SetCaption(L"&Don't ask");
    EXPECT_EQ(f.Box->Width(),
              TextExtent(f.Box->Font().Handle(), L"Don't ask").cx + check.cx + check.cx / 2);
}

TEST(CheckBoxEx, WithoutAutoSizeKeepsItsSize) {
    TFormWithBox f;
    f.Box->SetAutoSize(false);
    f.Box->SetBounds(10, 10, 50, 30);
    f.Box->SetCaption(L"A much longer caption than before");
    EXPECT_EQ(f.Box->Width(), 50);
    EXPECT_EQ(f.Box->Height(), 30);
    // switching it on sizes at once
    f.Box->SetAutoSize(true);
    EXPECT_GT(f.Box->Width(), 50);
}

TEST(LabelEx, EllipsisSwitchesMapToThePosition) {
    struct {
        TEllipsisPosition Start;
        bool Path; // true: write ShowPath, false: write ShowEllipsis
        bool Value;
        TEllipsisPosition Expected;
    } cases[] = {
        {epNone, false, true, epEndEllipsis},
        {epPathEllipsis, false, false, epNone},
        {epWordEllipsis, false, true, epWordEllipsis}, // already reads true: unchanged
        {epPathEllipsis, true, false, epEndEllipsis},  // not epNone
        {epNone, true, true, epPathEllipsis},
        {epNone, true, false, epNone}, // already reads false: unchanged
    };
    for (auto &c : cases) {
        // A fresh label per case keeps one case's state out of the next.
        TLabelEx label(nullptr);
        label.SetEllipsisPosition(c.Start);
        if (c.Path)
            label.SetShowPath(c.Value);
        else
            label.SetShowEllipsis(c.Value);
        EXPECT_EQ(label.EllipsisPosition(), c.Expected) << c.Start << " " << c.Path << c.Value;
        // Both switches are read back from the position alone: ShowEllipsis is true for any
        // position but epNone, and ShowPath only for epPathEllipsis.
        EXPECT_EQ(label.ShowEllipsis(), c.Expected != epNone);
        EXPECT_EQ(label.ShowPath(), c.Expected == epPathEllipsis);
    }
}

// Paints a control as WM_ERASEBKGND and WM_PRINTCLIENT do into a white bitmap; counts the
// pixels that are not white, and gives the colour at the centre.
struct TPainted {
    int NonWhite = 0;
    // The full GetPixel value, compared with ColorToRGB results.
    COLORREF Centre = 0;
};

TPainted PaintOf(TWinControl *control) {
    RECT r;
    GetClientRect(control->Handle(), &r);
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bmp = CreateCompatibleBitmap(screen, r.right, r.bottom);
    HGDIOBJ old = SelectObject(dc, bmp);
    // The bitmap starts white, so only pixels that the control's painting touches count as
    // non-white.
    FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    // Background first, then client drawing, in the order a window paints itself.
    SendMessageW(control->Handle(), WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
    SendMessageW(control->Handle(), WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT);
    TPainted p;
    for (int y = 0; y < r.bottom; y += 1)
        for (int x = 0; x < r.right; x += 1)
            if ((GetPixel(dc, x, y) & 0xFFFFFF) != 0xFFFFFF) ++p.NonWhite;
    p.Centre = GetPixel(dc, r.right / 2, r.bottom / 2);
    // The bitmap is selected out of the DC before it is deleted, as GDI requires.
    SelectObject(dc, old);
    DeleteObject(bmp);
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
    return p;
}

TEST(GroupBoxEx, WithoutBorderPaintsNothingButShowsItsChildren) {
    TForm form(nullptr);
    form.SetColor(clWhite);
    auto *group = new TGroupBoxEx(&form);
    group->SetParent(&form);
    // The group takes the form's white colour, so only its frame and caption can show as
    // non-white.
    group->SetParentColor(true);
    group->SetCaption(L" System time ");
    group->SetBounds(10, 10, 200, 100);
    auto *child = new TCheckBoxEx(&form);
    child->SetParent(group);
    child->SetCaption(L"child");
    form.FinishLoad();
    form.Show();
    EXPECT_GT(PaintOf(group).NonWhite, 0);
    group->SetShowBorder(false);
    EXPECT_EQ(PaintOf(group).NonWhite, 0);
    EXPECT_TRUE(IsWindowVisible(child->Handle()));
    HoldForScreenshot();
}

// The main window shows its picture through its group box this way.
TEST(GroupBoxEx, ShowsTheFormBackgroundWithVisualStylesOrTheNonThemedSwitch) {
    TForm form(nullptr);
    form.SetColor(clRed);
    auto *group = new TGroupBoxEx(&form);
    group->SetParent(&form);
    group->SetColor(clBlue);
    group->SetBounds(10, 10, 100, 60);
    form.FinishLoad();
    form.Show();
    // In the classic look, red shows only when both ParentBackground and NonXP are set. With
    // visual styles, ParentBackground alone is enough and NonXP changes nothing.
    const struct {
        bool Classic, ParentBackground, NonXP;
        TColor Shows;
    } cases[] = {
        {true, false, true, clBlue},  {true, true, false, clBlue}, {true, true, true, clRed},
        {false, false, true, clBlue}, {false, true, false, clRed}, {false, true, true, clRed},
    };
    for (const auto &c : cases) {
        ThemeServices::SetClassicLook(c.Classic);
        // Themed cases are skipped when visual styles are off, because they would be painted
        // classic.
        if (!c.Classic && !ThemeServices::Enabled()) continue;
        group->SetParentBackground(c.ParentBackground);
        group->SetParentBackgroundNonXP(c.NonXP);
        EXPECT_EQ(PaintOf(group).Centre, ColorToRGB(c.Shows))
            << c.Classic << c.ParentBackground << c.NonXP;
    }
    // Later tests expect the themed look.
    ThemeServices::SetClassicLook(false);
}

TEST(MyPanel, ShowsTheFormBackgroundOnlyWithTheNonThemedSwitch) {
    // In the classic look, ParentBackground alone leaves the panel its own blue.
    ThemeServices::SetClassicLook(true);
    TForm form(nullptr);
    form.SetColor(clRed);
    auto *panel = new TMyPanel(&form);
    panel->SetParent(&form);
    panel->SetBevelOuter(bvNone);
    panel->SetColor(clBlue);
    panel->SetBounds(10, 10, 100, 50);
    panel->SetParentBackground(true);
    form.FinishLoad();
    form.Show();
    EXPECT_EQ(PaintOf(panel).Centre, ColorToRGB(clBlue));
    panel->SetParentBackgroundNonXP(true);
    EXPECT_EQ(PaintOf(panel).Centre, ColorToRGB(clRed));
    // with visual styles the parent's background shows through either way
    ThemeServices::SetClassicLook(false);
    if (ThemeServices::Enabled()) {
        panel->SetParentBackgroundNonXP(false);
        EXPECT_EQ(PaintOf(panel).Centre, ColorToRGB(clRed));
    }
}

} // namespace
