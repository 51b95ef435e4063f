// The NIST DayTime line ("MJD YY-MM-DD HH:MM:SS TT L H msADV UTC(NIST) *") and the answer of a
// DayTime server as it arrives, directly or behind an HTTP proxy's status line and headers.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "classlib/DateTime.h"

// A time "HH:MM:SS" (exactly 8 characters, two digits each, a valid time of day) as a day
// fraction.
bool ParseTimeOfDay(const std::string &Text, TDateTime &Time);

// The UTC moment a NIST line stands for: its MJD date and time less msADV milliseconds. The
// date token is not used; msADV must be a plain decimal 0 <= msADV < 1000.
bool ParseDayTimeLine(const std::string &Text, TDateTime &UTC);

// The most a DayTime answer may hold, a proxy's status line and headers included: an honest
// answer is one short line behind a few headers.
constexpr size_t MaxDayTimeAnswer = 64 * 1024;

enum class TDayTimeAnswer {
    Incomplete, // wait for more
    Complete,   // Line holds the server's text, with its on-time marker "*"
    Refused,    // a proxy answered with a status other than 2xx, or no valid status line
    TooLong,    // more than MaxDayTimeAnswer bytes came without a complete answer
};

// Judges the answer of a DayTime server as it arrives, piece by piece. Text that begins with
// "HTTP/" is a proxy's answer: only what follows the first empty line is the server's;
// otherwise the whole text is. Each piece is looked at once (with the few bytes before it that
// a line break may span), and at most MaxDayTimeAnswer bytes are kept.
class TDayTimeAnswerReader {
public:
    // Adds what arrived and judges everything so far. A verdict other than Incomplete is final:
    // later pieces change nothing.
    TDayTimeAnswer Add(std::string_view piece);
    // The server's text once Complete (from the first byte after a proxy's headers).
    std::string Line() const;
    // The bytes kept, and how many more may come.
    size_t Size() const noexcept { return FText.size(); }
    size_t Room() const noexcept { return MaxDayTimeAnswer - FText.size(); }

private:
    TDayTimeAnswer Judge();

    std::string FText;
    TDayTimeAnswer FVerdict = TDayTimeAnswer::Incomplete;
    bool FDecided = false; // whether the text is a proxy's answer is known
    bool FHttp = false;
    bool FStatusChecked = false;
    size_t FBodyStart = std::string::npos;
    // Where each search goes on: everything before was looked at already.
    size_t FStatusFrom = 0, FHeaderEndFrom = 0, FStarFrom = 0;
};

// The current UTC time from the most precise system clock available.
TDateTime PreciseNowUTC();
