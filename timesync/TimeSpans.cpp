/*
 * Converts a count of duration units into a span measured in days, for date-time arithmetic.
 */
#include "TimeSpans.h"

double DurationToDateTime(int count, TDuration unit) {
    switch (unit) {
    case durMilliseconds:
        return count / MSecsPerDay;
    case durSeconds:
        return count / SecsPerDay;
    case durMinutes:
        return count / 1440.0;
    case durHours:
        return count / 24.0;
    case durDays:
        return count;
    case durWeeks:
        return count * 7.0;
    }
    // Units outside the switch give a zero span.
    return 0;
}
