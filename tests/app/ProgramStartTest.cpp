// The program's settings over one run, and the main window's own rules: the server list is read
// before the settings that name its servers, the settings are written back at exit and whenever
// the user changed them on purpose or the session ends, the main window opens where it was left,
// the clock label runs only while it can be seen, and a program without any server says so.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "app/MainWindowRules.h"
#include "app/OrvForm.h"
#include "app/ProgramSettings.h"
#include "app/SyncCommands.h"
#include "app/SyncDialog.h"
#include "classlib/Application.h"
#include "classlib/Forms.h"
#include "classlib/StdCtrls.h"
#include "classlib/Timer.h"
#include "foundation/AppIni.h"
#include "foundation/WindowUtils.h"
#include "framework/OptionsDialog.h"
#include "support/SettingsKey.h"
#include "timesync/OrvCfg.h"
#include "timesync/TimeServers.h"

namespace {

void SetMaster(std::initializer_list<const wchar_t *> hosts) {
    TTimeServers &master = MasterTimeServers();
    master.Clear();
    for (const wchar_t *host : hosts) {
        TTimeServer *server = master.Add();
        server->SetHost(host);
        server->SetSupportSNTP(true);
        server->SetSupportDayTime(true);
    }
}

struct ProgramStart : testing::Test {
    TTestSettingsKey Key{L"ProgramStart"};
    void SetUp() override {
        AppIni->SetAppKey(Key.Key());
        // Other test programs make main windows at the same time, and the system-wide key of
        // the first would be taken for the others: a taken key is reported in a box.
        for (const wchar_t *key : {L"AppOpen.Enabled", L"SyncNow.Enabled"})
            AppIni->WriteBool(L"KeyboardShortcuts", key, false);
    }
    void TearDown() override {
        FreeProgramSettings();
        MasterTimeServers().Clear();
    }
};

} // namespace

TEST_F(ProgramStart, TheServerListIsReadBeforeTheSettingsThatNameItsServersAndTheyAreSavedAtExit) {
    {
        // Settings of an earlier run name a server of the list.
        SetMaster({L"a.example", L"b.example"});
        TOrvCfg earlier;
        earlier.Sync.UseSntp = true;
        earlier.Sync.ActiveSntpServers.Clear();
        earlier.Sync.ActiveSntpServers.Add()->Assign(MasterTimeServers().FindByHost(L"b.example"));
        earlier.Save();
    }
    MasterTimeServers().Clear();
    bool settingsExistedWhileReading = true;
    CreateProgramSettings([&] {
        settingsExistedWhileReading = OrvCfg != nullptr;
        SetMaster({L"a.example", L"b.example"});
    });
    EXPECT_FALSE(settingsExistedWhileReading);
    ASSERT_NE(SyncCfg, nullptr);
    ASSERT_EQ(SyncCfg->ActiveSntpServers.Count(), 1);
    EXPECT_EQ(SyncCfg->ActiveSntpServers.GetItem(0)->Host(), L"b.example");

    // What changed during the run is there at the next start.
    OrvCfg->ShowSplash = false;
    AdvancedCfg->TimeOut = 7;
    SaveProgramSettings();
    FreeProgramSettings();
    EXPECT_EQ(OrvCfg, nullptr);
    CreateProgramSettings([] { SetMaster({L"a.example", L"b.example"}); });
    EXPECT_FALSE(OrvCfg->ShowSplash);
    EXPECT_EQ(AdvancedCfg->TimeOut, 7);
    // Without settings to save nothing happens.
    FreeProgramSettings();
    SaveProgramSettings();
}

// Every way the program keeps what the user changed goes through the one save: a setting changed
// in memory is in the store afterwards, with the main window's place, or stays out of it.
TEST_F(ProgramStart, TheSettingsAreSavedWhenChangedOnPurposeAndWhenTheSessionEnds) {
    CreateProgramSettings([] { SetMaster({L"a.example"}); });
    SyncCfg->UseSntp = true;
    SyncCfg->ActiveSntpServers.Clear();
    SyncCfg->ActiveSntpServers.Add()->SetHost(L"a.example");
    OrvCfg->ShowTrayIcon = false;
    auto form = std::make_unique<TOrvForm>(nullptr);
    form->FinishLoad();
    TOptionsDialog2 *options = form->AppOptionsDialog;
    struct {
        const char *Name;
        std::function<void()> Act;
        bool Saves;
    } cases[] = {
        {"options accepted", [&] { options->OnOptionsClose(options, true); }, true},
        {"options cancelled", [&] { options->OnOptionsClose(options, false); }, false},
        // The answer lets the session end; the settings are written before it is given.
        {"the session is asked to end",
         [&] { EXPECT_EQ(SendMessageW(form->Handle(), WM_QUERYENDSESSION, 0, 0), TRUE); }, true},
        {"another program kept the session",
         [&] { SendMessageW(form->Handle(), WM_ENDSESSION, FALSE, 0); }, false},
        {"the session ends",
         [&] { SendMessageW(form->Handle(), WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF); }, true},
        {"a custom offset accepted with an adjustment",
         [&] { SyncCfg->StoreCustomClockOffset(5.0 / 1440); }, true},
    };
    for (auto &c : cases) {
        // At its default the value is left out of the store.
        AppIni->DeleteKey(L"Options", L"ShowSplash");
        AppIni->EraseSection(L"View state");
        OrvCfg->ShowSplash = false;
        form->SetBounds(70, 60, form->Width(), form->Height());
        c.Act();
        EXPECT_EQ(AppIni->ValueExists(L"Options", L"ShowSplash"), c.Saves) << c.Name;
        EXPECT_EQ(AppIni->ReadInteger(L"View state", L"OrvForm.Left", -1), c.Saves ? 70 : -1)
            << c.Name;
    }
    EXPECT_NE(AppIni->ReadString(L"Options", L"Sync.CustomClockOffset", L"0"), L"0");
}

// The main window is stored at the place it is restored to, also when it was hidden in the tray
// minimized, and opens there (on a monitor) the next time, not centred again.
TEST_F(ProgramStart, TheMainWindowOpensWhereItWasLeft) {
    SetMaster({L"a.example"});
    TOrvCfg cfg;
    cfg.Sync.ActiveSntpServers.Clear();
    cfg.Sync.ActiveSntpServers.Add()->SetHost(L"a.example");
    cfg.ShowTrayIcon = false;
    AppIni->WriteBool(L"Config", L"IntroShown", true);
    auto open = [] {
        auto form = std::make_unique<TOrvForm>(nullptr);
        form->FinishLoad();
        form->Show();
        Application->ProcessMessages();
        return form;
    };
    {
        auto form = open();
        form->SetBounds(60, 50, form->Width(), form->Height());
        ShowWindow(form->Handle(), SW_MINIMIZE);
        form->Hide();
        Application->ProcessMessages();
    }
    EXPECT_EQ(AppIni->ReadInteger(L"View state", L"OrvForm.Left", -1), 60);
    EXPECT_EQ(AppIni->ReadInteger(L"View state", L"OrvForm.Top", -1), 50);
    {
        auto form = open();
        EXPECT_EQ(form->Left(), 60);
        EXPECT_EQ(form->Top(), 50);
        // Its size is its own, not stored.
        EXPECT_FALSE(AppIni->ValueExists(L"View state", L"OrvForm.Width"));
    }
    // A place on a monitor that is gone comes back on the screen.
    AppIni->WriteInteger(L"View state", L"OrvForm.Left", 5000);
    AppIni->WriteInteger(L"View state", L"OrvForm.Top", -4000);
    auto form = open();
    RECT area, bounds = form->BoundsRect();
    GetDesktopWorkArea(true, area);
    EXPECT_TRUE(bounds.left >= area.left && bounds.top >= area.top && bounds.right <= area.right &&
                bounds.bottom <= area.bottom);
}

TEST(MainWindowRules, NeedsATimeServerOnlyWhenNoServerOfAnyKindCanBeAsked) {
    struct Case {
        int Sntp, DayTime;
        bool Local;
        const wchar_t *LocalHost;
        bool Needs;
    } cases[] = {
        {0, 0, false, L"", true},         {1, 0, false, L"", false},
        {0, 1, false, L"", false},        {0, 0, true, L"", true},
        {0, 0, true, L"lan.host", false}, {0, 0, false, L"lan.host", true},
    };
    for (const Case &c : cases) {
        TOrvCfg cfg;
        TSyncCfg &sync = cfg.Sync;
        sync.ActiveSntpServers.Clear();
        sync.ActiveDayTimeServers.Clear();
        for (int i = 0; i < c.Sntp; ++i)
            sync.ActiveSntpServers.Add()->SetHost(L"s.example");
        for (int i = 0; i < c.DayTime; ++i)
            sync.ActiveDayTimeServers.Add()->SetHost(L"d.example");
        sync.UseLocalServer = c.Local;
        sync.SetLocalServerHost(c.LocalHost);
        EXPECT_EQ(NeedsTimeServer(sync), c.Needs)
            << c.Sntp << " " << c.DayTime << " " << c.Local << " " << c.LocalHost;
    }
}

TEST(MainWindowRules, ThePictureIsDrawnAgainOnlyWhenItsSettingsChange) {
    const TBackgroundSettings shown{true, L"C:\\a.bmp", wdTile, 0xFFFFFF};
    EXPECT_TRUE(SameBackground(true, shown, shown));
    TBackgroundSettings other = shown;
    other.File = L"C:\\A.bmp"; // the file name is compared exactly
    EXPECT_FALSE(SameBackground(true, shown, other));
    other = shown;
    other.Style = wdStretch;
    EXPECT_FALSE(SameBackground(true, shown, other));
    other = shown;
    other.FillColor = 0;
    EXPECT_FALSE(SameBackground(true, shown, other));
    // A picture that failed to load is tried again.
    EXPECT_FALSE(SameBackground(false, shown, shown));
    EXPECT_EQ(TrayAnimationIcon(0), L"TRAYICONPROCESS");
    EXPECT_EQ(TrayAnimationIcon(1), L"");
    EXPECT_EQ(TrayAnimationIcon(2), L"TRAYICONPROCESS");
}

// "Change" starts the applet through the system folder's own rundll32, never one found by name
// in the current or the program's folder.
TEST(MainWindowRules, TheDateAndTimeSettingsStartFromTheSystemFolder) {
    wchar_t folder[MAX_PATH];
    const UINT length = GetSystemDirectoryW(folder, MAX_PATH);
    ASSERT_GT(length, 0u);
    const TProgramCommand command = DateTimeAppletCommand(0);
    EXPECT_EQ(_wcsicmp(command.Program.c_str(),
                       (std::wstring(folder, length) + L"\\rundll32.exe").c_str()),
              0)
        << command.Program;
    EXPECT_EQ(command.Params, L"shell32.dll,Control_RunDLL timedate.cpl,,0");
    EXPECT_EQ(DateTimeAppletCommand(1).Params, L"shell32.dll,Control_RunDLL timedate.cpl,,1");
}

TEST_F(ProgramStart, TheClockLabelRunsOnlyWhileTheMainWindowCanBeSeen) {
    SetMaster({L"a.example"});
    TOrvCfg cfg;
    cfg.Sync.UseSntp = true;
    cfg.Sync.ActiveSntpServers.Clear();
    cfg.Sync.ActiveSntpServers.Add()->SetHost(L"a.example");
    cfg.ShowTrayIcon = false;
    AppIni->WriteBool(L"Config", L"IntroShown", true);
    auto form = std::make_unique<TOrvForm>(nullptr);
    form->FinishLoad();
    EXPECT_FALSE(form->Timer1->Enabled());
    form->Show();
    Application->ProcessMessages(); // what the showing posted
    EXPECT_TRUE(form->Timer1->Enabled());
    EXPECT_FALSE(form->TimeLabel->Caption().empty());

    ShowWindow(form->Handle(), SW_MINIMIZE);
    Application->ProcessMessages();
    EXPECT_FALSE(form->Timer1->Enabled());
    // Restored, it shows the time at once.
    form->TimeLabel->SetCaption(L"");
    ShowWindow(form->Handle(), SW_RESTORE);
    Application->ProcessMessages();
    EXPECT_TRUE(form->Timer1->Enabled());
    EXPECT_FALSE(form->TimeLabel->Caption().empty());

    form->Hide();
    Application->ProcessMessages();
    EXPECT_FALSE(form->Timer1->Enabled());
}

// The option pages reach the one synchronization dialog once the main window connects it, and
// nothing after the main window is gone.
TEST_F(ProgramStart, TheOptionPagesSynchronizeThroughTheMainWindowsDialog) {
    CreateProgramSettings([] { SetMaster({L"a.example"}); });
    SyncCfg->UseSntp = true;
    SyncCfg->ActiveSntpServers.Clear();
    SyncCfg->ActiveSntpServers.Add()->SetHost(L"a.example");
    OrvCfg->ShowTrayIcon = false;
    auto dialog = std::make_unique<TSyncDialog>(nullptr);
    dialog->FinishLoad();
    auto form = std::make_unique<TOrvForm>(nullptr);
    form->FinishLoad();
    EXPECT_FALSE(CanSynchronizeNow());
    form->ConnectSyncDialog();
    EXPECT_TRUE(dialog->CanSynchronize());
    EXPECT_TRUE(CanSynchronizeNow());
    EXPECT_TRUE(SyncCommands().TestServers && SyncCommands().ScheduleAutoSync);
    form.reset();
    EXPECT_FALSE(CanSynchronizeNow());
    EXPECT_FALSE(SyncCommands().TestServers || SyncCommands().ScheduleAutoSync);
}
