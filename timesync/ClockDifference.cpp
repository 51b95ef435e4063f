#include "ClockDifference.h"

#include <climits>
#include <cmath>

#include "classlib/DateTime.h"
#include "classlib/SysUtils.h"
#include "foundation/LanguageConsts.h"

namespace {

const wchar_t *const LongWithinTexts[2] = {L"TimeSync.LessThan10=Less than 1/10s (100ms)",
                                           L"TimeSync.LessThan50=Less than 1/50s (20ms)"};
const wchar_t *const ShortWithinTexts[2] = {L"TimeSync.LessThan10ms=< 100ms",
                                            L"TimeSync.LessThan20ms=< 20ms"};
const wchar_t SDiffDays[] = L"TimeSync.Diff.Days=day(s)";
const wchar_t SDiffHours[] = L"TimeSync.Diff.Hours=hour(s)";
const wchar_t SDiffMinutes[] = L"TimeSync.Diff.Minutes=minute(s)";
const wchar_t SDiffSeconds[] = L"TimeSync.Diff.Seconds=second(s)";
const wchar_t SDiffMs[] = L"TimeSync.Diff.Ms=ms";

// Rounded, and held within what a long long takes: a span far outside any clock (or no number
// at all) stays far outside every threshold instead of wrapping round to a small value.
long long SaturatedRound(double value) {
    constexpr double limit = 9.0e18;
    if (!(value > -limit)) return std::isnan(value) ? LLONG_MAX : -LLONG_MAX;
    if (!(value < limit)) return LLONG_MAX;
    return std::llround(value);
}

// A span in days as whole microseconds, so that 19 ms given in days compares as 19 ms.
long long Microseconds(double days) {
    return SaturatedRound(days * MSecsPerDay * 1000.0);
}

long long ToleranceUs(bool useSntp) {
    return (AccuracyThresholdMs[useSntp] - 1) * 1000LL;
}

bool FormatClockDifference(std::wstring &text, bool useSntp, bool useThreshold, bool longForm,
                           double value) {
    // Without the threshold anything below a millisecond counts as zero.
    long long tolerance = useThreshold ? ToleranceUs(useSntp) : 999;
    long long us = Microseconds(value);
    std::wstring sign;
    if (us < -tolerance) {
        sign = L"-";
        value = -value;
    } else if (us > tolerance) {
        sign = L"+";
    } else if (useThreshold) {
        text = GetLocalizedText(longForm ? LongWithinTexts[useSntp] : ShortWithinTexts[useSntp]);
        return false;
    } else {
        value = std::fabs(value);
    }

    // Whole milliseconds first, so that a time of day that rounds up carries into the days.
    long long ms = SaturatedRound(value * MSecsPerDay);
    long long days = ms / 86400000;
    ms %= 86400000;
    const long long parts[4] = {ms / 3600000, ms / 60000 % 60, ms / 1000 % 60, ms % 1000};
    const wchar_t *const shortUnits[4] = {L"h", L"m", L"s", L"ms"};
    const wchar_t *const longUnits[4] = {SDiffHours, SDiffMinutes, SDiffSeconds, SDiffMs};

    std::wstring pieces;
    auto add = [&pieces](const std::wstring &piece) {
        if (!pieces.empty()) pieces += L' ';
        pieces += piece;
    };
    if (days != 0) add(IntToStr(days) + L" " + GetLocalizedText(SDiffDays));
    for (int i = 0; i < 4; ++i) {
        if (parts[i] == 0 && pieces.empty()) continue;
        add(longForm ? IntToStr(parts[i]) + L" " + GetLocalizedText(longUnits[i])
                     : IntToStr(parts[i]) + shortUnits[i]);
    }
    if (pieces.empty()) pieces = L"0 " + GetLocalizedText(SDiffMs);
    text = sign + pieces;
    return true;
}

} // namespace

bool NeedsAdjustment(bool useSntp, double a, double b) {
    return std::llabs(Microseconds(a - b)) > ToleranceUs(useSntp);
}

std::wstring FormatClockDifferenceShort(bool useSntp, bool useThreshold, double value) {
    std::wstring text;
    FormatClockDifference(text, useSntp, useThreshold, false, value);
    return text;
}

bool FormatClockDifferenceLong(std::wstring &text, bool useSntp, double value) {
    return FormatClockDifference(text, useSntp, true, true, value);
}
