// The status bar shows the hint of the control (or tool button) under the mouse while its form
// is active, without help topic references or mark-up, cut after a whole word where it is too
// long; the tool bar's buttons follow their
// actions, hide tool tips that name a help topic, and centre combo boxes in their gaps; forms
// with every view leave no objects behind.
#include "controls/StatusBarEx.h"
#include "controls/ToolBarEx.h"
#include "controls/ListViewEx.h"
#include "controls/SplitterPopup.h"
#include "controls/TreeViewEx.h"

#include "classlib/Application.h"
#include "classlib/StdCtrls.h"
#include "classlib/Themes.h"
#include "ViewsTestSupport.h"
#include "support/GuiObjects.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

std::wstring BarText(TStatusBar *bar, int panel) {
    wchar_t text[256] = L"?";
    SendMessageW(bar->Handle(), SB_GETTEXTW, static_cast<WPARAM>(panel),
                 reinterpret_cast<LPARAM>(text));
    return text;
}

// A form with a tool bar, a button and a three-panel status bar that shows hints.
struct TBarsForm {
    TBarsForm() {
        Form = std::make_unique<TTestForm>(L"BarsForm", 420, 160);
        Actions = new TActionList(Form.get());
        Open = new TAction(Form.get());
        Open->SetActionList(Actions);
        Open->SetCaption(L"Open");
        Open->SetHint(L"Open|Opens a time server list");
        Open->OnExecute = [this](TObject *) { ++Opened; };
        Pin = new TAction(Form.get());
        Pin->SetActionList(Actions);
        Pin->SetCaption(L"Pin");
        Pin->SetAutoCheck(true);
        Pin->OnExecute = [](TObject *) {};
        Tools = new TToolBarEx(Form.get(), {.Parent = Form.get(),
                                            .Buttons = {{.Action = Open},
                                                        {.Style = tbsDivider},
                                                        {.Style = tbsCheck, .Action = Pin},
                                                        {.Style = tbsSeparator},
                                                        {.Caption = L"Help",
                                                         .Hint = L"!App.Toolbar",
                                                         .OnClick = [](TObject *) {}}},
                                            .ShowCaptions = true,
                                            .List = true});
        Help = Tools->Buttons(4);
        Button = new TButton(Form.get());
        Button->SetParent(Form.get());
        Button->SetBounds(20, 60, 120, 25);
        Button->SetCaption(L"Synchronize");
        Button->SetHint(L"Sync|Synchronizes the clock now");
        Status =
            new TStatusBarEx(Form.get(), {.Parent = Form.get(),
                                          .Panels = {{.Width = 200}, {.Width = 100}, {.Width = 60}},
                                          .AutoHint = true});
    }
    void Show() {
        Form->ShowNow();
        Screen->SetActiveForm(Form.get());
    }
    POINT ButtonCentre(int index) {
        RECT r{};
        SendMessageW(Tools->Handle(), TB_GETITEMRECT, index, reinterpret_cast<LPARAM>(&r));
        return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    }
    std::unique_ptr<TTestForm> Form;
    TActionList *Actions;
    TAction *Open, *Pin;
    TToolBarEx *Tools;
    TToolButton *Help;
    TButton *Button;
    TStatusBarEx *Status;
    int Opened = 0;
};

TEST(StatusBarEx, ShowsTheHintOfWhatIsUnderTheMouse) {
    TBarsForm f;
    f.Show();
    MoveMouseOver(f.Button->Handle(), {5, 5});
    EXPECT_EQ(BarText(f.Status, 0), L" Synchronizes the clock now");
    MoveMouseOver(f.Tools->Handle(), f.ButtonCentre(0));
    EXPECT_EQ(BarText(f.Status, 0), L" Opens a time server list");
    // a help topic reference shows nothing but the prefix
    MoveMouseOver(f.Tools->Handle(), f.ButtonCentre(4));
    EXPECT_EQ(Application->Hint(), L"!App.Toolbar");
    EXPECT_EQ(BarText(f.Status, 0), L" ");
    MoveMouseOver(f.Form->Handle(), {300, 70});
    EXPECT_EQ(BarText(f.Status, 0), L" ");
    f.Status->Panels().Items(1)->SetText(L"12 ms");
    MoveMouseOver(f.Button->Handle(), {5, 5});
    Screenshot(f.Form->Handle(), L"Bars");
    // another form active: the bar stays as it is
    TTestForm other(L"OtherForm", 100, 50);
    Screen->SetActiveForm(&other);
    MoveMouseOver(f.Tools->Handle(), f.ButtonCentre(0));
    EXPECT_EQ(BarText(f.Status, 0), L" Synchronizes the clock now");
    Screen->SetActiveForm(nullptr);
}

TEST(StatusBarEx, HintsBecomeOneLineInTheirPanel) {
    TBarsForm f;
    f.Show();
    struct {
        std::wstring Hint;
        unsigned Panel;
        bool Prefix;
        std::wstring NoHint;
        int Shown; // the panel that shows it
        std::wstring Text;
    } cases[] = {
        {L"First line\r\n  second line ", 0, true, L"", 0, L" First line second line"},
        {L"A {\\b bold} word", 1, true, L"", 1, L" A bold word"},
        {L"To panel 0", 5, true, L"", 0, L" To panel 0"},
        {L"!App.Dialogs.Options", 0, true, L"", 0, L" "},
        {L"!app", 2, true, L"Ready", 2, L"Ready"},
        {L"", 0, false, L"", 0, L""},
        {L"No prefix", 0, false, L"", 0, L"No prefix"},
    };
    for (auto &c : cases) {
        f.Status->SetAutoHintPanelNumber(c.Panel);
        f.Status->SetUseAutoHintPrefix(c.Prefix);
        f.Status->SetNoHintText(c.NoHint);
        f.Status->ShowAutoHint(c.Hint);
        EXPECT_EQ(BarText(f.Status, c.Shown), c.Text) << c.Hint;
    }
    // a new text for "no hint" shows at once, but only while no hint is shown
    f.Status->SetNoHintText(L"Waiting");
    EXPECT_EQ(BarText(f.Status, 0), L"No prefix");
    f.Status->ShowAutoHint(L"");
    f.Status->SetNoHintText(L"Idle");
    EXPECT_EQ(BarText(f.Status, 0), L"Idle");
    // the simple bar shows hints in its one text
    f.Status->SetSimplePanel(true);
    f.Status->ShowAutoHint(L"Simple");
    EXPECT_EQ(f.Status->SimpleText(), L"Simple");
    // a handler of its own takes the hints instead
    int handled = 0;
    f.Status->OnHint = [&](TObject *) { ++handled; };
    Application->SetHint(L"Anything");
    EXPECT_EQ(handled, 1);
    EXPECT_EQ(f.Status->SimpleText(), L"Simple");
    Screen->SetActiveForm(nullptr);
}

// A hint wider than its panel ends after its last whole word that fits, with an ellipsis, not
// in the middle of a word; once the panel is wide enough it shows whole.
TEST(StatusBarEx, ALongHintEndsAfterAWholeWord) {
    TBarsForm f;
    f.Show();
    const std::wstring hint = L"This is a list of system-wide keyboard shortcuts available in "
                              L"this application. Remove a checkmark to disable one.";
    const std::wstring full = L" " + hint;
    f.Status->ShowAutoHint(hint);
    const std::wstring shown = BarText(f.Status, 0);
    ASSERT_GT(shown.size(), 2u);
    EXPECT_EQ(shown.back(), L'\u2026');
    const std::wstring words = shown.substr(0, shown.size() - 1);
    EXPECT_EQ(full.compare(0, words.size(), words), 0) << "the hint's beginning";
    EXPECT_EQ(full[words.size()], L' ') << "cut where a word ends";
    SIZE size{};
    HDC dc = GetDC(f.Status->Handle());
    HGDIOBJ old = SelectObject(
        dc, reinterpret_cast<HFONT>(SendMessageW(f.Status->Handle(), WM_GETFONT, 0, 0)));
    GetTextExtentPoint32W(dc, shown.c_str(), static_cast<int>(shown.size()), &size);
    SelectObject(dc, old);
    ReleaseDC(f.Status->Handle(), dc);
    EXPECT_LE(size.cx, 200) << "inside the panel";

    f.Status->Panels().Items(0)->SetWidth(900);
    f.Form->SetClientWidth(1100);
    EXPECT_EQ(BarText(f.Status, 0), full);
    Screen->SetActiveForm(nullptr);
}

// A bar that reads right to left gives its texts that style and, for a system that draws them
// left to right anyway, as an embedding that keeps a sign with its number; back to left to
// right, both go.
TEST(StatusBarEx, ReadsRightToLeftWhereItsLanguageDoes) {
    TBarsForm f;
    f.Show();
    f.Status->Panels().Items(1)->SetText(L"\u05D0 +12 ms");
    auto style = [&](int panel) {
        return HIWORD(SendMessageW(f.Status->Handle(), SB_GETTEXTLENGTHW,
                                   static_cast<WPARAM>(panel), 0)) &
               SBT_RTLREADING;
    };
    for (TBiDiMode mode : {bdRightToLeft, bdLeftToRight}) {
        f.Status->SetBiDiMode(mode);
        const bool rtl = mode == bdRightToLeft;
        EXPECT_EQ(BarText(f.Status, 1),
                  rtl ? L"\u202B\u05D0 \u202A+12\u202C ms\u202C" : L"\u05D0 +12 ms");
        EXPECT_EQ(style(1) != 0, rtl);
        f.Status->SetSimplePanel(true);
        f.Status->SetSimpleText(L"\u05D1 SNTP");
        EXPECT_EQ(BarText(f.Status, 0), rtl ? L"\u202B\u05D1 SNTP\u202C" : L"\u05D1 SNTP");
        EXPECT_EQ(style(0) != 0, rtl);
        f.Status->SetSimplePanel(false);
    }
    Screen->SetActiveForm(nullptr);
}

TEST(ToolBarEx, ButtonsFollowTheirActions) {
    TBarsForm f;
    f.Show();
    HWND bar = f.Tools->Handle();
    const UINT open = f.Tools->Buttons(0)->Command(), pin = f.Tools->Buttons(2)->Command();
    auto text = [&](UINT command) {
        wchar_t buffer[64] = L"";
        SendMessageW(bar, TB_GETBUTTONTEXTW, command, reinterpret_cast<LPARAM>(buffer));
        return std::wstring(buffer);
    };
    EXPECT_EQ(text(open), L"Open");
    f.Open->SetCaption(L"Open list");
    f.Open->SetEnabled(false);
    EXPECT_EQ(text(open), L"Open list");
    EXPECT_FALSE(SendMessageW(bar, TB_ISBUTTONENABLED, open, 0));
    f.Open->SetEnabled(true);
    EXPECT_TRUE(SendMessageW(bar, TB_ISBUTTONENABLED, open, 0));
    f.Pin->SetChecked(true);
    EXPECT_TRUE(SendMessageW(bar, TB_ISBUTTONCHECKED, pin, 0));
    f.Pin->SetVisible(false);
    EXPECT_TRUE(SendMessageW(bar, TB_ISBUTTONHIDDEN, pin, 0));
    f.Pin->SetVisible(true);
    // clicks run the actions; the check button shows the action's check mark
    PostClick(bar, f.ButtonCentre(0));
    ASSERT_TRUE(PumpUntil([&] { return f.Opened == 1; }));
    PostClick(bar, f.ButtonCentre(2));
    ASSERT_TRUE(PumpUntil([&] { return !f.Pin->Checked(); }));
    EXPECT_FALSE(SendMessageW(bar, TB_ISBUTTONCHECKED, pin, 0));
    PostClick(bar, f.ButtonCentre(2));
    ASSERT_TRUE(PumpUntil([&] { return f.Pin->Checked(); }));
    EXPECT_TRUE(SendMessageW(bar, TB_ISBUTTONCHECKED, pin, 0));
    // an action going away leaves the button with what it showed
    delete f.Open;
    EXPECT_EQ(f.Tools->Buttons(0)->Action(), nullptr);
    EXPECT_EQ(text(open), L"Open list");
}

TEST(ToolBarEx, DividersAndTipsFollowTheSystem) {
    TBarsForm f;
    f.Show();
    // the system is Vista or later: the divider became a separator
    EXPECT_EQ(f.Tools->Buttons(1)->Style(), tbsSeparator);
    HWND bar = f.Tools->Handle();
    auto tip = [&](TToolButton *button) {
        NMTTDISPINFOW info{};
        info.hdr.hwndFrom = reinterpret_cast<HWND>(SendMessageW(bar, TB_GETTOOLTIPS, 0, 0));
        info.hdr.idFrom = button->Command();
        info.hdr.code = TTN_GETDISPINFOW;
        SendMessageW(bar, WM_NOTIFY, info.hdr.idFrom, reinterpret_cast<LPARAM>(&info));
        return std::wstring(info.lpszText ? info.lpszText : info.szText);
    };
    EXPECT_EQ(tip(f.Tools->Buttons(0)), L"Open");
    EXPECT_EQ(tip(f.Help), L"");
    f.Help->SetHint(L"!Application manual|Opens the manual");
    EXPECT_EQ(tip(f.Help), L"!Application manual");
}

TEST(ToolBarEx, GradientOnlyWithVisualStyles) {
    for (bool classic : {false, true}) {
        ThemeServices::SetClassicLook(classic);
        TTestForm form(L"GradientForm", 200, 60);
        auto *bar = new TToolBarEx(&form);
        bar->SetParent(&form);
        bar->SetDrawingStyle(tbdsGradient);
        form.ShowNow();
        EXPECT_EQ(bar->DrawingStyle(), classic ? tbdsNormal : tbdsGradient);
    }
    ThemeServices::SetClassicLook(false);
}

// A combo box (a system one over the layer) placed in the row.
class TPlainCombo : public TWinControl {
public:
    using TWinControl::TWinControl;

protected:
    void CreateParams(TCreateParams &params) override {
        TWinControl::CreateParams(params);
        params.WinClassName = WC_COMBOBOXW;
        params.OwnClass = false;
        params.Style |= CBS_DROPDOWNLIST | WS_VSCROLL;
    }
};

TEST(ToolBarEx, ComboBoxSitsCentredInItsGap) {
    TTestForm form(L"ComboForm", 300, 80);
    auto *bar = new TToolBarEx(&form);
    bar->SetParent(&form);
    bar->SetHeight(40);
    bar->SetShowCaptions(true);
    bar->AddButton(tbsButton, L"Zone");
    auto *combo = new TPlainCombo(&form);
    combo->SetBounds(0, 0, 120, 150);
    TToolButton *gap = bar->AddControl(combo);
    form.ShowNow();
    RECT item{}, row{};
    ASSERT_TRUE(bar->Perform(TB_GETITEMRECT, gap->Index(), reinterpret_cast<LPARAM>(&item)));
    // the plain button beside it spans the row
    SendMessageW(bar->Handle(), TB_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&row));
    RECT own;
    GetWindowRect(combo->Handle(), &own);
    const int height = own.bottom - own.top;
    EXPECT_EQ(item.bottom - item.top, height);
    EXPECT_EQ(item.top, row.top + (row.bottom - row.top - height) / 2);
    EXPECT_EQ(item.right - item.left, 120);
    EXPECT_EQ(combo->Left(), item.left);
}

} // namespace

namespace {

// A window with every view, painted (sort glyph, grid, check boxes, tool bar) and freed, again
// and again, leaves the object counts where they were.
TEST(Views, FormsWithEveryViewLeaveNoObjectsBehind) {
    TTestSettingsKey key{L"Views"};
    auto cycle = [] {
        TTestForm form(L"LeakForm", 400, 200);
        auto *tools = new TToolBarEx(&form);
        tools->SetParent(&form);
        tools->SetShowCaptions(true);
        tools->AddButton(tbsButton, L"Go")->SetHint(L"Go|Goes");
        tools->AddButton(tbsDivider);
        auto *status = new TStatusBarEx(&form);
        status->SetParent(&form);
        status->SetAutoHint(true);
        auto *tree = new TTreeViewEx(&form);
        tree->SetParent(&form);
        tree->SetAlign(alLeft);
        tree->Items().AddChild(tree->Items().AddChild(nullptr, L"Root"), L"Child");
        auto *splitter = new TSplitterPopup(&form);
        splitter->SetParent(&form);
        auto *list = new TListViewEx(&form);
        list->SetName(L"List");
        list->SetParent(&form);
        list->SetAlign(alClient);
        list->SetCheckBoxesEx(true);
        list->SetGridStyle(gsBoth);
        list->Columns().Add()->SetCaption(L"Name");
        list->Columns().Add()->SetCaption(L"Value");
        for (int i = 0; i < 20; ++i) {
            TListItem *item = list->Items().Add();
            item->SetCaption(L"Row " + std::to_wstring(i));
            item->AddSubItem(std::to_wstring(i));
            item->SetStateIndex(1 + i % 4);
        }
        list->SetSortColumn(1);
        form.ShowNow();
    };
    cycle(); // the system's own caches fill on first use
    TGuiObjectCounts before = GuiObjectCounts();
    constexpr int rounds = 20;
    for (int i = 0; i < rounds; ++i)
        cycle();
    ExpectNoGuiObjectLeft(before, GuiObjectCounts(), rounds);
}

} // namespace
