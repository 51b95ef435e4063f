// Hint tool tips: a control's tip follows its Hint and ShowHint (its own or its parents'),
// moves to a new window, goes with the control, and shows when the mouse rests on it. Checked
// by messages: Wine draws hovering tips black.
#include "classlib/Application.h"
#include "classlib/ExtCtrls.h"
#include "classlib/Hints.h"
#include "support/RealInput.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include <memory>

namespace {

struct THintForm {
    THintForm() {
        Form->SetClientWidth(300);
        Form->SetClientHeight(200);
        Panel = new TPanel(Form.get(), {.Parent = Form.get(), .Bounds = {0, 0, 300, 100}});
        Button = new TButton(Form.get(), {.Parent = Panel,
                                          .Bounds = {50, 30, 100, 30},
                                          .Caption = L"Go",
                                          .Hint = L"Starts the query"});
        Form->FinishLoad();
        Form->Show();
        Application->ProcessMessages();
    }
    std::unique_ptr<TForm> Form = std::make_unique<TForm>(nullptr);
    TPanel *Panel;
    TButton *Button;
};

int ToolCount() {
    HWND tip = HintToolTipWindow();
    return tip ? static_cast<int>(SendMessageW(tip, TTM_GETTOOLCOUNT, 0, 0)) : 0;
}

TEST(Hints, TipFollowsHintAndShowHint) {
    THintForm f;
    HWND button = f.Button->Handle();
    EXPECT_EQ(HintToolText(button), L"Starts the query");
    f.Button->SetHint(L"Line one\r\nline two");
    EXPECT_EQ(HintToolText(button), L"Line one\r\nline two");
    // Off on the form: off for every control that follows its parent.
    f.Form->SetShowHint(false);
    EXPECT_EQ(HintToolText(button), L"");
    f.Panel->SetShowHint(true);
    EXPECT_EQ(HintToolText(button), L"Line one\r\nline two");
    f.Button->SetShowHint(false);
    EXPECT_EQ(HintToolText(button), L"");
    f.Button->SetParentShowHint(true);
    f.Button->SetHint(L"");
    EXPECT_EQ(HintToolText(button), L"");
    // the short part is the tip; a help topic is none
    f.Button->SetHint(L"Shell settings.|!App.Dialogs.Options.Shell");
    EXPECT_EQ(HintToolText(button), L"Shell settings.");
    f.Button->SetHint(L"!App.Dialogs.Options");
    EXPECT_EQ(HintToolText(button), L"");
    f.Button->SetHint(L"|Only a long part");
    EXPECT_EQ(HintToolText(button), L"");
}

TEST(Hints, TipMovesToTheNewWindowAndGoesWithTheControl) {
    THintForm f;
    const int tools = ToolCount();
    HWND old = f.Button->Handle();
    f.Button->RecreateWnd();
    ASSERT_NE(f.Button->Handle(), old);
    EXPECT_EQ(HintToolText(old), L"");
    EXPECT_EQ(HintToolText(f.Button->Handle()), L"Starts the query");
    EXPECT_EQ(ToolCount(), tools);
    delete f.Button;
    EXPECT_EQ(ToolCount(), tools - 1);
}

TEST(Hints, TipShowsWhileTheMouseRestsOnTheControl) {
    THintForm f;
    HWND button = f.Button->Handle(), tip = HintToolTipWindow();
    ASSERT_TRUE(tip);
    RECT r;
    GetWindowRect(button, &r);
    SetCursorPos((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    auto current = [&] {
        TOOLINFOW info{};
        info.cbSize = sizeof(info);
        return SendMessageW(tip, TTM_GETCURRENTTOOLW, 0, reinterpret_cast<LPARAM>(&info)) &&
               info.uId == reinterpret_cast<UINT_PTR>(button);
    };
    // The loop relays the mouse messages of the control to the tool tip.
    PostMessageW(button, WM_MOUSEMOVE, 0, MAKELPARAM(50, 15));
    // Only once: timer messages come only while nothing else waits in the queue.
    EXPECT_EQ(Application->WaitUntil([&] { return IsWindowVisible(tip) && current(); }, 5000).Kind,
              TWaitResult::Stopped);
}

} // namespace
