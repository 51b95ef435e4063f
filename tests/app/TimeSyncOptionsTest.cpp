// The "Exact time" options page inside the program's options dialog: OK saves every setting
// (read back through the settings store) and reschedules, Cancel restores what the page wrote
// at once, the offset in days, refused ports and host names, the log's view and clear commands,
// and the commands that reach the synchronization dialog.
#include "OptionsTestSteps.h"

#include "app/BiasEditFrame.h"
#include "app/OrvOptionsPages.h"
#include "app/SyncCommands.h"
#include "app/TimeSyncAutoAdjustSheet.h"
#include "app/TimeSyncConnectionSheet.h"
#include "app/TimeSyncLocalServerSheet.h"
#include "app/TimeSyncLogSheet.h"
#include "app/TimeSyncOptions.h"
#include "app/TimeSyncServersSheet.h"
#include "app/TsListView.h"
#include "classlib/ActnList.h"
#include "classlib/Edits.h"
#include "classlib/PageControl.h"
#include "classlib/StdCtrls.h"
#include "controls/CheckBoxEx.h"
#include "controls/EditTimeFrame.h"
#include "controls/ImageListUtils.h"
#include "controls/NumericEdit.h"
#include "controls/RadioGroupEx.h"
#include "foundation/AppLog.h"
#include "foundation/FileUtils.h"
#include "framework/OptionsDialog.h"
#include "framework/OptionsDialogForm.h"
#include "support/TestUtils.h"

#include <gtest/gtest.h>

namespace {

// Each helper returns one sheet of the page, found by its type through Sheet<T>, so the tests can
// reach that sheet's controls.
TTimeSyncServersSheet &Servers(TTimeSyncOptions &p) {
    return p.Sheet<TTimeSyncServersSheet>();
}
TTimeSyncAutoAdjustSheet &AutoAdjust(TTimeSyncOptions &p) {
    return p.Sheet<TTimeSyncAutoAdjustSheet>();
}
TTimeSyncConnectionSheet &Connection(TTimeSyncOptions &p) {
    return p.Sheet<TTimeSyncConnectionSheet>();
}
TTimeSyncLocalServerSheet &LocalServer(TTimeSyncOptions &p) {
    return p.Sheet<TTimeSyncLocalServerSheet>();
}
TTimeSyncLogSheet &Log(TTimeSyncOptions &p) {
    return p.Sheet<TTimeSyncLogSheet>();
}

// The fixture puts two hosts with both protocols into the master list, saving the old list in
// Saved, and makes the active list a copy of the first host. The log file goes into a temporary
// folder. The sync commands become recorders that only append to Calls, so the tests compare
// strings instead of starting real runs.
struct TimeSyncOptions : testing::Test {
    TimeSyncOptions() {
        Saved.Assign(&MasterTimeServers());
        MasterTimeServers().Clear();
        for (const wchar_t *host : {L"a.test", L"b.test"}) {
            TTimeServer *server = MasterTimeServers().Add();
            server->SetHost(host);
            server->SetSupportSNTP(true);
            server->SetSupportDayTime(true);
        }
        Cfg.Sync.ActiveSntpServers.Clear();
        Cfg.Sync.ActiveSntpServers.Add()->Assign(MasterTimeServers().GetItem(0));
        Cfg.Advanced.LogFileName = Dir.File(L"Orvix Log.txt");
        Dialog->SetName(L"AppOptionsDialog");
        SetupOrvOptionsDialog(*Dialog, Images);
        Dialog->SetStartPageFrameClass(TTimeSyncOptions::StaticClassInfo().Name());
        TSyncCommands &c = SyncCommands();
        c.CanSynchronize = [] { return true; };
        // The four flags are printed as digits in parameter order, so "StartSync 0011" means not
        // automatic, no forced prompt, modal, with the dial-up check.
        c.StartSync = [this](bool automatic, bool forcePrompt, bool modal, bool dialupCheck) {
            Calls.push_back(
                Format(L"StartSync %d%d%d%d", automatic, forcePrompt, modal, dialupCheck));
        };
        c.TestServers = [this](const TTimeServers &servers) {
            Calls.push_back(L"TestServers " + IntToStr(servers.Count()));
            // The recorded test always reports false; the tests only need the call and its server
            // count.
            return false;
        };
        c.ScheduleAutoSync = [this] { Calls.push_back(L"ScheduleAutoSync"); };
    }
    // The dialog is destroyed first, then the commands are emptied and the master list is put back
    // from Saved, so later tests see the list as it was.
    ~TimeSyncOptions() override {
        Dialog.reset();
        SyncCommands() = {};
        MasterTimeServers().Assign(&Saved);
    }
    // A modal showing of the dialog on the page, driven by steps that get the page; true when
    // it ended with OK.
    using TPageStep = std::function<bool(TTimeSyncOptions &)>;
    // Every page step is wrapped by OnPage, so it runs only while the time-sync page is active.
    // The result is what Execute returned, and a script that did not reach its end fails the test,
    // naming how far it got.
    bool Run(const std::vector<TPageStep> &steps) {
        std::vector<TDialogScript::TStep> script;
        for (const TPageStep &step : steps)
            script.push_back(OnPage(step));
        return RunScript(script);
    }
    bool RunScript(const std::vector<TDialogScript::TStep> &steps) {
        TDialogScript run(steps);
        const bool accepted = Dialog->Execute();
        EXPECT_TRUE(run.Finished()) << run.Reached();
        return accepted;
    }
    // A step on the page once the dialog shows it with no message over it.
    static TDialogScript::TStep OnPage(TPageStep step) {
        // When the active frame is not the time-sync page the step returns false without being
        // called.
        return OnForm<TOptionsDlgNew3>([step](TOptionsDlgNew3 &form) {
            auto *page = dynamic_cast<TTimeSyncOptions *>(form.ActiveFrame());
            return page && step(*page);
        });
    }
    // Ok and Cancel click the button on the form holding the page and always return true, so they
    // can end a script.
    static bool Ok(TTimeSyncOptions &page) {
        ClickButton(GetParentForm(&page), L"btnOk");
        return true;
    }
    static bool Cancel(TTimeSyncOptions &page) {
        ClickButton(GetParentForm(&page), L"btnCancel");
        return true;
    }
    TTestSettingsKey Settings{L"App"};
    TTempDir Dir;
    TOrvCfg Cfg;
    TTimeServers Saved;
    // The image list is created with the dialog as its owner and is not deleted by the fixture.
    std::unique_ptr<TOptionsDialog2> Dialog = std::make_unique<TOptionsDialog2>(nullptr);
    TNewImageList *Images = new TNewImageList(Dialog.get());
    std::vector<std::wstring> Calls;
};

} // namespace

// Four pages are expected, in this order, each with an image the list can find by title.
TEST_F(TimeSyncOptions, TheProgramsPagesComeInTheirOrder) {
    ASSERT_EQ(Dialog->Pages().Count(), 4);
    const wchar_t *titles[] = {L"Exact time", L"Keyboard", L"Shell", L"Language"};
    const wchar_t *classes[] = {L"TTimeSyncOptions", L"THotKeysOptionsPageFrame",
                                L"TOrvShellOptionsPageFrame", L"TLangOptionsPageFrame"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(Dialog->Pages().Items(i)->Title(), titles[i]);
        EXPECT_EQ(Dialog->Pages().Items(i)->FrameClass(), classes[i]);
        EXPECT_GE(GetImageIndexByTitle(Images, Dialog->Pages().Items(i)->ImageTitle()), 0);
    }
    EXPECT_TRUE(Dialog->ShowHelpButton());
    EXPECT_TRUE(Dialog->PreCreateAllFrames());
    EXPECT_EQ(Dialog->InitialHeight(), 490);
}

// Every control of every sheet changed, then OK: the store holds the new settings, and the
// schedule is set again.
TEST_F(TimeSyncOptions, OkSavesEverySettingAndReschedules) {
    // A single step changes a control on every sheet and returns true; Ok then closes the dialog.
    EXPECT_TRUE(Run({[&](TTimeSyncOptions &p) {
                         TTimeSyncServersSheet &servers = Servers(p);
                         TTimeSyncAutoAdjustSheet &autoAdjust = AutoAdjust(p);
                         TTimeSyncConnectionSheet &connection = Connection(p);
                         TTimeSyncLocalServerSheet &localServer = LocalServer(p);
                         TTimeSyncLogSheet &log = Log(p);
                         // Item 1 saves with both UseSntp and UseLocalServer off, as checked
                         // below; item 2 is the local server in the later tests.
                         servers.cbServerType->SetItemIndex(1);
                         servers.cbUseProxy->SetChecked(true);
                         autoAdjust.chkTSAuto->SetChecked(true);
                         autoAdjust.edAdjustPeriod->SetValue(20);
                         autoAdjust.edAdjustPeriod->SetDuration(durMinutes);
                         autoAdjust.chkTSOnce->SetChecked(true);
                         autoAdjust.chkAdjustAtStartup->SetChecked(true);
                         autoAdjust.cbDialUp->SetChecked(true);
                         // The value is set, the unit changed to milliseconds, then the value set
                         // again: the saved time-out must be the last value, 50, in milliseconds.
                         connection.edTimeOutPeriod->SetValue(500);
                         connection.edTimeOutPeriod->SetDuration(durMilliseconds);
                         connection.edTimeOutPeriod->SetValue(50);
                         connection.ApplyCustomOffsetCheck->SetChecked(true);
                         // -90 minutes is stored in days: -90 / 1440 = -0.0625.
                         connection.CustomOffsetEdit->SetMinutes(-90);
                         connection.chkShowAnim->SetChecked(false);
                         connection.chkTSWarn30->SetChecked(false);
                         connection.edWarnPeriod->SetValue(45);
                         connection.edWarnPeriod->SetDuration(durSeconds);
                         connection.chkShowBalloon->SetChecked(false);
                         localServer.chkWorkAsServer->SetChecked(true);
                         localServer.edServerPort->SetText(L"10013");
                         localServer.edAllowedIPs->SetText(L"127.0.0.1, 10.1.*.*");
                         localServer.chkLogSrvAccess->SetChecked(false);
                         log.chkCreateLog->SetChecked(true);
                         log.edFileName->SetText(Dir.File(L"other.log"));
                         log.chkDeleteOlderEntries->SetChecked(false);
                         log.neFileSize->SetValue(64);
                         log.neDayCount->SetValue(7);
                         log.chkWritrOnError->SetChecked(true);
                         return true;
                     },
                     Ok}));
    // OK schedules once and neither starts a run nor tests servers.
    EXPECT_EQ(Calls, std::vector<std::wstring>{L"ScheduleAutoSync"});
    // The settings are read back from the store, so the checks cover what was saved, not only what
    // sits in Cfg.
    const std::unique_ptr<TOrvCfg> loaded = SavedAndLoaded(Cfg);
    const TSyncCfg &s = loaded->Sync;
    const TAdvancedCfg &a = loaded->Advanced;
    EXPECT_FALSE(s.UseSntp);
    EXPECT_FALSE(s.UseLocalServer);
    EXPECT_TRUE(s.UseProxy);
    EXPECT_TRUE(s.AutoAdjust);
    EXPECT_EQ(s.AutoAdjustPeriod, 20);
    EXPECT_EQ(s.AutoAdjustPeriodUnit, durMinutes);
    EXPECT_TRUE(s.OnceADay);
    EXPECT_TRUE(s.AdjustOnStartup);
    EXPECT_TRUE(s.CheckDialup);
    EXPECT_EQ(a.TimeOut, 50);
    EXPECT_EQ(a.TimeOutDuration, durMilliseconds);
    EXPECT_DOUBLE_EQ(s.CustomClockOffset, -0.0625);
    EXPECT_FALSE(s.ShowAnimation);
    EXPECT_FALSE(s.WarnOnLargeInaccuracy);
    EXPECT_EQ(s.WarnThreshold, 45);
    EXPECT_EQ(s.WarnThresholdUnit, durSeconds);
    EXPECT_FALSE(s.ShowBalloon);
    EXPECT_TRUE(s.ActAsServer);
    EXPECT_EQ(s.ServerPort, 10013);
    EXPECT_EQ(s.AllowedIPs, L"127.0.0.1, 10.1.*.*");
    EXPECT_FALSE(s.LogServerAccess);
    EXPECT_TRUE(a.CreateLog);
    EXPECT_EQ(a.LogFileName, Dir.File(L"other.log"));
    EXPECT_FALSE(a.DeleteOlderEntries);
    EXPECT_EQ(a.MaxFileSize, 64);
    EXPECT_EQ(a.MaxEntriesAge, 7);
    EXPECT_TRUE(a.WriteOnErrorOnly);
}

// Choosing the local server writes it into the live settings at once (a test started from the
// page uses it) and disables the proxy and the dial-up check; Cancel puts back the protocol and
// the log file, which were written at once too.
TEST_F(TimeSyncOptions, CancelRestoresWhatThePageWroteAtOnce) {
    // Automatic adjustment and the dial-up check start on, so the dial-up controls would be
    // enabled if choosing the local server did not turn them off.
    Cfg.Sync.AutoAdjust = true;
    Cfg.Sync.CheckDialup = true;
    const std::wstring logFile = Cfg.Advanced.LogFileName;
    // Each flag starts at the opposite of what is expected, so a step that never ran fails the
    // checks below.
    bool liveLocal = false, proxyEnabled = true, dialupEnabled = true, listShown = true;
    std::wstring liveLog;
    EXPECT_FALSE(Run({[](TTimeSyncOptions &p) {
                          // the user's choice
                          PostButtonClick(Servers(p).cbServerType->Buttons(2));
                          return true;
                      },
                      [&](TTimeSyncOptions &p) {
                          // The step returns false until the posted click has written the local
                          // server into the live settings.
                          if (!Cfg.Sync.UseLocalServer) return false;
                          liveLocal = true;
                          proxyEnabled = Servers(p).cbUseProxy->Enabled();
                          dialupEnabled = AutoAdjust(p).cbDialUp->Enabled() ||
                                          AutoAdjust(p).btnDialupSettings->Enabled();
                          listShown = Servers(p).InetServersList->Visible();
                          Servers(p).edLocalServerHost->SetText(L"clock.lan");
                          Log(p).edFileName->SetText(Dir.File(L"live.log"));
                          liveLog = Cfg.Advanced.LogFileName;
                          return true;
                      },
                      Cancel}));
    EXPECT_TRUE(liveLocal);
    EXPECT_FALSE(proxyEnabled);
    EXPECT_FALSE(dialupEnabled);
    EXPECT_FALSE(listShown);
    EXPECT_EQ(liveLog, Dir.File(L"live.log"));
    EXPECT_TRUE(Calls.empty()) << "no schedule without OK";
    // After Cancel the protocol is SNTP again, the host typed on the page is gone, the log file is
    // the one from before, and the active list still holds its one server.
    EXPECT_FALSE(Cfg.Sync.UseLocalServer);
    EXPECT_TRUE(Cfg.Sync.UseSntp);
    EXPECT_EQ(Cfg.Sync.LocalServerHost(), L"");
    EXPECT_EQ(Cfg.Advanced.LogFileName, logFile);
    EXPECT_EQ(Cfg.Sync.ActiveSntpServers.Count(), 1);
}

// Cases: -90 minutes applied gives -0.0625 days, the same offset not applied gives 0, and 1439
// minutes applied gives 1439 / 1440.
TEST_F(TimeSyncOptions, AnOffsetIsStoredInDaysOnlyWhenApplied) {
    struct {
        bool Apply;
        int Minutes;
        double Days;
    } cases[] = {{true, -90, -0.0625}, {false, -90, 0}, {true, 1439, 1439.0 / 1440}};
    for (const auto &c : cases) {
        // The opposite of the expected value, so a step that never read the editor fails.
        bool editorShown = !c.Apply;
        EXPECT_TRUE(Run({[&](TTimeSyncOptions &p) {
                             Connection(p).CustomOffsetEdit->SetMinutes(c.Minutes);
                             // The box is first set to the opposite of the wanted state, so the
                             // posted click leaves it at Apply.
                             Connection(p).ApplyCustomOffsetCheck->SetChecked(!c.Apply);
                             // the user's click
                             PostButtonClick(Connection(p).ApplyCustomOffsetCheck);
                             return true;
                         },
                         [&](TTimeSyncOptions &p) {
                             // The step returns false until the posted click has set the box to
                             // Apply.
                             if (Connection(p).ApplyCustomOffsetCheck->Checked() != c.Apply)
                                 return false;
                             editorShown = Connection(p).CustomOffsetEdit->Visible();
                             return Ok(p);
                         }}))
            << c.Minutes;
        EXPECT_EQ(editorShown, c.Apply);
        EXPECT_DOUBLE_EQ(Cfg.Sync.CustomClockOffset, c.Days) << c.Apply << c.Minutes;
    }
}

// OK names a refused port or host name and shows it on its sheet; the dialog stays until the
// entry is mended. Entries of what is not in use are not checked.
TEST_F(TimeSyncOptions, OkRefusesPortsAndHostNamesInUse) {
    // Type 2 is the local server, whose host and port are checked: ports 0 and 65536 lie outside 1
    // to 65535, and a null host stands for the 300-character name, beyond 253. In the last case
    // the local-server port "x" is not refused because type 0 does not use it; the server port
    // 99999 is.
    struct {
        int Type;
        const wchar_t *Host, *Port, *ServerPort;
        bool WorkAsServer;
        std::wstring Message, Sheet, Edit;
    } cases[] = {
        {2, L"clock.lan", L"0", L"13", false, L"The port must be a whole number from 1 to 65535.",
         L"ServersSheet", L"edLocalServerPort"},
        {2, L"", L"65536", L"13", false, L"The port must be a whole number from 1 to 65535.",
         L"ServersSheet", L"edLocalServerPort"},
        {2, nullptr, L"13", L"13", false, L"A host name may have at most 253 characters.",
         L"ServersSheet", L"edLocalServerHost"},
        {0, L"clock.lan", L"x", L"99999", true, L"The port must be a whole number from 1 to 65535.",
         L"LocalServerSheet", L"edServerPort"},
    };
    const std::wstring longHost(300, L'h');
    for (const auto &c : cases) {
        std::wstring message, sheet, focused;
        std::vector<TDialogScript::TStep> steps{
            OnForm<TOptionsDlgNew3>([&](TOptionsDlgNew3 &form) {
                auto *p = dynamic_cast<TTimeSyncOptions *>(form.ActiveFrame());
                if (!p) return false;
                Servers(*p).cbServerType->SetItemIndex(c.Type);
                Servers(*p).edLocalServerHost->SetText(c.Host ? c.Host : longHost);
                Servers(*p).edLocalServerPort->SetText(c.Port);
                LocalServer(*p).chkWorkAsServer->SetChecked(c.WorkAsServer);
                LocalServer(*p).edServerPort->SetText(c.ServerPort);
                // The Log sheet is shown before OK, so the test sees OK move back to the sheet
                // with the refused entry.
                p->PageControl1->SetActivePage(Log(*p).Tab);
                ClickButton(&form, L"btnOk");
                return true;
            }),
            AnswerMessage(L"OK", &message), OnForm<TOptionsDlgNew3>([&](TOptionsDlgNew3 &form) {
                auto *p = dynamic_cast<TTimeSyncOptions *>(form.ActiveFrame());
                sheet = p->PageControl1->ActivePage()->Name();
                focused = form.ActiveControl() ? form.ActiveControl()->Name() : L"";
                // The entries are mended and the server port left blank; the second OK is
                // accepted, so Execute returns true in every case.
                Servers(*p).edLocalServerHost->SetText(L"clock.lan");
                Servers(*p).edLocalServerPort->SetText(L"1013");
                LocalServer(*p).edServerPort->SetText(L"");
                ClickButton(&form, L"btnOk");
                return true;
            })};
        TDialogScript script(steps);
        EXPECT_TRUE(Dialog->Execute()) << c.Port << c.ServerPort;
        EXPECT_TRUE(script.Finished()) << script.Reached();
        EXPECT_EQ(message, c.Message);
        EXPECT_EQ(sheet, c.Sheet);
        EXPECT_EQ(focused, c.Edit);
        EXPECT_EQ(Cfg.Sync.LocalServerPort, 1013);
        EXPECT_EQ(Cfg.Sync.ServerPort, 13) << "a blank port takes the default";
    }
}

// The log file does not exist at first: clearing is disabled and viewing reports an empty log.
// Then a line is written, a clear answered No keeps the file, and one answered Yes deletes it. The
// last step waits for the file to be gone and then cancels.
TEST_F(TimeSyncOptions, TheLogIsViewedOrClearedOnlyWhenItExists) {
    const std::wstring log = Cfg.Advanced.LogFileName;
    Cfg.Advanced.CreateLog = true;
    std::wstring empty, question;
    bool clearWithoutFile = true, keptOnNo = false;
    // The button is chosen by a member pointer. The Log sheet is activated and the actions updated
    // before the posted click, so the enabled state matches the file at that moment.
    auto press = [](TButton *TTimeSyncLogSheet::*button) {
        return [button](TTimeSyncOptions &p) {
            p.PageControl1->SetActivePage(Log(p).Tab);
            p.ActionList1->UpdateActions();
            PostButtonClick(Log(p).*button);
            return true;
        };
    };
    // The clear action is updated before its enabled state is read, because no file exists yet.
    EXPECT_FALSE(RunScript({OnPage([&](TTimeSyncOptions &p) {
                                Log(p).actClearLog->Update();
                                clearWithoutFile = Log(p).actClearLog->Enabled();
                                return press(&TTimeSyncLogSheet::btnViewLog)(p);
                            }),
                            AnswerMessage(L"OK", &empty), OnPage([&](TTimeSyncOptions &p) {
                                WriteFileBytes(log, "2026-01-01 10:00:00 - a line\r\n");
                                return press(&TTimeSyncLogSheet::btnClearLog)(p);
                            }),
                            AnswerMessage(L"No", &question), OnPage([&](TTimeSyncOptions &p) {
                                keptOnNo = FileExists(log);
                                return press(&TTimeSyncLogSheet::btnClearLog)(p);
                            }),
                            AnswerMessage(L"Yes"), OnPage([&](TTimeSyncOptions &p) {
                                return !FileExists(log) && Cancel(p);
                            })}));
    EXPECT_FALSE(clearWithoutFile);
    EXPECT_EQ(empty, L"The log file is empty.");
    EXPECT_EQ(question, L"Do you really want to clear the log file?");
    EXPECT_TRUE(keptOnNo);
}

// Both actions run on the Servers sheet: the test gets the one active server, and the run is
// started not automatic, without a forced prompt, modal, with the dial-up check. On the Log sheet
// the sync action is disabled, and the help topic is the one for the Log sheet.
TEST_F(TimeSyncOptions, CommandsReachTheSynchronizationDialog) {
    std::wstring topic;
    EXPECT_FALSE(Run({[&](TTimeSyncOptions &p) {
                          p.PageControl1->SetActivePage(Servers(p).Tab);
                          p.ActionList1->UpdateActions();
                          if (!Servers(p).actSync->Enabled() || !Servers(p).actTest->Enabled())
                              return false;
                          Servers(p).actTest->Execute();
                          Servers(p).actSync->Execute();
                          p.PageControl1->SetActivePage(Log(p).Tab);
                          p.ActionList1->UpdateActions();
                          EXPECT_FALSE(Servers(p).actSync->Enabled())
                              << "only on the Servers sheet";
                          topic = p.GetHelpTopic();
                          return true;
                      },
                      Cancel}));
    EXPECT_EQ(Calls, (std::vector<std::wstring>{L"TestServers 1", L"StartSync 0011"}));
    EXPECT_EQ(topic, L"!App.Dialogs.Options.TimeSync.Log");
}
