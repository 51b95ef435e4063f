// Whether a measured clock inaccuracy is worth a correction, and the texts that show a clock
// difference. Values are spans in days (TDateTime units), positive when the clock is ahead.
#pragma once

#include <cstdint>
#include <string>

// Accuracy threshold in milliseconds, indexed by the SNTP flag (0 DayTime, 1 SNTP).
constexpr uint16_t AccuracyThresholdMs[2] = {100, 20};

inline double SubtractInaccuracy(double a, double b) {
    return a - b;
}

// True when |A - B| exceeds the protocol's threshold less 1 ms.
bool NeedsAdjustment(bool useSntp, double a, double b);

// "+1h 5m 3s 20ms"; with UseThreshold a value within the threshold gives "< 20ms" or
// "< 100ms".
std::wstring FormatClockDifferenceShort(bool useSntp, bool useThreshold, double value);
// "+1 hour(s) 5 minute(s) ..."; a value within the threshold gives the protocol's long text
// ("Less than 1/50s (20ms)") and false.
bool FormatClockDifferenceLong(std::wstring &text, bool useSntp, double value);
