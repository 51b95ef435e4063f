// The synchronization dialog: the one object every synchronization of the clock and every test
// of the time servers goes through. Created once at start-up and normally hidden, it shows the
// servers of a run with Go, Stop and Close, runs the synchronization (asks each server, combines
// the answers, asks the user or corrects silently, reports), the test run (response times), the
// schedule of automatic runs with its dial-up gate, and the program's own DayTime server for the
// local network.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "app/AdjustDecision.h"
#include "app/AutoSync.h"
#include "app/DialupGate.h"
#include "app/SyncDialogQuestions.h"
#include "app/SyncResults.h"
#include "foundation/AppLog.h"
#include "framework/ClockGenForm.h"
#include "timesync/TimeQuery.h"
#include "timesync/TimeServers.h"

class TAction;
class TBalloon;
class TButton;
class TLabel;
class TMyStaticText;
class TProgressBar;
class TRasDialer;
class TSntpTimeQuery;
class TDayTimeQuery;
class TStatusBar;
class TTimer;
class TTsListView;
namespace TimeServerUtils {
class TTimeServer;
}

// What the dialog is prepared for.
enum TSyncRunMode {
    rmTestAll,      // test every server of the master list
    rmSynchronize,  // synchronize with the active list
    rmTestSelected, // test a given list
};

class TSyncDialog : public TClockGenForm {
public:
    // The window is built here; FinishLoad then reads the settings, starts the local-network
    // server, schedules automatic runs and may request the start-up run.
    explicit TSyncDialog(TComponent *owner);
    ~TSyncDialog() override;

    // ---- Synchronization -------------------------------------------------------------------

    // The only way a synchronization starts. Manual (Automatic false): the dialog is shown for
    // the user to press Go (modally when Modal), or, during a background run, brought up with
    // that run, whose result then goes through the adjustment dialog. Automatic: the run starts
    // at once, hidden, and passes the dial-up gate when DialupCheck. ForcePrompt makes automatic
    // runs ask until one succeeds.
    void StartSync(bool automatic, bool forcePrompt, bool modal, bool dialupCheck);
    // Idle (or busy with a synchronization) and a usable server exists.
    bool CanSynchronize();
    bool IsBusy() const { return FBusyCount != 0; }
    bool IsSyncRunning() const { return FRunning && FMode == rmSynchronize; }
    // Called when the progress of a run begins and ends (the tray icon's animation).
    void SetOnSyncStart(TNotifyHandler handler) { FOnSyncStart = std::move(handler); }
    void SetOnSyncFinish(TNotifyHandler handler) { FOnSyncFinish = std::move(handler); }
    // Asks the servers, decides, corrects and reports; the Go command and automatic runs.
    void RunSync(bool dialupCheck);

    // ---- Tests of response times -----------------------------------------------------------

    // Shows the dialog modally over the servers (the caller's copy) for the user to press Go;
    // true when a response time was stored. While the dialog is shown or busy it is only
    // brought forward, and the answer is false.
    bool TestServers(const TTimeServers &servers);
    // The same over the master list.
    bool TestAllServers();
    bool CanTest() const;
    void RunTest();

    // ---- The window ------------------------------------------------------------------------

    // Caption, rows and state for a run of Mode over Servers (nullptr: the master list for
    // rmTestAll, the active list otherwise; the local server's row in local mode).
    void PrepareRun(TSyncRunMode mode, const TTimeServers *servers);
    // A test run shown modally (not while the dialog is in use); true when a result was stored.
    bool RunTestModal(TSyncRunMode mode, const TTimeServers *servers);
    // Go: the prepared run, as a manual one.
    void ExecuteRun();
    void BuildLocalServerList();
    // Applies the settings of the local-network DayTime server: stops it, then starts it on
    // the configured port when it is wanted. A server that cannot start is reported in the log
    // and to the user.
    void RestartTimeServer();
    // The log writer, configured from the settings.
    TAppLog &GetLog();

    // ---- Schedule and dial-up gate ---------------------------------------------------------

    // Arms the schedule timer from the last synchronization date and the settings.
    void ScheduleAutoSync();
    // Called once the program has started: the schedule runs from now on.
    void EnableAutoSync() { ScheduleAutoSync(); }
    void SetFirstAutoSync(bool value) { FFirstAutoSync = value; }
    // The gate of a run: true when it may query the servers (dials first when configured).
    bool CheckDialup(bool dialupCheck);
    void HangUpAfterSync();
    bool IsDialupConnected();

    // ---- State -----------------------------------------------------------------------------

    bool Running() const { return FRunning; }
    bool Cancelled() const { return FCancelled; }
    TSyncRunMode Mode() const { return FMode; }
    bool AutomaticRun() const { return FAutomaticRun; }
    bool ForceAdjustPrompt() const { return FForceAdjustPrompt; }
    // Kept in the settings store at once ("Config"/"Force Adjust Prompt").
    void SetForceAdjustPrompt(bool value);
    // The clock is being set by a run.
    bool Adjusting() const { return FAdjusting; }
    const TSyncResults &Results() const { return FResults; }
    // A test since the dialog was last prepared for one stored a response time.
    bool PingResultsChanged() const { return FPingResultsChanged; }
    const TTimeServers &RunServers() const { return FRunServers; }
    const TAutoSyncSchedule &Schedule() const { return FSchedule; }
    TimeServerUtils::TTimeServer &TimeServer1() { return *FTimeServer; }

    // ---- Replaceable parts -----------------------------------------------------------------

    // The clients the runs ask through (nullptr: the dialog's own SNTP and DayTime clients).
    void SetTimeQueries(ITimeQuery *sntp, ITimeQuery *dayTime);
    // The user: every warning box and the adjustment dialog of the dialog and its runs are
    // asked here (AskInWindow; unset, a warning is not shown and an adjustment is declined).
    std::function<bool(TSyncQuestion &question)> Ask;
    // The local time now, for the schedule and the reports.
    std::function<TDateTime()> Clock;
    // How long one dial may take to connect, in ms (tests shorten it).
    uint32_t DialWaitLimit = DialAnswerLimit;

    // The message that starts a posted automatic run when nothing is busy.
    static constexpr UINT WM_AUTOSYNC = WM_USER;

    // ---- Components ------------------------------------------------------------------------

    TMyStaticText *MainLabel;
    TLabel *Label13, *Label29;
    TTsListView *TsListView1;
    TProgressBar *ProgressBar;
    TButton *Button1, *Button2, *Button3;
    TStatusBar *StatusBar1;
    TAction *CmdGo, *CmdCancel, *CmdStop, *CmdClose;
    TTimer *Timer1;          // the schedule
    TTimer *KeepTryingTimer; // looks for a dial-up connection
    TTimer *RetryTimer;      // the next try of a start-up run that waits for success
    TBalloon *Balloon1;
    TRasDialer *RasDialer1;

protected:
    LRESULT WndProc(UINT msg, WPARAM wp, LPARAM lp) override;
    void FormShow(TObject *sender) override;

private:
    // ---- window ----
    void BuildWindow();
    void FitInstruction();
    void FormCreate();
    void UpdateActions();
    void CancelExecute();
    void CloseDialog();
    void BringForward();
    void ShowRows();
    void SelectRow(const std::wstring &host);
    void RefreshRow(const std::wstring &host);
    int RowCount() const;
    void ShowServerStartFailure();
    void ServerClientConnect(const std::wstring &clientIP, bool dropClient);

    // Holds the dialog busy for as long as it lives, and leaves the busy state the same way on
    // every way out: the end, Stop, Esc, the close button, an error or an exception.
    class TBusyScope {
    public:
        enum TKind {
            Prepared, // prepared for the user or an automatic run; see HoldServers
            Running,  // a run: Go disabled and Stop in place of Close; a close asked for during
                      // the run closes the dialog when it ends
        };
        TBusyScope(TSyncDialog &dialog, TKind kind);
        ~TBusyScope();
        TBusyScope(const TBusyScope &) = delete;
        TBusyScope &operator=(const TBusyScope &) = delete;
        // The run servers stay in use (read-only in the editors) until the scope ends.
        void HoldServers();

    private:
        void Leave() noexcept;
        TSyncDialog &FDialog;
        const TKind FKind;
        bool FHolding = false;
    };
    // What differs between a synchronization and a test of the servers (SyncDialogRun.cpp).
    class TRunPolicy;
    class TSyncPolicy;
    class TTestPolicy;

    // ---- runs ----
    void Run(TRunPolicy &policy);
    bool AskServers(ITimeQuery &query, TRunPolicy &policy);
    ITimeQuery &QueryFor(bool sntp);
    void BeginQueries(ITimeQuery &query);
    std::vector<TTimeQueryRequest> RunRequests(bool local, bool sntp);
    void ForgetQuery();
    void LocalServerFailed();
    void BeginProgress();
    void EndProgress();
    void UpdateProgress(int stage, bool showBar);
    void ReportRun();
    void ShowLocalServerError(TErrorEvent event);
    void Warn(const std::wstring &text, bool forceForeground);
    void ShowBalloon(const std::wstring &text, bool isError);
    void Log(bool isError, const std::wstring &line);
    void ExitAfterTraySync(bool success);
    // After a failed run: arms the next try when the program waits for a successful start-up
    // run; StartupRetryTick then requests it as an automatic run.
    void RetryStartupSync();
    void StartupRetryTick();

    // ---- schedule ----
    TAutoSyncReadiness Readiness();
    void ArmScheduleTimer();
    void ScheduleTick();
    void AutoSyncMessage();
    void KeepTryingTick();
    void StartKeepTrying();
    void StopKeepTrying();
    bool DialUp();
    void ShowRasStatus(const std::wstring &text);

    bool FCancelled = false;
    int FBusyCount = 0;
    bool FRunning = false;
    int FProgressTotal = 0;
    int FProgressDone = 0;
    bool FFirstAutoSync = false;
    TSyncRunMode FMode = rmSynchronize;
    TSyncResults FResults;
    bool FAutomaticRun = false;
    int FLastSocketError = 0;
    TErrorEvent FLastErrorEvent = eeGeneral;
    TTimeServers FRunServers;
    bool FPingResultsChanged = false;
    bool FCloseRequested = false;
    TAppLog FSyncLog;
    bool FForceAdjustPrompt = false;
    TNotifyHandler FOnSyncFinish, FOnSyncStart;
    TTimeServers FLocalServerList;
    bool FRasConnected = false, FRasDisconnected = false;
    bool FAdjusting = false;
    // Failed runs in a row while waiting for a successful start-up run.
    int FStartupFailures = 0;

    std::unique_ptr<TSntpTimeQuery> FSntp;
    std::unique_ptr<TDayTimeQuery> FDayTime;
    ITimeQuery *FSntpQuery = nullptr;
    ITimeQuery *FDayTimeQuery = nullptr;
    ITimeQuery *FCurrentQuery = nullptr;
    std::wstring FCurrentHost;

    TAutoSyncSchedule FSchedule;
    std::unique_ptr<TimeServerUtils::TTimeServer> FTimeServer;
    std::wstring FServerStartError;
};

// The dialog of the program, while it exists.
extern TSyncDialog *SyncDialog;
