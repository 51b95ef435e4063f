// The schedule of automatic runs and the dial-up gate, through the dialog: its timer, its
// posted run message, the manual dialog that keeps it busy, the start-up run and dialling.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "SyncDialogFixture.h"
#include "app/AutoSync.h"
#include "app/SyncReports.h"
#include "classlib/Application.h"
#include "classlib/StdCtrls.h"
#include "classlib/Timer.h"
#include "foundation/AppIni.h"
#include "support/ButtonClicks.h"
#include "timesync/DialUp.h"

namespace {

constexpr double Second = 1.0 / 86400;
constexpr double Ms = Second / 1000;

// Whole milliseconds between two local times.
long long MsApart(TDateTime a, TDateTime b) {
    return std::llround((a - b) / Ms);
}

// A schedule timer that fires by the test's hand at the time it was armed for, on a clock the
// test keeps: a period of 20 seconds passes at once.
struct SyncSchedule : SyncDialogTest {
    TDateTime Start = EncodeDateTime(2026, 12, 14, 10, 0, 0, 0);
    TDateTime VirtualNow = Start;

    void SetUp() override {
        SyncDialogTest::SetUp();
        Cfg->Sync.AutoAdjust = true;
        Cfg->Sync.AutoAdjustPeriod = 20;
        Cfg->Sync.AutoAdjustPeriodUnit = durSeconds;
        for (const wchar_t *host : {L"a.example", L"b.example", L"c.example"})
            Sntp.Results[host] = TFakeTimeQuery::Answer(0);
    }
    TSyncDialog &OpenOnTheVirtualClock() {
        Dialog = std::make_unique<TSyncDialog>(nullptr);
        Dialog->SetTimeQueries(&Sntp, &DayTime);
        Dialog->SetOnSyncFinish([this](TObject *) { ++RunsFinished; });
        Dialog->Clock = [this] { return VirtualNow; };
        Dialog->Ask = [this](TSyncQuestion &question) { return User->Answer(question); };
        Dialog->FinishLoad();
        return *Dialog;
    }
    // The time passes until the timer is due, and it fires.
    void FireWhenDue() {
        ASSERT_TRUE(Dialog->Timer1->Enabled());
        VirtualNow += Dialog->Timer1->Interval() * Ms;
        Dialog->Timer1->OnTimer(Dialog->Timer1);
    }
    static TDateTime StoredDate() { return ReadLastSyncDate(); }
};

} // namespace

TEST_F(SyncSchedule, ExactlyOneRunPerPeriodAlsoWhenATickFindsTheManualDialogOpen) {
    ShowsTheDialog();
    LastSyncDate = Start - 20 * Second; // due now
    WriteLastSyncDate(LastSyncDate);
    OpenOnTheVirtualClock();

    // The overdue run starts at once, and the date moves before the next run is planned: no
    // second run follows the fast first one.
    ASSERT_TRUE(PumpApplicationUntil([&] { return RunsFinished == 1; }));
    EXPECT_EQ(MsApart(StoredDate(), Start), 0);
    EXPECT_NEAR(Dialog->Timer1->Interval(), 20000, 1);
    Application->ProcessMessages(); // a run message posted meanwhile
    EXPECT_EQ(RunsFinished, 1);

    FireWhenDue();
    ASSERT_TRUE(PumpApplicationUntil([&] { return RunsFinished == 2; }));
    const TDateTime second = VirtualNow;
    EXPECT_EQ(MsApart(StoredDate(), second), 0);

    // The next tick comes while the user has the manual dialog open: no run, no date, and a
    // retry shortly after.
    bool ticked = false;
    User->OnSyncDialog = [&](TSyncDialog &dialog) {
        if (ticked) return;
        ticked = true;
        FireWhenDue();
        EXPECT_EQ(RunsFinished, 2);
        EXPECT_EQ(MsApart(StoredDate(), second), 0) << "a busy tick records no run";
        EXPECT_EQ(dialog.Timer1->Interval(), TAutoSyncSchedule::BusyRetry);
        PostButtonClick(dialog.Button2); // Close, without a run of its own
    };
    Dialog->StartSync(false, false, true, true);
    ASSERT_TRUE(ticked);
    ASSERT_TRUE(PumpApplicationUntil([&] { return RunsFinished == 3; })) << "the run is retried";
    EXPECT_EQ(MsApart(StoredDate(), VirtualNow), 0);
    EXPECT_NEAR(Dialog->Timer1->Interval(), 20000, 1);
    EXPECT_EQ(Sntp.Requests.size(), 9u);
    EXPECT_TRUE(Clock.Sets.empty());
}

TEST_F(SyncSchedule, TheFirstAutomaticRunAsksAndAStartupRunCorrectsSilently) {
    Cfg->Sync.AdjustOnStartup = true;
    for (const wchar_t *host : {L"a.example", L"b.example", L"c.example"})
        Sntp.Results[host] = TFakeTimeQuery::Answer(3);

    // No run recorded yet: the start-up run asks, and the prompt stays forced until it ends.
    bool forcedWhileAsking = false;
    User->OnAdjustment = [&] {
        forcedWhileAsking = AppIni->ReadBool(L"Config", L"Force Adjust Prompt", false);
    };
    OpenOnTheVirtualClock();
    ASSERT_TRUE(PumpApplicationUntil([&] { return RunsFinished == 1 && !Dialog->IsBusy(); }));
    ASSERT_EQ(User->Adjustments.size(), 1u);
    EXPECT_EQ(User->Adjustments[0].Reason,
              L"This is a first time you synchronize time automatically with Internet Time "
              L"servers. Please check the adjustment:");
    EXPECT_TRUE(forcedWhileAsking);
    EXPECT_FALSE(AppIni->ReadBool(L"Config", L"Force Adjust Prompt", true));
    EXPECT_EQ(CorrectionsMs(), std::vector<long long>{3000});
    // The prompt was cleared by the success, so the automatic run tells of it.
    ASSERT_EQ(Tray->Balloons.size(), 1u);
    EXPECT_EQ(Tray->Balloons[0].Text, L"Time adjusted (local clock inaccuracy: +3s 0ms)");

    // A date exists now: the next start-up run corrects silently and says so in a balloon.
    NextCase();
    Cfg->Sync.AdjustOnStartup = true;
    for (const wchar_t *host : {L"a.example", L"b.example", L"c.example"})
        Sntp.Results[host] = TFakeTimeQuery::Answer(3);
    LastSyncDate = Start - 1; // yesterday
    WriteLastSyncDate(LastSyncDate);
    OpenOnTheVirtualClock();
    ASSERT_TRUE(PumpApplicationUntil([&] { return RunsFinished == 1 && !Dialog->IsBusy(); }));
    EXPECT_TRUE(User->Adjustments.empty());
    EXPECT_EQ(CorrectionsMs(), std::vector<long long>{3000});
    ASSERT_EQ(Tray->Balloons.size(), 1u);
    EXPECT_EQ(Tray->Balloons[0].Text, L"Time adjusted (local clock inaccuracy: +3s 0ms)");
    // The run is recorded, moved with the clock it set back by 3 s.
    EXPECT_EQ(MsApart(StoredDate(), Start), -3000);
}

namespace {

// A dial-up entry "Office" that starts dialling and never answers; Connected makes it a
// connection that is up. Notifier is the window the last dial reports its progress to.
class TSilentRas : public TRasApi {
public:
    int Dials = 0;
    int HangUps = 0;
    bool Connected = false;
    HWND Notifier = nullptr;
    bool Available() override { return true; }
    DWORD EnumConnections(RASCONNA *conns, DWORD *size, DWORD *count) override {
        *count = 0;
        if (!Connected) return 0;
        if (*size < sizeof(RASCONNA)) {
            *size = sizeof(RASCONNA);
            return ERROR_BUFFER_TOO_SMALL;
        }
        conns[0].hrasconn = reinterpret_cast<HRASCONN>(0x777);
        std::strcpy(conns[0].szEntryName, "Office");
        *count = 1;
        return 0;
    }
    DWORD GetConnectStatus(HRASCONN, RASCONNSTATUSA *status) override {
        status->rasconnstate = RASCS_Connected;
        return 0;
    }
    DWORD EnumEntries(RASENTRYNAMEA *, DWORD *, DWORD *count) override {
        *count = 0;
        return 0;
    }
    DWORD GetEntryDialParams(RASDIALPARAMSA *params, BOOL *hasPassword) override {
        std::strcpy(params->szPassword, "secret");
        *hasPassword = TRUE;
        return 0;
    }
    DWORD Dial(RASDIALPARAMSA *, DWORD, void *notifier, HRASCONN *conn) override {
        ++Dials;
        Notifier = static_cast<HWND>(notifier);
        *conn = reinterpret_cast<HRASCONN>(0x999);
        return 0;
    }
    DWORD HangUp(HRASCONN) override {
        ++HangUps;
        return 0;
    }
};

} // namespace

TEST_F(SyncDialogTest, ADialThatNeverAnswersEndsAtTheBoundAndBlocksNoLaterRun) {
    TSilentRas ras;
    TRasApi *previous = SetRasApi(&ras);
    TSyncCfg &sync = Cfg->Sync;
    sync.CheckDialup = true;
    sync.DialupMode = 2;
    sync.DialupEntry = L"Office";
    sync.DialTries = 2;
    sync.RedialAfter = 0;
    // The queries' time-out is far shorter than the dial's bound and does not end a try.
    Cfg->Advanced.TimeOut = 50;
    Cfg->Advanced.TimeOutDuration = durMilliseconds;
    Sntp.Results[L"a.example"] = TFakeTimeQuery::Answer(0);
    Open();
    EXPECT_EQ(Dialog->DialWaitLimit, 90000u) << "a modem or VPN dial can meet the bound";
    Dialog->DialWaitLimit = 300;

    const DWORD start = GetTickCount();
    Dialog->StartSync(true, false, true, true);
    const DWORD took = GetTickCount() - start;
    EXPECT_GE(took, 550u) << "each of the two tries waits for the bound";
    EXPECT_LT(took, 2000u);
    EXPECT_EQ(ras.Dials, 2);
    EXPECT_GE(ras.HangUps, 2) << "a try without an answer is abandoned";
    EXPECT_TRUE(Sntp.Requests.empty()) << "a gated run asks no server";
    EXPECT_FALSE(Dialog->IsBusy());
    EXPECT_TRUE(User->Messages.empty());
    EXPECT_TRUE(Tray->Balloons.empty());

    // Nothing is left busy: the next run goes.
    sync.CheckDialup = false;
    Dialog->StartSync(true, false, true, true);
    EXPECT_EQ(Sntp.Requests.size(), 3u);
    SetRasApi(previous);
}

namespace {

// Dials "Office" in mode 2 with one try; the queries' time-out is 100 ms.
void DialOneTry(TOrvCfg &cfg) {
    TSyncCfg &sync = cfg.Sync;
    sync.CheckDialup = true;
    sync.DialupMode = 2;
    sync.DialupEntry = L"Office";
    sync.DialTries = 1;
    sync.RedialAfter = 0;
    sync.HangUpAfterSync = false;
    cfg.Advanced.TimeOut = 100;
    cfg.Advanced.TimeOutDuration = durMilliseconds;
}

} // namespace

TEST_F(SyncDialogTest, ADialThatConnectsLaterThanTheQueryTimeOutIsKeptAndTheRunGoesOn) {
    TSilentRas ras;
    TRasApi *previous = SetRasApi(&ras);
    DialOneTry(*Cfg);
    for (const wchar_t *host : {L"a.example", L"b.example", L"c.example"})
        Sntp.Results[host] = TFakeTimeQuery::Answer(0);
    Open();
    Dialog->DialWaitLimit = 5000;
    // The line connects 600 ms after the dial, six query time-outs later.
    THiddenWindow later(nullptr);
    DWORD connectedAt = 0;
    later.StartTimer(600, [&] {
        connectedAt = GetTickCount();
        ras.Connected = true;
        PostMessageW(ras.Notifier, RasDialEventMessage(), RASCS_Connected, 0);
    });

    const DWORD start = GetTickCount();
    Dialog->StartSync(true, false, true, true);
    const DWORD took = GetTickCount() - start;
    EXPECT_NE(connectedAt, 0u);
    EXPECT_GE(took, 550u);
    EXPECT_LT(took, 3000u) << "the run goes on once the line is up, not at the bound";
    EXPECT_EQ(ras.Dials, 1);
    EXPECT_EQ(ras.HangUps, 0) << "a dial that connects is kept";
    EXPECT_EQ(Sntp.Requests.size(), 3u);
    EXPECT_EQ(RunsFinished, 1);
    EXPECT_FALSE(Dialog->IsBusy());
    SetRasApi(previous);
}

TEST_F(SyncDialogTest, EscInTheDialogShownWithABackgroundRunEndsItsDial) {
    ShowsTheDialog();
    TSilentRas ras;
    TRasApi *previous = SetRasApi(&ras);
    DialOneTry(*Cfg);
    Sntp.Results[L"a.example"] = TFakeTimeQuery::Answer(0);
    Open();
    Dialog->DialWaitLimit = 10000;
    // The user opens the dialog while the hidden run dials, and presses Esc in it.
    THiddenWindow later(nullptr);
    later.StartTimer(200, [&] { Dialog->StartSync(false, false, true, true); });
    DWORD escAt = 0;
    User->OnSyncDialog = [&](TSyncDialog &dialog) {
        if (escAt || !dialog.Running()) return;
        HWND focus = GetFocus();
        PostMessageW(focus ? focus : dialog.Button2->Handle(), WM_KEYDOWN, VK_ESCAPE, 0);
        escAt = GetTickCount();
    };

    Dialog->StartSync(true, false, true, true);
    const DWORD endedAt = GetTickCount();
    ASSERT_NE(escAt, 0u);
    EXPECT_LT(endedAt - escAt, 1000u) << "Esc ends the dial long before its bound";
    EXPECT_EQ(ras.Dials, 1);
    EXPECT_EQ(ras.HangUps, 1) << "the dial in progress is abandoned";
    EXPECT_TRUE(Sntp.Requests.empty());
    EXPECT_FALSE(Dialog->IsBusy());
    EXPECT_TRUE(Dialog->Visible()) << "Esc stops the run, not the dialog";
    EXPECT_TRUE(User->Messages.empty());
    Dialog->Hide();
    SetRasApi(previous);
}

TEST_F(SyncDialogTest, KeepTryingStartsTheGatedRunOnceTheConnectionIsThere) {
    TSilentRas ras;
    TRasApi *previous = SetRasApi(&ras);
    TSyncCfg &sync = Cfg->Sync;
    sync.CheckDialup = true;
    sync.DialupMode = 1;
    sync.DialupEntry = L"Office";
    sync.KeepTryingInterval = 5;
    for (const wchar_t *host : {L"a.example", L"b.example", L"c.example"})
        Sntp.Results[host] = TFakeTimeQuery::Answer(0);
    LastSyncDate = Now() - 1;
    Open();

    // No connection: the run stops silently and the look-out starts.
    Dialog->StartSync(true, false, true, true);
    EXPECT_TRUE(Sntp.Requests.empty());
    ASSERT_TRUE(Dialog->KeepTryingTimer->Enabled());
    EXPECT_EQ(Dialog->KeepTryingTimer->Interval(), 5u * 60000);
    Dialog->KeepTryingTimer->OnTimer(Dialog->KeepTryingTimer);
    Application->ProcessMessages(); // a run message posted meanwhile
    EXPECT_TRUE(Sntp.Requests.empty()) << "still no connection";

    // The connection is there: the next look posts the run, whose gate stops the look-out.
    ras.Connected = true;
    Dialog->KeepTryingTimer->OnTimer(Dialog->KeepTryingTimer);
    ASSERT_TRUE(PumpApplicationUntil([&] { return RunsFinished == 2 && !Dialog->IsBusy(); }));
    EXPECT_EQ(Sntp.Requests.size(), 3u);
    EXPECT_FALSE(Dialog->KeepTryingTimer->Enabled());
    EXPECT_EQ(ras.Dials, 0) << "mode 1 never dials";
    SetRasApi(previous);
}
