// The options page "Shell": the boxes show the links there are, and accepting the options makes
// or removes them (the common folders' ones too); a link that cannot be made or removed is
// named in a warning.
#include "classlib/Application.h"
#include "classlib/ClassRegistry.h"
#include "classlib/HiddenWindow.h"
#include "classlib/StdCtrls.h"
#include "controls/CheckBoxEx.h"
#include "foundation/FileUtils.h"
#include "framework/OptionsDialog.h"
#include "framework/OptionsDialogForm.h"
#include "framework/ShellLinks.h"
#include "framework/ShellOptionsPage.h"
#include "LinkFiles.h"
#include "MessageCatcher.h"
#include "OptionsTestSupport.h"

#include <shlobj.h>

#include <gtest/gtest.h>

#include <memory>

namespace {

struct ShellOptionsPage : testing::Test {
    // Builds a page frame inside a host form. The frame finishes loading before its host.
    ShellOptionsPage() {
        Host->SetName(L"PageHost");
        Page = new TShellOptionsPageFrame(Host.get());
        Page->SetName(L"ShellOptionsPageFrame");
        Page->SetParent(Host.get());
        Page->FinishLoad();
        Host->FinishLoad();
    }
    // The page's life in one showing of the options dialog, with the boxes set between
    // showing and accepting.
    void Accept(const std::function<void()> &tick) {
        // Follows the dialog's order: LoadOptions reads which links exist, PageShown sets the
        // boxes, and SaveOptions applies them. The test APageNeverShownChangesNothing shows that
        // SaveOptions does nothing if PageShown was skipped.
        Page->LoadOptions();
        Page->PageShown();
        tick();
        Page->SaveOptions();
    }
    std::unique_ptr<TForm> Host = std::make_unique<TForm>(nullptr);
    TShellOptionsPageFrame *Page;
};

TEST_F(ShellOptionsPage, IsFoundByItsClassName) {
    // The name is looked up in lower case, so the registry is expected to match class names
    // regardless of case.
    const TRegisteredClass *found = FindComponentClass(L"tshelloptionspageframe");
    ASSERT_NE(found, nullptr);
    EXPECT_TRUE(found->Info->InheritsFrom(TOptionsPageFrame::StaticClassInfo()));
    std::unique_ptr<TComponent> made(found->Create(nullptr));
    EXPECT_NE(dynamic_cast<TShellOptionsPageFrame *>(made.get()), nullptr);
    EXPECT_EQ(Page->GetHelpTopic(), L"!App.Dialogs.Options.Shell");
}

TEST_F(ShellOptionsPage, BoxesShowTheLinksOfTheUsersOrTheCommonFolder) {
    // Only Quick Launch is left without a folder, so its box must come up disabled while the Start
    // Menu box stays enabled.
    TTestLinkFolders folders({lfQuickLaunch});
    // A link in the common Startup folder is enough on its own to tick the Run-at-startup box.
    ASSERT_TRUE(CreateLink(lfCommonStartup, true)); // an installer's link
    ASSERT_TRUE(CreateLink(lfDesktop, false));
    Page->LoadOptions();
    Page->PageShown();
    EXPECT_TRUE(Page->chkRunAtStartup->Checked());
    EXPECT_TRUE(Page->chkDesktopIcon->Checked());
    EXPECT_FALSE(Page->chkStartMenuIcon->Checked());
    EXPECT_FALSE(Page->chkQuickLaunchIcon->Checked());
    EXPECT_TRUE(Page->chkStartMenuIcon->Enabled());
    EXPECT_FALSE(Page->chkQuickLaunchIcon->Enabled()) << "no Quick Launch folder";

    // read once per showing: a link made meanwhile shows at the next showing
    ASSERT_TRUE(CreateLink(lfStartMenu, false));
    // PageShown alone does not read the links again. The new Start Menu link only shows once
    // LoadOptions runs.
    Page->PageShown();
    EXPECT_FALSE(Page->chkStartMenuIcon->Checked());
    Page->LoadOptions();
    Page->PageShown();
    EXPECT_TRUE(Page->chkStartMenuIcon->Checked());
}

TEST_F(ShellOptionsPage, AcceptingMakesTheTickedLinksAndRemovesTheOthers) {
    TTestLinkFolders folders;
    ASSERT_TRUE(CreateLink(lfCommonDesktop, false));
    ASSERT_TRUE(CreateLink(lfDesktop, false));
    ASSERT_TRUE(CreateLink(lfCommonStartMenu, false));
    // The Start Menu box comes up ticked from the common link alone and is left ticked. Desktop is
    // unticked even though both a user link and a common link exist.
    Accept([&] {
        Page->chkRunAtStartup->SetChecked(true);
        Page->chkQuickLaunchIcon->SetChecked(true);
        Page->chkDesktopIcon->SetChecked(false);
        EXPECT_TRUE(Page->chkStartMenuIcon->Checked());
    });
    EXPECT_EQ(ReadLinkFile(folders.Link(lfStartup)).Arguments, L"-tray");
    EXPECT_EQ(ReadLinkFile(folders.Link(lfQuickLaunch)).Arguments, L"")
        << "only the Startup link starts the program in the tray";
    EXPECT_FALSE(LinkExists(lfDesktop));
    EXPECT_FALSE(LinkExists(lfCommonDesktop)) << "unticking removes the common link too";
    EXPECT_FALSE(LinkExists(lfStartMenu)) << "the common link was enough";
    EXPECT_TRUE(LinkExists(lfCommonStartMenu));
    // Ticking Run-at-startup makes only the user's Startup link, not the common one.
    EXPECT_FALSE(LinkExists(lfCommonStartup));
}

// PageShown is never called, so the changed boxes must not reach the links when SaveOptions runs.
TEST_F(ShellOptionsPage, APageNeverShownChangesNothing) {
    TTestLinkFolders folders;
    ASSERT_TRUE(CreateLink(lfDesktop, false));
    Page->LoadOptions();
    Page->chkDesktopIcon->SetChecked(false);
    Page->chkRunAtStartup->SetChecked(true);
    Page->SaveOptions();
    EXPECT_TRUE(LinkExists(lfDesktop));
    EXPECT_FALSE(LinkExists(lfStartup));
}

TEST_F(ShellOptionsPage, LinksThatCannotBeMadeOrRemovedAreNamedInAWarning) {
    // The user Startup folder is missing, but the box is still enabled because the common Startup
    // folder exists. Making the user link then fails.
    TTestLinkFolders folders({lfStartup}); // only the common Startup folder is known
    ASSERT_TRUE(CreateLink(lfDesktop, false));
    // Share mode 0 keeps the desktop link from being deleted while this handle is open.
    HANDLE held = CreateFileW(folders.Link(lfDesktop).c_str(), GENERIC_READ, 0, nullptr,
                              OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    TMessageCatcher catcher;
    Accept([&] {
        EXPECT_TRUE(Page->chkRunAtStartup->Enabled());
        Page->chkRunAtStartup->SetChecked(true);
        Page->chkDesktopIcon->SetChecked(false);
    });
    CloseHandle(held);
    // Both failures arrive in one message, one line each. The link that could not be made is named
    // by its file name, the one that could not be removed by its full path.
    ASSERT_EQ(catcher.Texts().size(), 1u);
    EXPECT_EQ(catcher.Texts()[0], L"The shortcut Orvix.lnk could not be created.\n"
                                  L"The shortcut " +
                                      folders.Link(lfDesktop) + L" could not be removed.");
    EXPECT_TRUE(LinkExists(lfDesktop));
}

// Globals because AnswerShellPage runs from a timer callback and takes no arguments.
bool Tick, Ok;

// False while no dialog is up.
bool AnswerShellPage() {
    // Searches all forms for a visible options dialog. Its active frame is cast to the shell page
    // because RunAtStartup adds no other page.
    for (int i = 0; i < Screen->FormCount(); ++i)
        if (auto *form = dynamic_cast<TOptionsDlgNew3 *>(Screen->Forms(i));
            form && form->Visible()) {
            auto *page = static_cast<TShellOptionsPageFrame *>(form->ActiveFrame());
            page->chkRunAtStartup->SetChecked(Tick);
            // Posting instead of sending lets the dialog's modal loop handle the click after the
            // timer callback has returned.
            PostMessageW((Ok ? form->btnOk : form->btnCancel)->Handle(), BM_CLICK, 0, 0);
            return true;
        }
    return false;
}

// Ticks or unticks "Run this program when Windows starts" in the options dialog and leaves it
// with OK or Cancel; true when it was accepted.
bool RunAtStartup(bool tick, bool ok) {
    TOptionsDialog2 dialog(nullptr);
    dialog.SetName(L"AppOptionsDialog");
    dialog.Pages().Add(L"Shell", L"TShellOptionsPageFrame", L"shell");
    Tick = tick;
    Ok = ok;
    // Execute blocks until the dialog closes, so a 50 ms repeating timer polls for the dialog and
    // stops itself after answering once.
    THiddenWindow timers(nullptr);
    // The lambda captures answer by reference, and it holds the timer id before the first tick can
    // run.
    UINT_PTR answer = 0;
    answer = timers.StartRepeatingTimer(50, [&] {
        if (AnswerShellPage()) timers.StopTimer(answer);
    });
    // Execute returns true for OK and false for Cancel, as the test below expects.
    return dialog.Execute();
}

TEST(ShellOptionsDialog, RunAtStartupMakesAndRemovesTheStartupLinkOnOkOnly) {
    TTestSettings settings;
    // the real Startup folder of the test prefix
    wchar_t folder[MAX_PATH] = {};
    ASSERT_TRUE(SUCCEEDED(SHGetFolderPathW(nullptr, CSIDL_STARTUP, nullptr, 0, folder)));
    const std::wstring link = std::wstring(folder) + L"\\Orvix.lnk";
    // Removes a link left over from an earlier run, so the first Cancel check starts with no file.
    DeleteFileW(link.c_str());

    // In each pair Cancel comes before OK, so a change saved by mistake on Cancel would show
    // before OK makes the same change.
    EXPECT_FALSE(RunAtStartup(true, false));
    EXPECT_FALSE(FileExists(link)) << "Cancel makes nothing";
    EXPECT_TRUE(RunAtStartup(true, true));
    ASSERT_TRUE(FileExists(link));
    const TLinkContents contents = ReadLinkFile(link);
    EXPECT_EQ(contents.Arguments, L"-tray");
    EXPECT_TRUE(SameText(contents.Target, GetModuleFileNameStr())) << contents.Target;

    EXPECT_FALSE(RunAtStartup(false, false));
    EXPECT_TRUE(FileExists(link)) << "Cancel removes nothing";
    EXPECT_TRUE(RunAtStartup(false, true));
    EXPECT_FALSE(FileExists(link));
}

} // namespace
