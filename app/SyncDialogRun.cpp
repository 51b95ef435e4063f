// The runs of the synchronization dialog: one loop for the synchronization and for the test of
// the servers, a policy for what differs between them, and the report of a synchronization.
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

// Runs a step when the scope ends, however it ends. A step that fails is reported, since an
// exception may already be on its way out.
template <class F> class TFinally {
public:
    explicit TFinally(F f) : FF(std::move(f)) {}
    ~TFinally() {
        try {
            FF();
        } catch (...) {
            Application->HandleException(nullptr);
        }
    }
    TFinally(const TFinally &) = delete;
    TFinally &operator=(const TFinally &) = delete;

private:
    F FF;
};

} // namespace

// What a run does that depends on its mode. The run itself (TSyncDialog::Run) is the same for
// both: set-up, busy state, progress, the gate, one query per server, the hang-up.
class TSyncDialog::TRunPolicy {
public:
    explicit TRunPolicy(TSyncDialog &dialog)
        : Dialog(dialog), Local(SyncCfg->UseLocalServer), Sntp(SyncCfg->UseSntp && !Local) {}
    virtual ~TRunPolicy() = default;
    TRunPolicy(const TRunPolicy &) = delete;
    TRunPolicy &operator=(const TRunPolicy &) = delete;

    // Before the first query: the dial-up gate. False ends the run without a report.
    virtual bool Gate() = 0;
    // After each server's query, whatever its outcome.
    virtual void Finished(const std::wstring &host, const TTimeQueryResult &result) = 0;
    // After every server was asked and the line hung up.
    virtual void End() = 0;
    // Last, on every way out, before the busy state is left.
    virtual void Leave() {}

    TSyncDialog &Dialog;
    const bool Local; // one query, to the local-network server
    const bool Sntp;
};

// A synchronization: the answers are combined, the clock corrected and the result reported.
class TSyncDialog::TSyncPolicy final : public TRunPolicy {
public:
    TSyncPolicy(TSyncDialog &dialog, bool dialupCheck)
        : TRunPolicy(dialog), FDialupCheck(dialupCheck) {}

    bool Gate() override {
        if (!Dialog.CheckDialup(FDialupCheck)) return false;
        Dialog.FResults.ResetResults();
        return true;
    }
    void Finished(const std::wstring &host, const TTimeQueryResult &result) override {
        if (result.Answered()) {
            Dialog.Log(false,
                       SyncOkLogLine(host, Sntp, result.Inaccuracy, SyncCfg->CustomClockOffset));
            Dialog.FResults.AddResult(result.Inaccuracy);
        } else {
            if (Local) Dialog.LocalServerFailed();
            Dialog.Log(true, SyncFailLogLine(host, result.RefusalCode));
        }
        if (!Local) ++Dialog.FProgressDone;
    }
    void End() override {
        if (!Dialog.FCancelled) Dialog.ReportRun();
    }

private:
    const bool FDialupCheck;
};

// A test: each server's response time is stored, and nothing else changes.
class TSyncDialog::TTestPolicy final : public TRunPolicy {
public:
    using TRunPolicy::TRunPolicy;

    bool Gate() override {
        Dialog.CheckDialup(false); // only stops the keep-trying timer
        return true;
    }
    void Finished(const std::wstring &host, const TTimeQueryResult &result) override {
        if (Local)
            FinishedLocal(host, result);
        else
            FinishedInternet(host, result);
    }
    void End() override {
        if (!Dialog.FCancelled && !FAnyAnswer) Dialog.Warn(NoPingAnswerMessage(), false);
    }
    void Leave() override {
        TTimeServers &rows = Dialog.FRunServers;
        if (Dialog.FPingResultsChanged && Local && rows.Count() > 0)
            SyncCfg->LocalServerPing = rows.GetItem(0)->GetPingTime();
    }

private:
    // The local server's time belongs to the first row, whatever host that row shows.
    void FinishedLocal(const std::wstring &host, const TTimeQueryResult &result) {
        TTimeServers &rows = Dialog.FRunServers;
        TTimeServer *row = rows.Count() > 0 ? rows.GetItem(0) : nullptr;
        if (result.Answered()) {
            if (row) row->SetPingTime(static_cast<int>(result.ResponseTime));
            Dialog.FPingResultsChanged = true;
            FAnyAnswer = true;
            Dialog.Log(false, TestOkLogLine(host, static_cast<int>(result.ResponseTime)));
        } else if (!Dialog.FCancelled) {
            if (row) row->SetPingTime(PingTimeTimedOut);
            Dialog.FPingResultsChanged = true;
            Dialog.Log(true, TestFailLogLine(host));
            Dialog.LocalServerFailed();
        }
        ++Dialog.FProgressDone;
        if (row) Dialog.RefreshRow(row->Host());
    }
    void FinishedInternet(const std::wstring &host, const TTimeQueryResult &result) {
        if (std::optional<int> ms = PingTimeToStore(result)) {
            if (TTimeServer *server = Dialog.FRunServers.FindByHost(host)) server->SetPingTime(*ms);
            Dialog.FPingResultsChanged = true;
            if (result.Answered()) {
                FAnyAnswer = true;
                Dialog.Log(false, TestOkLogLine(host, *ms));
            } else {
                Dialog.Log(true, TestFailLogLine(host, result.RefusalCode));
            }
        }
        Dialog.RefreshRow(host);
        ++Dialog.FProgressDone;
    }

    bool FAnyAnswer = false;
};

void TSyncDialog::RunSync(bool dialupCheck) {
    FLastSocketError = 0;
    TSyncPolicy policy(*this, dialupCheck);
    Run(policy);
}

void TSyncDialog::RunTest() {
    TTestPolicy policy(*this);
    Run(policy);
}

void TSyncDialog::Run(TRunPolicy &policy) {
    FCloseRequested = false;
    ITimeQuery &query = QueryFor(policy.Sntp);
    BeginQueries(query);
    TBusyScope running(*this, TBusyScope::Running);
    TFinally leave([&policy] { policy.Leave(); });
    // A cancel seen before a server ends the run at once: no hang-up, no report.
    if (!AskServers(query, policy)) return;
    HangUpAfterSync();
    policy.End();
}

bool TSyncDialog::AskServers(ITimeQuery &query, TRunPolicy &policy) {
    BeginProgress();
    TFinally progressEnds([this] { EndProgress(); });
    if (!policy.Gate()) return false;
    TServerQueryHooks hooks;
    hooks.Cancelled = [this] { return FCancelled; };
    hooks.Starting = [this, &policy](const std::wstring &host) {
        FCurrentHost = host;
        if (!policy.Local) SelectRow(host);
    };
    hooks.Finished = [&policy](const std::wstring &host, const TTimeQueryResult &result) {
        policy.Finished(host, result);
    };
    return QueryServers(query, RunRequests(policy.Local, policy.Sntp), hooks);
}

ITimeQuery &TSyncDialog::QueryFor(bool sntp) {
    return sntp ? *FSntpQuery : *FDayTimeQuery;
}

void TSyncDialog::BeginQueries(ITimeQuery &query) {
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

void TSyncDialog::ForgetQuery() {
    if (FCurrentQuery) FCurrentQuery->Events = {};
    FCurrentQuery = nullptr;
    FCurrentHost.clear();
}

std::vector<TTimeQueryRequest> TSyncDialog::RunRequests(bool local, bool sntp) {
    if (local) return {LocalServerQueryRequest(*SyncCfg, *AdvancedCfg)};
    std::vector<TTimeQueryRequest> requests;
    for (const std::wstring &host : CompatibleHosts(FRunServers, sntp))
        requests.push_back(InternetQueryRequest(*SyncCfg, *AdvancedCfg, host));
    return requests;
}

// A manual run says which step failed and stops; an automatic one goes on to its report.
void TSyncDialog::LocalServerFailed() {
    if (FAutomaticRun || FCancelled) return;
    ShowLocalServerError(FLastErrorEvent);
    FCancelled = true;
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

// ---- The report of a synchronization ------------------------------------------------------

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
            success = AdjustSystemTimeBy(reason, correction, [this] { return FCancelled; });
            // Stop or Esc abandoned the wait for the service: a stopped run reports nothing.
            if (!success && FCancelled) return;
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
    // A declined adjustment is the user's answer: asking again would only nag.
    if (!success) RetryStartupSync();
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
