// Dialog units and the layout helper: distances from the font's base units, rows below each
// other, a label centred beside its control, buttons at the right end, and the container sized
// to the content, from which anchored controls keep their distances.
#include "classlib/Application.h"
#include "classlib/DialogLayout.h"
#include "classlib/ExtCtrls.h"
#include "classlib/StdCtrls.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(DialogUnits, DistancesComeFromTheBaseUnits) {
    struct {
        int BaseX, BaseY, Units, X, Y;
    } cases[] = {
        {6, 13, 4, 6, 7},    // one character wide; 6.5 rounds up
        {6, 13, 50, 75, 81}, // a button: 75 x 81.25
        {7, 14, 14, 25, 25}, // 24.5 rounds up
        {8, 16, 0, 0, 0},
    };
    for (auto &c : cases) {
        TDialogUnits units(c.BaseX, c.BaseY);
        EXPECT_EQ(units.X(c.Units), c.X) << c.Units;
        EXPECT_EQ(units.Y(c.Units), c.Y) << c.Units;
    }
    // A larger font gives larger units.
    TFont small, large;
    large.SetHeight(small.Height() * 2);
    EXPECT_GT(TDialogUnits(large.Handle()).BaseX(), TDialogUnits(small.Handle()).BaseX());
    EXPECT_GT(TDialogUnits(large.Handle()).BaseY(), TDialogUnits(small.Handle()).BaseY());
}

TEST(DialogLayout, RowsPairsAndButtons) {
    TForm form(nullptr);
    TDialogLayout layout(form, 200);
    const TDialogUnits &du = layout.Units();
    const int margin = du.X(TDialogLayout::Margin), top = du.Y(TDialogLayout::Margin);

    TBounds first = layout.Row(20);
    EXPECT_EQ(first.Left, margin);
    EXPECT_EQ(first.Top, top);
    EXPECT_EQ(first.Width, du.X(200));
    EXPECT_EQ(first.Height, du.Y(20));

    auto pair = layout.LabelAndControl(50);
    EXPECT_EQ(pair.Control.Top, first.Top + first.Height + du.Y(TDialogLayout::Spacing));
    EXPECT_EQ(pair.Label.Width, du.X(50));
    EXPECT_EQ(pair.Control.Left, pair.Label.Left + pair.Label.Width + du.X(TDialogLayout::Spacing));
    EXPECT_EQ(pair.Control.Left + pair.Control.Width, margin + du.X(200));
    // The label's line sits in the middle of the control's height.
    EXPECT_EQ(pair.Label.Height, du.Y(TDialogLayout::LabelHeight));
    EXPECT_LE(std::abs(2 * pair.Label.Top + pair.Label.Height -
                       (2 * pair.Control.Top + pair.Control.Height)),
              1);

    auto buttons = layout.ButtonRow(2);
    ASSERT_EQ(buttons.size(), 2u);
    EXPECT_EQ(buttons[1].Left + buttons[1].Width, margin + du.X(200));
    EXPECT_EQ(buttons[0].Left + buttons[0].Width + du.X(TDialogLayout::Spacing), buttons[1].Left);
    EXPECT_EQ(buttons[0].Width, du.X(TDialogLayout::ButtonWidth));

    layout.FitContainer();
    form.HandleNeeded();
    EXPECT_EQ(form.ClientWidth(), du.X(200) + 2 * margin);
    EXPECT_EQ(form.ClientHeight(), buttons[0].Top + buttons[0].Height + top);
}

// A form has a size of its own (and a page its least size) while the layout places its controls;
// once the layout fits it, a control anchored to the right or bottom keeps the distance to that
// edge that the layout gave it, and grows or moves with the form from there.
TEST(DialogLayout, AnchoredControlsKeepTheDistancesOfTheFittedSize) {
    for (const int least : {0, 400}) { // the form larger than its content while it is laid out
        TForm form(nullptr);
        form.Constraints().SetMinWidth(least);
        form.Constraints().SetMinHeight(least);
        TDialogLayout layout(form, 100);
        auto *list = new TPanel(&form, {.Parent = &form,
                                        .Bounds = layout.Row(40),
                                        .Anchors = akLeft | akTop | akRight | akBottom});
        auto *button = new TButton(
            &form,
            {.Parent = &form, .Bounds = layout.ButtonRow(1)[0], .Anchors = akRight | akBottom});
        const RECT listPlaced = list->BoundsRect(), buttonPlaced = button->BoundsRect();
        layout.FitContainer();
        form.FinishLoad();
        form.Constraints().SetMinWidth(0);
        form.Constraints().SetMinHeight(0);
        form.HandleNeeded();
        const int width = layout.Units().X(100) + 2 * layout.Units().X(TDialogLayout::Margin);
        const int height = buttonPlaced.bottom + layout.Units().Y(TDialogLayout::Margin);
        for (const int grow : {0, 30}) {
            form.SetClientWidth(width + grow);
            form.SetClientHeight(height + grow);
            EXPECT_EQ(list->Width(), listPlaced.right - listPlaced.left + grow) << least;
            EXPECT_EQ(list->Height(), listPlaced.bottom - listPlaced.top + grow) << least;
            EXPECT_EQ(button->Left(), buttonPlaced.left + grow) << least;
            EXPECT_EQ(button->Top(), buttonPlaced.top + grow) << least;
        }
    }
}

// A dialog with a check box left of its OK and Cancel row, shown in a language whose texts are
// longer: the buttons grow to their captions from the row's right end, and where the row would
// reach the check box the dialog widens instead, unless the box moves with the row's end (a
// wider dialog would not part them). A row whose captions fit keeps its place.
TEST(FitButtonRows, ButtonsGrowToTheirCaptionsAndTheDialogMakesRoom) {
    const wchar_t *longer = L"Cancel the whole thing";
    struct {
        const wchar_t *Name, *Ok, *Cancel;
        int BoxWidth;
        unsigned BoxAnchors;
        bool Grows, Widens;
    } cases[] = {
        {L"fits", L"OK", L"Cancel", 70, akLeft | akTop, false, false},
        {L"longer", L"OK", longer, 70, akLeft | akTop, true, false},
        {L"much longer", L"Accept every change made", L"Cancel every change made", 70,
         akLeft | akTop, true, true},
        {L"longer, by a wide box", L"OK", longer, 130, akLeft | akTop, true, true},
        {L"longer, by a wide box that moves along", L"OK", longer, 130, akRight | akTop, true,
         false},
        {L"longer, by a wide box that stretches", L"OK", longer, 130, akLeft | akRight, true,
         false},
    };
    for (auto &c : cases) {
        TForm form(nullptr);
        TDialogLayout layout(form, 200);
        const std::vector<TBounds> row = layout.ButtonRow(2);
        auto *box =
            new TCheckBox(&form, {.Parent = &form,
                                  .Bounds = {layout.Units().X(7), row[0].Top, c.BoxWidth, 17},
                                  .Caption = L"Again",
                                  .Anchors = c.BoxAnchors});
        auto *ok = new TButton(&form, {.Parent = &form, .Bounds = row[0], .Caption = c.Ok});
        auto *cancel = new TButton(&form, {.Parent = &form,
                                           .Bounds = row[1],
                                           .Caption = c.Cancel,
                                           .Anchors = akRight | akBottom});
        layout.FitContainer();
        const int width = form.ClientWidth(), rightMargin = width - row[1].Left - row[1].Width;
        form.Show();
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.Name)));
        EXPECT_TRUE(ButtonCaptionFits(*ok));
        EXPECT_TRUE(ButtonCaptionFits(*cancel));
        EXPECT_EQ(cancel->Width() > row[1].Width, c.Grows);
        EXPECT_EQ(form.ClientWidth() > width, c.Widens);
        EXPECT_EQ(form.ClientWidth() - cancel->Left() - cancel->Width(), rightMargin)
            << "the row keeps its right end";
        EXPECT_GE(cancel->Left(), ok->Left() + ok->Width()) << "no button covers another";
        if (!(c.BoxAnchors & akRight)) {
            EXPECT_GT(ok->Left(), box->Left() + box->Width()) << "the row stays clear of the box";
        }
        if (!c.Grows) {
            EXPECT_EQ(ok->Left(), row[0].Left);
        }
    }
}

} // namespace
