// The questions the synchronization dialog puts to the user: a warning to acknowledge, or the
// adjustment dialog. All of them go through one function of the dialog, so that a run can be
// answered without a window while the dialog stays hidden.
#pragma once

#include <string>

#include "app/AdjustDecision.h"

struct TSyncQuestion {
    enum TKind {
        Warning,    // a message box with OK
        Adjustment, // the adjustment dialog: Accept or Cancel
    };
    TKind Kind = Warning;

    // Warning: its text; a run's report comes to the front over other programs.
    std::wstring Text;
    bool ForceForeground = false;

    // Adjustment: the combined inaccuracy (days, positive when the local clock is ahead), shown
    // for Reason. The answer may change CustomOffset (days) and tells in NeedAdjust whether the
    // correction shown passes the protocol's threshold.
    TAdjustReason Reason = TAdjustReason::Manual;
    bool IsSntp = true;
    double Inaccuracy = 0;
    double CustomOffset = 0;
    bool NeedAdjust = false;
};

// Puts the question in its window: the warning box, or the adjustment dialog. True for OK or
// Accept.
bool AskInWindow(TSyncQuestion &question);
