// The rule that puts a label on the baseline of the control beside it (classlib/RowBaselines):
// on the sheet that shows and on one that gets its windows only when it is first chosen, beside
// a control in a frame, before or after its control, and back to its design with the rest of
// the form; a label beside labels only keeps its place, and a second run moves nothing; what beside
// a label in its row means. Rows of every kind at 96, 144 and 192 pixels per inch are in
// TextRowsTest, which reads them with the check of the pictures.
#include "classlib/Application.h"
#include "classlib/DialogLayout.h"
#include "classlib/Edits.h"
#include "classlib/Forms.h"
#include "classlib/PageControl.h"
#include "classlib/RowBaselines.h"
#include "classlib/StdCtrls.h"
#include "classlib/TextBaseline.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace {

// Where the control's text stands, in its parent's coordinates.
int Baseline(TWinControl *c) {
    return c->Top() + FirstTextLine(c->Handle()).Baseline;
}

struct RowBaselines : testing::Test {
    RowBaselines() {
        TForm *f = Form.get();
        f->SetClientWidth(320);
        f->SetClientHeight(200);
        auto *pages = new TPageControl(f, {.Parent = f, .Bounds = {8, 8, 300, 180}});
        First = new TTabSheet(f, {.PageControl = pages, .Caption = L"First"});
        Second = new TTabSheet(f, {.PageControl = pages, .Caption = L"Second"});
        // Each label a few pixels off the line of the control beside it, as a layout that
        // centres labels on their boxes leaves them.
        Name = new TLabel(f, {.Parent = First, .Bounds = {8, 14, 0, 0}, .Caption = L"&Name:"});
        NameEdit = new TEdit(f, {.Parent = First, .Bounds = {60, 8, 120, 30}});
        Unit = new TLabel(f, {.Parent = First, .Bounds = {186, 16, 0, 0}, .Caption = L"px"});
        Data = new TLabel(f, {.Parent = First, .Bounds = {8, 60, 0, 0}, .Caption = L"Now:"});
        Value = new TLabel(f, {.Parent = First, .Bounds = {60, 63, 0, 0}, .Caption = L"12:00"});
        auto *frame = new TFrame(f);
        frame->SetParent(Second);
        frame->SetBounds(60, 8, 150, 40);
        Port = new TLabel(f, {.Parent = Second, .Bounds = {8, 20, 0, 0}, .Caption = L"&Port:"});
        PortEdit = new TEdit(f, {.Parent = frame, .Bounds = {0, 4, 80, 30}});
    }

    std::unique_ptr<TForm> Form = std::make_unique<TForm>(nullptr);
    TTabSheet *First, *Second;
    TLabel *Name, *Unit, *Data, *Value, *Port;
    TEdit *NameEdit, *PortEdit;
};

TEST_F(RowBaselines, PutsEachLabelOnItsControlsLineOnEverySheet) {
    Form->Show();
    Application->ProcessMessages();
    EXPECT_EQ(Baseline(Name), Baseline(NameEdit));
    EXPECT_EQ(Baseline(Unit), Baseline(NameEdit));
    EXPECT_EQ(Data->Top(), 60) << "a label beside a label keeps its place";
    EXPECT_EQ(Value->Top(), 63);
    ASSERT_FALSE(Second->HandleAllocated()) << "the second sheet has no windows yet";
    Second->PageControl()->SetActivePage(Second);
    Application->ProcessMessages();
    EXPECT_EQ(Baseline(Port), Baseline(PortEdit) + PortEdit->Parent()->Top());
    const int name = Name->Top(), port = Port->Top();
    AlignRowBaselines(*Form);
    EXPECT_EQ(Name->Top(), name);
    EXPECT_EQ(Port->Top(), port);
    // New texts are laid out from the design: what the rule did on the late sheet goes back too.
    Form->RestoreLayout();
    EXPECT_EQ(Name->Top(), 14);
    EXPECT_EQ(Port->Top(), 20);
}

// Beside a label in its row, from bounds and lines alone: a label at 50..80 across, its line's
// cell at 10..23, and other controls.
TEST(BesideInRow, LinesMeetAndControlsStandApart) {
    const RECT label{50, 8, 80, 25};
    const TTextLine line{TTextLine::tlText, 10, 21, 23};
    struct {
        const char *Name;
        RECT Other;
        int LineTop, LineBottom;
        std::optional<TBesideInRow> Expected;
    } cases[] = {
        {"on the right", {90, 4, 150, 30}, 8, 21, TBesideInRow{10, true}},
        {"on the left", {0, 4, 45, 30}, 14, 27, TBesideInRow{5, false}},
        {"sharing a border line", {79, 4, 150, 30}, 8, 21, TBesideInRow{0, true}},
        {"on the label", {70, 4, 150, 30}, 8, 21, std::nullopt},
        {"a line below", {90, 20, 150, 46}, 23, 36, std::nullopt},
        {"a line above", {90, 0, 150, 12}, 0, 10, std::nullopt},
    };
    for (const auto &c : cases) {
        const auto beside =
            BesideInRow(label, line, c.Other, {TTextLine::tlText, c.LineTop, 0, c.LineBottom});
        ASSERT_EQ(beside.has_value(), c.Expected.has_value()) << c.Name;
        if (!beside) continue;
        EXPECT_EQ(beside->Gap, c.Expected->Gap) << c.Name;
        EXPECT_EQ(beside->Right, c.Expected->Right) << c.Name;
    }
    // The nearer comes first, and of two as near the one on the right.
    EXPECT_TRUE((TBesideInRow{5, false}.Before({6, true})));
    EXPECT_TRUE((TBesideInRow{5, true}.Before({5, false})));
    EXPECT_FALSE((TBesideInRow{5, false}.Before({5, true})));
    EXPECT_FALSE((TBesideInRow{5, true}.Before({5, true})));
}

} // namespace
