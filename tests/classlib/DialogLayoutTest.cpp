// Dialog units and the layout helper: distances from the font's base units, rows below each
// other, a label centred beside its control, buttons at the right end, and the container sized
// to the content, from which anchored controls keep their distances.
#include "classlib/Application.h"
#include "classlib/DialogLayout.h"
#include "classlib/Edits.h"
#include "classlib/ExtCtrls.h"
#include "classlib/Lists.h"
#include "classlib/PageControl.h"
#include "classlib/StdCtrls.h"
#include "classlib/TextMeasures.h"
#include "support/PretendWorkArea.h"
#include "support/WindowFit.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <set>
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

// Long captions in a dialog laid out for short ones. The rule makes their room as the form is
// shown; the fit check that the pictures run then finds nothing cut or covered.
std::wstring Words(int count) {
    std::wstring text = L"Geographical";
    for (int i = 1; i < count; ++i)
        text += L" location";
    return text;
}

std::vector<std::wstring> FitFaults(TForm &form) {
    std::vector<std::wstring> lines;
    for (const TFitFault &f : WindowFitFaultsOnEverySheet(form.Handle()))
        lines.push_back(f.Text());
    return lines;
}

// Every control's bounds, in the order of the tree.
std::vector<std::array<int, 4>> AllBounds(TWinControl &control) {
    std::vector<std::array<int, 4>> bounds{
        {control.Left(), control.Top(), control.Width(), control.Height()}};
    for (int i = 0; i < control.ControlCount(); ++i)
        for (auto b : AllBounds(*control.Controls(i)))
            bounds.push_back(b);
    return bounds;
}

// A wrapping label above a row of controls and a button anchored to the bottom.
struct TLabelAboveRows {
    std::unique_ptr<TForm> Form = std::make_unique<TForm>(nullptr);
    TLabel *Label;
    TEdit *Edit;
    TCheckBox *Box;
    TButton *Ok;

    explicit TLabelAboveRows(const std::wstring &caption) {
        TDialogLayout layout(*Form, 120);
        Label = new TLabel(Form.get(), {.Parent = Form.get(),
                                        .Bounds = layout.Row(TDialogLayout::LabelHeight),
                                        .Caption = caption,
                                        .WordWrap = true});
        Edit = new TEdit(Form.get(), {.Parent = Form.get(), .Bounds = layout.Row(14)});
        Box = new TCheckBox(Form.get(), {.Parent = Form.get(),
                                         .Bounds = layout.Row(TDialogLayout::CheckHeight),
                                         .Caption = L"Again"});
        Ok = new TButton(Form.get(), {.Parent = Form.get(),
                                      .Bounds = layout.ButtonRow(1)[0],
                                      .Caption = L"OK",
                                      .Anchors = akRight | akBottom});
        layout.FitContainer();
    }
};

TEST(FitCaptions, AWrappingLabelPushesTheRowsBelowItDown) {
    for (int words : {1, 12, 30}) {
        SCOPED_TRACE(words);
        TLabelAboveRows dialog(Words(words));
        const int labelHeight = dialog.Label->Height(), editTop = dialog.Edit->Top();
        const int boxTop = dialog.Box->Top(), formHeight = dialog.Form->ClientHeight();
        const int okBottomMargin = formHeight - dialog.Ok->Top() - dialog.Ok->Height();
        dialog.Form->Show();
        const int grown = dialog.Label->Height() - labelHeight;
        EXPECT_EQ(grown > 0, words > 1);
        EXPECT_EQ(dialog.Label->CaptionNeeds(dialog.Label->Width()).cy, dialog.Label->Height());
        EXPECT_EQ(dialog.Edit->Top(), editTop + grown) << "the rows keep their distances";
        EXPECT_EQ(dialog.Box->Top(), boxTop + grown);
        EXPECT_EQ(dialog.Form->ClientHeight(), formHeight + grown);
        EXPECT_EQ(dialog.Form->ClientHeight() - dialog.Ok->Top() - dialog.Ok->Height(),
                  okBottomMargin);
        EXPECT_EQ(FitFaults(*dialog.Form), std::vector<std::wstring>{});
    }
}

// A one-line caption taller than its label (units of another font, or a resolution that rounds
// the label's height down) grows it down as a wrapping one does; a label of data, which
// shortens its text, takes the line's height and keeps its width.
TEST(FitCaptions, AOneLineCaptionTallerThanItsLabelGrowsItDown) {
    for (TEllipsisPosition ellipsis : {epNone, epEndEllipsis, epPathEllipsis}) {
        SCOPED_TRACE(static_cast<int>(ellipsis));
        TForm form(nullptr);
        form.SetClientWidth(200);
        form.SetClientHeight(60);
        const std::wstring caption =
            ellipsis == epNone ? L"Port:" : L"C:\\Program Files\\Orvix\\a rather long name.txt";
        auto *label = new TLabel(&form, {.Parent = &form,
                                         .Bounds = {8, 8, 100, 8},
                                         .Caption = caption,
                                         .EllipsisPosition = ellipsis});
        label->SetAutoSize(false);
        label->SetShowAccelChar(ellipsis == epNone);
        label->SetBounds(8, 8, 100, 8);
        auto *edit = new TEdit(&form, {.Parent = &form, .Bounds = {8, 20, 100, 21}});
        form.Show();
        const int grown = label->Height() - 8;
        EXPECT_GT(grown, 0);
        EXPECT_EQ(label->Height(), label->CaptionNeeds(label->Width()).cy);
        EXPECT_FALSE(label->WordWrap());
        EXPECT_EQ(label->Width(), 100);
        EXPECT_EQ(edit->Top(), 20 + grown);
        EXPECT_EQ(FitFaults(form), std::vector<std::wstring>{});
    }
}

// A label anchored to both sides that sizes itself to a longer text reaches past its parent;
// the parent widens to hold it, and the label ends a margin inside as before.
TEST(FitCaptions, AStretchingLabelThatSizedItselfPastItsParentWidensIt) {
    TForm form(nullptr);
    form.SetClientWidth(200);
    form.SetClientHeight(60);
    auto *label = new TLabel(&form, {.Parent = &form,
                                     .Bounds = {8, 8, 184, 13},
                                     .Caption = L"Short",
                                     .Anchors = akLeft | akTop | akRight});
    label->SetCaption(Words(12));
    ASSERT_GT(label->Left() + label->Width(), form.ClientWidth()) << "the label sized itself";
    form.Show();
    EXPECT_EQ(label->Width(), label->CaptionNeeds(0).cx);
    EXPECT_FALSE(label->WordWrap());
    EXPECT_LE(label->Left() + label->Width(), form.ClientWidth());
    EXPECT_EQ(FitFaults(form), std::vector<std::wstring>{});
}

// A group of check boxes beside a list and a button below it, with the group's width fixed: a
// long caption widens the box, the group and the form, and the column beside the group moves
// along as one; when the captions fit, nothing moves.
struct TCheckBoxInGroup {
    std::unique_ptr<TForm> Form = std::make_unique<TForm>(nullptr);
    TGroupBox *Group;
    TCheckBox *Box;
    TListBox *List;
    TButton *Add, *Ok;

    explicit TCheckBoxInGroup(const std::wstring &caption) {
        Form->SetClientWidth(300);
        Form->SetClientHeight(160);
        Group = new TGroupBox(
            Form.get(),
            {.Parent = Form.get(), .Bounds = {10, 10, 150, 100}, .Caption = L"Options"});
        Box = new TCheckBox(Form.get(),
                            {.Parent = Group, .Bounds = {10, 20, 130, 17}, .Caption = caption});
        new TCheckBox(Form.get(),
                      {.Parent = Group, .Bounds = {10, 45, 130, 17}, .Caption = L"Short"});
        List = new TListBox(Form.get(), {.Parent = Form.get(), .Bounds = {170, 10, 120, 60}});
        Add = new TButton(Form.get(),
                          {.Parent = Form.get(), .Bounds = {170, 80, 75, 25}, .Caption = L"Add"});
        Ok = new TButton(Form.get(), {.Parent = Form.get(),
                                      .Bounds = {215, 125, 75, 25},
                                      .Caption = L"OK",
                                      .Anchors = akRight | akBottom});
        Form->SetAnchorBase({300, 160});
    }
};

TEST(FitCaptions, ACheckBoxWidensItsGroupAndTheForm) {
    for (int words : {1, 8}) {
        SCOPED_TRACE(words);
        TCheckBoxInGroup dialog(Words(words));
        const auto designed = AllBounds(*dialog.Form);
        dialog.Form->Show();
        const int need = dialog.Box->CaptionNeeds(0).cx;
        EXPECT_GE(dialog.Box->Width(), need);
        EXPECT_EQ(dialog.Group->Width() > 150, need > 130);
        EXPECT_EQ(dialog.Form->ClientWidth() > 300, need > 130);
        EXPECT_EQ(dialog.Box->Width() == 130, need <= 130) << "no caption widens what fits";
        EXPECT_GT(dialog.List->Left(), dialog.Group->Left() + dialog.Group->Width());
        EXPECT_EQ(dialog.Add->Left(), dialog.List->Left());
        if (need <= 130) {
            // The form's frame comes with its window; its controls stay where they were.
            const auto shown = AllBounds(*dialog.Form);
            EXPECT_EQ(std::vector(shown.begin() + 1, shown.end()),
                      std::vector(designed.begin() + 1, designed.end()));
        }
        EXPECT_EQ(dialog.Form->ClientWidth() - dialog.Ok->Left() - dialog.Ok->Width(), 10)
            << "the anchored button follows the edge";
        EXPECT_EQ(FitFaults(*dialog.Form), std::vector<std::wstring>{});
    }
}

// A sheet of a dialog held to its width: a one-line label too long for it wraps, and the edit
// below it moves down.
struct TLabelOnSheet {
    std::unique_ptr<TForm> Form = std::make_unique<TForm>(nullptr);
    TPageControl *Pages;
    TLabel *Label;
    TEdit *Edit;

    explicit TLabelOnSheet(const std::wstring &caption) {
        Form->SetClientWidth(260);
        Form->SetClientHeight(140);
        Form->Constraints().SetMaxWidth(Form->Width());
        Pages = new TPageControl(Form.get());
        Pages->SetParent(Form.get());
        Pages->SetAlign(alClient);
        auto *sheet = new TTabSheet(Form.get());
        sheet->SetPageControl(Pages);
        sheet->SetCaption(L"Server");
        Label = new TLabel(Form.get(), {.Parent = sheet, .Bounds = {8, 8}, .Caption = caption});
        Edit = new TEdit(Form.get(), {.Parent = sheet, .Bounds = {8, 30, 200, 21}});
    }
};

TEST(FitCaptions, ACaptionOnASheetThatCannotWidenWraps) {
    TLabelOnSheet dialog(Words(12));
    const int width = dialog.Form->Width(), editGap = dialog.Edit->Top() - dialog.Label->Top();
    dialog.Form->Show();
    EXPECT_EQ(dialog.Form->Width(), width);
    EXPECT_TRUE(dialog.Label->WordWrap());
    EXPECT_LE(dialog.Label->Left() + dialog.Label->Width(), dialog.Label->Parent()->ClientWidth());
    EXPECT_GE(dialog.Label->Height(), 2 * TextExtent(dialog.Label->Font().Handle(), L"A").cy);
    EXPECT_GE(dialog.Edit->Top(), dialog.Label->Top() + dialog.Label->Height());
    EXPECT_GE(dialog.Edit->Top() - dialog.Label->Top(), editGap);
    EXPECT_EQ(FitFaults(*dialog.Form), std::vector<std::wstring>{});
}

// A label and the edit beside it on a sheet that does not show when the form does (a page of
// options chosen later), the edit stretching to the sheet's right edge.
struct TLabelOnSecondSheet {
    std::unique_ptr<TForm> Form = std::make_unique<TForm>(nullptr);
    TPageControl *Pages;
    TTabSheet *First, *Second;
    TLabel *Label;
    TEdit *Edit;

    explicit TLabelOnSecondSheet(const std::wstring &caption) {
        Form->SetClientWidth(320);
        Form->SetClientHeight(160);
        Pages = new TPageControl(Form.get(), {.Parent = Form.get(), .Align = alClient});
        First = new TTabSheet(Form.get(), {.PageControl = Pages, .Caption = L"Servers"});
        Second = new TTabSheet(Form.get(), {.PageControl = Pages, .Caption = L"Local server"});
        new TCheckBox(Form.get(),
                      {.Parent = First, .Bounds = {8, 8, 150, 17}, .Caption = L"Work alone"});
        Label = new TLabel(Form.get(), {.Parent = Second, .Bounds = {8, 11}, .Caption = caption});
        Edit = new TEdit(
            Form.get(),
            {.Parent = Second, .Bounds = {80, 8, 200, 21}, .Anchors = akLeft | akTop | akRight});
    }
};

// The sheet not shown is fitted when the form shows, at the page area it shows in: choosing it
// later moves nothing.
TEST(FitCaptions, ASheetNotShownIsFittedBeforeItIsChosen) {
    for (const wchar_t *caption : {L"Port:", L"Allowed IP addresses of the network:"}) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(caption)));
        TLabelOnSecondSheet dialog(caption);
        dialog.Form->Show();
        ASSERT_FALSE(dialog.Second->Visible());
        const int need = dialog.Label->CaptionNeeds(0).cx;
        EXPECT_GE(dialog.Label->Width(), need);
        EXPECT_GE(dialog.Edit->Left(), dialog.Label->Left() + need) << "beside, not under it";
        EXPECT_EQ(dialog.Edit->Left() == 80, dialog.Label->Left() + need <= 80);
        EXPECT_LE(dialog.Edit->Left() + dialog.Edit->Width(), dialog.Second->ClientWidth());
        const auto fitted = AllBounds(*dialog.Form);
        dialog.Pages->SetActivePage(dialog.Second);
        EXPECT_EQ(AllBounds(*dialog.Form), fitted);
        EXPECT_EQ(FitFaults(*dialog.Form), std::vector<std::wstring>{});
    }
}

// Buttons as wide as their captions on one line under a list on a sheet, from the left (the
// list of servers and its commands), and OK and Cancel at the bottom right of the form. A
// translation's longer captions widen the form within the work area; where the work area is
// too narrow, each row goes on more lines: the list below the sheet's row moves down, and the
// bottom row grows upward from the form's bottom.
struct TButtonRowsOnSheet {
    std::unique_ptr<TForm> Form = std::make_unique<TForm>(nullptr);
    TPageControl *Pages;
    std::vector<TButton *> Commands, Closing;
    TListBox *List;

    TButtonRowsOnSheet(const std::vector<std::wstring> &commands,
                       const std::vector<std::wstring> &closing) {
        Form->SetBorderStyle(bsSizeable);
        Form->SetClientWidth(400);
        Form->SetClientHeight(260);
        Pages = new TPageControl(Form.get(), {.Parent = Form.get(),
                                              .Bounds = {8, 8, 384, 204},
                                              .Anchors = akLeft | akTop | akRight | akBottom});
        auto *sheet = new TTabSheet(Form.get(), {.PageControl = Pages, .Caption = L"Servers"});
        int left = 8;
        for (const wchar_t *caption : {L"Add", L"Remove", L"Test"}) {
            Commands.push_back(new TButton(
                Form.get(), {.Parent = sheet, .Bounds = {left, 8, 75, 25}, .Caption = caption}));
            left += 75 + 6;
        }
        List = new TListBox(Form.get(), {.Parent = sheet, .Bounds = {8, 40, 360, 120}});
        for (const wchar_t *caption : {L"OK", L"Cancel"})
            Closing.push_back(new TButton(Form.get(), {.Parent = Form.get(),
                                                       .Bounds = {0, 224, 75, 25},
                                                       .Caption = caption,
                                                       .Anchors = akRight | akBottom}));
        Closing[0]->SetLeft(400 - 8 - 75 - 6 - 75);
        Closing[1]->SetLeft(400 - 8 - 75);
        Form->SetAnchorBase({400, 260});
        // The translation comes in.
        for (size_t i = 0; i < Commands.size(); ++i)
            Commands[i]->SetCaption(commands[i]);
        for (size_t i = 0; i < Closing.size(); ++i)
            Closing[i]->SetCaption(closing[i]);
    }
};

// How many lines a row of buttons takes.
size_t Lines(const std::vector<TButton *> &row) {
    std::set<int> tops;
    for (TButton *b : row)
        tops.insert(b->Top());
    return tops.size();
}

TEST(FitButtonRows, ARowThatDoesNotFitWidensTheFormWithinTheWorkAreaOrTakesMoreLines) {
    const std::vector<std::wstring> shortCommands{L"Add", L"Remove", L"Test"},
        longCommands{L"Add a time server to the list of servers...",
                     L"Remove the chosen time servers from the list",
                     L"Test the response time of every server..."},
        shortClosing{L"OK", L"Cancel"},
        longClosing{L"Accept every change made in this window",
                    L"Cancel every change made in this window"};
    struct {
        const wchar_t *Name;
        int AreaWidth;
        bool Long;
        bool Widens;
        size_t CommandLines, ClosingLines;
    } cases[] = {
        {L"short captions", 1024, false, false, 1, 1},
        {L"long captions, a wide screen", 1024, true, true, 1, 1},
        {L"long captions, a narrow screen", 440, true, true, 3, 2},
    };
    for (auto &c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.Name)));
        const RECT area{0, 0, c.AreaWidth, 700};
        TPretendWorkArea pretend(area);
        TButtonRowsOnSheet dialog(c.Long ? longCommands : shortCommands,
                                  c.Long ? longClosing : shortClosing);
        dialog.Form->HandleNeeded();
        const int width = dialog.Form->Width(), listGap = dialog.List->Top() - 33;
        dialog.Form->Show();
        EXPECT_EQ(dialog.Form->Width() > width, c.Widens);
        RECT window;
        GetWindowRect(dialog.Form->Handle(), &window);
        EXPECT_GE(window.left, area.left);
        EXPECT_LE(window.right, area.right) << "the form stays within the work area";
        EXPECT_EQ(Lines(dialog.Commands), c.CommandLines);
        EXPECT_EQ(Lines(dialog.Closing), c.ClosingLines);
        for (TButton *b : dialog.Commands) {
            EXPECT_TRUE(ButtonCaptionFits(*b));
            EXPECT_LE(b->Left() + b->Width(), b->Parent()->ClientWidth());
        }
        for (TButton *b : dialog.Closing)
            EXPECT_TRUE(ButtonCaptionFits(*b));
        const TButton *lowest = dialog.Commands.back();
        EXPECT_EQ(dialog.List->Top() - (lowest->Top() + lowest->Height()), listGap)
            << "the list keeps its distance below the row";
        EXPECT_EQ(FitFaults(*dialog.Form), std::vector<std::wstring>{});
    }
}

// Each dialog above with Caption in every text the rules fit.
std::vector<std::function<std::unique_ptr<TForm>()>> DialogsWith(const std::wstring &caption) {
    return {
        [=] { return std::move(TLabelAboveRows(caption).Form); },
        [=] { return std::move(TCheckBoxInGroup(caption).Form); },
        [=] { return std::move(TLabelOnSheet(caption).Form); },
        [=] { return std::move(TLabelOnSecondSheet(caption).Form); },
        [=] {
            return std::move(
                TButtonRowsOnSheet({caption, caption, caption}, {caption, caption}).Form);
        },
    };
}

TEST(FitCaptions, ASecondShowingChangesNothing) {
    TPretendWorkArea narrow({0, 0, 420, 700});
    const auto dialogs = DialogsWith(Words(14));
    for (size_t i = 0; i < std::size(dialogs); ++i) {
        SCOPED_TRACE(i);
        std::unique_ptr<TForm> form = dialogs[i]();
        form->Show();
        const auto first = AllBounds(*form);
        form->Hide();
        form->Show();
        EXPECT_EQ(AllBounds(*form), first);
        FitCaptions(*form);
        EXPECT_EQ(AllBounds(*form), first);
    }
}

// The rules measure each text once: a dialog like one laid out before takes every measure
// from then, and comes out as that one did.
TEST(FitCaptions, ADialogLikeOneLaidOutBeforeIsLaidOutAlikeWithoutMeasuringAgain) {
    TPretendWorkArea narrow({0, 0, 420, 700});
    for (const std::wstring &caption : {std::wstring(L"Port:"), Words(14)}) {
        const auto dialogs = DialogsWith(caption);
        for (size_t i = 0; i < std::size(dialogs); ++i) {
            SCOPED_TRACE(i);
            ForgetTextMeasures();
            const size_t before = TextMeasuresTaken();
            std::unique_ptr<TForm> first = dialogs[i]();
            first->Show();
            const size_t measured = TextMeasuresTaken();
            EXPECT_GT(measured, before);
            std::unique_ptr<TForm> second = dialogs[i]();
            second->Show();
            EXPECT_EQ(TextMeasuresTaken(), measured);
            EXPECT_EQ(AllBounds(*second), AllBounds(*first));
        }
    }
}

} // namespace
