/*
 * Converts between 100 ns file times and NTP timestamps through one cached 1900 epoch and a 2^32 s
 * era. It also builds and reads SNTP packets on top of these conversions. FileTimeToNtpTime writes
 * the seconds modulo 2^32 with a rounded fraction. NtpTimeToFileTime picks the era from the top
 * bit of the seconds word, so both share one window of 2^32 s starting in 1968. The packet
 * routines stamp T1 and apply the four-timestamp delay and offset formulas.
 */
#include "NtpTime.h"

#include "foundation/DateUtilsEx.h"

namespace {

constexpr int64_t EraSeconds = int64_t(1) << 32;
// End of the window the two conversions share: 1968 + 2^32 s = 2104-02-26 09:42:24 UTC.
constexpr int64_t WindowEndSeconds = EraSeconds + (EraSeconds >> 1);

int64_t NtpEpoch() {
    static const int64_t epoch = DateToFileTime(1900, 1, 1);
    return epoch;
}

void PutWord(uint8_t *p, uint32_t v) {
    p[0] = static_cast<uint8_t>(v >> 24);
    p[1] = static_cast<uint8_t>(v >> 16);
    p[2] = static_cast<uint8_t>(v >> 8);
    p[3] = static_cast<uint8_t>(v);
}

uint32_t GetWord(const uint8_t *p) {
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}

} // namespace

TNtpTimestamp FileTimeToNtpTime(int64_t fileTime) {
    int64_t epoch = NtpEpoch();
    if (fileTime < epoch) throw ENTPTimeError(L"It is too early");
    int64_t diff = fileTime - epoch;
    int64_t seconds = diff / FileTimePerSecond;
    if (seconds >= WindowEndSeconds) throw ENTPTimeError(L"It is too past");
    // The remainder is below one second of file time, so shifting it 32 bits still fits 64 bits.
    // For example, 5,000,000 (half a second) gives exactly 2^31.
    auto remainder = static_cast<uint64_t>(diff - seconds * FileTimePerSecond);
    // Rounded to the nearest 2^-32 s, halves up; 9,999,999 gives 4,294,966,867 at most.
    auto fraction = static_cast<uint32_t>(((remainder << 32) + FileTimePerSecond / 2) /
                                          static_cast<uint64_t>(FileTimePerSecond));
    TNtpTimestamp ts;
    PutWord(ts.data(), static_cast<uint32_t>(seconds)); // modulo 2^32: the era is implied
    PutWord(ts.data() + 4, fraction);
    return ts;
}

int64_t NtpTimeToFileTime(const uint8_t *timestamp) {
    int64_t seconds = GetWord(timestamp);
    uint64_t fraction = GetWord(timestamp + 4);
    // Seconds below 2^31 belong to the next era. For example, a word of 0 reads as 2^32 s after
    // 1900, which is 2036-02-07 06:28:16.
    if (seconds < (EraSeconds >> 1)) seconds += EraSeconds;
    // Fraction times FileTimePerSecond stays below 2^64, and the shift truncates. For example,
    // 2^31 gives 5,000,000.
    auto units = static_cast<int64_t>((fraction * FileTimePerSecond) >> 32);
    return NtpEpoch() + seconds * FileTimePerSecond + units;
}

int64_t NtpTimeToFileTime(const TNtpTimestamp &timestamp) {
    return NtpTimeToFileTime(timestamp.data());
}

void BuildSntpRequest(TSntpPacket &packet, int64_t &t1) {
    packet.fill(0);
    packet[0] = 0x1B; // leap indicator 0, version 3, mode 3 (client)
    int64_t now = GetUtcFileTime();
    TNtpTimestamp ts = FileTimeToNtpTime(now);
    std::copy(ts.begin(), ts.end(), packet.begin() + SntpTransmitTimeOffset);
    t1 = now;
}

bool ParseSntpReply(const TSntpPacket &reply, int64_t t1, int64_t t4, int64_t &delay,
                    int64_t &offset) {
    if ((reply[0] >> 6) == 3) return false;
    int64_t t2 = NtpTimeToFileTime(reply.data() + SntpReceiveTimeOffset);
    int64_t t3 = NtpTimeToFileTime(reply.data() + SntpTransmitTimeOffset);
    // Read as plain arithmetic with t1 0, t2 and t3 1000 and t4 200: delay is 200 − 0 = 200, and
    // offset is 200 − (1000 + 100) = −900, meaning the local clock is behind the server.
    int64_t d = FileTimeSub(FileTimeSub(t4, t1), FileTimeSub(t3, t2));
    offset = FileTimeSub(t4, FileTimeAdd(t3, FileTimeHalf(d)));
    delay = d;
    return true;
}
