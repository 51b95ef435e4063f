// Where a control draws the first line of its text (classlib/TextBaseline): the model against the
// control's own drawing on the screen, for every kind it knows, at 96, 144 and 192 pixels per
// inch, in boxes of the usual height and of twice that, where the text is not in the middle.
#include "classlib/Application.h"
#include "classlib/DateTimePicker.h"
#include "classlib/Edits.h"
#include "classlib/ExtCtrls.h"
#include "classlib/Handles.h"
#include "classlib/HotKey.h"
#include "classlib/Lists.h"
#include "classlib/StdCtrls.h"
#include "classlib/TextBaseline.h"
#include "classlib/UpDown.h"
#include "support/CaptionInk.h"
#include "support/PretendResolution.h"
#include "support/ShownInk.h"

#include <gtest/gtest.h>

#include <commctrl.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <optional>

namespace {

// A text without descenders, so that its ink ends where its letters stand: on the baseline.
const std::wstring Text = L"HEX 50";

TEXTMETRICW Metrics(HFONT font) {
    const TScreenDC dc;
    HGDIOBJ old = SelectObject(dc.Get(), font);
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc.Get(), &metrics);
    SelectObject(dc.Get(), old);
    return metrics;
}

// On the screen, the baseline on which stands Ink, which Window shows of Text in Font (in
// Window's client coordinates): as far above its bottom as the ink of Text drawn alone ends
// below its baseline.
int ShownBaseline(HWND window, HFONT font, RECT ink) {
    const TEXTMETRICW metrics = Metrics(font);
    TTextRun run;
    run.Text = Text;
    GetObjectW(font, sizeof run.Font, &run.Font);
    // Drawn from its top-left corner: its baseline lies the ascent below.
    const std::optional<RECT> alone = RunInk(run);
    MapWindowPoints(window, nullptr, reinterpret_cast<POINT *>(&ink), 2);
    return static_cast<int>(ink.bottom) - (static_cast<int>(alone->bottom) - metrics.tmAscent);
}

// A text in the middle of a sunken strip, as the synchronization dialog's heading.
class TStripText : public TStaticText {
public:
    using TStaticText::TStaticText;

protected:
    void CreateParams(TCreateParams &params) override {
        TStaticText::CreateParams(params);
        params.Style |= SS_SUNKEN | SS_CENTERIMAGE;
    }
};

// One kind of control showing Text, and how to show another text in it.
struct TShownKind {
    const char *Name;
    TWinControl *Control;
    std::function<void(const wchar_t *)> Show;
    HWND Drawn = nullptr; // the window that draws the text, when another than the control's
};

struct TextBaselineTest : testing::TestWithParam<int> {
    TextBaselineTest() : Pretend(GetParam()) {}

    // Every kind the model knows, at the usual height and twice it where a height is given.
    std::vector<TShownKind> MakeKinds() {
        TForm *f = Form.get();
        f->SetClientWidth(500);
        f->SetClientHeight(420);
        auto caption = [](TWinControl *c) { return [c](const wchar_t *t) { c->SetCaption(t); }; };
        auto *label = new TLabel(f, {.Parent = f, .Bounds = {8, 8, 0, 0}, .Caption = Text});
        auto *edit = new TEdit(f, {.Parent = f, .Bounds = {8, 30, 100, 21}, .Text = Text});
        auto *tallEdit = new TEdit(f, {.Parent = f, .Bounds = {120, 30, 100, 42}, .Text = Text});
        auto *list = new TComboBox(f, {.Parent = f,
                                       .Bounds = {8, 80, 100, 21},
                                       .Style = csDropDownList,
                                       .Items = {Text},
                                       .ItemIndex = 0});
        auto *combo = new TComboBox(f, {.Parent = f, .Bounds = {120, 80, 100, 21}, .Text = Text});
        auto *button = new TButton(f, {.Parent = f, .Bounds = {8, 110, 100, 25}, .Caption = Text});
        auto *tallButton =
            new TButton(f, {.Parent = f, .Bounds = {120, 110, 100, 50}, .Caption = Text});
        auto *check = new TCheckBox(f, {.Parent = f, .Bounds = {8, 170, 100, 17}, .Caption = Text});
        auto *radio =
            new TRadioButton(f, {.Parent = f, .Bounds = {120, 170, 100, 34}, .Caption = Text});
        auto *panel = new TPanel(f, {.Parent = f, .Bounds = {8, 210, 100, 40}, .Caption = Text});
        auto *key = new THotKey(f, {.Parent = f, .Bounds = {120, 210, 100, 21}});
        auto *strip = new TStripText(f);
        strip->SetParent(f);
        strip->SetBounds(8, 260, 200, 30);
        strip->SetCaption(Text);
        Form->FinishLoad();
        Form->Show();
        // No control has the focus: an edit that has it shows its text selected.
        ::SetFocus(Form->Handle());
        Application->ProcessMessages();
        auto setKey = [key](const wchar_t *t) {
            key->SetHotKey(*t == L' ' ? 0 : MAKEWORD('H', HOTKEYF_CONTROL));
        };
        auto setList = [list](const wchar_t *t) {
            list->Items().Clear();
            list->Items().Add(t);
            list->SetItemIndex(0);
        };
        setKey(L"H");
        COMBOBOXINFO info{};
        info.cbSize = sizeof(info);
        GetComboBoxInfo(combo->Handle(), &info);
        return {{"a label", label, caption(label)},
                {"an edit", edit, caption(edit)},
                {"an edit twice as tall", tallEdit, caption(tallEdit)},
                {"a drop-down list", list, setList},
                {"a combo box's edit", combo, caption(combo), info.hwndItem},
                {"a push button", button, caption(button)},
                {"a push button twice as tall", tallButton, caption(tallButton)},
                {"a check box", check, caption(check)},
                {"a radio button twice as tall", radio, caption(radio)},
                {"a panel", panel, caption(panel)},
                {"a hot-key box", key, setKey},
                {"a text in the middle of a sunken strip", strip, caption(strip)}};
    }

    TPretendResolution Pretend;
    std::unique_ptr<TForm> Form = std::make_unique<TForm>(nullptr);
};

TEST_P(TextBaselineTest, IsWhereTheControlDrawsItsText) {
    for (const TShownKind &kind : MakeKinds()) {
        HWND window = kind.Control->Handle();
        HWND drawn = kind.Drawn ? kind.Drawn : window;
        const TTextLine line = FirstTextLine(window);
        ASSERT_EQ(line.Kind, TTextLine::tlText) << kind.Name;
        const RECT ink = ShownCaptionInk(drawn, kind.Show, Text);
        ASSERT_GE(ink.bottom, 0) << kind.Name << " shows no text";
        RECT bounds;
        GetWindowRect(window, &bounds);
        EXPECT_EQ(bounds.top + line.Baseline,
                  ShownBaseline(drawn, kind.Control->Font().Handle(), ink))
            << kind.Name;
    }
}

// Windows draws a date-time picker's fields in the middle of its box, and so does the model;
// Wine draws them a pixel below the top of its client area, which shows where the box is taller
// than its text (the README's picture notes give the figures, which this measures).
TEST_P(TextBaselineTest, ADateTimePickerIsModelledAsWindowsCentresIt) {
    TForm *f = Form.get();
    auto *picker = new TDateTimePicker(f, {.Parent = f, .Bounds = {8, 8, 120, 23}});
    auto *tall = new TDateTimePicker(f, {.Parent = f, .Bounds = {8, 40, 120, 46}});
    Form->FinishLoad();
    Form->Show();
    ::SetFocus(Form->Handle());
    Application->ProcessMessages();
    for (TDateTimePicker *p : {picker, tall}) {
        p->SetFormat(L"'" + Text + L"'");
        HWND window = p->Handle();
        const TEXTMETRICW metrics = Metrics(p->Font().Handle());
        RECT bounds, client;
        GetWindowRect(window, &bounds);
        GetClientRect(window, &client);
        POINT origin{0, 0};
        ClientToScreen(window, &origin);
        const TTextLine line = FirstTextLine(window);
        ASSERT_EQ(line.Kind, TTextLine::tlText);
        EXPECT_EQ(bounds.top + line.Top, origin.y + (client.bottom - metrics.tmHeight) / 2);
        const RECT ink = ShownCaptionInk(
            window, [p](const wchar_t *t) { p->SetFormat(L"'" + std::wstring(t) + L"'"); }, Text);
        const int wine = ShownBaseline(window, p->Font().Handle(), ink);
        EXPECT_EQ(wine, origin.y + 1 + metrics.tmAscent);
        std::printf("A picker %ld px high at %d pixels per inch: Wine draws its text %ld px above "
                    "the middle\n",
                    static_cast<long>(p->Height()), GetParam(), bounds.top + line.Baseline - wine);
    }
}

// Spin buttons beside an edit show no text of their own: a label beside them reads the edit's.
TEST_P(TextBaselineTest, AnUpDownHasItsBuddysLine) {
    TForm *f = Form.get();
    auto *edit = new TEdit(f, {.Parent = f, .Bounds = {8, 8, 60, 21}, .Text = Text});
    auto *spin = new TUpDown(f, {.Parent = f, .Associate = edit});
    Form->FinishLoad();
    Form->Show();
    Application->ProcessMessages();
    const TTextLine buddy = FirstTextLine(edit->Handle()), line = FirstTextLine(spin->Handle());
    ASSERT_EQ(line.Kind, TTextLine::tlText);
    EXPECT_EQ(line.Baseline + spin->Top(), buddy.Baseline + edit->Top());
}

INSTANTIATE_TEST_SUITE_P(PixelsPerInch, TextBaselineTest, testing::Values(96, 144, 192));

} // namespace
