#include "AdjustRequest.h"

#include <cstring>

#include "classlib/SysUtils.h"
#include "timesync/NamedPipeCommon.h"
#include "timesync/SystemClock.h"

void HandleAdjustRequest(ISystemClock &clock, const std::string &body) {
    std::string rest = body;
    // Anything else used to be answered "OK" without doing anything.
    if (!RemoveMessagePrefix(AdjustInaccuracyKeyword, rest)) throw Exception(L"Unknown request.");
    double correction;
    if (rest.size() < sizeof correction) throw Exception(L"Stream read error");
    if (rest.size() > sizeof correction)
        throw Exception(L"The request carries more than the correction.");
    // The pipe carries the double least significant byte first, as x86 and x64 store it.
    std::memcpy(&correction, rest.data(), sizeof correction);
    SetClockBy(clock, correction);
}
