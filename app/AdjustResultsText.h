// The texts and figures of the adjustment dialog, which shows the current time, the measured
// inaccuracy and the time the clock would be set to before the user accepts a correction.
#pragma once

#include <string>

#include "app/AdjustDecision.h"
#include "app/TimeTexts.h"
#include "timesync/TimeSpans.h"

// The largest offset in minutes the offset editor holds either way (a time of day).
constexpr int MaxOffsetMinutes = 1439;

// The unit's name in the reason text; empty for weeks.
std::wstring AdjustUnitName(TDuration unit);

// The text above the figures; empty for a manual run.
std::wstring AdjustReasonText(TAdjustReason reason, int warnThreshold, TDuration warnUnit);

// A stored custom offset (days) as whole minutes for the offset editor, within
// +-MaxOffsetMinutes: a value edited by hand in the store must not break the dialog.
int OffsetEditorMinutes(double customOffset);
// The offset the dialog hands back when the user accepts (days).
double AcceptedCustomOffset(bool applyCustomOffset, int offsetMinutes);

struct TAdjustResultsTexts {
    std::wstring CurrentTime;   // whole seconds
    std::wstring Inaccuracy;    // the long difference text, or the protocol's "Less than" text
    std::wstring SuggestedTime; // with milliseconds, or "No adjustment required"
    bool NeedAdjust = false;    // the correction passes the protocol's threshold
};

// One refresh of the figures at Now: the correction is the inaccuracy less the offset when
// the offset applies.
TAdjustResultsTexts AdjustResultsTexts(TDateTime now, double inaccuracy, bool isSntp,
                                       bool applyCustomOffset, int offsetMinutes,
                                       const TTimeTextFormat &format = CurrentTimeTextFormat());
