// Whether a synchronization run corrects the clock silently, asks the user first or leaves the
// clock alone, and whether the program ends after a run started from the start-up shortcut.
#pragma once

#include <string>

#include "timesync/TimeSpans.h"

// Why the adjustment dialog asks; the values are the dialog's reason numbers.
enum class TAdjustReason {
    Manual = 0,          // the user started the run: no reason text
    FirstOrForced = 1,   // the first automatic run, or a prompt that is still forced
    LargeInaccuracy = 2, // an automatic run whose correction reaches the warning threshold
};

struct TAdjustDecisionInput {
    bool AutomaticRun = false;
    bool ForceAdjustPrompt = false;
    bool UseSntp = true;
    bool WarnOnLargeInaccuracy = true;
    int WarnThreshold = 30;
    TDuration WarnThresholdUnit = durMinutes;
    double CustomOffset = 0; // days
    double Inaccuracy = 0;   // days, the combined answer
};

struct TAdjustDecision {
    // Show the adjustment dialog for Reason; the user's answer decides.
    bool Ask = false;
    TAdjustReason Reason = TAdjustReason::Manual;
    // Without the dialog: the correction passes the protocol's threshold less 1 ms.
    bool NeedAdjust = false;
};

// Automatic runs ask when the correction reaches the warning threshold (or more) or while the
// prompt is forced; otherwise they correct silently when the correction is worth it. Manual
// runs always ask. After this the run counts as manual for its messages.
TAdjustDecision DecideAdjust(const TAdjustDecisionInput &input);

// What the clock is corrected by: the measured inaccuracy less the custom clock offset (days).
double ClockCorrection(double inaccuracy, double customOffset);

// The first command-line parameter is "-tray" in any letter case: the program was started by
// its start-up shortcut.
bool IsTrayStart(const std::wstring &firstParam);
// The first parameter of this process's command line (after the program's name); empty when
// there is none.
std::wstring FirstCommandLineParam();

// After a run started from the start-up shortcut with "adjust at start-up and exit", the
// program ends unless the user has touched it, or the run failed (a declined adjustment
// counts as failed) while waiting for a successful adjustment is on.
bool ShouldExitAfterTraySync(const std::wstring &firstParam, bool userInteracted,
                             bool adjustOnStartupAndExit, bool waitForSuccessfulAdjust,
                             bool success);
