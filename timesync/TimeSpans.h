// Units in which the settings express periods, thresholds and time-outs.
#pragma once

#include "classlib/DateTime.h"
#include "foundation/Durations.h"

// Count units as a span in days (a week is 7 days).
double DurationToDateTime(int count, TDuration unit);
