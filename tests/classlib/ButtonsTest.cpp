// Where an image and a caption go on a button, and how speed buttons go down and up.
#include "classlib/Application.h"
#include "classlib/Buttons.h"
#include "support/GuiInput.h"

#include <gtest/gtest.h>

// Places a 16x16 image and a caption in the content box, then shifts both by the origin {5, 6}. A
// Margin of -1 centres them together: in 100x30 with a 40x13 caption and spacing 4 the pair is
// 16+4+40 = 60 wide, so the image starts at (100-60)/2 = 20 and the text at 20+16+4 = 40.
TEST(ButtonLayout, MarginAndSpacingRules) {
    const SIZE wide{100, 30}, square{60, 60}, image{16, 16}, text{40, 13}, none{0, 0};
    // With Spacing -1 as well, the free width 100-56 = 44 is split in three, 44/3 = 14 for the
    // margin and the spacing, which puts the text at 14+16+14 = 44.
    struct {
        const char *Case;
        SIZE Content, Caption;
        TButtonLayout Layout;
        int Margin, Spacing;
        bool RightToLeft;
        POINT Image, Text;
    } cases[] = {
        {"centred together", wide, text, blGlyphLeft, -1, 4, false, {20, 7}, {40, 9}},
        {"right-to-left swaps", wide, text, blGlyphLeft, -1, 4, true, {64, 7}, {20, 9}},
        {"glyph right", wide, text, blGlyphRight, -1, 4, false, {64, 7}, {20, 9}},
        {"thirds", wide, text, blGlyphLeft, -1, -1, false, {14, 7}, {44, 9}},
        {"caption centred beyond", wide, text, blGlyphLeft, 2, -1, false, {2, 7}, {39, 9}},
        {"fixed", wide, text, blGlyphLeft, 3, 5, false, {3, 7}, {24, 9}},
        {"glyph top", square, text, blGlyphTop, -1, 4, false, {22, 14}, {10, 34}},
        {"glyph bottom", square, text, blGlyphBottom, -1, 4, false, {22, 30}, {10, 13}},
        {"no caption: no spacing", wide, none, blGlyphLeft, -1, 4, false, {42, 7}, {58, 15}},
    };
    // With Margin 2 and Spacing -1 the caption is centred in what the image leaves: 100-18 = 82
    // wide, so it starts at 18+(82-40)/2 = 39. Without a caption no spacing is added: the empty
    // text rectangle starts right after the centred image, at 42+16 = 58.
    for (auto &c : cases) {
        TButtonLayoutResult r = CalcButtonLayout(c.Content, image, c.Caption, c.Layout, c.Margin,
                                                 c.Spacing, c.RightToLeft, {5, 6});
        EXPECT_EQ(r.Image.x, c.Image.x + 5) << c.Case;
        EXPECT_EQ(r.Image.y, c.Image.y + 6) << c.Case;
        EXPECT_EQ(r.Text.left, c.Text.x + 5) << c.Case;
        EXPECT_EQ(r.Text.top, c.Text.y + 6) << c.Case;
        // In every case the text rectangle has the caption's own size, wherever it is placed.
        EXPECT_EQ(r.Text.right - r.Text.left, c.Caption.cx) << c.Case;
        EXPECT_EQ(r.Text.bottom - r.Text.top, c.Caption.cy) << c.Case;
    }
}

namespace {

// Three 25x25 speed buttons in group 1 at x 10, 40 and 70 on a shown form; each click counts under
// the button's index, captured by value.
struct TSpeedButtons {
    TSpeedButtons() {
        Form.SetBounds(0, 0, 300, 100);
        for (int i = 0; i < 3; ++i) {
            Buttons[i] = new TSpeedButton(&Form);
            Buttons[i]->SetParent(&Form);
            Buttons[i]->SetBounds(10 + 30 * i, 10, 25, 25);
            Buttons[i]->SetGroupIndex(1);
            Buttons[i]->OnClick = [this, i](TObject *) { ++Clicks[i]; };
        }
        Form.FinishLoad();
        Form.Show();
    }
    TForm Form{nullptr};
    TSpeedButton *Buttons[3];
    int Clicks[3] = {};
};

} // namespace

TEST(SpeedButton, OneOfAGroupIsDown) {
    TSpeedButtons f;
    // PostDrag presses at the first point and releases at the second.
    PostDrag(f.Buttons[0]->Handle(), {5, 5}, {5, 5});
    Application->ProcessMessages();
    EXPECT_EQ(f.Clicks[0], 1);
    EXPECT_TRUE(f.Buttons[0]->Down());
    PostDrag(f.Buttons[1]->Handle(), {5, 5}, {5, 5});
    Application->ProcessMessages();
    EXPECT_FALSE(f.Buttons[0]->Down());
    EXPECT_TRUE(f.Buttons[1]->Down());
    // the one that is down stays down unless all may be up
    PostDrag(f.Buttons[1]->Handle(), {5, 5}, {5, 5});
    Application->ProcessMessages();
    EXPECT_TRUE(f.Buttons[1]->Down());
    // Clicking the button that is already down still counts as a click, though it stays down.
    EXPECT_EQ(f.Clicks[1], 2);
    f.Buttons[1]->SetAllowAllUp(true);
    PostDrag(f.Buttons[1]->Handle(), {5, 5}, {5, 5});
    Application->ProcessMessages();
    EXPECT_FALSE(f.Buttons[1]->Down());
    // let go outside: no click, no change
    PostDrag(f.Buttons[2]->Handle(), {5, 5}, {200, 5});
    Application->ProcessMessages();
    EXPECT_EQ(f.Clicks[2], 0);
    EXPECT_FALSE(f.Buttons[2]->Down());
    // a button outside any group never stays down; a disabled one is not clicked
    f.Buttons[2]->SetGroupIndex(0);
    // Outside a group, SetDown(true) is ignored.
    f.Buttons[2]->SetDown(true);
    EXPECT_FALSE(f.Buttons[2]->Down());
    PostDrag(f.Buttons[2]->Handle(), {5, 5}, {5, 5});
    Application->ProcessMessages();
    EXPECT_EQ(f.Clicks[2], 1);
    EXPECT_FALSE(f.Buttons[2]->Down());
    f.Buttons[2]->SetEnabled(false);
    PostDrag(f.Buttons[2]->Handle(), {5, 5}, {5, 5});
    Application->ProcessMessages();
    EXPECT_EQ(f.Clicks[2], 1);
    // the focus stays where it was
    EXPECT_NE(GetFocus(), f.Buttons[0]->Handle());
}
