// The help text view: help lines in any language read back unchanged, topic links that navigate
// and addresses that open (only web and mail ones), the popup's size report, search and
// highlighting, scrolling, its context menu on the keys and buttons it answers, and the mouse
// kept by a popup that opens while the button is down.
#include "HelpFixture.h"

#include "classlib/ActnList.h"
#include "classlib/Application.h"
#include "classlib/Clipboard.h"
#include "classlib/ExtCtrls.h"
#include "classlib/HiddenWindow.h"
#include "controls/MenusEx.h"
#include "framework/HelpExpand.h"
#include "framework/HintHelpView.h"
#include "framework/RichEditEx.h"
#include "support/GuiInput.h"
#include "support/PostedMessages.h"
#include "support/PretendResolution.h"
#include "support/Screenshot.h"

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace {

class TViewForm : public TForm {
public:
    explicit TViewForm(TComponent *owner) : TForm(owner) {
        SetName(L"ViewForm");
        SetBounds(120, 80, 460, 340);
        View = new THintHelpView(this);
        View->SetParent(this);
        View->SetAlign(alClient);
        FinishLoad();
    }
    THintHelpView *View;
};

// The addresses the view asked to open while it lives.
class TOpened {
public:
    TOpened() : FPrevious(SetHelpWebOpener([this](const std::wstring &a) { List.push_back(a); })) {}
    ~TOpened() { SetHelpWebOpener(FPrevious); }
    std::vector<std::wstring> List;

private:
    THelpWebOpener FPrevious;
};

std::string Escaped(const std::wstring &s) {
    std::string out;
    for (wchar_t c : s) {
        if (c >= 32 && c <= 126) {
            out.push_back(static_cast<char>(c));
            continue;
        }
        out.push_back('<');
        out.append(std::to_string(static_cast<int>(c)));
        out.push_back('>');
    }
    return out;
}

class HintHelpView : public THelpFixture {
protected:
    HintHelpView() {
        AddTopics(L"[App]\nWelcome\n[App.Fr]\nAide \u00e0 l'\u00e9t\u00e9\n"
                  L"[App.Ru]\n\u0421\u043f\u0440\u0430\u0432\u043a\u0430\n"
                  L"[App.Tips]\nTips\n");
        Form = std::make_unique<TViewForm>(nullptr);
        View = Form->View;
        Form->Show();
    }
    // The client point in the middle of the character at index.
    POINT At(int index) {
        POINT p = View->RichEdit1->PosFromChar(index);
        return {p.x + 2, p.y + 4};
    }
    int Find(const std::wstring &text) {
        return static_cast<int>(View->RichEdit1->ShownText().find(text));
    }
    std::unique_ptr<TViewForm> Form;
    THintHelpView *View;
};

} // namespace

TEST_F(HintHelpView, CyrillicAndFrenchHelpLinesReadBackUnchanged) {
    wchar_t className[64];
    GetClassNameW(View->RichEdit1->Handle(), className, 64);
    EXPECT_STREQ(className, L"RichEdit20W");
    const std::wstring russian = L"\u041f\u0440\u0438\u0432\u0435\u0442, \u043c\u0438\u0440! "
                                 L"\u0421\u0438\u043d\u0445\u0440\u043e\u043d\u0438\u0437\u0430"
                                 L"\u0446\u0438\u044f \u0432\u0440\u0435\u043c\u0435\u043d\u0438";
    const std::wstring french = L"L'horloge est \u00e0 l'heure: \u00e9t\u00e9, No\u00ebl, "
                                L"\u0153uvre, \u00ab \u00e7a \u00bb, 5 \u20ac";
    for (bool popup : {true, false}) {
        View->SetDisplayOwnBorder(popup);
        View->SetDisplayHint(L"Titre \u00e9\r\n" + russian + L"\r\n" + french + L"\r\n");
        std::wstring shown = View->RichEdit1->ShownText();
        std::vector<std::wstring> lines;
        for (size_t from = 0, cr; from <= shown.size(); from = cr + 1) {
            cr = std::min(shown.find(L'\r', from), shown.size());
            lines.push_back(shown.substr(from, cr - from));
        }
        for (const std::wstring &line : {std::wstring(L"Titre \u00e9"), russian, french})
            EXPECT_NE(std::find(lines.begin(), lines.end(), line), lines.end())
                << Escaped(shown) << popup;
    }
    RedrawWindow(Form->Handle(), nullptr, nullptr,
                 RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    SaveWindowScreenshot(Form->Handle(), L"help-view-languages");
}

TEST_F(HintHelpView, LinksNavigateOpenOrDoNothingByTheirKind) {
    View->SetDisplayOwnBorder(false);
    View->SetCurrentContext(L"App");
    View->SetDisplayHint(L"Links\r\nSee {\\link .Fr} and {\\link App.Ru} or {\\link App.Gone}.\r\n"
                         L"Write to help@example.com or https://example.com/page now.\r\n"
                         L"Not file:///C:/Windows/notepad.exe nor plain words.");
    ASSERT_EQ(View->Links().size(), 2u); // the link to an unknown topic is left out
    std::vector<std::wstring> navigated;
    int clicks = 0;
    View->OnNavigate = [&](TObject *, const std::wstring &topic) { navigated.push_back(topic); };
    View->OnClicked = [&](TObject *) { ++clicks; };
    TOpened opened;
    for (const THelpLink &link : View->Links()) {
        EXPECT_EQ(View->RichEdit1->TextRange(link.Start, link.End + 1), link.Title);
        View->RichEdit1->SetSelection(link.Start, link.End + 1);
        TRichTextFormat format = View->RichEdit1->SelFormat();
        EXPECT_EQ(format.Color, RGB(0, 0, 255)) << link.Title.c_str();
        EXPECT_EQ(format.Underline, true) << link.Title.c_str();
        PostClickAndHandle(View->RichEdit1->Handle(), At(link.Start + 1));
    }
    EXPECT_EQ(navigated, (std::vector<std::wstring>{L"App.Fr", L"App.Ru"}));
    clicks = 0;
    PostClickAndHandle(View->RichEdit1->Handle(), At(Find(L"example.com or") + 2));
    PostClickAndHandle(View->RichEdit1->Handle(), At(Find(L"https://") + 10));
    EXPECT_EQ(opened.List,
              (std::vector<std::wstring>{L"mailto:help@example.com", L"https://example.com/page"}));
    EXPECT_EQ(clicks, 0);
    PostClickAndHandle(View->RichEdit1->Handle(), At(Find(L"notepad") + 2));
    PostClickAndHandle(View->RichEdit1->Handle(), At(Find(L"plain") + 2));
    EXPECT_EQ(opened.List.size(), 2u);
    EXPECT_EQ(navigated.size(), 2u);
    EXPECT_GE(clicks, 2);

    struct {
        const wchar_t *link;
        const wchar_t *navigate, *open;
    } cases[] = {
        {L"help:App.Tips", L"App.Tips", nullptr},
        {L"HELP:App", L"App", nullptr},
        {L"mailto:someone@example.org", nullptr, L"mailto:someone@example.org"},
        {L"http://example.org/x?y=1", nullptr, L"http://example.org/x?y=1"},
        {L"file:///C:/Windows/notepad.exe", nullptr, nullptr},
        {L"C:\\Windows\\notepad.exe", nullptr, nullptr},
        {L"https://example.org/\" --arg", nullptr, nullptr},
        {L"help:", nullptr, nullptr},
    };
    for (const auto &c : cases) {
        navigated.clear();
        opened.List.clear();
        View->OpenLink(c.link);
        EXPECT_EQ(navigated,
                  c.navigate ? std::vector<std::wstring>{c.navigate} : std::vector<std::wstring>{})
            << c.link;
        EXPECT_EQ(opened.List,
                  c.open ? std::vector<std::wstring>{c.open} : std::vector<std::wstring>{})
            << c.link;
    }
}

TEST_F(HintHelpView, ThePopupReportsTheSizeItsTextNeeds) {
    std::vector<RECT> sizes;
    View->OnHintSizeChanged = [&](TObject *, const RECT &r) { sizes.push_back(r); };
    View->SetDisplayHint(L"One line");
    View->SetDisplayHint(L"One line\r\nTwo\r\nThree\r\nFour");
    ASSERT_EQ(sizes.size(), 2u);
    const int width = View->RichEdit1->Width();
    for (size_t i = 0; i < sizes.size(); ++i) {
        EXPECT_EQ(sizes[i].left, -1);
        EXPECT_EQ(sizes[i].top, -1);
        EXPECT_EQ(sizes[i].right, width + 1);
    }
    const int lineHeight = View->PopupLineHeight();
    EXPECT_GT(lineHeight, 5);
    EXPECT_EQ(sizes[1].bottom, (View->RichEdit1->LineCount() + 1) * lineHeight + 1);
    EXPECT_GT(sizes[1].bottom, sizes[0].bottom + 4 * lineHeight);
    // The popup has a frame of its own; the window style a border and a bigger body.
    EXPECT_EQ(View->Panel1->BorderWidth(), 1);
    EXPECT_EQ(View->RichEdit1->BorderStyle(), bsNone);
    EXPECT_EQ(View->FontHalfPoints(), 16);
    View->SetDisplayOwnBorder(false);
    EXPECT_EQ(View->Panel1->BorderWidth(), 0);
    EXPECT_EQ(View->RichEdit1->BorderStyle(), bsSingle);
    EXPECT_EQ(View->FontHalfPoints(), 19);
    EXPECT_EQ(sizes.size(), 2u); // no size reports in the window style
}

namespace {

// The body's size in twips as the text control holds it, at the first occurrence of Word.
int BodyTwips(THintHelpView &view, const std::wstring &word) {
    const int at = static_cast<int>(view.RichEdit1->ShownText().find(word));
    EXPECT_GE(at, 0);
    view.RichEdit1->SetSelection(at, at + 1);
    CHARFORMAT2W format{};
    format.cbSize = sizeof(format);
    format.dwMask = CFM_SIZE;
    SendMessageW(view.RichEdit1->Handle(), EM_GETCHARFORMAT, SCF_SELECTION,
                 reinterpret_cast<LPARAM>(&format));
    return static_cast<int>(format.yHeight);
}

} // namespace

// The popup, the help window and the tip of the day (the view's own font) show their text at
// the same point size at every resolution: the control turns points into pixels itself.
TEST_F(HintHelpView, TheTextHasTheSamePointSizeAtEveryResolution) {
    struct {
        const char *Style;
        bool OwnBorder, ControlFont;
        int Twips; // 0: the form font's size at 96 pixels per inch
    } cases[] = {
        {"popup", true, false, 160}, {"window", false, false, 190}, {"tip", false, true, 0}};
    for (const auto &c : cases) {
        int at96 = 0;
        // Resolutions at which the form's font height rounds down as well as up.
        for (int pixelsPerInch : {96, 110, 120, 144, 168, 192}) {
            SCOPED_TRACE(testing::Message() << c.Style << " at " << pixelsPerInch << " DPI");
            TPretendResolution resolution(pixelsPerInch);
            TViewForm form(nullptr);
            form.View->SetDisplayOwnBorder(c.OwnBorder);
            form.View->SetUseControlFont(c.ControlFont);
            form.View->SetDisplayHint(L"Title\r\nThe body of the text.");
            const int twips = BodyTwips(*form.View, L"body");
            if (pixelsPerInch == 96) {
                at96 = twips;
                const int designHeight = std::abs(form.Font().Height());
                EXPECT_NEAR(twips, c.Twips ? c.Twips : MulDiv(designHeight, 1440, 96), 10);
            }
            EXPECT_EQ(twips, at96);
        }
    }
}

TEST_F(HintHelpView, SearchFindsRenderedWordsAndHighlightingMarksEachOccurrence) {
    struct {
        const wchar_t *text;
        std::vector<std::wstring> words;
        bool found;
    } cases[] = {
        {L"The tray icon shows the time.", {L"TRAY", L"ICON"}, true},
        {L"The tray icon shows the time.", {L"TRAY", L"CLOCK"}, false},
        {L"See {\\link App.Fr}.", {L"\u00c9T\u00c9"}, true},   // a link shows its title
        {L"{\\b bold} and {\\ul under}", {L"BOLD AND"}, true}, // mark-up is no text
        {L"\\header Title", {L"HEADER"}, false},
        {L"", {L"ANY"}, false},
        {L"Cyrillic \u0441\u043f\u0440\u0430\u0432\u043a\u0430",
         {L"\u0421\u041f\u0420\u0410"},
         true},
    };
    for (const auto &c : cases)
        EXPECT_EQ(View->TextContainsAll(c.text, c.words), c.found) << c.text;

    View->SetDisplayOwnBorder(false);
    View->SetDisplayHint(L"Sync\r\nThe sync runs. SYNC again, and sync once more.");
    View->HighlightWords({L"SYNC", L""});
    EXPECT_TRUE(View->Highlighted());
    std::wstring shown = View->RichEdit1->ShownText();
    const COLORREF highlight = ColorToRGB(clHighlight);
    int marked = 0;
    for (size_t at = shown.find(L"The"); at < shown.size(); ++at) {
        View->RichEdit1->SetSelection(static_cast<int>(at), static_cast<int>(at) + 1);
        std::optional<TColor> back = View->RichEdit1->SelFormat().BackColor;
        if (back && static_cast<COLORREF>(*back) == highlight) ++marked;
    }
    EXPECT_EQ(marked, 12); // three words of four letters
    View->HighlightWords({L"ONCE"});
    marked = 0;
    for (size_t at = shown.find(L"The"); at < shown.size(); ++at) {
        View->RichEdit1->SetSelection(static_cast<int>(at), static_cast<int>(at) + 1);
        std::optional<TColor> back = View->RichEdit1->SelFormat().BackColor;
        if (back && static_cast<COLORREF>(*back) == highlight) ++marked;
    }
    EXPECT_EQ(marked, 4); // the earlier marks are gone
    View->SetDisplayHint(L"Other text");
    EXPECT_FALSE(View->Highlighted());
}

TEST_F(HintHelpView, ScrollingPutsALineAtTheTop) {
    View->SetDisplayOwnBorder(false);
    std::wstring text = L"Long topic";
    for (int i = 1; i <= 80; ++i)
        text += L"\r\nLine " + std::to_wstring(i);
    View->SetDisplayHint(text);
    EXPECT_EQ(View->GetScrollPos(), 0);
    const int index = Find(L"Line 40") + 2;
    View->ScrollTo(index);
    EXPECT_EQ(View->GetScrollPos(),
              View->RichEdit1->LineIndex(View->RichEdit1->LineFromChar(index)));
    EXPECT_EQ(View->RichEdit1->SelStart(), index);
    EXPECT_EQ(View->RichEdit1->SelLength(), 0);
}

TEST_F(HintHelpView, TheContextMenuOpensOnItsKeysAndButtonsWithTheLinkUnderIt) {
    View->SetDisplayOwnBorder(false);
    View->SetDisplayHint(L"Menu\r\nTopic {\\link App.Fr} and site https://example.com/ here.");
    int popups = 0;
    struct TSeen {
        std::wstring Link;
        bool OpenVisible, CopyVisible, BackVisible;
    };
    std::vector<TSeen> seen;
    View->PopupMenu1->OnPopup = [&](TObject *) {
        ++popups;
        View->ActionList1->UpdateActions();
        seen.push_back({View->CurrentLink(), View->HelpOpenUrl->Visible(),
                        View->HelpCopyUrl->Visible(), View->HelpBack->Visible()});
    };
    HWND edit = View->RichEdit1->Handle();
    auto menuOn = [&](const std::function<void()> &send) {
        popups = 0;
        TypeIntoMenu(PopupListWindow(), {VK_ESCAPE}, send);
        return popups > 0;
    };
    const int linkAt = View->Links().at(0).Start + 1;
    const int siteAt = Find(L"example.com/") + 3;
    // right button on a help link, on a web address, on plain text
    EXPECT_TRUE(menuOn([&] { PostClickAndHandle(edit, At(linkAt), true); }));
    EXPECT_TRUE(menuOn([&] { PostClickAndHandle(edit, At(siteAt), true); }));
    EXPECT_TRUE(menuOn([&] { PostClickAndHandle(edit, At(1), true); }));
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].Link, L"help:App.Fr");
    EXPECT_TRUE(seen[0].OpenVisible);
    EXPECT_FALSE(seen[0].CopyVisible);
    EXPECT_EQ(seen[1].Link, L"https://example.com/");
    EXPECT_TRUE(seen[1].OpenVisible);
    EXPECT_TRUE(seen[1].CopyVisible);
    EXPECT_EQ(seen[2].Link, L"");
    EXPECT_FALSE(seen[2].OpenVisible);
    EXPECT_FALSE(seen[2].CopyVisible);
    EXPECT_FALSE(seen[2].BackVisible); // nobody answers whether Back is possible

    // the Applications key and Alt+F10 at the caret; Shift+F10 and plain F10 do not
    View->OnCanBack = [](TObject *, bool &can) { can = true; };
    View->RichEdit1->SetSelection(linkAt, linkAt);
    seen.clear();
    EXPECT_TRUE(menuOn([&] { SendMessageW(edit, WM_KEYDOWN, VK_APPS, 1); }));
    EXPECT_TRUE(menuOn([&] { SendMessageW(edit, WM_SYSKEYDOWN, VK_F10, 1 | (1 << 29)); }));
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].Link, L"help:App.Fr");
    EXPECT_TRUE(seen[0].BackVisible);
    BYTE keys[256], saved[256];
    GetKeyboardState(saved);
    std::copy(std::begin(saved), std::end(saved), keys);
    keys[VK_SHIFT] = 0x80;
    SetKeyboardState(keys);
    EXPECT_FALSE(menuOn([&] {
        SendMessageW(edit, WM_KEYDOWN, VK_F10, 1);
        SendMessageW(edit, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(edit), MAKELPARAM(-1, -1));
    }));
    SetKeyboardState(saved);
    EXPECT_FALSE(menuOn([&] { SendMessageW(edit, WM_KEYDOWN, VK_F10, 1); }));

    // without the menu a right click counts as a click
    View->SetAutoPopupMenu(false);
    int clicks = 0;
    View->OnClicked = [&](TObject *) { ++clicks; };
    EXPECT_FALSE(menuOn([&] { PostClickAndHandle(edit, At(1), true); }));
    EXPECT_GE(clicks, 1);
}

// Enter, "Open link" and "Copy link" act on the link at the caret wherever the user puts it;
// the link under a right click lasts only as long as its menu, and a new text has no link.
TEST_F(HintHelpView, EnterAndTheLinkCommandsActOnTheLinkAtTheCaret) {
    View->SetDisplayOwnBorder(false);
    View->SetDisplayHint(L"Caret\r\nTopic {\\link App.Fr} and site https://example.com/ here.");
    std::vector<std::wstring> navigated;
    View->OnNavigate = [&](TObject *, const std::wstring &topic) { navigated.push_back(topic); };
    TOpened opened;
    HWND edit = View->RichEdit1->Handle();
    View->RichEdit1->SetFocus();
    ASSERT_EQ(GetFocus(), edit);
    // The caret arrives by a key, as the user moves it.
    auto caretTo = [&](int index) {
        View->RichEdit1->SetSelection(index - 1, index - 1);
        PostAndHandle(edit, WM_KEYDOWN, VK_RIGHT, 0x014D0001);
        ASSERT_EQ(View->RichEdit1->SelStart(), index);
    };
    auto enter = [&] { PostAndHandle(edit, WM_KEYDOWN, VK_RETURN, 0x001C0001); };
    const int linkAt = View->Links().at(0).Start + 1;
    const int siteAt = Find(L"example.com/") + 3;
    const int plainAt = Find(L"here") + 1;
    struct {
        int at;
        std::wstring link;
        bool copyVisible;
        std::vector<std::wstring> navigated, opened;
    } cases[] = {
        {linkAt, L"help:App.Fr", false, {L"App.Fr"}, {}},
        {siteAt, L"https://example.com/", true, {}, {L"https://example.com/"}},
        {plainAt, L"", false, {}, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.at);
        caretTo(c.at);
        EXPECT_EQ(View->CurrentLink(), c.link);
        View->ActionList1->UpdateActions();
        EXPECT_EQ(View->HelpOpenUrl->Visible(), !c.link.empty());
        EXPECT_EQ(View->HelpOpenUrl->Enabled(), !c.link.empty()) << "Enter passes on without";
        EXPECT_EQ(View->HelpCopyUrl->Visible(), c.copyVisible);
        navigated.clear();
        opened.List.clear();
        enter();
        EXPECT_EQ(navigated, c.navigated);
        EXPECT_EQ(opened.List, c.opened);
    }
    caretTo(siteAt);
    Clipboard().SetAsText(L"before");
    View->HelpCopyUrl->Execute();
    EXPECT_EQ(Clipboard().AsText(), L"https://example.com/");

    // A right click on the link while text elsewhere is selected: the menu acts on the link,
    // Enter afterwards on the caret again.
    View->RichEdit1->SetSelection(plainAt, plainAt + 3);
    std::wstring inMenu;
    View->PopupMenu1->OnPopup = [&](TObject *) { inMenu = View->CurrentLink(); };
    ASSERT_TRUE(TypeIntoMenu(PopupListWindow(), {VK_ESCAPE},
                             [&] { PostClickAndHandle(edit, At(linkAt), true); }));
    EXPECT_EQ(inMenu, L"help:App.Fr");
    EXPECT_EQ(View->CurrentLink(), L"");
    // The caret on a link, then another text: nothing of the old one is left to open.
    caretTo(linkAt);
    View->SetDisplayHint(L"Other\r\nNo links in this one.");
    EXPECT_EQ(View->CurrentLink(), L"");
    navigated.clear();
    enter();
    EXPECT_TRUE(navigated.empty());
}

TEST_F(HintHelpView, APopupShownWhileTheButtonIsDownKeepsTheMouseUntilItIsReleased) {
    TViewForm popup(nullptr);
    popup.SetBorderStyle(bsNone);
    popup.View->SetDisplayHint(L"A popup");
    BYTE keys[256], saved[256];
    GetKeyboardState(saved);
    std::copy(std::begin(saved), std::end(saved), keys);
    keys[VK_LBUTTON] = 0x80;
    SetKeyboardState(keys);
    popup.Show();
    SetKeyboardState(saved);
    EXPECT_EQ(GetCapture(), popup.View->Handle());
    SendMessageW(popup.View->Handle(), WM_LBUTTONUP, 0, 0);
    EXPECT_EQ(GetCapture(), nullptr);
    // Shown with the button up: nothing taken.
    popup.Hide();
    popup.Show();
    EXPECT_EQ(GetCapture(), nullptr);
}

namespace {

// The system dialogs of the thread that a timer found shown (and closed), and whether the view
// printed meanwhile.
struct TDialogCloser {
    static inline int Seen = 0;
    static inline bool Printing = false;
    static inline THintHelpView *View = nullptr;
    static BOOL CALLBACK CloseOne(HWND wnd, LPARAM) {
        wchar_t name[16];
        GetClassNameW(wnd, name, 16);
        if (IsWindowVisible(wnd) && std::wstring(name) == L"#32770") {
            ++Seen;
            Printing = Printing || View->Printing();
            PostMessageW(wnd, WM_COMMAND, IDCANCEL, 0);
        }
        return TRUE;
    }
    static void Tick() { EnumThreadWindows(GetCurrentThreadId(), CloseOne, 0); }
};

} // namespace

// Wine knows no printer: its print dialog says so and ends as if cancelled, which is no error.
TEST_F(HintHelpView, PrintingRunsThePrintDialogAndLeavesNoFlagBehind) {
    View->SetDisplayHint(L"Print me");
    TDialogCloser::View = View;
    {
        THiddenWindow timers(nullptr);
        timers.StartRepeatingTimer(100, TDialogCloser::Tick);
        View->Print();
    }
    EXPECT_EQ(TDialogCloser::Seen, 1); // the print dialog, and no error box after it
    EXPECT_TRUE(TDialogCloser::Printing);
    EXPECT_FALSE(View->Printing());
}
