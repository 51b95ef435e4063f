// The link label: its look under the mouse, opening its link through the registered browser,
// failures, and its own context menu.
#include "support/FakeBrowser.h"
#include "classlib/Application.h"
#include "classlib/Clipboard.h"
#include "controls/FormFunctions.h"
#include "controls/NamedCursors.h"
#include "controls/URLLabel.h"
#include "support/GuiInput.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

struct TLabelForm {
    explicit TLabelForm(const std::wstring &url) {
        Label = new TURLLabel(&Form, {.Parent = &Form,
                                      .Bounds = {10, 10},
                                      .Caption = L"Pelmora Software",
                                      .URL = url,
                                      .OnClick = [this](TObject *) { ++Clicks; },
                                      .OnOpenFailed = [this](TObject *) { ++Failures; }});
        Form.FinishLoad();
        Form.Show();
    }
    void Post(UINT msg, WPARAM wp = 0) {
        PostMessageW(Label->Handle(), msg, wp, MAKELPARAM(3, 3));
        Application->ProcessMessages();
    }
    // Shows the label's context menu and types the keys into it.
    bool Menu(const std::vector<WORD> &keys) {
        POINT at{3, 3};
        ClientToScreen(Label->Handle(), &at);
        return TypeIntoMenu(PopupListWindow(), keys, [&] {
            SendMessageW(Label->Handle(), WM_CONTEXTMENU, reinterpret_cast<WPARAM>(Label->Handle()),
                         MAKELPARAM(at.x, at.y));
        });
    }
    TForm Form{nullptr};
    TURLLabel *Label;
    int Clicks = 0, Failures = 0;
};

} // namespace

TEST(URLLabel, LooksLikeALinkAndFollowsTheMouse) {
    TLabelForm f(L"http://pelmora.test/");
    TURLLabel *label = f.Label;
    EXPECT_TRUE(label->Font().Style() & fsUnderline);
    EXPECT_EQ(label->Font().Color(), clBlue);
    EXPECT_EQ(label->Cursor(), FindNamedCursor(L"URLHand"));
    EXPECT_NE(Screen->Cursors(label->Cursor()), LoadCursorW(nullptr, IDC_ARROW));
    f.Post(WM_MOUSEMOVE);
    EXPECT_EQ(label->Font().Color(), clRed);
    f.Post(WM_MOUSELEAVE);
    EXPECT_EQ(label->Font().Color(), clBlue);
    label->SetShowHover(false);
    f.Post(WM_MOUSEMOVE);
    EXPECT_EQ(label->Font().Color(), clBlue);
}

TEST(URLLabel, AClickHandsTheLinkWholeToTheBrowser) {
    TFakeBrowser browser;
    const std::wstring url = L"http://pelmora.test/orvix?ver=1&name=\"x\" --new %PATH%";
    TLabelForm f(url);
    f.Post(WM_LBUTTONDOWN, MK_LBUTTON);
    f.Post(WM_LBUTTONUP);
    std::vector<std::wstring> args = browser.NextArguments();
    ASSERT_EQ(args.size(), 2u);
    EXPECT_EQ(args[1], url);
    EXPECT_EQ(f.Clicks, 1);
    EXPECT_EQ(f.Failures, 0);
    EXPECT_TRUE(f.Label->Visited());
    // a visited link rests in its own colour
    f.Post(WM_MOUSEMOVE);
    f.Post(WM_MOUSELEAVE);
    EXPECT_EQ(f.Label->Font().Color(), TColor(0x800080));
}

TEST(URLLabel, LinksThatCannotOpenFail) {
    struct {
        const wchar_t *URL;
        bool Failed;
    } cases[] = {
        {L"C:\\Windows\\notepad.exe", true},              // no kind: never run
        {L"file://C:\\orvix-missing\\nothing.txt", true}, // a file that is not there
        {L"", false},                                     // no link: only OnClick
    };
    for (auto &c : cases) {
        TLabelForm f(c.URL);
        f.Label->OpenURL();
        EXPECT_EQ(f.Failures, c.Failed ? 1 : 0) << c.URL;
        EXPECT_EQ(f.Clicks, 1) << c.URL;
        EXPECT_FALSE(f.Label->Visited()) << c.URL;
    }
    // without a handler the failure is an error with the translated text
    TLabelForm f(L"C:\\Windows\\notepad.exe");
    f.Label->OnOpenFailed = nullptr;
    try {
        f.Label->OpenURL();
        ADD_FAILURE() << "no error";
    } catch (const EURLError &e) {
        EXPECT_EQ(e.Message(),
                  L"Can't open web-site. May be you do not have default browser installed.");
    }
}

TEST(URLLabel, ItsOwnMenuOpensOrCopiesTheLink) {
    TLabelForm f(L"http://pelmora.test/copied");
    Clipboard().SetAsText(L"before");
    ASSERT_TRUE(f.Menu({VK_DOWN, VK_DOWN, VK_RETURN}));
    EXPECT_EQ(Clipboard().AsText(), L"http://pelmora.test/copied");
    auto *menu = FindComponentOfClass<TPopupMenu>(f.Label);
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->Items()->Count(), 2);
    EXPECT_TRUE(menu->Items()->Items(0)->Default());
    EXPECT_EQ(menu->Items()->Items(0)->Caption(), L"Open...");
    EXPECT_EQ(menu->Items()->Items(1)->Caption(), L"Copy URL");

    // a label without a link the first time gets no copy item, even with one later
    TLabelForm empty(L"");
    ASSERT_TRUE(empty.Menu({VK_ESCAPE}));
    empty.Label->SetURL(L"http://pelmora.test/");
    ASSERT_TRUE(empty.Menu({VK_ESCAPE}));
    EXPECT_EQ(FindComponentOfClass<TPopupMenu>(empty.Label)->Items()->Count(), 1);

    // a menu of the form's own, or AutoPopup off: no menu of the label's
    TLabelForm other(L"http://pelmora.test/");
    auto *formMenu = new TPopupMenu(&other.Form);
    auto *item = new TMenuItem(formMenu);
    item->SetCaption(L"Form's");
    bool chosen = false;
    item->OnClick = [&](TObject *) { chosen = true; };
    formMenu->Items()->Add(item);
    other.Label->SetPopupMenu(formMenu);
    ASSERT_TRUE(other.Menu({VK_DOWN, VK_RETURN}));
    EXPECT_TRUE(chosen);
    other.Label->SetPopupMenu(nullptr);
    other.Label->SetAutoPopup(false);
    EXPECT_FALSE(other.Menu({VK_ESCAPE}));
    EXPECT_EQ(FindComponentOfClass<TPopupMenu>(other.Label), nullptr);
}
