// A form built from creation arguments and the dialog-unit layout, with every wrapper on it: its
// controls neither overlap nor clip their texts, and making and freeing it many times leaves
// no window or GDI object behind.
#include "classlib/Application.h"
#include "classlib/DialogLayout.h"
#include "classlib/Edits.h"
#include "classlib/ExtCtrls.h"
#include "classlib/Lists.h"
#include "classlib/PageControl.h"
#include "classlib/UpDown.h"
#include "support/GuiObjects.h"
#include "support/Screenshot.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// A dialog laid out row by row through one TDialogLayout 230 units wide: the constructor adds each
// row in order from top to bottom, the sheets and the group get layouts of their own, narrower by
// the frames around them, and FitContainer then sizes the form to the rows. The public fields let
// the tests reach the controls they read or change.
class TWrapperForm : public TForm {
public:
    explicit TWrapperForm(TComponent *owner) : TForm(owner) {
        SetCaption(L"Time server");
        SetBorderStyle(bsDialog);
        TDialogLayout layout(*this, 230);

        // The three label rows all pass 55, so they are split alike and their controls line up.
        auto name = layout.LabelAndControl(55);
        new TLabel(this, {.Parent = this, .Bounds = name.Label, .Caption = L"&Name:"});
        Name = new TEdit(this, {.Parent = this,
                                .Bounds = name.Control,
                                .Text = L"ptbtime1.ptb.de",
                                .Hint = L"The server's host name"});
        auto kind = layout.LabelAndControl(55);
        new TLabel(this, {.Parent = this, .Bounds = kind.Label, .Caption = L"&Protocol:"});
        Kind = new TComboBox(this, {.Parent = this,
                                    .Bounds = kind.Control,
                                    .Style = csDropDownList,
                                    .Items = {L"SNTP (UDP)", L"DayTime (TCP)"},
                                    .ItemIndex = 0});
        auto port = layout.LabelAndControl(55);
        new TLabel(this, {.Parent = this, .Bounds = port.Label, .Caption = L"P&ort:"});
        // Narrows the port edit to 45 horizontal units; the up-down gets no bounds of its own and
        // is placed through its Associate.
        port.Control.Width = layout.Units().X(45);
        Port = new TEdit(this, {.Parent = this, .Bounds = port.Control});
        // Position 123 is what the test later reads back as the edit's text; with Thousands off, a
        // value such as 65535 would also show without a separator.
        new TUpDown(this, {.Parent = this,
                           .Associate = Port,
                           .Min = 1,
                           .Max = 65535,
                           .Position = 123,
                           .Thousands = false});

        Pages = new TPageControl(this, {.Parent = this, .Bounds = layout.Row(100)});
        auto *general = new TTabSheet(this, {.PageControl = Pages, .Caption = L"General"});
        auto *notes = new TTabSheet(this, {.PageControl = Pages, .Caption = L"Notes"});
        // The sheets' client area: the page row less the tab control's frame.
        TDialogLayout sheet(*general, 230 - 2 * TDialogLayout::Margin - 4);
        new TCheckBox(this, {.Parent = general,
                             .Bounds = sheet.Row(TDialogLayout::CheckHeight),
                             .Caption = L"&Use this server",
                             .Checked = true});
        auto *group =
            new TGroupBox(this, {.Parent = general, .Bounds = sheet.Row(44), .Caption = L"Query"});
        // Inside the group the width shrinks by two more margins and 12 more for the group's
        // frame.
        TDialogLayout inGroup(*group, 230 - 4 * TDialogLayout::Margin - 12);
        // Skips 3 units first, so the first radio button starts below the group's title line.
        inGroup.Skip(3);
        new TRadioButton(this, {.Parent = group,
                                .Bounds = inGroup.Row(TDialogLayout::CheckHeight),
                                .Caption = L"&Once",
                                .Checked = true});
        new TRadioButton(this, {.Parent = group,
                                .Bounds = inGroup.Row(TDialogLayout::CheckHeight),
                                .Caption = L"&Every hour"});
        TDialogLayout notesLayout(*notes, 230 - 2 * TDialogLayout::Margin - 4);
        // The list takes 60 units of the row, and the memo gets the rest past one spacing gap. For
        // example, if the row is W pixels wide, the memo starts at X(60) + X(Spacing) and is W
        // minus that wide. Both sums must match, or the memo reaches out of the sheet.
        TBounds area = notesLayout.Row(70);
        TBounds list = area, memo = area;
        list.Width = notesLayout.Units().X(60);
        memo.Left += list.Width + notesLayout.Units().X(TDialogLayout::Spacing);
        memo.Width -= list.Width + notesLayout.Units().X(TDialogLayout::Spacing);
        new TListBox(this,
                     {.Parent = notes, .Bounds = list, .Items = {L"Berlin", L"Bern", L"Boulder"}});
        new TMemo(this, {.Parent = notes,
                         .Bounds = memo,
                         .Text = L"Stratum 1\r\nAnswers within 20 ms",
                         .ScrollBars = ssVertical});

        new TPanel(this, {.Parent = this,
                          .Bounds = layout.Row(TDialogLayout::EditHeight),
                          .Caption = L"Last answer: 12 ms",
                          .BevelOuter = bvLowered});
        // Two buttons laid out side by side on one row, for OK and Cancel.
        auto buttons = layout.ButtonRow(2);
        new TButton(this, {.Parent = this,
                           .Bounds = buttons[0],
                           .Caption = L"OK",
                           .Default = true,
                           .ModalResult = mrOk});
        new TButton(this, {.Parent = this,
                           .Bounds = buttons[1],
                           .Caption = L"Cancel",
                           .Cancel = true,
                           .ModalResult = mrCancel});
        // Must follow every row, since it sizes the form to what the layout has used; FinishLoad
        // comes after that, once the form is complete.
        layout.FitContainer();
        FinishLoad();
    }
    TEdit *Name;
    TComboBox *Kind;
    TEdit *Port;
    TPageControl *Pages;
};

// Checks the visible children of a container, then theirs: none overlaps a sibling, none sticks
// out of its parent, and the texts of labels and buttons fit.
void CheckPlacement(TWinControl *parent) {
    // Children's bounds are in their parent's client coordinates, so a child fits when its
    // rectangle lies between 0 and the client rectangle's right and bottom.
    const RECT inside = parent->ClientRect();
    for (int i = 0; i < parent->ControlCount(); ++i) {
        TWinControl *c = parent->Controls(i);
        // A hidden control is skipped together with all its children, so each sheet has to be
        // shown before its controls are checked.
        if (!c->Visible()) continue;
        const std::wstring name = c->ClassName() + L" " + c->Caption();
        RECT r = c->BoundsRect(), cut;
        EXPECT_TRUE(r.left >= 0 && r.top >= 0 && r.right <= inside.right &&
                    r.bottom <= inside.bottom)
            << WideToUtf8(name);
        // Starting at i + 1 tests each pair of siblings once.
        for (int j = i + 1; j < parent->ControlCount(); ++j) {
            TWinControl *other = parent->Controls(j);
            const RECT o = other->BoundsRect();
            // Spin buttons lie over their edit's border, as the system places them.
            auto *spin = dynamic_cast<TUpDown *>(other);
            // The exemption applies only to the up-down tied to this very edit; any other overlap
            // still fails.
            if (spin && spin->Associate() == c) continue;
            EXPECT_FALSE(other->Visible() && IntersectRect(&cut, &r, &o))
                << WideToUtf8(name) << " / "
                << WideToUtf8(other->ClassName() + L" " + other->Caption());
        }
        // Only these four kinds are measured for their caption; edits, lists, panels and
        // containers are checked for placement only.
        const bool hasText = dynamic_cast<TLabel *>(c) || dynamic_cast<TButton *>(c) ||
                             dynamic_cast<TCheckBox *>(c) || dynamic_cast<TRadioButton *>(c);
        if (hasText) {
            SIZE text = TextExtent(c->Font().Handle(), c->Caption());
            // A check box or radio button draws its mark before the caption, so the mark's width
            // plus 4 px is added: with a 13 px mark, a 60 px caption needs a control at least 77
            // px wide.
            const int mark = dynamic_cast<TButton *>(c) || dynamic_cast<TLabel *>(c)
                                 ? 0
                                 : GetSystemMetrics(SM_CXMENUCHECK) + 4;
            EXPECT_LE(text.cx + mark, c->Width()) << WideToUtf8(name);
            EXPECT_LE(text.cy, c->Height()) << WideToUtf8(name);
        }
        // Recurses into every visible child, so the sheets, the group and their contents are
        // checked as well.
        CheckPlacement(c);
    }
}

TEST(WrapperForm, ControlsNeitherOverlapNorClipTheirTexts) {
    TWrapperForm form(nullptr);
    form.Show();
    Application->ProcessMessages();
    CheckPlacement(&form);
    // The edit shows the position of its up-down.
    EXPECT_EQ(form.Port->Text(), L"123");
    SaveWindowScreenshot(form.Handle(), L"WrapperForm-General");
    // Index 1 is the Notes sheet; showing it makes its list and memo visible to the second check.
    form.Pages->SetActivePageIndex(1);
    Application->ProcessMessages();
    CheckPlacement(&form);
    SaveWindowScreenshot(form.Handle(), L"WrapperForm-Notes");
}

TEST(WrapperForm, ManyFormsLeaveNoObjectBehind) {
    auto cycle = [] {
        // The unique_ptr frees the form at the end of each cycle, together with every control it
        // owns.
        auto form = std::make_unique<TWrapperForm>(nullptr);
        form->Show();
        form->Pages->SetActivePageIndex(1);
        Application->ProcessMessages();
    };
    cycle(); // window classes, the hint tool tip and caches of the first form stay for the run
    // Counts are taken only after the warm-up cycle, so what the first form leaves in place for
    // the whole run is not counted as growth.
    const TGuiObjectCounts before = GuiObjectCounts();
    constexpr int rounds = 30;
    for (int i = 0; i < rounds; ++i)
        cycle();
    // Lets messages still queued from the last form run before the counts are read.
    Application->ProcessMessages();
    ExpectNoGuiObjectLeft(before, GuiObjectCounts(), rounds);
}

} // namespace
