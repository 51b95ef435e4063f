/*
 * Turns the dial-up settings into plain decisions, and runs the dial loop through callbacks, so
 * none of these rules needs a dialer or a window. DecideDialupGate answers at the start of a run
 * and DecideKeepTryingTick on each tick of the keep-trying timer. HangsUpAfterSync answers after
 * the queries, and DialUp drives the supplied operations one try at a time.
 */
#include "DialupGate.h"

#include <algorithm>

TDialupGate DecideDialupGate(const TDialupGateInput &input,
                             const std::function<bool()> &isConnected) {
    TDialupGate gate;
    if (!input.CheckDialup) {
        gate.KeepTrying = TKeepTrying::Stop;
        return gate;
    }
    // Every mode but keep trying stops a timer that may still run. Mode 1 leaves the timer as it
    // is unless the connection check below decides otherwise.
    if (input.DialupMode != 1) gate.KeepTrying = TKeepTrying::Stop;
    // Runs that skip the check go ahead with only the timer decision above, and isConnected is
    // never called for them.
    if (!input.DialupCheck || !input.AutomaticRun) return gate;
    switch (input.DialupMode) {
    case 0:
        if (!isConnected()) gate.Action = TDialupGateAction::Stop;
        break;
    case 1:
        if (isConnected()) {
            gate.KeepTrying = TKeepTrying::Stop;
        } else {
            gate.Action = TDialupGateAction::Stop;
            gate.KeepTrying = TKeepTrying::Start;
        }
        break;
    case 2:
        if (!isConnected()) gate.Action = TDialupGateAction::Dial;
        break;
    default:
        break;
    }
    return gate;
}

TKeepTryingTick DecideKeepTryingTick(bool checkDialup, int dialupMode, bool canStartRun,
                                     const std::function<bool()> &isConnected) {
    if (!checkDialup || dialupMode != 1) return TKeepTryingTick::StopTimer;
    return canStartRun && isConnected() ? TKeepTryingTick::RequestRun : TKeepTryingTick::Wait;
}

bool HangsUpAfterSync(bool checkDialup, int dialupMode, bool hangUpAfterSync) {
    return checkDialup && dialupMode == 2 && hangUpAfterSync;
}

bool DialUp(const TDialupPlan &plan, const TDialupOps &ops) {
    if (plan.Entry.empty()) return false;
    const uint32_t pause =
        static_cast<uint32_t>(std::clamp(plan.RedialAfter * 1000LL, 0LL, 0xFFFFFFFFLL));
    for (int attempt = 0; attempt < plan.Tries; ++attempt) {
        if (!ops.Dial()) return false;
        switch (ops.WaitForEvent(plan.WaitLimit)) {
        case TDialEvent::Connected:
            return true;
        case TDialEvent::Cancelled:
            ops.HangUp();
            return false;
        case TDialEvent::TimedOut:
            ops.HangUp(); // abandon the dial still in progress
            break;
        case TDialEvent::Disconnected:
            break;
        }
        // The pause follows every failed try, the last one included. Stop during the pause hangs
        // up and ends dialling at once.
        if (ops.PauseOrCancel(pause)) {
            ops.HangUp();
            return false;
        }
    }
    return false;
}
