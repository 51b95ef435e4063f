// The radio controls: where a group puts its buttons in every layout (none outside the group,
// 5 items in 4 columns row by row included), the checked item, the user's click, arrow keys
// that move by place, and a button that sizes itself and hands its accelerator on.
#include "classlib/Application.h"
#include "classlib/Forms.h"
#include "controls/CheckBoxEx.h"
#include "controls/NumericEdit.h"
#include "controls/RadioButtonEx.h"
#include "controls/RadioGroupEx.h"
#include "support/FocusKeys.h"
#include "support/GuiInput.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

struct TGroupForm {
    // Empty Bounds (width 0) get a default box of 240 by 120. OnClick only counts, so tests can
    // tell user clicks from changes made in code.
    explicit TGroupForm(TRadioGroupExArgs args = {}) {
        Form->SetClientWidth(400);
        Form->SetClientHeight(300);
        args.Parent = Form.get();
        if (args.Bounds.Width == 0) args.Bounds = {10, 10, 240, 120};
        args.OnClick = [this](TObject *) { ++Clicks; };
        // Created with the form as owner; the fixture never deletes it itself.
        Group = new TRadioGroupEx(Form.get(), args);
        // FinishLoad, Show and ProcessMessages run in this order so the buttons exist and are laid
        // out before a test reads them.
        Form->FinishLoad();
        Form->Show();
        Application->ProcessMessages();
    }
    // Captions of every checked button in button order; comparing with a one-element vector
    // therefore also shows that no other button is checked.
    std::vector<std::wstring> Checked() const {
        std::vector<std::wstring> checked;
        for (int i = 0; i < Group->ButtonCount(); ++i)
            if (Group->Buttons(i)->Checked()) checked.push_back(Group->Buttons(i)->Caption());
        return checked;
    }
    std::unique_ptr<TForm> Form = std::make_unique<TForm>(nullptr);
    TRadioGroupEx *Group;
    int Clicks = 0;
};

// The first n capital letters: Letters(3) is A, B, C.
std::vector<std::wstring> Letters(int n) {
    std::vector<std::wstring> items;
    for (int i = 0; i < n; ++i)
        items.push_back(std::wstring(1, static_cast<wchar_t>(L'A' + i)));
    return items;
}

TEST(RadioGroupEx, PlacesOfTheButtons) {
    // Turns each RECT into x, y, width, height so the expected places read directly.
    auto at = [](const std::vector<RECT> &places) {
        std::vector<std::vector<LONG>> xywh;
        for (const RECT &r : places)
            xywh.push_back({r.left, r.top, r.right - r.left, r.bottom - r.top});
        return xywh;
    };
    using Places = std::vector<std::vector<LONG>>;
    // Without a frame and with the default of one column, three buttons in a 302 by 65 box are
    // each 21 high, stacked at 0, 21 and 42.
    EXPECT_EQ(at(ArrangeRadioButtons(
                  {.Count = 3, .Width = 302, .Height = 65, .TextHeight = 13, .ShowBorder = false})),
              (Places{{0, 0, 302, 21}, {0, 21, 302, 21}, {0, 42, 302, 21}}));
    // Row by row: 0 and 1, 2 and 3, then 4 alone in the first column.
    EXPECT_EQ(at(ArrangeRadioButtons({.Count = 5,
                                      .Columns = 2,
                                      .Width = 200,
                                      .Height = 90,
                                      .ShowBorder = false,
                                      .NormalOrder = false})),
              (Places{{0, 0, 100, 30},
                      {100, 0, 100, 30},
                      {0, 30, 100, 30},
                      {100, 30, 100, 30},
                      {0, 60, 100, 30}}));
    // 5 in 4 columns: the cells column by column would take (3 columns, 2 rows), row by row.
    EXPECT_EQ(
        at(ArrangeRadioButtons({.Count = 5,
                                .Columns = 4,
                                .Width = 200,
                                .Height = 60,
                                .ShowBorder = false,
                                .NormalOrder = false})),
        (Places{
            {0, 0, 50, 30}, {50, 0, 50, 30}, {100, 0, 50, 30}, {0, 30, 50, 30}, {50, 30, 50, 30}}));
    // With the frame: room for the caption and the sides; the rest of the height is shared.
    EXPECT_EQ(at(ArrangeRadioButtons({.Count = 2, .Width = 110, .Height = 70, .TextHeight = 13})),
              (Places{{8, 14, 100, 26}, {8, 40, 100, 26}}));
    // Right to left: the columns mirrored.
    EXPECT_EQ(at(ArrangeRadioButtons({.Count = 2,
                                      .Columns = 2,
                                      .Width = 200,
                                      .Height = 30,
                                      .ShowBorder = false,
                                      .RightToLeft = true})),
              (Places{{100, 0, 100, 30}, {0, 0, 100, 30}}));
    // Columns are kept within 1 and 16.
    EXPECT_EQ(at(ArrangeRadioButtons({.Count = 3, .Columns = 0, .Width = 90, .Height = 90})),
              at(ArrangeRadioButtons({.Count = 3, .Columns = 1, .Width = 90, .Height = 90})));
    // Twenty columns give the same places as 16, the upper limit.
    EXPECT_EQ(at(ArrangeRadioButtons({.Count = 20, .Columns = 20, .Width = 320, .Height = 90})),
              at(ArrangeRadioButtons({.Count = 20, .Columns = 16, .Width = 320, .Height = 90})));
}

// 2 × 2 × 2 × 2 × 6 = 96 layouts, each rebuilt with 1 to 7 items, so 672 arrangements are checked.
TEST(RadioGroupEx, NoButtonLiesOutsideTheGroupInAnyLayout) {
    TGroupForm f;
    for (bool border : {true, false})
        for (bool normal : {true, false})
            for (bool horizontal : {false, true})
                for (bool rightToLeft : {false, true})
                    for (int columns : {1, 2, 3, 4, 5, 16}) {
                        f.Group->SetShowBorder(border);
                        f.Group->SetNormalOrder(normal);
                        f.Group->SetHorizontal(horizontal);
                        f.Group->SetBiDiMode(rightToLeft ? bdRightToLeft : bdLeftToRight);
                        f.Group->SetColumns(columns);
                        // Clearing makes each layout start from no items, so n below counts the
                        // buttons exactly.
                        f.Group->Items().Clear();
                        // One item more each round: the group arranges them all again.
                        for (int n = 1; n <= 7; ++n) {
                            // Letters(n).back() is the nth letter, so the items are always A up to
                            // that letter.
                            f.Group->Items().Add(Letters(n).back());
                            const std::string layout =
                                std::to_string(n) + " in " + std::to_string(columns) +
                                (border ? " framed" : "") + (normal ? "" : " by rows") +
                                (horizontal ? " horizontal" : "") + (rightToLeft ? " rtl" : "");
                            ASSERT_EQ(f.Group->ButtonCount(), n) << layout;
                            // The buttons' BoundsRect is compared against a rectangle at 0, 0,
                            // that is, in the group's own coordinates.
                            const RECT group{0, 0, f.Group->Width(), f.Group->Height()};
                            for (int i = 0; i < n; ++i) {
                                const RECT r = f.Group->Buttons(i)->BoundsRect();
                                EXPECT_TRUE(f.Group->Buttons(i)->Visible()) << layout;
                                // A zero width would also pass the bounds test, so it is checked
                                // on its own.
                                EXPECT_GT(r.right - r.left, 0) << layout << " #" << i;
                                EXPECT_TRUE(r.left >= group.left && r.top >= group.top &&
                                            r.right <= group.right && r.bottom <= group.bottom)
                                    << layout << " #" << i;
                                // j < i checks each pair of buttons once.
                                for (int j = 0; j < i; ++j) {
                                    RECT other = f.Group->Buttons(j)->BoundsRect(), common;
                                    EXPECT_FALSE(IntersectRect(&common, &r, &other))
                                        << layout << " #" << i << " #" << j;
                                }
                            }
                        }
                    }
}

TEST(RadioGroupEx, CheckedItemStaysAmongTheButtons) {
    TGroupForm f({.Items = {L"One", L"Two", L"Three"}});
    EXPECT_EQ(f.Group->ItemIndex(), -1);
    EXPECT_TRUE(f.Checked().empty());
    // An index past the end is kept at the last item, 2.
    f.Group->SetItemIndex(7);
    EXPECT_EQ(f.Group->ItemIndex(), 2);
    EXPECT_EQ(f.Checked(), std::vector<std::wstring>{L"Three"});
    // Any negative index becomes -1 and unchecks every button.
    f.Group->SetItemIndex(-5);
    EXPECT_EQ(f.Group->ItemIndex(), -1);
    EXPECT_TRUE(f.Checked().empty());
    f.Group->SetItemIndex(2);
    // Deleting the checked last item moves the check to the new last item, 1.
    f.Group->Items().Delete(2);
    EXPECT_EQ(f.Group->ItemIndex(), 1);
    EXPECT_EQ(f.Checked(), std::vector<std::wstring>{L"Two"});
    // Changes made in code never fire OnClick.
    EXPECT_EQ(f.Clicks, 0); // none of it was the user's
}

class TFixedGroup : public TRadioGroupEx {
public:
    using TRadioGroupEx::TRadioGroupEx;
    bool Modifiable = true;

protected:
    // When false, the group refuses changes that come from the user.
    bool CanModify() override { return Modifiable; }
};

TEST(RadioGroupEx, TheUsersClickChoosesUnlessTheGroupSaysNo) {
    TGroupForm f({.Items = {L"One", L"Two"}, .ItemIndex = 0});
    // BM_CLICK acts as the user's click: the index changes and OnClick fires once.
    SendMessageW(f.Group->Buttons(1)->Handle(), BM_CLICK, 0, 0);
    EXPECT_EQ(f.Group->ItemIndex(), 1);
    EXPECT_EQ(f.Clicks, 1);
    EXPECT_EQ(f.Checked(), std::vector<std::wstring>{L"Two"});

    // Built with the form as owner and parent, below the first group.
    auto *fixed = new TFixedGroup(f.Form.get(), {.Parent = f.Form.get(),
                                                 .Bounds = {10, 150, 240, 60},
                                                 .Items = {L"Three", L"Four"},
                                                 .ItemIndex = 0});
    fixed->Modifiable = false;
    // Both a click and the space key are tried; neither may move the check while Modifiable is
    // false.
    SendMessageW(fixed->Buttons(1)->Handle(), BM_CLICK, 0, 0);
    SendMessageW(fixed->Buttons(1)->Handle(), WM_KEYDOWN, VK_SPACE, 1);
    SendMessageW(fixed->Buttons(1)->Handle(), WM_KEYUP, VK_SPACE, 1);
    EXPECT_EQ(fixed->ItemIndex(), 0);
    EXPECT_TRUE(fixed->Buttons(0)->Checked());
    EXPECT_FALSE(fixed->Buttons(1)->Checked());
}

TEST(RadioGroupEx, ArrowKeysMoveByPlaceWithoutTheDefaultArrows) {
    // A B (column by column: A, B in the first column; C, D in the second)
    TGroupForm f({.Items = Letters(4), .Columns = 2, .ShowBorder = false, .DefaultArrows = false});
    TGroupButtonEx *a = f.Group->Buttons(0), *b = f.Group->Buttons(1), *c = f.Group->Buttons(2),
                   *d = f.Group->Buttons(3);
    struct {
        TWinControl *From;
        WORD Key;
        TWinControl *To;
    } steps[] = {
        {a, VK_RIGHT, c}, {c, VK_DOWN, d}, {d, VK_LEFT, b},
        {b, VK_UP, a},    {a, VK_UP, a}, // nothing above: the focus stays
        {c, VK_RIGHT, b},                // end of a row: the start of the next one
        {d, VK_RIGHT, a},                // end of the last row: the first one
        {a, VK_LEFT, a},
    };
    // FocusAfterKey gives the control that has the focus after the key; the message names the step
    // that failed.
    for (const auto &s : steps)
        EXPECT_EQ(FocusAfterKey(s.From, s.Key), s.To)
            << s.From->Caption() << " " << s.Key << " " << s.To->Caption();
}

TEST(RadioButtonEx, SizesItselfToItsCaption) {
    TForm form(nullptr);
    // The check mark size that the expected width below is built from.
    const SIZE mark = GetCheckMarkSize();
    struct {
        const wchar_t *Caption, *Shown;
    } cases[] = {
        {L"", L""}, {L"&Keep trying", L"Keep trying"}, {L"Fish && chips", L"Fish & chips"}};
    for (const auto &c : cases) {
        // One & is removed, and && shows as a single &.
        EXPECT_EQ(StripAccelerators(c.Caption), c.Shown);
        auto *button = new TRadioButtonEx(&form, {.Parent = &form, .Caption = c.Caption});
        // The width of the text as shown, without accelerator marks; an empty caption has no text
        // width.
        const int text = *c.Shown ? TextExtent(button->Font().Handle(), c.Shown).cx : 0;
        // Mark plus half a mark plus text: with a mark 13 wide the empty caption gives 13 + 6 =
        // 19.
        EXPECT_EQ(button->Width(), text + mark.cx + mark.cx / 2) << c.Caption;
        EXPECT_GE(button->Height(), mark.cy) << c.Caption;
    }
}

TEST(RadioButtonEx, AcceleratorChoosesTheButtonAndFocusesItsControl) {
    TForm form(nullptr);
    form.SetClientWidth(400);
    form.SetClientHeight(100);
    // The first button starts checked and will be the focus when the accelerator is pressed.
    auto *first = new TRadioButtonEx(&form, {.Parent = &form,
                                             .Bounds = {10, 10, 0, 0},
                                             .Caption = L"&Only when connected",
                                             .Checked = true});
    auto *keep = new TRadioButtonEx(
        &form, {.Parent = &form, .Bounds = {10, 40, 0, 0}, .Caption = L"Keep tr&ying, every "});
    // Placed right after the self-sized width of keep, as though continuing its caption.
    auto *minutes = new TNumericEdit(
        &form, {.Parent = &form, .Bounds = {keep->Left() + keep->Width(), 38, 50, 0}, .Value = 5});
    // The accelerator of keep should check keep and move the focus on to this control.
    keep->SetFocusControl(minutes);
    form.FinishLoad();
    form.Show();
    Application->ProcessMessages();
    first->SetFocus();
    ASSERT_EQ(GetFocus(), first->Handle());
    // Bit 29 of lParam is the context code for Alt held, so this is Alt+Y, matching the &y in
    // keep's caption. It is posted, so the pump below handles it.
    PostMessageW(first->Handle(), WM_SYSCHAR, L'y', 1 << 29);
    // Waits, processing messages, until the number box's inner edit has the focus.
    EXPECT_TRUE(PumpApplicationUntil([&] { return GetFocus() == minutes->Edit()->Handle(); }));
    EXPECT_TRUE(keep->Checked());
    EXPECT_FALSE(first->Checked());
    // A freed control is dropped.
    delete minutes;
    // Deleting the focus control must clear keep's reference, not leave it pointing at a freed
    // control.
    EXPECT_EQ(keep->FocusControl(), nullptr);
}

} // namespace
