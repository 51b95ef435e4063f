// The schedule of automatic runs and the dial-up gate of the synchronization dialog.
#include "SyncDialog.h"

#include <algorithm>

#include "app/DialupGate.h"
#include "app/SyncReports.h"
#include "classlib/Application.h"
#include "classlib/StatusBar.h"
#include "classlib/Timer.h"
#include "timesync/DialUp.h"
#include "timesync/OrvCfg.h"

// The checks run in order, so a missing configuration or no usable server reports Unusable even
// while the dialog is busy; the schedule decides from the answer whether a run is due.
TAutoSyncReadiness TSyncDialog::Readiness() {
    if (!SyncCfg || SyncCfg->GetUsableServerCount() == 0) return TAutoSyncReadiness::Unusable;
    // A manual dialog, a test, a prompt or a run still shown: try again shortly.
    if (IsBusy() || FRunning || Visible()) return TAutoSyncReadiness::Busy;
    return TAutoSyncReadiness::Ready;
}

void TSyncDialog::ArmScheduleTimer() {
    const TAutoSyncSchedule::TTimer &timer = FSchedule.Timer();
    // Disabled first, so the timer stays off when the schedule wants none, and otherwise restarts
    // with the schedule's current interval.
    Timer1->SetEnabled(false);
    if (!timer.Enabled) return;
    Timer1->SetInterval(timer.Interval);
    Timer1->SetEnabled(true);
}

void TSyncDialog::ScheduleAutoSync() {
    FSchedule.Schedule(Clock());
    ArmScheduleTimer();
}

void TSyncDialog::ScheduleTick() {
    // The tick only decides: the run is posted as WM_AUTOSYNC, so it starts from the message loop
    // after this handler has re-armed the timer and returned.
    const bool post = FSchedule.Tick(Clock(), Readiness());
    SetFirstAutoSync(IsLastSyncDateEmpty());
    ArmScheduleTimer();
    if (post) PostMessageW(Handle(), WM_AUTOSYNC, 0, 0);
}

void TSyncDialog::AutoSyncMessage() {
    bool forcePrompt = false;
    // Readiness is asked again because the dialog may have become busy or been shown between the
    // posting tick and this message; StartRun also fills forcePrompt.
    const bool start = FSchedule.StartRun(Clock(), Readiness(), forcePrompt);
    // Armed for the next period before the run, whose waits keep the timer going.
    ArmScheduleTimer();
    if (start) StartSync(true, forcePrompt, true, true);
}

// ---- Retries of a start-up run that waits for success -------------------------------------

void TSyncDialog::RetryStartupSync() {
    // Only a start-up run that waits for a successful adjustment retries; each failure is counted,
    // and the pause before the next try is derived from that count.
    if (!OrvCfg || !AdvancedCfg ||
        !RetriesStartupSync(FirstCommandLineParam(), AdvancedCfg->UserInteracted,
                            OrvCfg->AdjustOnStartupAndExit, OrvCfg->WaitForSuccessfulAdjust))
        return;
    ++FStartupFailures;
    RetryTimer->SetEnabled(false);
    RetryTimer->SetInterval(StartupRetryPause(FStartupFailures));
    RetryTimer->SetEnabled(true);
}

void TSyncDialog::StartupRetryTick() {
    // Disabled at once, so each armed retry fires a single time.
    RetryTimer->SetEnabled(false);
    // Opening the window or the tray menu meanwhile ends the waiting, as it ends the exit.
    if (!OrvCfg || !AdvancedCfg ||
        !RetriesStartupSync(FirstCommandLineParam(), AdvancedCfg->UserInteracted,
                            OrvCfg->AdjustOnStartupAndExit, OrvCfg->WaitForSuccessfulAdjust))
        return;
    // This is the same path as a keep-trying tick: the schedule is told a run is wanted, the timer
    // is re-armed, and the run is posted.
    FSchedule.RequestRun();
    ArmScheduleTimer();
    PostMessageW(Handle(), WM_AUTOSYNC, 0, 0);
}

// ---- Dial-up gate ---------------------------------------------------------------------------

bool TSyncDialog::IsDialupConnected() {
    // The found handle is not kept; a missing configuration counts as not connected.
    HRASCONN connection = nullptr;
    return SyncCfg && FindActiveRasConnection(connection, SyncCfg->DialupEntry);
}

void TSyncDialog::StartKeepTrying() {
    KeepTryingTimer->SetEnabled(false);
    KeepTryingTimer->SetInterval(
        static_cast<UINT>(std::clamp(SyncCfg->KeepTryingInterval, 1, 35791) * 60000));
    KeepTryingTimer->SetEnabled(true);
}

void TSyncDialog::StopKeepTrying() {
    KeepTryingTimer->SetEnabled(false);
}

void TSyncDialog::KeepTryingTick() {
    if (!SyncCfg) return;
    // The connection check goes in as a callback rather than a value, so the decision chooses
    // whether to look for a connection at all.
    switch (DecideKeepTryingTick(SyncCfg->CheckDialup, SyncCfg->DialupMode,
                                 CanSynchronize() && !IsBusy(),
                                 [this] { return IsDialupConnected(); })) {
    case TKeepTryingTick::StopTimer:
        StopKeepTrying();
        break;
    case TKeepTryingTick::RequestRun:
        FSchedule.RequestRun();
        ArmScheduleTimer();
        PostMessageW(Handle(), WM_AUTOSYNC, 0, 0);
        break;
    case TKeepTryingTick::Wait:
        break;
    }
}

bool TSyncDialog::CheckDialup(bool dialupCheck) {
    TDialupGateInput input;
    input.CheckDialup = SyncCfg->CheckDialup;
    input.DialupMode = SyncCfg->DialupMode;
    input.DialupCheck = dialupCheck;
    input.AutomaticRun = FAutomaticRun;
    const TDialupGate gate = DecideDialupGate(input, [this] { return IsDialupConnected(); });
    // The keep-trying timer is settled before the gate's action, so it is started or stopped even
    // when the run then stops; a test calls this with false and ignores the answer.
    switch (gate.KeepTrying) {
    case TKeepTrying::Start:
        StartKeepTrying();
        break;
    case TKeepTrying::Stop:
        StopKeepTrying();
        break;
    case TKeepTrying::Keep:
        break;
    }
    switch (gate.Action) {
    case TDialupGateAction::Go:
        return true;
    case TDialupGateAction::Stop:
        return false;
    case TDialupGateAction::Dial:
        return DialUp();
    }
    return false;
}

bool TSyncDialog::DialUp() {
    TDialupPlan plan;
    plan.Entry = SyncCfg->DialupEntry;
    plan.Tries = SyncCfg->DialTries;
    plan.RedialAfter = SyncCfg->RedialAfter;
    // A dial that never answers counts as a failed try at the bound, so that a hidden run
    // cannot stay busy for ever.
    plan.WaitLimit = DialWaitLimit;
    TDialupOps ops;
    ops.Dial = [this] {
        // Cleared before each try, so a flag left by an earlier try cannot end this try's wait at
        // once.
        FRasConnected = false;
        FRasDisconnected = false;
        RasDialer1->SetEntryName(SyncCfg->DialupEntry);
        return RasDialer1->Dial();
    };
    ops.WaitForEvent = [this](uint32_t limit) {
        Application->WaitUntil([this] { return FRasConnected || FRasDisconnected || FCancelled; },
                               limit);
        // Cancel is read first, so Stop wins over a connection event, and a try that both
        // connected and dropped counts as disconnected.
        if (FCancelled) return TDialEvent::Cancelled;
        if (FRasDisconnected) return TDialEvent::Disconnected;
        if (FRasConnected) return TDialEvent::Connected;
        return TDialEvent::TimedOut;
    };
    ops.PauseOrCancel = [this](uint32_t ms) {
        Application->WaitUntil([this] { return FCancelled; }, ms);
        return FCancelled;
    };
    ops.HangUp = [this] { RasDialer1->HangUp(); };
    return ::DialUp(plan, ops);
}

void TSyncDialog::HangUpAfterSync() {
    if (SyncCfg &&
        HangsUpAfterSync(SyncCfg->CheckDialup, SyncCfg->DialupMode, SyncCfg->HangUpAfterSync))
        RasDialer1->HangUp();
}

void TSyncDialog::ShowRasStatus(const std::wstring &text) {
    // Only the first panel shows the status; a bar without panels shows nothing.
    if (StatusBar1->Panels().Count() > 0)
        StatusBar1->Panels().Items(0)->SetText(RasStatusText(text));
}
