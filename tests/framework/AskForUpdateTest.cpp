// The update prompt: its schedule, the dialog it shows through the settings store, and the
// addresses its "&Yes" opens.
#include "classlib/Application.h"
#include "classlib/HiddenWindow.h"
#include "classlib/SysUtils.h"
#include "controls/CheckBoxEx.h"
#include "controls/WebLinks.h"
#include "foundation/AppIni.h"
#include "framework/AskForUpdate.h"
#include "framework/UpdateSchedule.h"
#include "support/Pump.h"
#include "support/Screenshot.h"
#include "support/SiteScope.h"
#include "support/SettingsKey.h"
#include "support/WindowsTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

// Each case is a call to NextUpdatePromptStep with today 46000 and a 90-day interval. A stored
// date of NoNextCheck means the first call, which only plants a date. Never suppresses both the
// prompt and the write, with or without a date.
TEST(UpdateSchedule, PlantsTheDateThenPromptsWhenDue) {
    const int today = 46000;
    struct TCase {
        const char *What;
        bool Never;
        int Next;
        bool Prompt, Write;
    } cases[] = {
        {"first call: only the date", false, NoNextCheck, false, true},
        {"not yet due", false, today + 1, false, false},
        {"due today", false, today, true, true},
        {"overdue", false, today - 400, true, true},
        {"never", true, today, false, false},
        {"never, no date", true, NoNextCheck, false, false},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.What);
        // Worked example for "due today": Next equals 46000, so Prompt and WriteNext are true, and
        // Next becomes 46000 + 90 = 46090.
        TUpdatePromptStep step = NextUpdatePromptStep(today, c.Never, c.Next, 90);
        EXPECT_EQ(step.Prompt, c.Prompt);
        EXPECT_EQ(step.WriteNext, c.Write);
        // When nothing is to be written, the returned Next must be NoNextCheck rather than the
        // stored value.
        EXPECT_EQ(step.Next, c.Write ? today + 90 : NoNextCheck);
    }
}

// Date() carries the time of day as a fraction, and floor drops it. Stored dates are whole days,
// so this makes them compare equal to "today".
int Today() {
    return static_cast<int>(std::floor(Date()));
}

// Returns the first visible TAskForUpdateDialog among the screen's forms, or nullptr when none is
// open.
TAskForUpdateDialog *OpenPrompt() {
    for (int i = 0; i < Screen->FormCount(); ++i)
        if (auto *d = dynamic_cast<TAskForUpdateDialog *>(Screen->Forms(i)))
            if (d->Visible()) return d;
    return nullptr;
}

TEST(AskForUpdate, PromptsWhenDueAndNeverAgainAfterNever) {
    TTestSettingsKey key{L"Update"};
    TSiteScope site(L"https://site.test");
    AskForUpdate(90, false, false);
    EXPECT_EQ(OpenPrompt(), nullptr) << "the first call only plants the date";
    EXPECT_EQ(AppIni->ReadInteger(L"Update", L"NextCheck", 0), Today() + 90);
    AskForUpdate(90, false, false);
    EXPECT_EQ(OpenPrompt(), nullptr);

    // Forcing the stored date to today makes the next call due.
    AppIni->WriteInteger(L"Update", L"NextCheck", Today());
    AskForUpdate(90, false, false);
    TAskForUpdateDialog *dialog = OpenPrompt();
    ASSERT_NE(dialog, nullptr);
    // The next date is already pushed 90 days ahead while the dialog is still open, before any
    // answer is given.
    EXPECT_EQ(AppIni->ReadInteger(L"Update", L"NextCheck", 0), Today() + 90);
    EXPECT_EQ(dialog->Caption(), L"Orvix - Check for new versions");
    EXPECT_EQ(dialog->Owner(), nullptr);
    EXPECT_TRUE(GetWindowLongPtrW(dialog->Handle(), GWL_EXSTYLE) & WS_EX_TOPMOST);
    EXPECT_TRUE(dialog->OKBtn->Enabled());
    HoldForScreenshot();
    SaveWindowScreenshot(dialog->Handle(), L"update-prompt");

    // BM_CLICK is sent synchronously, so the box is checked before Cancel runs, and Cancel stores
    // Never.
    SendMessageW(dialog->NeverAskCheck->Handle(), BM_CLICK, 0, 0);
    SendMessageW(dialog->CancelBtn->Handle(), BM_CLICK, 0, 0);
    EXPECT_TRUE(PumpUntil([] { return OpenPrompt() == nullptr && Screen->FormCount() == 0; }, 3000))
        << "the dialog frees itself";
    EXPECT_TRUE(AppIni->ReadBool(L"Update", L"Never", false));

    // With Never stored, even an overdue date neither prompts nor is rewritten: Today() - 1 reads
    // back unchanged.
    AppIni->WriteInteger(L"Update", L"NextCheck", Today() - 1);
    AskForUpdate(90, false, false);
    EXPECT_EQ(OpenPrompt(), nullptr);
    EXPECT_EQ(AppIni->ReadInteger(L"Update", L"NextCheck", 0), Today() - 1);
}

TEST(AskForUpdate, ModalPromptOwnedByTheApplication) {
    TTestSettingsKey key{L"Update"};
    TSiteScope site(L"https://site.test");
    AppIni->WriteInteger(L"Update", L"NextCheck", Today());
    bool seen = false;
    // answered "&No" from inside the modal loop
    THiddenWindow clicker([](UINT, WPARAM, LPARAM, LRESULT &) { return false; });
    // AskForUpdate(90, true, true) blocks in the modal loop, so this callback runs from the hidden
    // window's 50 ms timer. It re-arms itself until the dialog exists. It is a std::function
    // captured by reference so that it can name itself.
    std::function<void()> answer = [&] {
        TAskForUpdateDialog *d = OpenPrompt();
        if (!d) {
            clicker.StartTimer(50, answer);
            return;
        }
        seen = d->Modal() && d->Owner() == Application;
        // The click is posted, not sent, so the modal loop handles it after the timer callback has
        // returned.
        PostMessageW(d->CancelBtn->Handle(), BM_CLICK, 0, 0);
    };
    clicker.StartTimer(50, answer);
    AskForUpdate(90, true, true);
    EXPECT_TRUE(seen);
    EXPECT_EQ(OpenPrompt(), nullptr);
    EXPECT_FALSE(AppIni->ReadBool(L"Update", L"Never", false)) << "the box was not checked";
    // Cancelling without the box still advances the date by 90 days.
    EXPECT_EQ(AppIni->ReadInteger(L"Update", L"NextCheck", 0), Today() + 90);
}

// A prompt whose "&Yes" could open nothing is neither shown nor given a date.
TEST(AskForUpdate, NoUpdatesPageNoPromptAndNoDate) {
    TTestSettingsKey key{L"Update"};
    // An empty address and a non-web scheme both leave the "&Yes" button nothing to open.
    for (const wchar_t *address : {L"", L"ftp://files.test"}) {
        TSiteScope site(address);
        SCOPED_TRACE(std::string(address, address + wcslen(address)));
        // Removing the stored date recreates the first-call state, yet no date may be planted
        // here.
        AppIni->DeleteKey(L"Update", L"NextCheck");
        AskForUpdate(90, false, false);
        EXPECT_FALSE(AppIni->ValueExists(L"Update", L"NextCheck"));
        AppIni->WriteInteger(L"Update", L"NextCheck", Today() - 1);
        AskForUpdate(90, false, false);
        EXPECT_EQ(OpenPrompt(), nullptr);
        EXPECT_EQ(Screen->FormCount(), 0);
        EXPECT_EQ(AppIni->ReadInteger(L"Update", L"NextCheck", 0), Today() - 1);
    }
}

// Records each address "&Yes" would open instead of opening it.
class TRecordingPrompt : public TAskForUpdateDialog {
public:
    using TAskForUpdateDialog::TAskForUpdateDialog;
    std::vector<std::wstring> Opened;

protected:
    void OpenUpdatesPage(const std::wstring &url) override { Opened.push_back(url); }
};

// Going by the cases, the scheme's letter case does not matter. A scheme with no host, file paths,
// UNC paths, script addresses and a bare host are all refused.
TEST(AskForUpdate, YesOpensOnlyWebAddresses) {
    TTestSettingsKey key{L"Update"};
    struct TCase {
        std::wstring URL;
        bool Opens;
    } cases[] = {
        {L"https://example.org/updates/?ver=1.0.0.1", true},
        {L"HTTP://example.org/updates/", true},
        {L"", false},
        {L"http://", false},
        {L"file:///C:/Windows/notepad.exe", false},
        {L"C:\\Windows\\notepad.exe", false},
        {L"\\\\server\\share\\setup.exe", false},
        {L"javascript:alert(1)", false},
        {L"www.example.org", false},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(std::string(c.URL.begin(), c.URL.end()));
        // Created with no owner. The click closes and frees the dialog, which the final PumpUntil
        // waits for.
        auto *dialog = new TRecordingPrompt(nullptr);
        dialog->FinishLoad();
        dialog->SetUpdatesPageURL(c.URL);
        EXPECT_EQ(dialog->OKBtn->Enabled(), c.Opens);
        dialog->Show();
        // the click as the button sends it, also when it is disabled
        dialog->OKBtn->Perform(CN_COMMAND, MAKEWPARAM(0, BN_CLICKED), 0);
        EXPECT_EQ(dialog->Opened,
                  c.Opens ? std::vector<std::wstring>{c.URL} : std::vector<std::wstring>{});
        EXPECT_TRUE(PumpUntil([] { return Screen->FormCount() == 0; }, 3000)) << "closed and freed";
    }
}

} // namespace
