// The NIST DayTime line ("MJD YY-MM-DD HH:MM:SS TT L H msADV UTC(NIST) *") and the answer of a
// DayTime server as it arrives, directly or behind an HTTP proxy's status line and headers.
#pragma once

#include <string>

#include "classlib/DateTime.h"

// A time "HH:MM:SS" (exactly 8 characters, two digits each, a valid time of day) as a day
// fraction.
bool ParseTimeOfDay(const std::string &Text, TDateTime &Time);

// The UTC moment a NIST line stands for: its MJD date and time less msADV milliseconds. The
// date token is not used; msADV must be a plain decimal 0 <= msADV < 1000.
bool ParseDayTimeLine(const std::string &Text, TDateTime &UTC);

enum class TDayTimeAnswer {
    Incomplete, // wait for more
    Complete,   // Line holds the server's text, with its on-time marker "*"
    Refused,    // a proxy answered with a status other than 2xx, or no valid status line
};

// Judges what has arrived so far. Text that begins with "HTTP/" is a proxy's answer: only what
// follows the first empty line is the server's; otherwise the whole text is.
TDayTimeAnswer CheckDayTimeAnswer(const std::string &Received, std::string &Line);

// The current UTC time from the most precise system clock available.
TDateTime PreciseNowUTC();
