// The options dialog: the pages it makes from its list, the order in which it drives their
// hooks for OK and for Cancel, the page it starts on, refusals of the close, the keys that turn
// the pages, and the escaped hint of its page list.
#include "classlib/Application.h"
#include "classlib/ClassRegistry.h"
#include "classlib/Graphics.h"
#include "classlib/Handles.h"
#include "classlib/HiddenWindow.h"
#include "classlib/Lists.h"
#include "classlib/PageControl.h"
#include "classlib/StdCtrls.h"
#include "controls/ImageListUtils.h"
#include "foundation/AppIni.h"
#include "foundation/Localizer.h"
#include "framework/HelpRequest.h"
#include "framework/OptionsDialog.h"
#include "framework/OptionsDialogForm.h"
#include "framework/OptionsDialogRules.h"
#include "framework/OptionsPage.h"
#include "framework/ProgramImages.h"
#include "OptionsTestSupport.h"
#include "support/AppLoop.h"
#include "support/ButtonClicks.h"
#include "support/GuiInput.h"
#include "support/PretendResolution.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// Shared by the fake pages, the OnOptionsClose handler and TakeLog; the fixture constructor clears
// it for each test.
std::vector<std::wstring> Log;

// A page that notes each hook as "<letter>.<hook>" and may refuse the close.
template <wchar_t Letter> class TFakePage : public TOptionsPageFrame {
    DECLARE_CLASS_INFO
public:
    explicit TFakePage(TComponent *owner) : TOptionsPageFrame(owner) {
        // The part before "|" is the page's description in the list hint. The part after it,
        // "!App.Fake.<letter>", is the help reference that Help reports in the last test.
        SetHint(std::wstring(1, Letter) + L" settings.|!App.Fake." + std::wstring(1, Letter));
        // Designed at 96 pixels per inch. The resolution test expects 200x150 to scale, for
        // example to 300x225 at 144.
        Constraints().SetMinWidth(200);
        Constraints().SetMinHeight(150);
    }
    void DialogHidden() override { Note(L"Hidden"); }
    void PageShown() override { Note(L"Shown"); }
    void LoadOptions() override { Note(L"Load"); }
    void SaveOptions() override { Note(L"Save"); }
    void BackupOptions() override { Note(L"Backup"); }
    void RestoreOptions() override { Note(L"Restore"); }
    // The log shows modalResult as 1 for OK, 2 for Cancel and 0 for the close box. A refusal
    // clears Refuse, so only the first close attempt fails, and it asks the dialog to show this
    // page.
    bool CanCloseDialog(int modalResult, bool &showThisPage) override {
        Note(L"CanClose" + std::to_wstring(modalResult));
        if (!Refuse) return true;
        Refuse = false;
        showThisPage = true;
        return false;
    }
    // Each letter's instantiation has its own flag; the fixture resets all three.
    static inline bool Refuse = false;

private:
    void Note(const std::wstring &hook) { Log.push_back(std::wstring(1, Letter) + L"." + hook); }
};

// Registers the class as "TFakePage" plus the letter, e.g. "TFakePageA". Pages().Add names that
// class, and the dialog stores that name as the last page.
template <wchar_t Letter> const TClassInfo &TFakePage<Letter>::StaticClassInfo() {
    static const TClassInfo info =
        TClassInfoBuilder<TFakePage<Letter>>(std::wstring(L"TFakePage") + Letter,
                                             TOptionsPageFrame::StaticClassInfo())
            .Build();
    return info;
}

using TPageA = TFakePage<L'A'>;
using TPageB = TFakePage<L'B'>;
using TPageC = TFakePage<L'C'>;

// Steps run one by one from a timer while a modal dialog is up.
std::deque<std::function<void()>> Steps;

// Each timer tick runs at most one step, so the dialog handles its messages between steps; ticks
// with an empty queue do nothing.
void RunStep() {
    if (Steps.empty()) return;
    auto step = Steps.front();
    Steps.pop_front();
    step();
}

struct OptionsDialog : testing::Test {
    OptionsDialog() {
        // Registration lets the dialog make pages from the class names given to Pages().Add.
        RegisterComponentClass<TPageA>();
        RegisterComponentClass<TPageB>();
        RegisterComponentClass<TPageC>();
        Log.clear();
        Steps.clear();
        // The flags are static and outlive a test, so each test starts with them reset.
        TPageA::Refuse = TPageB::Refuse = TPageC::Refuse = false;
        Dialog->SetName(L"AppOptionsDialog");
        Dialog->Pages().Add(L"Alpha", L"TFakePageA");
        Dialog->Pages().Add(L"Beta", L"TFakePageB");
        Dialog->Pages().Add(L"Gamma", L"TFakePageC");
        Dialog->OnOptionsClose = [](TObject *, bool save) {
            Log.push_back(save ? L"Close.Save" : L"Close.Cancel");
        };
        // Ticks are handled by whatever message loop runs, including the dialog's modal loop, and
        // so drive the queued steps.
        Timers.StartRepeatingTimer(30, RunStep);
    }
    TOptionsDlgNew3 *Form() const { return Dialog->Form(); }
    // A modal showing driven by steps (each sees the dialog up); true when it ended with OK.
    bool RunModal(std::vector<std::function<void()>> steps) {
        // Steps are queued before Execute, and none runs until the modal loop handles a timer
        // tick.
        for (auto &step : steps)
            Steps.push_back(std::move(step));
        return Dialog->Execute();
    }
    // Hands back the log so far and leaves it empty for the next check.
    std::vector<std::wstring> TakeLog() { return std::exchange(Log, {}); }

    TTestSettings Settings;
    std::unique_ptr<TOptionsDialog2> Dialog = std::make_unique<TOptionsDialog2>(nullptr);
    THiddenWindow Timers{nullptr}; // declared last, so gone first
};

using TLog = std::vector<std::wstring>;

// What an item of an owner-drawn list box shows, as the list draws it into a bitmap of its own:
// the runs of rows with ink (any colour but the window's) from the item's top, and the columns
// the first run spans.
struct TItemInk {
    std::vector<std::pair<int, int>> Rows; // [top, bottom)
    int Left = -1, Right = -1;             // [left, right) of the first run
};

TItemInk ItemInk(HWND list, int index) {
    RECT client{}, item{};
    GetClientRect(list, &client);
    SendMessageW(list, LB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = client.right;
    info.bmiHeader.biHeight = -client.bottom; // rows top-down
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void *bits = nullptr;
    TMemoryDC dc(CreateCompatibleDC(nullptr));
    // A DIB section gives direct access to the pixels once the list has drawn into it.
    TBitmapHandle bitmap(CreateDIBSection(dc.Get(), &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    TItemInk ink;
    if (!bitmap || !bits) return ink;
    HGDIOBJ old = SelectObject(dc.Get(), bitmap.Get());
    // The list paints its client area, background included, into our bitmap, so the result does
    // not depend on what is on the screen.
    SendMessageW(list, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc.Get()),
                 PRF_CLIENT | PRF_ERASEBKGND);
    // Flushes GDI's batched drawing so the bits are complete before they are read.
    GdiFlush();
    const COLORREF window = GetSysColor(COLOR_WINDOW);
    // The 32-bit DIB stores a pixel as 0x00RRGGBB, but a COLORREF is 0x00BBGGRR, so the window
    // colour is reordered before comparing. For example, COLORREF 0x00FFEEDD becomes 0x00DDEEFF.
    const DWORD back = (GetRValue(window) << 16) | (GetGValue(window) << 8) | GetBValue(window);
    const auto *pixels = static_cast<const DWORD *>(bits);
    bool inRun = false;
    // Capped at the client bottom because an item's rectangle may extend below the visible area.
    for (int y = item.top; y < std::min<LONG>(item.bottom, client.bottom); ++y) {
        int left = -1, right = -1;
        for (int x = item.left; x < item.right; ++x) {
            if ((pixels[y * client.right + x] & 0xFFFFFF) == back) continue;
            if (left < 0) left = x;
            right = x + 1;
        }
        const bool inked = left >= 0;
        // A run starts on an inked row that follows a blank row. Rows are counted from the item's
        // top, so ink on item rows 10–41 and 50–62 gives {10,42} and {50,63}.
        if (inked && !inRun) ink.Rows.push_back({y - item.top, y - item.top + 1});
        if (inked) ink.Rows.back().second = y - item.top + 1;
        // Only the first run, the icon, sets the horizontal extent.
        if (inked && ink.Rows.size() == 1) {
            ink.Left = ink.Left < 0 ? left : std::min(ink.Left, left);
            ink.Right = std::max(ink.Right, right);
        }
        inRun = inked;
    }
    SelectObject(dc.Get(), old);
    return ink;
}

TEST_F(OptionsDialog, OkSavesAndCancelRestoresTheShownPagesNewestFirst) {
    EXPECT_TRUE(
        RunModal({[&] { Form()->ChangePage(2); }, [&] { Form()->ChangePage(1); },
                  [&] { Form()->ChangePage(2); }, [&] { PostButtonClick(Form()->btnOk); }}));
    // A page visited for the first time is backed up, loaded and shown; going back to C only shows
    // it again. On OK, every made page is asked in making order (A, C, B), saved newest first,
    // then OnOptionsClose runs, then each page is hidden in making order.
    EXPECT_EQ(TakeLog(), (TLog{L"A.Backup",    L"A.Load",      L"A.Shown",                    //
                               L"C.Backup",    L"C.Load",      L"C.Shown",                    //
                               L"B.Backup",    L"B.Load",      L"B.Shown",     L"C.Shown",    //
                               L"A.CanClose1", L"C.CanClose1", L"B.CanClose1",                //
                               L"B.Save",      L"C.Save",      L"A.Save",      L"Close.Save", //
                               L"A.Hidden",    L"C.Hidden",    L"B.Hidden"}));
    // After a modal showing the form is freed, unless PreCreateDialog keeps it.
    EXPECT_EQ(Form(), nullptr) << "the form goes after a modal showing";

    // the next showing starts on the page left last, and Cancel restores
    EXPECT_FALSE(
        RunModal({[&] { Form()->ChangePage(0); }, [&] { PostButtonClick(Form()->btnCancel); }}));
    // Starts on C, the page last left, and makes A as well; Cancel restores newest first, A then
    // C.
    EXPECT_EQ(TakeLog(), (TLog{L"C.Backup", L"C.Load", L"C.Shown",          //
                               L"A.Backup", L"A.Load", L"A.Shown",          //
                               L"C.CanClose2", L"A.CanClose2",              //
                               L"A.Restore", L"C.Restore", L"Close.Cancel", //
                               L"C.Hidden", L"A.Hidden"}));
}

TEST_F(OptionsDialog, TheLastPageIsStoredByClassAndShownFirstNextTime) {
    RunModal({[&] {
                  EXPECT_EQ(Form()->ActivePageIndex(), 0) << "nothing stored: the first page";
                  Form()->ChangePage(2);
              },
              [&] { PostButtonClick(Form()->btnOk); }});
    EXPECT_EQ(AppIni->ReadString(L"Config", L"AppOptionsDialog.Active page class", L""),
              L"TFakePageC");

    // the class is compared ignoring case; a stored title counts only without a class
    struct TCase {
        const wchar_t *Title, *Class;
        int Start;
    } cases[] = {
        {L"", L"tfakepageb", 1},  {L"Gamma", L"", 2},   {L"gamma", L"TFakePageB", 1},
        {L"", L"TNoSuchPage", 0}, {L"No such", L"", 0},
    };
    for (const TCase &c : cases) {
        AppIni->WriteString(L"Config", L"AppOptionsDialog.Active page", c.Title);
        AppIni->WriteString(L"Config", L"AppOptionsDialog.Active page class", c.Class);
        int shown = -1;
        RunModal({[&] {
            shown = Form()->ActivePageIndex();
            PostButtonClick(Form()->btnCancel);
        }});
        EXPECT_EQ(shown, c.Start) << c.Title << " / " << c.Class;
    }
}

TEST_F(OptionsDialog, PagesWithoutTitleVisibilityOrPageClassAreLeftOut) {
    // None of these five makes a page: no title, invisible, unregistered class, no class, and a
    // class that is not a page frame. Three pages remain.
    Dialog->Pages().Add(L"", L"TFakePageA");
    Dialog->Pages().Add(L"Hidden", L"TFakePageB")->SetVisible(false);
    Dialog->Pages().Add(L"Unknown", L"TNoSuchPage");
    Dialog->Pages().Add(L"No class", L"");
    RegisterComponentClass<TCheckBox>();
    Dialog->Pages().Add(L"Not a page", L"TCheckBox");
    // With both flags set, EndLoading makes the form and every frame at once.
    Dialog->SetPreCreateDialog(true);
    Dialog->SetPreCreateAllFrames(true);
    Dialog->BeginLoading();
    Dialog->EndLoading();
    ASSERT_NE(Form(), nullptr) << "made when loaded";
    EXPECT_EQ(Form()->PageCount(), 3);
    EXPECT_EQ(Form()->PageControl1->PageCount(), 3);
    EXPECT_EQ(Form()->ListBox1->Items().Count(), 3);
    EXPECT_EQ(Form()->Frames().size(), 3u) << "every frame made with the pages";
    EXPECT_TRUE(Log.empty()) << "but none loaded yet";

    // only the frames shown in a showing are loaded, and only those saved
    RunModal({[&] { Form()->ChangePage(1); }, [&] { PostButtonClick(Form()->btnOk); }});
    // CanClose and Hidden go to every made frame, C included. Backup, Load and Save go only to the
    // pages shown, A and B.
    EXPECT_EQ(TakeLog(),
              (TLog{L"A.Backup", L"A.Load", L"A.Shown", L"B.Backup", L"B.Load", L"B.Shown",
                    L"A.CanClose1", L"B.CanClose1", L"C.CanClose1", L"B.Save", L"A.Save",
                    L"Close.Save", L"A.Hidden", L"B.Hidden", L"C.Hidden"}));
    EXPECT_NE(Form(), nullptr) << "kept between showings";
}

TEST_F(OptionsDialog, APageThatRefusesTheCloseIsShown) {
    // C refuses the first OK. The dialog stays up on C, as both the pages and the list show, and
    // the second OK passes, so C is saved exactly once.
    TPageC::Refuse = true;
    const bool accepted = RunModal({[&] { Form()->ChangePage(2); }, [&] { Form()->ChangePage(0); },
                                    [&] { PostButtonClick(Form()->btnOk); },
                                    [&] {
                                        EXPECT_TRUE(Form()->Visible());
                                        EXPECT_EQ(Form()->ActivePageIndex(), 2);
                                        EXPECT_EQ(Form()->ListBox1->ItemIndex(), 2);
                                        PostButtonClick(Form()->btnOk);
                                    }});
    EXPECT_TRUE(accepted);
    TLog log = TakeLog();
    EXPECT_EQ(std::count(log.begin(), log.end(), L"C.Save"), 1);
}

TEST_F(OptionsDialog, CtrlPageKeysTurnThePagesRoundAndHelpMovesAsideWhenHidden) {
    std::vector<int> pages;
    Dialog->SetShowHelpButton(false);
    RunModal({[&] {
                  EXPECT_FALSE(Form()->btnHelp->Visible());
                  // With Help hidden, Cancel takes Help's place to the right of OK.
                  EXPECT_GT(Form()->btnCancel->Left(), Form()->btnOk->Left());
                  EXPECT_EQ(Form()->btnCancel->Left(), Form()->btnHelp->Left());
                  // From page 0, Ctrl+PgDn four times gives 1, 2, 0 (wrapping) and 1. Ctrl+PgUp
                  // goes back to 0, and Ctrl+Shift+PgDn is ignored, so the page stays 0.
                  TKeyEventArgs key{VK_NEXT, ssCtrl};
                  for (int i = 0; i < 4; ++i) {
                      Form()->OnKeyDown(Form(), key);
                      EXPECT_EQ(key.Key, 0) << "the key is taken";
                      pages.push_back(Form()->ActivePageIndex());
                      // Reset for each press because a handled key comes back as 0.
                      key = {VK_NEXT, ssCtrl};
                  }
                  key = {VK_PRIOR, ssCtrl};
                  Form()->OnKeyDown(Form(), key);
                  pages.push_back(Form()->ActivePageIndex());
                  key = {VK_NEXT, ssCtrl | ssShift};
                  Form()->OnKeyDown(Form(), key);
                  EXPECT_EQ(key.Key, VK_NEXT) << "only Ctrl alone turns the page";
                  pages.push_back(Form()->ActivePageIndex());
              },
              [&] { PostButtonClick(Form()->btnCancel); }});
    EXPECT_EQ(pages, (std::vector<int>{1, 2, 0, 1, 0, 0}));
}

TEST_F(OptionsDialog, ListHintNamesTheMadePagesWithTheirTitlesEscaped) {
    const std::wstring base = L"Categories.";
    // With no pages, the base text comes back unchanged.
    EXPECT_EQ(BuildOptionsListHint(base, {}), base);
    // Each entry adds "\r\n{\b title} - description", with the text after "|" dropped. The entry
    // flagged true is also underlined, and one with an empty hint is left out.
    EXPECT_EQ(BuildOptionsListHint(base, {{L"Keys", L"Keyboard settings.|!App.K", true},
                                          {L"Shell", L"", false},
                                          {L"Lang", L"Language settings.", false}}),
              L"Categories.\r\n{\\b\\ul Keys} - Keyboard settings.\r\n{\\b Lang} - Language "
              L"settings.");
    // Braces and backslashes are escaped with a backslash in both title and description, and the
    // description is still cut at "|".
    EXPECT_EQ(BuildOptionsListHint(L"", {{L"a}b{\\par", L"x} \\b1 {y|z", false}}),
              L"\r\n{\\b a\\}b\\{\\\\par} - x\\} \\\\b1 \\{y");

    Dialog->Pages().Items(1)->SetTitle(L"Be}ta");
    std::wstring hint;
    RunModal({[&] { Form()->ChangePage(1); },
              [&] {
                  hint = Form()->ListHint();
                  PostButtonClick(Form()->btnCancel);
              }});
    // In the dialog, the active page, Beta, is the underlined entry, and the brace in its title is
    // escaped.
    EXPECT_NE(hint.find(L"\r\n{\\b Alpha} - A settings.\r\n{\\b\\ul Be\\}ta} - B settings."),
              std::wstring::npos)
        << hint;
}

// The caption is a language constant: a translator reaches it, and the program's title fills it.
TEST_F(OptionsDialog, TheCaptionFollowsTheProgramLanguage) {
    TTestLanguageFile russian(
        L"OptionsRu", "[String constants section]\nOptionsDialog_Caption=\"Параметры %s\"\n");
    TGlobalLocalizer global(nullptr);
    global.SetActiveLanguage(russian.Name());
    std::wstring caption;
    RunModal({[&] {
        caption = Form()->Caption();
        PostButtonClick(Form()->btnCancel);
    }});
    EXPECT_EQ(caption, L"Параметры " + Application->Title());
}

TEST_F(OptionsDialog, EveryShowingStartsWithoutAnAnswer) {
    Dialog->SetPreCreateDialog(true);
    Dialog->SetModal(false);
    // A non-modal Execute returns false at once and only shows the form; the answer arrives
    // through the page hooks and OnOptionsClose.
    EXPECT_FALSE(Dialog->Execute());
    ASSERT_TRUE(Form()->Visible());
    EXPECT_FALSE(Dialog->Execute()) << "a second call only brings it up";
    Form()->btnOk->Click();
    EXPECT_FALSE(Form()->Visible());
    EXPECT_FALSE(Dialog->Showing());
    EXPECT_EQ(TakeLog(), (TLog{L"A.Backup", L"A.Load", L"A.Shown", L"A.CanClose1", L"A.Save",
                               L"Close.Save", L"A.Hidden"}));

    // the same form again, closed by its close box: nothing is saved
    Dialog->Execute();
    ASSERT_TRUE(Form()->Visible());
    SendMessageW(Form()->Handle(), WM_CLOSE, 0, 0);
    EXPECT_FALSE(Form()->Visible());
    // The close box closes with modal result 0, which restores rather than saves.
    EXPECT_EQ(TakeLog(), (TLog{L"A.Backup", L"A.Load", L"A.Shown", L"A.CanClose0", L"A.Restore",
                               L"Close.Cancel", L"A.Hidden"}));
}

TEST_F(OptionsDialog, ReleasedPagesComeBackWhenShownAgain) {
    // Pages that are not shown lose their windows and get them back when shown again.
    Dialog->SetForceReleaseTabs(true);
    Dialog->SetModal(false);
    Dialog->Execute();
    TOptionsPageFrame *first = Form()->ActiveFrame();
    ASSERT_TRUE(first->HandleAllocated());
    Form()->ChangePage(1);
    EXPECT_FALSE(first->HandleAllocated()) << "the page not shown has no windows";
    EXPECT_TRUE(Form()->ActiveFrame()->HandleAllocated());
    Form()->ChangePage(0);
    ASSERT_TRUE(first->HandleAllocated());
    EXPECT_TRUE(IsWindowVisible(first->Handle()));
    Form()->btnCancel->Click();
}

// The page list's items are designed at 96 pixels per inch (57 pixels high there): at 120, 144
// and 192 an item is that much higher, its icon sits in the middle of its scaled slot and its
// title below it, clear of the icon.
TEST_F(OptionsDialog, PageListItemsAreInProportionToTheResolution) {
    TNewImageList images(nullptr);
    images.SetSize(32, 32);
    AddResourceIcons(images, {L"KEYS", L"SHELL", L"LANG"});
    for (int i = 0; i < 3; ++i)
        Dialog->Pages().Items(i)->SetImageIndex(i);
    Dialog->SetImages(&images);
    for (int ppi : {96, 120, 144, 192}) {
        SCOPED_TRACE(ppi);
        TPretendResolution pretend(ppi);
        int height = 0, width = 0;
        TItemInk ink;
        RunModal({[&] {
            HWND list = Form()->ListBox1->Handle();
            height = static_cast<int>(SendMessageW(list, LB_GETITEMHEIGHT, 0, 0));
            width = Form()->ListBox1->ClientWidth();
            ink = ItemInk(list, 1); // not selected
            PostButtonClick(Form()->btnCancel);
        }});
        // Maps a size designed at 96 pixels per inch. At 144, px(57)=86 and px(4)=6, and px(32)=48
        // places the 32-pixel icon between rows 6+(48−32)/2=14 and 46.
        const auto px = [ppi](int designed) { return MulDiv(designed, ppi, 96); };
        EXPECT_NEAR(height, px(57), 2);
        ASSERT_EQ(ink.Rows.size(), 2u) << "an icon and a title apart";
        const auto [iconTop, iconBottom] = ink.Rows[0];
        const auto [titleTop, titleBottom] = ink.Rows[1];
        // The 32-pixel icon in the middle of its slot: 4 down, 32 high, at 96.
        EXPECT_GE(iconTop, px(4) + (px(32) - 32) / 2);
        EXPECT_LE(iconBottom, px(4) + (px(32) - 32) / 2 + 32);
        // The icon's midpoint is within 2 pixels of the list's middle.
        EXPECT_NEAR((ink.Left + ink.Right) / 2, width / 2, 2);
        // The title's line 40 down, at 96, inside the item.
        EXPECT_GE(titleTop, px(40));
        EXPECT_LE(titleBottom, height);
    }
}

TEST_F(OptionsDialog, TheFormIsMadeAheadOnTheFirstIdleAndSizedByTheInitialSize) {
    Dialog->SetPreCreateDialog(true);
    // The form is not made when loading ends, only when the message loop first goes idle;
    // RunLoopUntil pumps until then.
    Dialog->SetPreCreateOnIdle(true);
    Dialog->SetInitialWidth(600);
    Dialog->BeginLoading();
    Dialog->EndLoading();
    EXPECT_EQ(Form(), nullptr);
    ASSERT_TRUE(RunLoopUntil([&] { return Form() != nullptr; }));
    EXPECT_EQ(Form()->ClientWidth(), 600);

    // OptionsDialogInitialSize scales the designed size to a given width or height, keeping the
    // aspect: 400x300 at width 600 gives 600x450, and at height 150 gives 200x150. With both
    // given, they are used as they are; with neither, or a zero design, the design is kept.
    const struct {
        SIZE Size;
        int Width, Height;
        SIZE Result;
    } sizes[] = {
        {{400, 300}, 0, 0, {400, 300}},   {{400, 300}, 600, 0, {600, 450}},
        {{400, 300}, 0, 150, {200, 150}}, {{400, 300}, 500, 100, {500, 100}},
        {{0, 0}, 500, 0, {0, 0}},
    };
    for (const auto &c : sizes) {
        const SIZE size = OptionsDialogInitialSize(c.Size, c.Width, c.Height);
        EXPECT_EQ(size.cx, c.Result.cx) << c.Width << "x" << c.Height;
        EXPECT_EQ(size.cy, c.Result.cy) << c.Width << "x" << c.Height;
    }
}

// The list widens for a title that does not fit, and the stored size holds that growth: a
// showing that added it again on top would make the dialog creep wider each time.
TEST_F(OptionsDialog, ATitleWiderThanTheListWidensItOnceAndTheSizeStaysOverShowings) {
    const std::wstring wide = L"A page title far wider than the list of pages";
    Dialog->Pages().Items(1)->SetTitle(wide);
    std::vector<int> widths, stored;
    int titleRoom = 0, titleWidth = 0;
    for (int showing = 0; showing < 5; ++showing) {
        RunModal({[&] {
            widths.push_back(Form()->Width());
            titleRoom = Form()->ListBox1->ClientWidth();
            titleWidth = TextExtent(Form()->ListBox1->Font().Handle(), wide).cx;
            PostButtonClick(Form()->btnCancel);
        }});
        stored.push_back(AppIni->ReadInteger(L"View state", L"OptionsDlgNew3.Width", -1));
    }
    EXPECT_GT(titleWidth, 112) << "the title is wider than the list as designed";
    EXPECT_GE(titleRoom, titleWidth) << "the list shows the title whole";
    // Every showing opens at the same width, and the stored width equals it, so the widening for
    // the title is never added twice.
    EXPECT_EQ(widths, std::vector<int>(5, widths.front()));
    EXPECT_EQ(stored, std::vector<int>(5, widths.front()));
}

// The pages' least sizes scale with the dialog, and neither the frame (the least size a drag
// reaches) nor code makes the dialog smaller than the page it shows.
TEST_F(OptionsDialog, TheDialogIsNeverSmallerThanItsPageAtAnyResolution) {
    Dialog->SetModal(false);
    for (const int ppi : {96, 144}) {
        SCOPED_TRACE(ppi);
        TPretendResolution resolution(ppi);
        Dialog->ExecuteEx(true);
        ASSERT_NE(Form(), nullptr);
        for (int page = 0; page < Form()->PageCount(); ++page) {
            Form()->ChangePage(page);
            TOptionsPageFrame *frame = Form()->ActiveFrame();
            EXPECT_EQ(frame->Constraints().MinWidth(), MulDiv(200, ppi, 96));
            EXPECT_EQ(frame->Constraints().MinHeight(), MulDiv(150, ppi, 96));
            MINMAXINFO info{};
            // The dialog's least tracking size is what a drag can reach. Sizing the form to it
            // must keep each frame at or above its scaled least size, at 144 pixels per inch
            // 300x225, and the client at or above 618x309.
            SendMessageW(Form()->Handle(), WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
            Form()->SetBounds(Form()->Left(), Form()->Top(), info.ptMinTrackSize.x,
                              info.ptMinTrackSize.y);
            EXPECT_GE(frame->Width(), frame->Constraints().MinWidth()) << page;
            EXPECT_GE(frame->Height(), frame->Constraints().MinHeight()) << page;
            EXPECT_GE(Form()->ClientWidth(), MulDiv(412, ppi, 96));
            EXPECT_GE(Form()->ClientHeight(), MulDiv(206, ppi, 96));
        }
        Form()->btnCancel->Click();
        // A non-modal form is freed after the click returns, so messages are pumped until it goes
        // before the next resolution makes a new one.
        ASSERT_TRUE(PumpApplicationUntil([&] { return Form() == nullptr; }));
    }
}

TEST_F(OptionsDialog, ANonModalDialogIsFreedWhenClosedAndTakesItsStartPage) {
    Dialog->SetModal(false);
    // The start page is given by class, so Beta opens first.
    Dialog->SetStartPageFrameClass(L"TFakePageB");
    Dialog->ExecuteEx(true);
    ASSERT_NE(Form(), nullptr);
    EXPECT_EQ(Form()->ActivePageIndex(), 1);
    // its own taskbar button: the style, and no owner window
    EXPECT_TRUE(GetWindowLongPtrW(Form()->Handle(), GWL_EXSTYLE) & WS_EX_APPWINDOW);
    EXPECT_EQ(GetWindow(Form()->Handle(), GW_OWNER), nullptr);
    // Help opens the page's topic
    std::vector<std::wstring> topics;
    // Reset straight after the click, so the handler with its reference to the local topics does
    // not outlive this scope.
    SetHelpRequestHandler([&](const THelpRequest &r) { topics.push_back(r.Reference); });
    Form()->btnHelp->Click();
    SetHelpRequestHandler(nullptr);
    // The help reference is the part of Beta's hint after "|".
    EXPECT_EQ(topics, (std::vector<std::wstring>{L"!App.Fake.B"}));
    Form()->btnCancel->Click();
    EXPECT_TRUE(PumpApplicationUntil([&] { return Form() == nullptr; }));
    EXPECT_FALSE(Dialog->Showing());
}

} // namespace
