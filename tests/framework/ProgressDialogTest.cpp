// The progress dialog: one window for nested operations, Cancel and the close box stop the loop,
// and the other windows of the program take no input while it runs.
#include "classlib/Application.h"
#include "classlib/StdCtrls.h"
#include "controls/LabelEx.h"
#include "framework/Progress/ProgressForm.h"
#include "framework/Progress/ProgressUtils.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// A shown form owning a progress dialog, as the help window has one.
struct TOwnerForm {
    TOwnerForm() {
        Form->FinishLoad();
        Form->Show();
        Progress = new TProgressDialog(Form.get());
    }
    std::unique_ptr<TForm> Form = std::make_unique<TForm>(nullptr);
    TProgressDialog *Progress;
};

} // namespace

TEST(ProgressDialog, NestedOperationsShareOneWindowThatGoesWithTheOutermostEnd) {
    TOwnerForm owner;
    TProgressDialog &progress = *owner.Progress;
    progress.BeginProgress();
    TGenericProgressForm *window = progress.Form();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(IsWindowVisible(window->Handle()));
    EXPECT_EQ(GetWindow(window->Handle(), GW_OWNER), owner.Form->Handle());
    progress.BeginProgress();
    EXPECT_EQ(progress.Form(), window);
    progress.EndProgress();
    EXPECT_EQ(progress.Form(), window);
    EXPECT_TRUE(progress.Step(L"still running"));
    progress.EndProgress();
    EXPECT_EQ(progress.Form(), nullptr);
    progress.EndProgress();                   // one end too many: nothing
    EXPECT_TRUE(progress.Step(L"no window")); // and no crash without a window
    progress.BeginProgress();
    EXPECT_NE(progress.Form(), nullptr);
    progress.EndProgress();
}

TEST(ProgressDialog, TextsOfTheWindow) {
    TOwnerForm owner;
    TProgressDialog &progress = *owner.Progress;
    progress.BeginProgress();
    auto *window = dynamic_cast<TProgressForm *>(progress.Form());
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->Caption(), L"Please wait...");
    EXPECT_EQ(window->Label1->Caption(), L"Now scanning:");
    EXPECT_EQ(window->Button1->Caption(), L"Cancel");
    progress.Step(L"C:\\A & B\\help.txt");
    EXPECT_EQ(window->LabelEx1->Caption(), L"C:\\A & B\\help.txt");
    const LONG style = GetWindowLongW(window->LabelEx1->Handle(), GWL_STYLE);
    EXPECT_EQ(style & SS_ELLIPSISMASK, SS_PATHELLIPSIS);
    EXPECT_TRUE(style & SS_NOPREFIX); // "&" shows as itself
    progress.EndProgress();

    progress.SetTitle(L"Now searching:");
    progress.SetCaption(L"Search");
    progress.BeginProgress();
    window = dynamic_cast<TProgressForm *>(progress.Form());
    EXPECT_EQ(window->Caption(), L"Search");
    EXPECT_EQ(window->Label1->Caption(), L"Now searching:");
    progress.EndProgress();
}

TEST(ProgressDialog, OtherWindowsTakeNoInputWhileTheWindowIsUp) {
    TOwnerForm owner;
    TForm other(nullptr);
    other.FinishLoad();
    other.Show();
    TForm disabledBefore(nullptr);
    disabledBefore.FinishLoad();
    disabledBefore.Show();
    EnableWindow(disabledBefore.Handle(), FALSE);

    owner.Progress->BeginProgress();
    HWND window = owner.Progress->Form()->Handle();
    EXPECT_FALSE(IsWindowEnabled(owner.Form->Handle()));
    EXPECT_FALSE(IsWindowEnabled(other.Handle()));
    EXPECT_TRUE(IsWindowEnabled(window));
    owner.Progress->EndProgress();
    EXPECT_TRUE(IsWindowEnabled(owner.Form->Handle()));
    EXPECT_TRUE(IsWindowEnabled(other.Handle()));
    EXPECT_FALSE(IsWindowEnabled(disabledBefore.Handle())); // not ours to enable
    EXPECT_FALSE(IsWindow(window));
}

// A click on Cancel and the close box both ask to stop: the next step says so, and the
// answer stays after the end, until the next operation begins.
TEST(ProgressDialog, CancelAndTheCloseBoxStopTheLoop) {
    for (bool closeBox : {false, true}) {
        SCOPED_TRACE(closeBox ? "close box" : "Cancel");
        TOwnerForm owner;
        TProgressDialog &progress = *owner.Progress;
        progress.BeginProgress();
        TGenericProgressForm *window = progress.Form();
        EXPECT_TRUE(progress.Step(L"first"));
        EXPECT_FALSE(progress.Cancelled());
        if (closeBox)
            PostMessageW(window->Handle(), WM_CLOSE, 0, 0);
        else
            PostMessageW(window->Button1->Handle(), BM_CLICK, 0, 0);
        EXPECT_FALSE(progress.Step(L"item"));
        EXPECT_TRUE(progress.Cancelled());
        EXPECT_EQ(progress.Form(), window); // the close box did not close it
        EXPECT_TRUE(IsWindowVisible(window->Handle()));
        progress.EndProgress();
        EXPECT_TRUE(progress.Cancelled());
        progress.BeginProgress();
        EXPECT_FALSE(progress.Cancelled());
        progress.EndProgress();
    }
}

TEST(ProgressDialog, WindowCanWaitForTheFirstHandledMessages) {
    TOwnerForm owner;
    TProgressDialog &progress = *owner.Progress;
    progress.SetShowOnFirstProcessMessage(true);
    progress.SetProcessMessagesDelay(100000); // far away: the steps handle no messages
    progress.BeginProgress();
    ASSERT_NE(progress.Form(), nullptr);
    EXPECT_FALSE(progress.Form()->Visible());
    EXPECT_TRUE(progress.Step(L"quick"));
    EXPECT_FALSE(progress.Form()->Visible());
    progress.EndProgress();

    progress.SetProcessMessagesDelay(0);
    progress.BeginProgress();
    EXPECT_TRUE(progress.Step(L"first handled messages"));
    EXPECT_TRUE(progress.Form()->Visible());
    progress.EndProgress();
}

TEST(ProgressDialog, OwnerFreedDuringAnOperationTakesTheWindowAlong) {
    auto owner = std::make_unique<TOwnerForm>();
    TProgressDialog &progress = *owner->Progress;
    progress.BeginProgress();
    HWND window = progress.Form()->Handle();
    owner.reset();
    EXPECT_FALSE(IsWindow(window));
}
