// DPI scaling: a form built at 96 pixels per inch and scaled by N/96 has the layout it has at 96
// pixels per inch, times N/96, whether its windows exist yet or not: anchored and aligned
// children, sheets without windows, size limits and fonts; and the sizes that controls keep of
// their own (spin buttons beside their edit, a tree's indent, a group's title inset, the items
// of an owner-drawn list) scale with them. Alignment before the windows exist.
#include "classlib/Application.h"
#include "classlib/Edits.h"
#include "classlib/ExtCtrls.h"
#include "classlib/Forms.h"
#include "classlib/Lists.h"
#include "classlib/PageControl.h"
#include "classlib/StdCtrls.h"
#include "classlib/TreeView.h"
#include "classlib/UpDown.h"
#include "support/PretendResolution.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// A dialog in the usual shape: a header panel on top, a page control filling the rest with a
// list anchored on all sides and a button anchored at the bottom right of each sheet, and OK
// and Cancel anchored at the form's bottom right.
struct TScaledForm {
    std::unique_ptr<TForm> Form = std::make_unique<TForm>(nullptr);
    std::vector<TWinControl *> Controls;

    TScaledForm() {
        TForm &form = *Form;
        form.SetClientWidth(400);
        form.SetClientHeight(300);
        form.Constraints().SetMinWidth(300);
        auto add = [this](TWinControl *control) {
            Controls.push_back(control);
            return control;
        };
        auto *header = add(new TPanel(
            &form,
            {.Parent = &form, .Bounds = {0, 0, 400, 40}, .Caption = L"Header", .Align = alTop}));
        // A label of a fixed size (one that sizes itself follows its text, not the scale).
        add(new TLabel(&form, {.Parent = header,
                               .Bounds = {8, 12, 120, 16},
                               .Caption = L"Time",
                               .EllipsisPosition = epEndEllipsis}));
        auto *bottom = add(new TPanel(&form, {.Parent = &form,
                                              .Bounds = {0, 260, 400, 40},
                                              .Align = alBottom,
                                              .BevelOuter = bvNone}));
        const unsigned rightBottom = akRight | akBottom;
        add(new TButton(&form, {.Parent = bottom,
                                .Bounds = {232, 8, 75, 25},
                                .Caption = L"OK",
                                .Anchors = rightBottom}));
        add(new TButton(&form, {.Parent = bottom,
                                .Bounds = {316, 8, 75, 25},
                                .Caption = L"Cancel",
                                .Anchors = rightBottom}));
        auto *pages = new TPageControl(&form, {.Parent = &form, .Align = alClient});
        add(pages);
        for (const wchar_t *caption : {L"First", L"Second"}) {
            auto *sheet = new TTabSheet(&form, {.PageControl = pages, .Caption = caption});
            add(sheet);
            const RECT area = sheet->ClientRect();
            add(new TListBox(&form, {.Parent = sheet,
                                     .Bounds = {8, 8, area.right - 16, area.bottom - 49},
                                     .Anchors = akLeft | akTop | akRight | akBottom}));
            add(new TButton(&form, {.Parent = sheet,
                                    .Bounds = {area.right - 83, area.bottom - 33, 75, 25},
                                    .Caption = L"Test",
                                    .Anchors = rightBottom}));
        }
    }
};

std::string Describe(size_t index, TWinControl *control) {
    return "control " + std::to_string(index) + " " + testing::PrintToString(control->Caption());
}

enum class TWhen { Loaded, Shown, LoadedThenShown };

// Where a control lies in its parent: its distances to the parent's client edges.
RECT Distances(TWinControl *control) {
    const RECT b = control->BoundsRect(), area = control->Parent()->ClientRect();
    return {b.left, b.top, area.right - b.right, area.bottom - b.bottom};
}

// Every control of a form built at 96 pixels per inch against the same form scaled by m/96:
// its distances to the edges it is held at, and its size where it is not held, within two
// pixels of those at 96 times m/96. A sheet's place is the page control's page area, which
// the system gives (the tabs' height follows the font, the borders do not scale).
void ExpectScaled(int m, TWhen when) {
    TScaledForm design, scaled;
    if (when == TWhen::Shown) {
        design.Form->HandleNeeded();
        scaled.Form->HandleNeeded();
    }
    const int designFont = scaled.Form->Font().Height();
    scaled.Form->ScaleBy(m, 96);
    if (when == TWhen::LoadedThenShown) {
        design.Form->HandleNeeded();
        scaled.Form->HandleNeeded();
    }
    const char *names[] = {"loaded", "shown", "loaded, then shown"};
    for (size_t i = 0; i < design.Controls.size(); ++i) {
        TWinControl *d = design.Controls[i], *s = scaled.Controls[i];
        if (dynamic_cast<TTabSheet *>(s)) continue;
        const RECT want = Distances(d), got = Distances(s);
        SCOPED_TRACE(testing::Message() << "at " << m << " DPI, " << names[static_cast<int>(when)]
                                        << ": " << Describe(i, s));
        // The edges it is anchored to (an aligned control is held at all four), and the size it
        // keeps between edges that it is not held at.
        const unsigned anchors =
            s->Align() != alNone ? akLeft | akTop | akRight | akBottom : s->Anchors();
        auto expectHeld = [&](bool held, int got, int want) {
            if (held) {
                EXPECT_NEAR(got, MulDiv(want, m, 96), 2);
            }
        };
        expectHeld(anchors & akLeft, got.left, want.left);
        expectHeld(anchors & akTop, got.top, want.top);
        expectHeld(anchors & akRight, got.right, want.right);
        expectHeld(anchors & akBottom, got.bottom, want.bottom);
        expectHeld((anchors & (akLeft | akRight)) != (akLeft | akRight), s->Width(), d->Width());
        expectHeld((anchors & (akTop | akBottom)) != (akTop | akBottom), s->Height(), d->Height());
    }
    EXPECT_NEAR(scaled.Form->ClientWidth(), MulDiv(design.Form->ClientWidth(), m, 96), 1);
    EXPECT_NEAR(scaled.Form->ClientHeight(), MulDiv(design.Form->ClientHeight(), m, 96), 1);
    EXPECT_EQ(scaled.Form->Constraints().MinWidth(), MulDiv(300, m, 96));
    EXPECT_EQ(scaled.Form->Font().Height(), MulDiv(designFont, m, 96));
    // Controls that follow the form's font follow its scaled font.
    EXPECT_EQ(scaled.Controls[1]->Font().Height(), scaled.Form->Font().Height());
}

TEST(ScaleBy, EveryControlKeepsItsLayoutTimesTheScale) {
    for (int dpi : {120, 144, 192})
        for (TWhen when : {TWhen::Loaded, TWhen::Shown, TWhen::LoadedThenShown})
            ExpectScaled(dpi, when);
}

// Scaling up and back down again gives the layout it started from.
TEST(ScaleBy, UpAndDownAgainIsWhereItStarted) {
    TScaledForm design, scaled;
    design.Form->HandleNeeded();
    scaled.Form->HandleNeeded();
    scaled.Form->ScaleBy(144, 96);
    scaled.Form->ScaleBy(96, 144);
    for (size_t i = 0; i < design.Controls.size(); ++i) {
        SCOPED_TRACE(Describe(i, scaled.Controls[i]));
        const RECT want = Distances(design.Controls[i]), got = Distances(scaled.Controls[i]);
        EXPECT_NEAR(got.left, want.left, 2);
        EXPECT_NEAR(got.top, want.top, 2);
        EXPECT_NEAR(got.right, want.right, 2);
        EXPECT_NEAR(got.bottom, want.bottom, 2);
    }
}

// A frame made at 96 pixels per inch after its form was scaled (an options page), aligned to
// fill a sheet, is scaled on its own: it fills the sheet, not the sheet's size scaled once more,
// and its children keep their distances to its edges times the scale.
TEST(ScaleBy, AFrameScaledIntoAScaledFormFillsItsPlace) {
    TScaledForm scaled;
    scaled.Form->HandleNeeded();
    scaled.Form->ScaleBy(144, 96);
    auto *sheet = dynamic_cast<TTabSheet *>(scaled.Controls[6]);
    ASSERT_NE(sheet, nullptr);
    auto *frame = new TFrame(scaled.Form.get());
    frame->SetBounds(0, 0, 200, 100);
    auto *group = new TGroupBox(
        frame, {.Parent = frame, .Bounds = {8, 8, 184, 60}, .Anchors = akLeft | akTop | akRight});
    frame->SetAlign(alClient);
    frame->SetParent(sheet);
    frame->ScaleBy(144, 96);
    EXPECT_EQ(frame->Width(), sheet->ClientWidth());
    EXPECT_EQ(frame->Height(), sheet->ClientHeight());
    EXPECT_EQ(group->Left(), 12);
    EXPECT_NEAR(frame->ClientWidth() - (group->Left() + group->Width()), 12, 1);
    EXPECT_EQ(group->Height(), 90);
}

// Controls built at 96 pixels per inch and scaled by FinishLoad to a pretended resolution.
struct TOwnSizes {
    explicit TOwnSizes(int pixelsPerInch) : Pretend(pixelsPerInch) {
        TForm *form = Form.get();
        form->SetClientWidth(400);
        form->SetClientHeight(300);
        Port = new TEdit(form, {.Parent = form, .Bounds = {8, 8, 80, 21}});
        Spin = new TUpDown(form, {.Parent = form, .Associate = Port, .Max = 65535});
        Tree = new TTreeView(form, {.Parent = form, .Bounds = {8, 40, 150, 100}});
        Tree->Items().AddChild(Tree->Items().AddChild(nullptr, L"Servers"), L"Laboratories");
        Group = new TGroupBox(form,
                              {.Parent = form, .Bounds = {170, 40, 200, 60}, .Caption = L"Query"});
        List = new TListBox(form, {.Parent = form,
                                   .Bounds = {170, 110, 200, 100},
                                   .Items = {L"Bern", L"Boulder"},
                                   .Style = lbOwnerDrawFixed,
                                   .ItemHeight = 20});
        form->FinishLoad();
        form->Show();
        Application->ProcessMessages();
    }
    TPretendResolution Pretend;
    std::unique_ptr<TForm> Form = std::make_unique<TForm>(nullptr);
    TEdit *Port;
    TUpDown *Spin;
    TTreeView *Tree;
    TGroupBox *Group;
    TListBox *List;
};

TEST(ScaleBy, SizesThatControlsKeepOfTheirOwnScaleToo) {
    struct {
        const char *What;
        std::function<int(TOwnSizes &)> Measure;
        bool Scales; // or stays as it is at 96 pixels per inch
    } rows[] = {
        {"spin buttons' width beside their edit", [](auto &f) { return f.Spin->Width(); }, true},
        // The system lays the buttons a frame line over the edit, at every size.
        {"spin buttons over their edit",
         [](auto &f) { return f.Port->Left() + f.Port->Width() - f.Spin->Left(); }, false},
        {"spin buttons' window width",
         [](auto &f) {
             RECT r;
             GetWindowRect(f.Spin->Handle(), &r);
             return static_cast<int>(r.right - r.left);
         },
         true},
        {"tree indent", [](auto &f) { return f.Tree->Indent(); }, true},
        {"group title's room beside its text",
         [](auto &f) {
             return f.Group->CaptionNeeds(0).cx -
                    TextExtent(f.Group->Font().Handle(), f.Group->Caption()).cx;
         },
         true},
        {"owner-drawn list item height",
         [](auto &f) {
             return static_cast<int>(SendMessageW(f.List->Handle(), LB_GETITEMHEIGHT, 0, 0));
         },
         true},
    };
    TOwnSizes design(96);
    for (int ppi : {144, 192}) {
        TOwnSizes scaled(ppi);
        for (auto &row : rows) {
            const int at96 = row.Measure(design);
            EXPECT_NEAR(row.Measure(scaled), row.Scales ? MulDiv(at96, ppi, 96) : at96, 1)
                << row.What << " at " << ppi;
        }
    }
}

// A frame laid out to a client size of its own (TDialogLayout::FitContainer) and then aligned
// to fill a sheet that has no window yet (a page not shown): its client area is the sheet's,
// and what is anchored to its right edge follows that edge before any window exists.
TEST(Align, AFrameWithoutAWindowHasTheRoomItIsAlignedTo) {
    TForm form(nullptr);
    form.SetClientWidth(400);
    form.SetClientHeight(300);
    auto *pages = new TPageControl(&form, {.Parent = &form, .Align = alClient});
    new TTabSheet(&form, {.PageControl = pages, .Caption = L"Shown"});
    auto *hidden = new TTabSheet(&form, {.PageControl = pages, .Caption = L"Not shown"});
    auto *frame = new TFrame(&form);
    frame->SetClientWidth(200);
    frame->SetClientHeight(100);
    auto *group = new TGroupBox(
        &form, {.Parent = frame, .Bounds = {8, 8, 184, 60}, .Anchors = akLeft | akTop | akRight});
    frame->SetAlign(alClient);
    frame->SetParent(hidden);
    form.HandleNeeded();
    ASSERT_FALSE(frame->HandleAllocated());
    EXPECT_GT(hidden->ClientWidth(), 300);
    EXPECT_EQ(frame->ClientWidth(), hidden->ClientWidth());
    EXPECT_EQ(frame->ClientHeight(), hidden->ClientHeight());
    EXPECT_EQ(frame->ClientWidth() - group->Left() - group->Width(), 8);
}

} // namespace
