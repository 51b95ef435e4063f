// The one request the time-setting service understands: set the clock back by a correction.
#pragma once

#include <string>

class ISystemClock;

// Body: "AdjustInaccuracyDT" (any case) + the correction in days as an 8-byte little-endian
// double, nothing more. Raises with a plain English reason for any other body and for a
// correction that cannot be applied (the clock is then not touched), and the system error
// when the clock refuses the new time.
void HandleAdjustRequest(ISystemClock &clock, const std::string &body);
