// The fit check that every picture of a window runs (tests/support/WindowFit): it finds a
// control that reaches out of its parent, controls on top of each other and a caption wider
// than its control, on every sheet of a page control, and lets alone what lies so by design.
#include "classlib/Application.h"
#include "classlib/Edits.h"
#include "classlib/ExtCtrls.h"
#include "classlib/PageControl.h"
#include "classlib/StdCtrls.h"
#include "support/WindowFit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

namespace {

struct WindowFit : testing::Test {
    WindowFit() {
        Form->SetClientWidth(400);
        Form->SetClientHeight(300);
        Panel = new TPanel(Form.get(), {.Parent = Form.get(), .Bounds = {10, 10, 200, 100}});
        // A group whose title is a check box on its frame line, and whose contents are its
        // siblings: neither is a fault.
        Group = new TGroupBox(Form.get(), {.Parent = Form.get(), .Bounds = {10, 130, 200, 80}});
        new TCheckBox(Form.get(),
                      {.Parent = Form.get(), .Bounds = {20, 124, 90, 17}, .Caption = L"On"});
        new TEdit(Form.get(), {.Parent = Form.get(), .Bounds = {20, 160, 100, 21}});
        Button = new TButton(
            Form.get(),
            {.Parent = Panel, .Bounds = {10, 10, 90, 25}, .Caption = L"Go", .Name = L"btnGo"});
    }
    void Show() {
        Form->FinishLoad();
        Form->Show();
        Application->ProcessMessages();
    }
    std::wstring Faults() {
        std::wstring all;
        for (const TFitFault &f : WindowFitFaultsOnEverySheet(Form->Handle()))
            all += f.Text() + L"\n";
        return all;
    }
    std::unique_ptr<TForm> Form = std::make_unique<TForm>(nullptr);
    TPanel *Panel;
    TGroupBox *Group;
    TButton *Button;
};

TEST_F(WindowFit, AWindowThatFitsHasNoFaults) {
    Show();
    EXPECT_EQ(Faults(), L"");
}

// Each case breaks the window once; the check names the control and says by how much.
TEST_F(WindowFit, FindsWhatIsCutOrCovered) {
    Show();
    struct {
        const wchar_t *Name;
        std::function<void()> Break;
        const wchar_t *Expected;
    } cases[] = {
        {L"moved out of its parent", [&] { Button->SetLeft(150); },
         L"TButton btnGo 'Go': reaches 40 px past the right of TPanel"},
        {L"a caption too wide for its button",
         [&] { Button->SetCaption(L"A caption far too long for its button"); },
         L"TButton btnGo 'A caption far too long for its button': caption wider than its button "
         L"by"},
        {L"a title too wide for its group",
         [&] { Group->SetCaption(L"A group title that needs far more room than this"); },
         L"title wider than its group by"},
        {L"a sibling on top of another", [&] { Panel->SetTop(120); }, L"lies over TGroupBox"},
    };
    for (auto &c : cases) {
        const RECT panel = Panel->BoundsRect(), button = Button->BoundsRect();
        c.Break();
        const std::vector<TFitFault> faults = WindowFitFaults(Form->Handle());
        const auto found = std::find_if(faults.begin(), faults.end(), [&](const TFitFault &f) {
            return f.Text().find(c.Expected) != std::wstring::npos;
        });
        ASSERT_NE(found, faults.end()) << c.Name << ": " << testing::PrintToString(Faults());
        EXPECT_GT(found->Pixels, 0) << c.Name;
        Panel->SetBounds(panel.left, panel.top, panel.right - panel.left, panel.bottom - panel.top);
        Button->SetBounds(button.left, button.top, button.right - button.left,
                          button.bottom - button.top);
        Button->SetCaption(L"Go");
        Group->SetCaption(L"");
        EXPECT_EQ(Faults(), L"") << c.Name << " is mended";
    }
}

// What lies so by design is let alone only where it is designed so: an ellipsis on data, and a
// check box as the title of a group that has no caption of its own.
TEST_F(WindowFit, ExemptsOnlyWhatIsSoByDesign) {
    Show();
    const wchar_t *longText = L"A text far longer than the label that shows it on the form";
    auto label = [&](TEllipsisPosition ellipsis, bool showAccelChar) {
        auto *l = new TLabel(Form.get(), {.Parent = Form.get(),
                                          .Bounds = {220, 10, 60, 13},
                                          .Caption = longText,
                                          .Name = L"lblCut",
                                          .EllipsisPosition = ellipsis});
        l->SetShowAccelChar(showAccelChar);
        return l;
    };
    struct {
        const wchar_t *Name;
        std::function<TWinControl *()> Make; // what is added; nullptr when nothing is
        const wchar_t *Expected;             // nullptr: no fault
    } cases[] = {
        {L"an instruction cut with an ellipsis", [&] { return label(epEndEllipsis, true); },
         L"TLabel lblCut"},
        {L"an instruction cut at a word", [&] { return label(epWordEllipsis, true); },
         L"TLabel lblCut"},
        {L"data cut with an ellipsis", [&] { return label(epEndEllipsis, false); }, nullptr},
        {L"a path shortened", [&] { return label(epPathEllipsis, true); }, nullptr},
        {L"a check box over a group's own caption",
         [&]() -> TWinControl * {
             Group->SetCaption(L"Server");
             return nullptr;
         },
         L"lies over"},
    };
    for (auto &c : cases) {
        std::unique_ptr<TWinControl> added(c.Make());
        Application->ProcessMessages();
        const std::wstring faults = Faults();
        if (c.Expected)
            EXPECT_NE(faults.find(c.Expected), std::wstring::npos)
                << testing::PrintToString(std::wstring(c.Name)) << ": "
                << testing::PrintToString(faults);
        else
            EXPECT_EQ(faults, L"") << testing::PrintToString(std::wstring(c.Name));
        added.reset();
        Group->SetCaption(L"");
        EXPECT_EQ(Faults(), L"") << testing::PrintToString(std::wstring(c.Name)) << " is mended";
    }
}

// A fault on a sheet that is not shown is found too, and the page control is left on the
// sheet it showed.
TEST_F(WindowFit, LooksAtEverySheet) {
    auto *pages =
        new TPageControl(Form.get(), {.Parent = Form.get(), .Bounds = {220, 10, 170, 200}});
    auto *first = new TTabSheet(Form.get(), {.PageControl = pages, .Caption = L"One"});
    auto *second = new TTabSheet(Form.get(), {.PageControl = pages, .Caption = L"Two"});
    new TButton(Form.get(), {.Parent = second,
                             .Bounds = {10, 10, 75, 25},
                             .Caption = L"A caption far too long for its button",
                             .Name = L"btnHidden"});
    Show();
    ASSERT_EQ(pages->ActivePage(), first);
    EXPECT_TRUE(WindowFitFaults(Form->Handle()).empty());
    EXPECT_NE(Faults().find(L"btnHidden"), std::wstring::npos);
    EXPECT_EQ(pages->ActivePage(), first);
}

} // namespace
