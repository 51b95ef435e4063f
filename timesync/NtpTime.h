// File times and 64-bit NTP timestamps, the 48-byte SNTP request and the arithmetic of a
// reply. No state, no I/O.
#pragma once

#include <array>
#include <cstdint>

#include "classlib/SysUtils.h"

class ENTPTimeError : public Exception {
public:
    using Exception::Exception;
};

// Whole seconds since 1900-01-01 UTC, then the fraction in 2^-32 s; each word big-endian.
using TNtpTimestamp = std::array<uint8_t, 8>;
using TSntpPacket = std::array<uint8_t, 48>;

constexpr size_t SntpReceiveTimeOffset = 32;  // T2 in a reply
constexpr size_t SntpTransmitTimeOffset = 40; // T1 in a request, T3 in a reply

// The timestamp of a file time from 1900 to 2104-02-26 09:42:24 UTC (exclusive). Seconds are
// written modulo 2^32, so times from 2036-02-07 06:28:16 on lie in the second NTP era. Times
// before 1968-01-20 03:14:08 are written as first-era seconds but read back 2^32 s later (the
// reading window below). Raises ENTPTimeError "It is too early" before 1900 and "It is too
// past" from the end of the window on.
TNtpTimestamp FileTimeToNtpTime(int64_t fileTime);
// The file time of a timestamp within 1968-01-20 03:14:08 .. 2104-02-26 09:42:24 UTC:
// seconds with the top bit set lie in the first era (until 2036), the others in the next
// one. The fraction is truncated to 100 ns.
int64_t NtpTimeToFileTime(const TNtpTimestamp &timestamp);
int64_t NtpTimeToFileTime(const uint8_t *timestamp);

// Fills a client request (version 3, mode 3) stamped with the current UTC time; T1 is that
// time as a file time.
void BuildSntpRequest(TSntpPacket &packet, int64_t &t1);
// False when the server's clock is unsynchronised (leap indicator 3); the out parameters are
// then untouched. Offset is positive when the local clock is ahead of the server.
bool ParseSntpReply(const TSntpPacket &reply, int64_t t1, int64_t t4, int64_t &delay,
                    int64_t &offset);
