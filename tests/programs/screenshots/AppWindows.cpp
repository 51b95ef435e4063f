// Windows of app/: one line per window, see Screenshots.h.
#include "Screenshots.h"

#include "PictureForm.h"

#include "app/ActiveServerLists.h"
#include "app/AdjustResultsDialog.h"
#include "app/BiasEditFrame.h"
#include "app/DialupSetupDialog.h"
#include "app/OrvForm.h"
#include "app/OrvOptionsPages.h"
#include "app/OrvShellOptionsPage.h"
#include "app/ProxySetupDialog.h"
#include "app/ServerEditDialog.h"
#include "app/ServerListRules.h"
#include "app/SyncBalloonSetupDialog.h"
#include "app/SyncDialog.h"
#include "app/TimeSyncOptions.h"
#include "app/TsListView.h"
#include "classlib/Application.h"
#include "classlib/PageControl.h"
#include "classlib/DialogLayout.h"
#include "classlib/StdCtrls.h"
#include "classlib/SysUtils.h"
#include "controls/ImageListUtils.h"
#include "controls/MyIcons.h"
#include "foundation/AppIni.h"
#include "foundation/Localizer.h"
#include "framework/OptionsDialog.h"
#include "framework/OptionsDialogForm.h"
#include "support/FakeTimeQuery.h"
#include "timesync/OrvCfg.h"
#include "timesync/TimeServers.h"

namespace {

// The clock offset editor beside its label, as the options put it.
class TOffsetEditorForm : public TPictureForm {
public:
    explicit TOffsetEditorForm(TComponent *owner) : TPictureForm(owner) {
        SetName(L"OffsetEditorForm");
        SetCaption(L"Clock offset");
        SetBorderStyle(bsDialog);
        SetPosition(poScreenCenter);
        (new TNewLocalizer(this))->SetName(L"Localizer");
        TDialogLayout layout(*this, 190);
        auto row = layout.LabelAndControl(100);
        auto *label = new TLabel(this, {.Parent = this,
                                        .Bounds = row.Label,
                                        .Caption = L"Custom clock &offset:",
                                        .Name = L"lblOffset"});
        row.Control.Width = 0; // its own width
        Pair(label,
             new TBiasEditFrame(this, {.Parent = this, .Bounds = row.Control, .Minutes = -90}));
        layout.FitContainer();
    }
};

// Servers of every kind: fast and slow, timed out, never measured (added with the location a
// new server gets), and one without the protocol in use (red).
void FillServers(TTimeServers &servers) {
    struct {
        std::wstring Host, Location;
        bool Sntp, DayTime;
        int Ping;
    } made[] = {
        {L"time1.example.net", L"Germany, Berlin", true, false, 35},
        {L"time2.example.net", L"United States, Colorado, Boulder", true, true, 120},
        {L"ntp.example.org", L"Japan, Tokyo", true, false, PingTimeTimedOut},
        {L"clock.example.com", NewServerLocation(), true, false, PingTimeNotMeasured},
        {L"daytime.example.org", L"Canada, Ontario, Ottawa", false, true, 48},
    };
    for (const auto &m : made) {
        TTimeServer *server = servers.Add();
        server->SetHost(m.Host);
        server->SetLocation(m.Location);
        server->SetSupportSNTP(m.Sntp);
        server->SetSupportDayTime(m.DayTime);
        server->SetPingTime(m.Ping);
    }
}

// The image list of the server rows: the one picture titled "web".
TNewImageList *ServerImages(TComponent *owner) {
    auto *images = new TNewImageList(owner);
    auto icon = std::make_unique<TMyIcon>();
    icon->LoadFromResource(GetModuleHandleW(nullptr), L"WEB", true);
    TImageListItem *item = images->Images().Add();
    item->SetTitle(L"web");
    item->Picture().SetGraphic(std::move(icon));
    return images;
}

// The settings the synchronization dialog reads: SNTP with the servers above as the active list.
TOrvCfg &SyncSettings() {
    static TOrvCfg cfg;
    if (cfg.Sync.ActiveSntpServers.Count() == 0) FillServers(cfg.Sync.ActiveSntpServers);
    return cfg;
}

// The synchronization dialog with scripted servers: each answers at once, with its time.
std::unique_ptr<TSyncDialog> MakeSyncDialog(TFakeTimeQuery &query) {
    SyncSettings();
    query.Results[L"time1.example.net"] = TFakeTimeQuery::Answer(0.2, 35);
    query.Results[L"time2.example.net"] = TFakeTimeQuery::Answer(0.2, 120);
    query.Results[L"clock.example.com"] = TFakeTimeQuery::Answer(0.2, 61);
    auto dialog = std::make_unique<TSyncDialog>(nullptr);
    dialog->SetTimeQueries(&query, nullptr);
    dialog->Ask = [](TSyncQuestion &) { return false; };
    dialog->FinishLoad();
    dialog->TsListView1->SetImages(ServerImages(dialog.get()));
    dialog->TsListView1->SetImageIndex(0);
    return dialog;
}

// The list of servers as the synchronization dialog shows it, with the rows' image.
class TServerListForm : public TForm {
public:
    explicit TServerListForm(TComponent *owner) : TForm(owner) {
        SetName(L"ServerListForm");
        SetCaption(L"Time servers");
        SetBorderStyle(bsSizeable);
        SetPosition(poScreenCenter);
        SetClientWidth(540);
        SetClientHeight(150);
        (new TNewLocalizer(this))->SetName(L"Localizer");
        auto *images = new TNewImageList(this);
        auto icon = std::make_unique<TMyIcon>();
        icon->LoadFromResource(GetModuleHandleW(nullptr), L"WEB", true);
        TImageListItem *item = images->Images().Add();
        item->SetTitle(L"web");
        item->Picture().SetGraphic(std::move(icon));
        FillServers(Servers);
        auto *view = new TTsListView(this, {.Parent = this,
                                            .Name = L"TsListView1",
                                            .Align = alClient,
                                            .Images = images,
                                            .ImageIndex = 0});
        view->ListViewEx1->SetAutoStore(false);
        view->SetServers(&Servers);
        view->Refresh();
    }
    TTimeServers Servers;
};

const TWindowShot ServerList(L"server-list", [] { return ShownForm<TServerListForm>(); });
const TWindowShot ServerEditor(L"server-editor", [] {
    TTimeServers servers;
    FillServers(servers);
    TTimeServer *server = servers.GetItem(1);
    EditTimeServer(server, true, true, &servers);
    return nullptr;
});
// A manual run against a server 2.5 s ahead.
const TWindowShot AdjustResults(L"adjust-results", [] {
    double offset = 0;
    bool needAdjust = false;
    ShowAdjustResults(offset, TAdjustReason::Manual, needAdjust, true, -2.5 / 86400);
    return nullptr;
});
// An automatic run past the warning threshold, with a custom offset of an hour.
const TWindowShot AdjustResultsWarning(L"adjust-results-warning", [] {
    double offset = 1.0 / 24;
    bool needAdjust = false;
    ShowAdjustResults(offset, TAdjustReason::LargeInaccuracy, needAdjust, true,
                      (60 * 60 + 45 * 60 + 3.25) / 86400);
    return nullptr;
});
const TWindowShot OffsetEditor(L"editor-offset", [] { return ShownForm<TOffsetEditorForm>(); });
// A synchronization asking the second of its servers, which keeps it waiting until the picture.
const TWindowShot SyncDialogRunning(L"sync-dialog-running", [] {
    TFakeTimeQuery query;
    std::unique_ptr<TSyncDialog> dialog = MakeSyncDialog(query);
    query.During = [&](const TTimeQueryRequest &request) {
        if (request.Host == L"time2.example.net")
            Application->WaitUntil([&] { return !dialog->Visible(); }, 8000);
    };
    dialog->PrepareRun(rmSynchronize, nullptr);
    dialog->Show();
    dialog->ExecuteRun();
    return nullptr;
});
// After a test of the active servers: their response times, one timed out.
const TWindowShot SyncDialogTested(L"sync-dialog-tested", [] {
    TFakeTimeQuery query;
    std::unique_ptr<TSyncDialog> dialog = MakeSyncDialog(query);
    dialog->PrepareRun(rmTestSelected, &SyncSettings().Sync.ActiveSntpServers);
    dialog->Show();
    dialog->RunTest();
    dialog->SetTimeQueries(nullptr, nullptr);
    return std::unique_ptr<TComponent>(dialog.release());
});

// The program's settings as the options show them: the master list of FillServers and three
// of its servers active, a proxy with a login, a local server and a log.
std::unique_ptr<TOrvCfg> ShotSettings() {
    TTimeServers &master = MasterTimeServers();
    if (master.Count() == 0) FillServers(master);
    auto cfg = std::make_unique<TOrvCfg>();
    TSyncCfg &sync = cfg->Sync;
    sync.ActiveSntpServers.Clear();
    for (int i = 0; i < 3; ++i)
        sync.ActiveSntpServers.Add()->Assign(master.GetItem(i));
    sync.UseProxy = true;
    sync.SocksHost = L"proxy.example.net";
    sync.SocksAuthentication = true;
    sync.SocksUser = L"alice";
    sync.SetSocksPassword(L"secret");
    sync.WebProxyHost = L"proxy.example.net";
    sync.WebProxyPort = 3128;
    sync.SetLocalServerHost(L"clock.example.lan");
    sync.AutoAdjust = true;
    sync.CheckDialup = true;
    sync.ActAsServer = true;
    sync.CustomClockOffset = -90.0 / 1440;
    cfg->Advanced.CreateLog = true;
    cfg->Advanced.LogFileName = L"C:\\Users\\alice\\Orvix Log.txt";
    return cfg;
}

// The options dialog of the program on one of its pages (and one sheet of the "Exact time"
// page). Freeing the holder frees the dialog, then the settings.
class TOrvOptionsShots : public TComponent {
public:
    TOrvOptionsShots() : TComponent(nullptr) {
        SetName(L"OrvOptionsShots");
        auto *localizer = new TNewLocalizer(this);
        localizer->SetName(L"NewLocalizer1");
        localizer->Filter().Add(L"+AppOptionsDialog.Pages.Title");
        auto *images = new TNewImageList(this);
        // As the program's forms scale theirs: 32 pixels at 96 pixels per inch.
        const int iconSize = MulDiv(32, Screen->PixelsPerInch(), 96);
        images->SetSize(iconSize, iconSize);
        Dialog = new TOptionsDialog2(this);
        Dialog->SetName(L"AppOptionsDialog");
        SetupOrvOptionsDialog(*Dialog, images);
        Dialog->SetModal(false);
    }
    ~TOrvOptionsShots() override {
        delete Dialog;
        Cfg.reset();
    }
    std::unique_ptr<TOrvCfg> Cfg = ShotSettings();
    TOptionsDialog2 *Dialog;
};

std::unique_ptr<TComponent> ShownOrvOptions(const std::wstring &frameClass, int sheet) {
    if (Application->Title().empty()) Application->SetTitle(L"Orvix");
    auto holder = std::make_unique<TOrvOptionsShots>();
    holder->Dialog->SetStartPageFrameClass(frameClass);
    holder->BeginLoading(); // the page titles are translated
    holder->EndLoading();
    holder->Dialog->Execute();
    if (auto *page = dynamic_cast<TTimeSyncOptions *>(holder->Dialog->Form()->ActiveFrame()))
        page->PageControl1->SetActivePage(page->PageControl1->Pages(sheet));
    return holder;
}

const std::wstring &ExactTime = TTimeSyncOptions::StaticClassInfo().Name();
// The main window as the program shows it, over settings of its own that go with it.
class TMainWindowHolder : public TComponent {
public:
    TMainWindowHolder() : TComponent(nullptr) {
        Application->SetTitle(L"Orvix");
        // A program that ran before: no help window on its first start.
        AppIni->WriteBool(L"Config", L"IntroShown", true);
        Form = new TOrvForm(nullptr);
        Form->FinishLoad();
        Form->Show();
    }
    ~TMainWindowHolder() override {
        delete Form;
        Cfg.reset();
    }

private:
    std::unique_ptr<TOrvCfg> Cfg = ShotSettings();
    TOrvForm *Form;
};

const TWindowShot MainWindow(L"main-window", [] { return std::make_unique<TMainWindowHolder>(); });
const TWindowShot OptionsServers(L"options-exact-time-servers",
                                 [] { return ShownOrvOptions(ExactTime, 0); });
const TWindowShot OptionsAutoAdjust(L"options-exact-time-auto-adjust",
                                    [] { return ShownOrvOptions(ExactTime, 1); });
const TWindowShot OptionsConnection(L"options-exact-time-connection",
                                    [] { return ShownOrvOptions(ExactTime, 2); });
const TWindowShot OptionsLocalServer(L"options-exact-time-local-server",
                                     [] { return ShownOrvOptions(ExactTime, 3); });
const TWindowShot OptionsLog(L"options-exact-time-log",
                             [] { return ShownOrvOptions(ExactTime, 4); });
const TWindowShot OptionsOrvShell(L"options-orvix-shell", [] {
    return ShownOrvOptions(TOrvShellOptionsPageFrame::StaticClassInfo().Name(), 0);
});
const TWindowShot CustomizeServers(L"customize-servers", [] {
    const std::unique_ptr<TOrvCfg> cfg = ShotSettings();
    CustomizeActiveServers();
    return nullptr;
});
const TWindowShot ProxySocks(L"proxy-setup-sntp", [] {
    const std::unique_ptr<TOrvCfg> cfg = ShotSettings();
    EditProxySettings(cfg->Sync, false);
    return nullptr;
});
const TWindowShot ProxyHttp(L"proxy-setup-daytime", [] {
    const std::unique_ptr<TOrvCfg> cfg = ShotSettings();
    EditProxySettings(cfg->Sync, true);
    return nullptr;
});
const TWindowShot DialupSetup(L"dialup-setup", [] {
    const std::unique_ptr<TOrvCfg> cfg = ShotSettings();
    cfg->Sync.DialupMode = 1;
    TTimeSyncDialupSetupDialog dialog(Application);
    dialog.FinishLoad();
    dialog.Execute(cfg->Sync, {L"Office line", L"Home modem"});
    return nullptr;
});
const TWindowShot BalloonSetup(L"balloon-setup", [] {
    const std::unique_ptr<TOrvCfg> cfg = ShotSettings();
    cfg->Sync.BalloonOnSuccess = false;
    EditBalloonOptions();
    return nullptr;
});

} // namespace
