// The fit check that every picture of a window runs (tests/support/WindowFit): it finds a
// control that reaches out of its parent, controls on top of each other, a caption wider than
// its control and a caption whose ink the control cuts, on every sheet of a page control, and
// lets alone what lies so by design.
#include "classlib/Application.h"
#include "classlib/Edits.h"
#include "classlib/ExtCtrls.h"
#include "classlib/Handles.h"
#include "classlib/PageControl.h"
#include "classlib/StdCtrls.h"
#include "support/WindowFit.h"

#include <commctrl.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>

namespace {

// A control that paints its caption on the screen only: a picture of it (WM_PRINTCLIENT) shows
// nothing.
class TScreenOnlyLabel : public TCustomControl {
public:
    using TCustomControl::TCustomControl;

protected:
    LRESULT WndProc(UINT msg, WPARAM wp, LPARAM lp) override {
        if (msg == WM_PRINTCLIENT) return 0;
        return TCustomControl::WndProc(msg, wp, lp);
    }
    void Paint(HDC dc) override {
        RECT r = ClientRect();
        DrawTextW(dc, Caption().c_str(), -1, &r, DT_SINGLELINE);
    }
};

// A report list on Form with one column and one row, destroyed with its scope.
class TReportList {
public:
    TReportList(TForm &form, const wchar_t *column, int width, const wchar_t *item)
        : FWindow(CreateWindowExW(0, WC_LISTVIEWW, L"", WS_CHILD | WS_VISIBLE | LVS_REPORT, 220, 10,
                                  170, 100, form.Handle(), nullptr, GetModuleHandleW(nullptr),
                                  nullptr)) {
        SendMessageW(FWindow, WM_SETFONT, reinterpret_cast<WPARAM>(form.Font().Handle()), TRUE);
        LVCOLUMNW c{};
        c.mask = LVCF_TEXT | LVCF_WIDTH;
        c.cx = width;
        c.pszText = const_cast<wchar_t *>(column);
        ListView_InsertColumn(FWindow, 0, &c);
        LVITEMW i{};
        i.mask = LVIF_TEXT;
        i.pszText = const_cast<wchar_t *>(item);
        ListView_InsertItem(FWindow, &i);
    }
    ~TReportList() { DestroyWindow(FWindow); }
    TReportList(const TReportList &) = delete;
    TReportList &operator=(const TReportList &) = delete;

private:
    HWND FWindow;
};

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
    // The window's faults name Expected (nullptr: it has none); Name tells the case.
    void ExpectFaults(const std::string &name, const wchar_t *expected) {
        const std::wstring faults = Faults();
        if (expected)
            EXPECT_NE(faults.find(expected), std::wstring::npos)
                << name << ": " << testing::PrintToString(faults);
        else
            EXPECT_EQ(faults, L"") << name;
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
        ExpectFaults(testing::PrintToString(std::wstring(c.Name)), c.Expected);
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

// An italic face leans past the advance that GDI measures: a label sized to that advance cuts
// its last letter, and a group box cuts its title, though every measure fits; a label lower than
// its line cuts its descenders, even one that shortens data by design; a button too low for its
// caption draws it on its frame. An upright face, or room to spare, is no fault; a control on a
// group's title is.
TEST_F(WindowFit, FindsInkTheControlCuts) {
    Show();
    auto font = [](TWinControl *control, unsigned style) {
        control->Font().SetHeight(-20);
        control->Font().SetStyle(style);
        return control;
    };
    // A label sized to its text, then Widen pixels wider and Shorten pixels less high.
    auto label = [&](const wchar_t *text, unsigned style, int widen, int shorten,
                     TEllipsisPosition ellipsis = epNone) {
        auto *l = new TLabel(Form.get(), {.Parent = Form.get(),
                                          .Bounds = {220, 10, 60, 24},
                                          .Caption = text,
                                          .Name = L"lblLeaf"});
        font(l, style);
        l->SetAutoSize(false);
        l->SetBounds(l->Left(), l->Top(), l->Width() + widen, l->Height() - shorten);
        if (ellipsis != epNone) {
            l->SetShowAccelChar(false);
            l->SetEllipsisPosition(ellipsis);
        }
        return l;
    };
    auto group = [&](unsigned style) {
        return font(new TGroupBox(Form.get(), {.Parent = Form.get(),
                                               .Bounds = {220, 60, 170, 80},
                                               .Caption = L"Leaf",
                                               .Name = L"grpLeaf"}),
                    style);
    };
    // A button as wide as it needs, Height pixels high: its caption belongs on the face inside
    // its frame.
    auto button = [&](int height) {
        return font(new TButton(Form.get(), {.Parent = Form.get(),
                                             .Bounds = {220, 60, 90, height},
                                             .Caption = L"Leaf",
                                             .Name = L"btnLeaf"}),
                    0);
    };
    struct {
        const char *Name;
        std::function<TWinControl *()> Make;
        const wchar_t *Expected; // nullptr: no fault
    } cases[] = {
        {"an italic label sized to its advance", [&] { return label(L"Leaf", fsItalic, 0, 0); },
         L"TLabel lblLeaf 'Leaf': its text 'Leaf' reaches"},
        {"an upright label sized to its advance", [&] { return label(L"Leaf", 0, 0, 0); }, nullptr},
        {"an italic label with room to spare", [&] { return label(L"Leaf", fsItalic, 12, 0); },
         nullptr},
        {"a label lower than its line", [&] { return label(L"Gray day", 0, 0, 4); },
         L"px past the bottom of the control"},
        {"data shortened by design, and cut below",
         [&] { return label(L"Gray day", 0, -20, 4, epEndEllipsis); },
         L"px past the bottom of the control"},
        {"data shortened by design", [&] { return label(L"Gray day", 0, -20, 0, epEndEllipsis); },
         nullptr},
        {"an italic group title", [&] { return group(fsItalic); },
         L"TGroupBox grpLeaf 'Leaf': its text 'Leaf' reaches"},
        {"an upright group title", [&] { return group(0); }, nullptr},
        {"a button's caption on its frame", [&] { return button(16); },
         L"TButton btnLeaf 'Leaf': its text 'Leaf' reaches"},
        {"a button with room for its caption", [&] { return button(40); }, nullptr},
        {"an edit on a group's title",
         [&] {
             auto *g = group(0);
             new TEdit(g, {.Parent = Form.get(), .Bounds = {232, 62, 60, 21}, .Name = L"edtOn"});
             return g;
         },
         L"TGroupBox grpLeaf 'Leaf': its text's ink runs under TEdit edtOn"},
    };
    for (auto &c : cases) {
        std::unique_ptr<TWinControl> added(c.Make());
        Application->ProcessMessages();
        ExpectFaults(c.Name, c.Expected);
    }
}

// A header never shortens a column's title: one too narrow for it is a fault, with the pixels it
// lacks. A list shortens a host in a narrow column by design. A control that draws its text where
// the check cannot read it is a fault too, and the tally counts it.
TEST_F(WindowFit, FindsShortenedTextsAndTextsItCannotRead) {
    Show();
    struct {
        const char *Name;
        std::function<std::shared_ptr<void>()> Make;
        const wchar_t *Expected; // nullptr: no fault
    } cases[] = {
        {"a header column too narrow for its title",
         [&] { return std::make_shared<TReportList>(*Form, L"Time (ms)", 40, L"12"); },
         L"its text 'Time (ms)' is shortened to 'T"},
        {"a header column that fits its title",
         [&] { return std::make_shared<TReportList>(*Form, L"Time (ms)", 120, L"12"); }, nullptr},
        {"a host shortened in its column",
         [&] {
             return std::make_shared<TReportList>(*Form, L"Host", 60,
                                                  L"time.example.org.far.too.long");
         },
         nullptr},
        {"a text drawn on the screen only",
         [&] {
             auto *label = new TScreenOnlyLabel(Form.get());
             label->SetParent(Form.get());
             label->SetBounds(220, 120, 120, 20);
             label->SetCaption(L"Gray day");
             return std::shared_ptr<void>(
                 label, [](void *c) { delete static_cast<TScreenOnlyLabel *>(c); });
         },
         L"holds text that the ink check cannot look at"},
    };
    for (auto &c : cases) {
        const std::shared_ptr<void> added = c.Make();
        Application->ProcessMessages();
        ExpectFaults(c.Name, c.Expected);
        TInkTally tally;
        WindowFitFaults(Form->Handle(), &tally);
        EXPECT_FALSE(tally.Texts.empty()) << c.Name;
        EXPECT_EQ(tally.NotChecked.size(), c.Expected && wcsstr(c.Expected, L"cannot") ? 1u : 0u)
            << c.Name;
    }
}

} // namespace
