/*
 * Builds the texts and figures of the adjustment dialog from language constants that are
 * registered with the language table before any lookup. The unit and reason helpers turn settings
 * into localized phrases. OffsetEditorMinutes and AcceptedCustomOffset convert the custom offset
 * between days and the editor's whole minutes. AdjustResultsTexts does one refresh: it gets the
 * correction from ClockCorrection, lets FormatClockDifferenceLong fill the inaccuracy text and
 * decide NeedAdjust, and then formats the current and suggested times.
 */
#include "AdjustResultsText.h"

#include <algorithm>
#include <cmath>

#include "classlib/SysUtils.h"
#include "foundation/DateUtilsEx.h"
#include "foundation/LanguageConsts.h"
#include "timesync/ClockDifference.h"

namespace {

const wchar_t SNoAdjustmentRequired[] =
    L"TimeSync.AdjustResults.NoAdjustmentRequired=No adjustment required";
const wchar_t SMilliseconds[] = L"milliseconds=millisecond(s)";
const wchar_t SSeconds[] = L"seconds=second(s)";
const wchar_t SMinutes[] = L"minutes=minute(s)";
const wchar_t SHours[] = L"hours=hour(s)";
const wchar_t SDays[] = L"days=day(s)";
const wchar_t SFirstTime[] =
    L"ThisisafirsttimeyousynchronizetimeautomaticallywithInternetTimeserversPleasecheckthe"
    L"adjustment=This is a first time you synchronize time automatically with Internet Time "
    L"servers. Please check the adjustment:";
const wchar_t SThereIsMoreThan[] = L"Thereisamorethan=There is a more than";
const wchar_t SDifferenceDetected[] =
    L"differencedetectedPleasechecktheadjustment=difference detected. Please check the "
    L"adjustment:";

// The lambda runs once during static initialization, so the constants are registered before any
// code in main can look them up.
const bool Registered = [] {
    RegisterLanguageConstants({SNoAdjustmentRequired, SMilliseconds, SSeconds, SMinutes, SHours,
                               SDays, SFirstTime, SThereIsMoreThan, SDifferenceDetected});
    return true;
}();

} // namespace

std::wstring AdjustUnitName(TDuration unit) {
    switch (unit) {
    case durMilliseconds:
        return GetLocalizedText(SMilliseconds);
    case durSeconds:
        return GetLocalizedText(SSeconds);
    case durMinutes:
        return GetLocalizedText(SMinutes);
    case durHours:
        return GetLocalizedText(SHours);
    case durDays:
        return GetLocalizedText(SDays);
    // Weeks, and any value not listed here, fall through to the empty result.
    case durWeeks:
        break;
    }
    return {};
}

std::wstring AdjustReasonText(TAdjustReason reason, int warnThreshold, TDuration warnUnit) {
    switch (reason) {
    case TAdjustReason::FirstOrForced:
        return GetLocalizedText(SFirstTime);
    case TAdjustReason::LargeInaccuracy:
        // The parts are joined by single spaces. For example, a threshold of 5 with durSeconds
        // puts "5" and the seconds name between the two localized phrases.
        return GetLocalizedText(SThereIsMoreThan) + L" " + IntToStr(warnThreshold) + L" " +
               AdjustUnitName(warnUnit) + L" " + GetLocalizedText(SDifferenceDetected);
    case TAdjustReason::Manual:
        break;
    }
    return {};
}

int OffsetEditorMinutes(double customOffset) {
    // 1440 minutes per day. For example, 0.5 days gives 720, and 1 day gives 1440, which is
    // clamped to 1439. NaN or infinity survives round, so the isfinite check maps it to 0.
    // Clamping before the cast keeps the int conversion in range.
    double minutes = std::round(customOffset * 1440);
    if (!std::isfinite(minutes)) return 0;
    return static_cast<int>(std::clamp<double>(minutes, -MaxOffsetMinutes, MaxOffsetMinutes));
}

double AcceptedCustomOffset(bool applyCustomOffset, int offsetMinutes) {
    // An unchecked box gives 0 whatever the editor holds. For example, 90 minutes gives 0.0625
    // days.
    return applyCustomOffset ? offsetMinutes / 1440.0 : 0;
}

TAdjustResultsTexts AdjustResultsTexts(TDateTime now, double inaccuracy, bool isSntp,
                                       bool applyCustomOffset, int offsetMinutes,
                                       const TTimeTextFormat &format) {
    (void)Registered;
    TAdjustResultsTexts texts;
    double correction = ClockCorrection(
        inaccuracy, applyCustomOffset ? AcceptedCustomOffset(true, offsetMinutes) : 0);
    // Fills the inaccuracy text and reports whether the correction passes the protocol's
    // threshold.
    texts.NeedAdjust = FormatClockDifferenceLong(texts.Inaccuracy, isSntp, correction);
    // The current time shows whole seconds, and the suggested time starts from that same truncated
    // base.
    now = TruncToSeconds(now);
    texts.CurrentTime = SuggestedTimeText(0, now, format);
    if (texts.NeedAdjust) {
        // A positive correction means the local clock is ahead. For example, a correction of 2 s
        // at 12:00:05 suggests 12:00:03. The fractional milliseconds come from DecodeTime.
        TDateTime suggested = now - correction;
        int hour, min, sec, ms;
        DecodeTime(suggested, hour, min, sec, ms);
        texts.SuggestedTime = SuggestedTimeText(ms, suggested, format);
    } else {
        texts.SuggestedTime = GetLocalizedText(SNoAdjustmentRequired);
    }
    return texts;
}
