/*
 * Decides whether a synchronization run asks the user, corrects silently or skips, and reads the
 * start-up shortcut parameter. Automatic runs start out silent. A correction at or above the
 * warning threshold, or a forced prompt, turns them into a question. Manual runs always ask.
 */
#include "AdjustDecision.h"

#include <windows.h>

#include <shellapi.h>

#include <cmath>

#include "classlib/DateTime.h"
#include "classlib/SysUtils.h"
#include "timesync/ClockDifference.h"

namespace {

// In whole microseconds, so that 30 minutes measured as 30 minutes reach a threshold of 30
// minutes whatever the last bits of the two doubles are. A correction that is no number at all
// reaches every threshold.
bool ReachesThreshold(double correction, double threshold) {
    if (!std::isfinite(correction)) return true;
    return std::round(std::fabs(correction) * MSecsPerDay * 1000.0) >=
           std::round(threshold * MSecsPerDay * 1000.0);
}

} // namespace

double ClockCorrection(double inaccuracy, double customOffset) {
    return SubtractInaccuracy(inaccuracy, customOffset);
}

TAdjustDecision DecideAdjust(const TAdjustDecisionInput &input) {
    TAdjustDecision decision;
    bool silent = input.AutomaticRun;
    // A forced prompt keeps FirstOrForced, unless the warning check replaces it with
    // LargeInaccuracy.
    decision.Reason = input.AutomaticRun ? TAdjustReason::FirstOrForced : TAdjustReason::Manual;
    if (input.AutomaticRun && input.WarnOnLargeInaccuracy) {
        if (ReachesThreshold(ClockCorrection(input.Inaccuracy, input.CustomOffset),
                             DurationToDateTime(input.WarnThreshold, input.WarnThresholdUnit))) {
            silent = false;
            decision.Reason = TAdjustReason::LargeInaccuracy;
        }
    }
    if (silent && !input.ForceAdjustPrompt)
        decision.NeedAdjust = NeedsAdjustment(input.UseSntp, input.CustomOffset, input.Inaccuracy);
    else
        decision.Ask = true;
    return decision;
}

bool IsTrayStart(const std::wstring &firstParam) {
    return LowerCase(firstParam) == L"-tray";
}

std::wstring FirstCommandLineParam() {
    int argc = 0;
    LPWSTR *argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    if (!argv) return {};
    // Index 0 is the program's name; only the parameter after it is returned.
    std::wstring param = argc > 1 ? argv[1] : L"";
    LocalFree(argv);
    return param;
}

bool ShouldExitAfterTraySync(const std::wstring &firstParam, bool userInteracted,
                             bool adjustOnStartupAndExit, bool waitForSuccessfulAdjust,
                             bool success) {
    // Any user interaction keeps the program open; otherwise a failed run does so only when
    // waiting for success is on.
    return IsTrayStart(firstParam) && !userInteracted && adjustOnStartupAndExit &&
           (success || !waitForSuccessfulAdjust);
}
