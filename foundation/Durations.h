// The units in which the settings count periods, thresholds and time-outs, and sets of them.
#pragma once

#include <cstdint>
#include <initializer_list>

enum TDuration { durMilliseconds, durSeconds, durMinutes, durHours, durDays, durWeeks };

// A set of units: bit n stands for the unit of ordinal n.
using TDurations = uint8_t;

constexpr TDurations DurationBit(TDuration unit) {
    return static_cast<TDurations>(1u << unit);
}
constexpr TDurations MakeDurations(std::initializer_list<TDuration> units) {
    TDurations set = 0;
    for (TDuration unit : units)
        set = static_cast<TDurations>(set | DurationBit(unit));
    return set;
}
constexpr bool HasDuration(TDurations set, TDuration unit) {
    return (set & DurationBit(unit)) != 0;
}
constexpr TDurations AllDurations =
    MakeDurations({durMilliseconds, durSeconds, durMinutes, durHours, durDays, durWeeks});
