// The synchronization run and the test run of the synchronization dialog.
#include "SyncDialog.h"

#include "app/SyncQueries.h"
#include "app/SyncReports.h"
#include "app/SyncSetup.h"
#include "app/TimeTexts.h"
#include "classlib/Application.h"
#include "classlib/ProgressBar.h"
#include "controls/TrayClock.h"
#include "foundation/LanguageConsts.h"
#include "framework/BalloonHint.h"
#include "framework/TrayIcon.h"
#include "timesync/ClockSetter.h"
#include "timesync/OrvCfg.h"

namespace {

// Runs a step when the scope ends, however it ends.
template <class F> class TFinally {
public:
    explicit TFinally(F f) : FF(std::move(f)) {}
    ~TFinally() { FF(); }
    TFinally(const TFinally &) = delete;
    TFinally &operator=(const TFinally &) = delete;

private:
    F FF;
};

} // namespace

ITimeQuery &TSyncDialog::QueryFor(bool sntp) {
    return sntp ? *FSntpQuery : *FDayTimeQuery;
}

void TSyncDialog::BeginQueries(ITimeQuery &query) {
    FTimeOut = QueryTimeOut(AdvancedCfg->TimeOut, AdvancedCfg->TimeOutDuration);
    query.Events.OnConnecting = [this, &query](const std::wstring &host, int port, bool viaProxy) {
        Log(false,
            ConnectingLogLine(host, port, viaProxy, query.IsSntp(), SyncCfg->UseLocalServer));
    };
    query.Events.OnStage = [this](TSntpStage stage) {
        if (Visible()) UpdateProgress(static_cast<int>(stage), true);
    };
    query.Events.OnError = [this](TErrorEvent event, int code) {
        FLastSocketError = code;
        FLastErrorEvent = event;
        Log(true, SocketErrorLogLine(FCurrentHost, code));
    };
    FCurrentQuery = &query;
}

std::vector<TTimeQueryRequest> TSyncDialog::RunRequests(bool sntp) {
    std::vector<TTimeQueryRequest> requests;
    for (const std::wstring &host : CompatibleHosts(FRunServers, sntp))
        requests.push_back(InternetQueryRequest(*SyncCfg, *AdvancedCfg, host));
    return requests;
}

void TSyncDialog::BeginRun() {
    EnterBusy();
    FRunning = true;
    UpdateActions();
    FCancelled = false;
    BeginProgress();
}

void TSyncDialog::FinishRun() {
    if (FCurrentQuery) FCurrentQuery->Events = {};
    FCurrentQuery = nullptr;
    FCurrentHost.clear();
    FRunning = false;
    UpdateActions();
    LeaveBusy();
    if (FCloseRequested) {
        FCloseRequested = false;
        CloseDialog();
    }
}

void TSyncDialog::BeginProgress() {
    FProgressTotal = RowCount();
    FProgressDone = 0;
    if (FOnSyncStart) FOnSyncStart(this);
    ProgressBar->SetPosition(0);
    ProgressBar->Show();
}

void TSyncDialog::EndProgress() {
    ProgressBar->Hide();
    if (FOnSyncFinish) FOnSyncFinish(this);
}

void TSyncDialog::UpdateProgress(int stage, bool showBar) {
    if (FProgressTotal > 0)
        ProgressBar->SetPosition(
            MulDiv(stage + FProgressDone * 5, ProgressBar->Max(), FProgressTotal * 5));
    ProgressBar->SetVisible(showBar);
}

// ---- Synchronization ------------------------------------------------------------------------

void TSyncDialog::RunSync(bool dialupCheck) {
    FLastSocketError = 0;
    FCloseRequested = false;
    const bool local = SyncCfg->UseLocalServer;
    const bool sntp = SyncCfg->UseSntp && !local;
    ITimeQuery &query = QueryFor(sntp);
    BeginQueries(query);
    BeginRun();
    TFinally finish([this] { FinishRun(); });
    {
        bool progressEnded = false;
        TFinally endProgress([&] {
            if (!progressEnded) EndProgress();
        });
        if (!CheckDialup(dialupCheck)) return;
        FResults.ResetResults();
        if (local) {
            TTimeQueryRequest request = LocalServerQueryRequest(*SyncCfg, *AdvancedCfg);
            FCurrentHost = request.Host;
            TTimeQueryResult result = query.Query(request);
            if (result.Answered()) {
                Log(false, SyncOkLogLine(request.Host, false, result.Inaccuracy,
                                         SyncCfg->CustomClockOffset));
                FResults.AddResult(result.Inaccuracy);
            } else {
                if (!FAutomaticRun && !FCancelled) {
                    ShowLocalServerError(FLastErrorEvent);
                    FCancelled = true;
                }
                Log(true, SyncFailLogLine(request.Host));
            }
        } else {
            TServerQueryHooks hooks;
            hooks.Cancelled = [this] { return FCancelled; };
            hooks.Starting = [this](const std::wstring &host) {
                FCurrentHost = host;
                SelectRow(host);
            };
            hooks.Finished = [this, sntp](const std::wstring &host,
                                          const TTimeQueryResult &result) {
                if (result.Answered())
                    Log(false,
                        SyncOkLogLine(host, sntp, result.Inaccuracy, SyncCfg->CustomClockOffset));
                else
                    Log(true, SyncFailLogLine(host));
                ++FProgressDone;
            };
            // A cancel seen before a server ends the run at once, without hanging up.
            if (!QueryServers(query, RunRequests(sntp), FResults, hooks)) return;
        }
        progressEnded = true;
        EndProgress();
    }
    HangUpAfterSync();
    if (FCancelled) return;
    ReportRun();
}

void TSyncDialog::ReportRun() {
    TSyncRunResult result;
    result.AutomaticRun = FAutomaticRun; // before the decision makes the run a manual one
    bool success = false;
    if (FResults.NoResult()) {
        result.End = TSyncRunEnd::NoAnswer;
    } else {
        const double inaccuracy = FResults.GetAverageResult();
        TAdjustDecisionInput input;
        input.AutomaticRun = FAutomaticRun;
        input.ForceAdjustPrompt = FForceAdjustPrompt;
        input.UseSntp = SyncCfg->UseSntp;
        input.WarnOnLargeInaccuracy = SyncCfg->WarnOnLargeInaccuracy;
        input.WarnThreshold = SyncCfg->WarnThreshold;
        input.WarnThresholdUnit = SyncCfg->WarnThresholdUnit;
        input.CustomOffset = SyncCfg->CustomClockOffset;
        input.Inaccuracy = inaccuracy;
        const TAdjustDecision decision = DecideAdjust(input);
        FAutomaticRun = false;
        double offset = SyncCfg->CustomClockOffset;
        bool needAdjust = decision.NeedAdjust;
        if (decision.Ask) {
            TSyncQuestion question;
            question.Kind = TSyncQuestion::Adjustment;
            question.Reason = decision.Reason;
            question.IsSntp = SyncCfg->UseSntp;
            question.Inaccuracy = inaccuracy;
            question.CustomOffset = offset;
            question.NeedAdjust = needAdjust;
            const bool accepted = Ask && Ask(question);
            offset = question.CustomOffset;
            needAdjust = question.NeedAdjust;
            if (!accepted) {
                ExitAfterTraySync(false);
                return;
            }
            SyncCfg->StoreCustomClockOffset(offset);
        }
        const double correction = ClockCorrection(inaccuracy, offset);
        std::wstring reason;
        success = true;
        if (needAdjust) {
            FAdjusting = true;
            TFinally adjusted([this] { FAdjusting = false; });
            success = AdjustSystemTimeBy(reason, correction);
        }
        if (success) {
            SetForceAdjustPrompt(false);
            if (needAdjust) FSchedule.ClockAdjusted(correction);
        }
        result.End = !success     ? TSyncRunEnd::Failed
                     : needAdjust ? TSyncRunEnd::Adjusted
                                  : TSyncRunEnd::NotNeeded;
        result.Correction = correction;
        result.Reason = reason;
        result.NewTime = LongTimeText(Clock());
    }
    result.ForceAdjustPrompt = FForceAdjustPrompt;
    const TSyncRunReport report =
        ReportSyncRun(result, TSyncReportSettings::From(*SyncCfg, *AdvancedCfg));
    if (!report.Balloon.empty()) ShowBalloon(report.Balloon, report.BalloonIsError);
    if (!report.Message.empty()) Warn(report.Message, true);
    if (!report.LogLine.empty()) GetLog().Add(report.LogLine);
    ExitAfterTraySync(success);
}

void TSyncDialog::ShowLocalServerError(TErrorEvent event) {
    Warn(LocalServerErrorText(event), false);
}

void TSyncDialog::Warn(const std::wstring &text, bool forceForeground) {
    TSyncQuestion question;
    question.Text = text;
    question.ForceForeground = forceForeground;
    if (Ask) Ask(question);
}

void TSyncDialog::ShowBalloon(const std::wstring &text, bool isError) {
    const std::wstring title = GetLocalizedText(SBalloonCaption);
    auto *tray = SyncCfg ? dynamic_cast<TTrayIcon *>(SyncCfg->TrayIcon) : nullptr;
    if (tray && BalloonsSupported()) {
        tray->HideBalloon();
        tray->ShowBalloon(text, title, isError ? tbkError : tbkInfo, 10, 0);
        return;
    }
    Balloon1->SetIconKind(isError ? mtError : mtInformation);
    Balloon1->SetTitle(title);
    Balloon1->SetText(text);
    Balloon1->SetTargetWindow(FindTrayClockWindow());
    Balloon1->SetTimeOut(10);
    Balloon1->Show(false);
}

void TSyncDialog::ExitAfterTraySync(bool success) {
    if (!OrvCfg || !AdvancedCfg) return;
    if (ShouldExitAfterTraySync(FirstCommandLineParam(), AdvancedCfg->UserInteracted,
                                OrvCfg->AdjustOnStartupAndExit, OrvCfg->WaitForSuccessfulAdjust,
                                success))
        Application->Terminate();
}

// ---- Test run -----------------------------------------------------------------------------

void TSyncDialog::RunTest() {
    FCloseRequested = false;
    const bool local = SyncCfg->UseLocalServer;
    const bool sntp = SyncCfg->UseSntp && !local;
    ITimeQuery &query = QueryFor(sntp);
    BeginQueries(query);
    BeginRun();
    TFinally finish([this, local] {
        if (FPingResultsChanged && local && FRunServers.Count() > 0)
            SyncCfg->LocalServerPing = FRunServers.GetItem(0)->GetPingTime();
        FinishRun();
    });
    bool anyAnswer = false;
    {
        bool progressEnded = false;
        TFinally endProgress([&] {
            if (!progressEnded) EndProgress();
        });
        CheckDialup(false);
        if (local) {
            if (FCancelled) return;
            TTimeQueryRequest request = LocalServerQueryRequest(*SyncCfg, *AdvancedCfg);
            FCurrentHost = request.Host;
            TTimeQueryResult result = query.Query(request);
            TTimeServer *row = FRunServers.Count() > 0 ? FRunServers.GetItem(0) : nullptr;
            if (result.Answered()) {
                if (row) row->SetPingTime(static_cast<int>(result.ResponseTime));
                FPingResultsChanged = true;
                anyAnswer = true;
                Log(false, TestOkLogLine(request.Host, static_cast<int>(result.ResponseTime)));
            } else if (!FCancelled) {
                if (row) row->SetPingTime(PingTimeTimedOut);
                FPingResultsChanged = true;
                Log(true, TestFailLogLine(request.Host));
                if (!FAutomaticRun) {
                    ShowLocalServerError(FLastErrorEvent);
                    FCancelled = true;
                }
            }
            ++FProgressDone;
            if (row) RefreshRow(row->Host());
        } else {
            TSyncResults unused;
            TServerQueryHooks hooks;
            hooks.Cancelled = [this] { return FCancelled; };
            hooks.Starting = [this](const std::wstring &host) {
                FCurrentHost = host;
                SelectRow(host);
            };
            hooks.Finished = [this, &anyAnswer](const std::wstring &host,
                                                const TTimeQueryResult &result) {
                if (std::optional<int> ms = PingTimeToStore(result)) {
                    if (TTimeServer *server = FRunServers.FindByHost(host))
                        server->SetPingTime(*ms);
                    FPingResultsChanged = true;
                    if (result.Answered()) {
                        anyAnswer = true;
                        Log(false, TestOkLogLine(host, *ms));
                    } else {
                        Log(true, TestFailLogLine(host));
                    }
                }
                RefreshRow(host);
                ++FProgressDone;
            };
            if (!QueryServers(query, RunRequests(sntp), unused, hooks)) return;
        }
        progressEnded = true;
        EndProgress();
    }
    HangUpAfterSync();
    if (!FCancelled && !anyAnswer) Warn(NoPingAnswerMessage(), false);
}
