// The program's "Shell" options page: adjusting at start-up and exiting depends on starting
// with Windows, waiting depends on adjusting; the four settings go to the store on OK, as the
// boxes show, enabled or not, and Cancel leaves them.
#include "OptionsTestSteps.h"

#include "app/OrvOptionsPages.h"
#include "app/OrvShellOptionsPage.h"
#include "controls/CheckBoxEx.h"
#include "framework/OptionsDialog.h"
#include "framework/OptionsDialogForm.h"
#include "framework/ShellLinks.h"
#include "support/TestUtils.h"

#include <gtest/gtest.h>

namespace {

using TPage = TOrvShellOptionsPageFrame;

struct OrvShellOptionsPage : testing::Test {
    OrvShellOptionsPage() {
        for (int kind = lfDesktop; kind <= lfCommonStartMenu; ++kind)
            CreateDirectoryW(Folders.File(L"kind" + std::to_wstring(kind)).c_str(), nullptr);
        SetLinkFolderSource(
            [this](int kind) { return Folders.File(L"kind" + std::to_wstring(kind)); });
        Dialog->SetName(L"AppOptionsDialog");
        SetupOrvOptionsDialog(*Dialog, nullptr);
    }
    ~OrvShellOptionsPage() override {
        Dialog.reset();
        SetLinkFolderSource(nullptr);
    }
    // A modal showing on the page, driven by steps that get the page; true when OK ended it.
    bool Run(std::vector<std::function<bool(TPage &)>> steps) {
        std::vector<TDialogScript::TStep> script;
        for (auto &step : steps)
            script.push_back(OnForm<TOptionsDlgNew3>([step](TOptionsDlgNew3 &form) {
                auto *page = dynamic_cast<TPage *>(form.ActiveFrame());
                if (!page) form.ChangePage(2); // "Shell", as a choice in the list
                return page && step(*page);
            }));
        TDialogScript run(script);
        const bool accepted = Dialog->Execute();
        EXPECT_TRUE(run.Finished()) << run.Reached();
        return accepted;
    }
    static bool Press(TPage &page, const wchar_t *button) {
        ClickButton(GetParentForm(&page), button);
        return true;
    }
    // The enabled state of "Adjust" and "Wait", as "AW" letters ("-" for a disabled one).
    static std::wstring Enabled(TPage &page) {
        return std::wstring(page.chkAdjust->Enabled() ? L"A" : L"-") +
               (page.chkWait->Enabled() ? L"W" : L"-");
    }
    TTestSettingsKey Settings{L"App"};
    TTempDir Folders;
    TOrvCfg Cfg;
    std::unique_ptr<TOptionsDialog2> Dialog = std::make_unique<TOptionsDialog2>(nullptr);
};

} // namespace

TEST_F(OrvShellOptionsPage, StartingWithWindowsEnablesAdjustingAndAdjustingEnablesWaiting) {
    std::vector<std::wstring> states;
    bool waitChecked = false;
    EXPECT_TRUE(Run({[&](TPage &p) {
                         states.push_back(Enabled(p)); // the defaults
                         waitChecked = p.chkWait->Checked();
                         PostButtonClick(p.chkRunAtStartup);
                         return true;
                     },
                     [&](TPage &p) {
                         if (!p.chkRunAtStartup->Checked()) return false;
                         states.push_back(Enabled(p));
                         PostButtonClick(p.chkAdjust);
                         return true;
                     },
                     [&](TPage &p) {
                         if (!p.chkAdjust->Checked()) return false;
                         states.push_back(Enabled(p));
                         PostButtonClick(p.chkRunAtStartup);
                         return true;
                     },
                     [&](TPage &p) {
                         if (p.chkRunAtStartup->Checked()) return false;
                         states.push_back(Enabled(p));
                         p.chkTrayIcon->SetChecked(false);
                         p.chkShowSplash->SetChecked(false);
                         return Press(p, L"btnOk");
                     }}));
    EXPECT_EQ(states, (std::vector<std::wstring>{L"--", L"A-", L"AW", L"--"}));
    EXPECT_TRUE(waitChecked) << "checked by default, though disabled";
    // Saved as shown, the disabled boxes too; no Startup link was made.
    const std::unique_ptr<TOrvCfg> loaded = SavedAndLoaded(Cfg);
    EXPECT_TRUE(loaded->AdjustOnStartupAndExit);
    EXPECT_TRUE(loaded->WaitForSuccessfulAdjust);
    EXPECT_FALSE(loaded->ShowTrayIcon);
    EXPECT_FALSE(loaded->ShowSplash);
    EXPECT_FALSE(LinkExists(lfStartup));
}

// The page finds the Startup link when shown and enables adjusting; Cancel after changing all
// four boxes leaves the settings.
TEST_F(OrvShellOptionsPage, TheStartupLinkFoundEnablesAdjustingAndCancelChangesNothing) {
    ASSERT_TRUE(CreateLink(lfStartup, true));
    Cfg.AdjustOnStartupAndExit = true;
    Cfg.WaitForSuccessfulAdjust = false;
    std::wstring state;
    EXPECT_FALSE(Run({[&](TPage &p) {
        state = Enabled(p);
        for (TCheckBoxEx *box : {p.chkAdjust, p.chkWait, p.chkTrayIcon, p.chkShowSplash})
            box->SetChecked(!box->Checked());
        return Press(p, L"btnCancel");
    }}));
    EXPECT_EQ(state, L"AW");
    EXPECT_TRUE(Cfg.AdjustOnStartupAndExit);
    EXPECT_FALSE(Cfg.WaitForSuccessfulAdjust);
    EXPECT_TRUE(Cfg.ShowTrayIcon);
    EXPECT_TRUE(Cfg.ShowSplash);
    EXPECT_TRUE(LinkExists(lfStartup));
}
