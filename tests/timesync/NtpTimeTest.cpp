/*
 * Tests conversion between 100 ns file-time counts and 64-bit NTP timestamps, and the SNTP request
 * and reply code built on it. FileTimeToNtpTime splits a time into seconds since the 1900 epoch,
 * modulo 2^32, and a 32-bit binary fraction, throwing ENTPTimeError outside its range.
 * NtpTimeToFileTime picks the era from the top bit of the seconds. BuildSntpRequest stamps the
 * send time into a packet, and ParseSntpReply turns it, the reply's stamps and the arrival time
 * into delay and offset.
 */
#include "timesync/NtpTime.h"

#include "foundation/DateUtilsEx.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace {

// Counts in file-time units; the cases take a second to be 10000000 of them.
constexpr int64_t Second = FileTimePerSecond;
constexpr int64_t MSec = FileTimePerSecond / 1000;

int64_t At(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
    return DateToFileTime(y, mo, d) + ((h * 60 + mi) * 60 + s) * Second;
}

// EraOneStart is 2^32 seconds after Epoch, where the seconds field wraps to zero. WindowEnd is a
// further 2^31 seconds on and is the first moment the conversion refuses.
const int64_t Epoch = At(1900, 1, 1);
const int64_t EraOneStart = At(2036, 2, 7, 6, 28, 16);
const int64_t WindowEnd = At(2104, 2, 26, 9, 42, 24);

// Packs seconds and then fraction, most significant byte first, matching the byte order of a
// converted timestamp.
TNtpTimestamp Timestamp(uint32_t seconds, uint32_t fraction) {
    return {uint8_t(seconds >> 24), uint8_t(seconds >> 16),  uint8_t(seconds >> 8),
            uint8_t(seconds),       uint8_t(fraction >> 24), uint8_t(fraction >> 16),
            uint8_t(fraction >> 8), uint8_t(fraction)};
}

// Returns the message of the ENTPTimeError the conversion throws, or an empty string when it
// converts without throwing.
std::wstring NtpError(int64_t ft) {
    try {
        FileTimeToNtpTime(ft);
    } catch (const ENTPTimeError &e) {
        return e.Message();
    }
    return L"";
}

} // namespace

// The fraction is ticks / 10^7 × 2^32: half a second gives 0x80000000, and 9999999 ticks give
// 4294966866.50…, expected as 4294966867, so the fraction is not truncated. Times before Epoch are
// too early, and times from WindowEnd on are too past, including the extremes of int64_t.
TEST(NtpTime, FileTimeToTimestamp) {
    struct Case {
        const char *name;
        int64_t fileTime;
        uint32_t seconds, fraction;
    } cases[] = {
        {"epoch", Epoch, 0, 0},
        {"half a second", Epoch + 5000000, 0, 0x80000000},
        {"largest remainder", Epoch + 9999999, 0, 4294966867u},
        {"last of era 0", EraOneStart - 1, 0xFFFFFFFF, 4294966867u},
        {"first of era 1", EraOneStart, 0, 0},
        {"era 1", EraOneStart + 3 * Second + 5000000, 3, 0x80000000},
        {"last of window", WindowEnd - 1, 0x7FFFFFFF, 4294966867u},
        {"2026", At(2026, 12, 14, 10, 0, 0), 4006231200u, 0},
    };
    for (const auto &c : cases)
        EXPECT_EQ(FileTimeToNtpTime(c.fileTime), Timestamp(c.seconds, c.fraction)) << c.name;

    struct Bad {
        int64_t fileTime;
        const wchar_t *message;
    } bad[] = {
        {Epoch - 1, L"It is too early"}, {0, L"It is too early"},
        {LLONG_MIN, L"It is too early"}, {WindowEnd, L"It is too past"},
        {LLONG_MAX, L"It is too past"},
    };
    for (const auto &b : bad)
        EXPECT_EQ(NtpError(b.fileTime), b.message) << b.fileTime;
}

// Seconds from 0x80000000 up are read as era 0 and those below as era 1, so the decoded window
// begins 2^31 seconds after Epoch and ends at WindowEnd.
TEST(NtpTime, TimestampToFileTimeByEra) {
    struct Case {
        const char *name;
        uint32_t seconds, fraction;
        int64_t fileTime;
    } cases[] = {
        {"start of window", 0x80000000, 0, At(1968, 1, 20, 3, 14, 8)},
        {"half a second", 0x80000000, 0x80000000, At(1968, 1, 20, 3, 14, 8) + 5000000},
        {"end of era 0", 0xFFFFFFFF, 0xFFFFFFFF, EraOneStart - 1},
        {"start of era 1", 0, 0, EraOneStart},
        {"end of window", 0x7FFFFFFF, 0xFFFFFFFF, WindowEnd - 1},
        {"2026", 4006231200u, 0x80000000, At(2026, 12, 14, 10, 0, 0) + 5000000},
    };
    for (const auto &c : cases)
        EXPECT_EQ(NtpTimeToFileTime(Timestamp(c.seconds, c.fraction)), c.fileTime) << c.name;
}

// A round trip may lose one 100 ns unit and never gains one. Samples every 9973 ticks across a
// second test this at the window's edges and at the era change.
TEST(NtpTime, RoundTripLosesAtMostOneUnit) {
    for (int64_t base : {At(1968, 1, 20, 3, 14, 8), At(2026, 12, 14), EraOneStart - Second,
                         EraOneStart, WindowEnd - Second}) {
        for (int64_t r = 0; r < Second; r += 9973) {
            int64_t back = NtpTimeToFileTime(FileTimeToNtpTime(base + r));
            ASSERT_LE(base + r - back, 1) << base << "+" << r;
            ASSERT_GE(base + r - back, 0) << base << "+" << r;
        }
    }
}

// Filling with 0xAA first shows that every byte before the transmit field is written: 0x1B, then
// zeros. The returned t1 must fall between two clock readings and be the timestamp stored in the
// packet.
TEST(NtpTime, RequestCarriesSendTime) {
    TSntpPacket packet;
    packet.fill(0xAA);
    int64_t before = GetUtcFileTime();
    int64_t t1 = 0;
    BuildSntpRequest(packet, t1);
    int64_t after = GetUtcFileTime();
    EXPECT_LE(before, t1);
    EXPECT_LE(t1, after);
    EXPECT_EQ(packet[0], 0x1B);
    for (size_t i = 1; i < SntpTransmitTimeOffset; ++i)
        EXPECT_EQ(packet[i], 0) << i;
    TNtpTimestamp sent;
    std::copy_n(packet.begin() + SntpTransmitTimeOffset, 8, sent.begin());
    EXPECT_EQ(sent, FileTimeToNtpTime(t1));
}

namespace {

// Only the first byte and the receive and transmit timestamps are set; every other byte is zero.
TSntpPacket Reply(uint8_t first, int64_t t2, int64_t t3) {
    TSntpPacket p{};
    p[0] = first;
    TNtpTimestamp a = FileTimeToNtpTime(t2), b = FileTimeToNtpTime(t3);
    std::copy(a.begin(), a.end(), p.begin() + SntpReceiveTimeOffset);
    std::copy(b.begin(), b.end(), p.begin() + SntpTransmitTimeOffset);
    return p;
}

} // namespace

// The leap indicator is the top two bits of the first byte. Values 0 to 2 are accepted and 3 is
// refused, whatever the rest of the byte holds, and a refused reply leaves delay and offset
// unchanged.
TEST(NtpTime, ReplyLeapIndicator) {
    int64_t t1 = At(2026, 12, 14);
    struct Case {
        uint8_t first;
        bool accepted;
    } cases[] = {{0x1C, true}, {0x5C, true}, {0x9C, true}, {0xDC, false}, {0xC0, false}};
    for (const auto &c : cases) {
        int64_t delay = 7, offset = 8;
        EXPECT_EQ(ParseSntpReply(Reply(c.first, t1, t1), t1, t1, delay, offset), c.accepted)
            << int(c.first);
        if (!c.accepted) {
            EXPECT_EQ(delay, 7);
            EXPECT_EQ(offset, 8);
        }
    }
}

TEST(NtpTime, DelayAndOffsetAcrossEras) {
    // 50 ms transit each way and 1 ms in the server; Skew is the server clock minus ours.
    struct Case {
        const char *name;
        int64_t t1, skew;
    } cases[] = {
        {"local 10 s behind", At(2026, 12, 14, 10, 0, 0), 10 * Second},
        {"local 10 s ahead", At(2026, 12, 14, 10, 0, 0), -10 * Second},
        {"server in era 1, T1 in era 0", EraOneStart - 60 * MSec, 10 * Second},
        {"server in era 0, T4 in era 1", EraOneStart - 60 * MSec, -10 * Second},
        {"all in era 1", EraOneStart + 3600 * Second, 0},
    };
    for (const auto &c : cases) {
        // Delay is (T4 − T1) − (T3 − T2) = 101 − 1 = 100 ms. Offset is T4 − (T3 + delay / 2) =
        // −Skew, our clock minus the server's, also when the timestamps lie in different eras.
        int64_t t2 = c.t1 + c.skew + 50 * MSec, t3 = t2 + MSec, t4 = c.t1 + 101 * MSec;
        int64_t delay = 0, offset = 0;
        ASSERT_TRUE(ParseSntpReply(Reply(0x1C, t2, t3), c.t1, t4, delay, offset)) << c.name;
        // Timestamps keep 100 ns only after truncation; allow that unit twice.
        EXPECT_NEAR(delay, 100 * MSec, 2) << c.name;
        EXPECT_NEAR(offset, -c.skew, 2) << c.name;
    }
}

// With T2 = T3, delay is d and offset is T4 − (T2 + d / 2), where FileTimeHalf halves toward zero:
// 101 gives 50, and −101 gives −50, not −51.
TEST(NtpTime, OddDelayHalvedTowardZero) {
    int64_t t1 = At(2026, 12, 14, 10, 0, 0);
    int64_t t2 = t1 + 10 * Second; // whole seconds convert exactly
    for (int64_t d : {101, -101, 1, -1}) {
        int64_t delay = 0, offset = 0;
        ASSERT_TRUE(ParseSntpReply(Reply(0x1C, t2, t2), t1, t1 + d, delay, offset));
        EXPECT_EQ(delay, d);
        EXPECT_EQ(offset, t1 + d - (t2 + d / 2)) << d;
    }
    EXPECT_EQ(FileTimeHalf(101), 50);
    EXPECT_EQ(FileTimeHalf(-101), -50);
}

// FileTimeSpanToDays divides by 864000000000 ticks a day. FileTimeAdd and FileTimeSub wrap around
// at the ends of int64_t rather than saturating.
TEST(NtpTime, FileTimeArithmetic) {
    EXPECT_EQ(FileTimeSpanToDays(864000000000), 1.0);
    EXPECT_EQ(FileTimeSpanToDays(-432000000000), -0.5);
    EXPECT_EQ(FileTimeSpanToDays(0), 0.0);
    EXPECT_EQ(FileTimeSub(5, 7), -2);
    EXPECT_EQ(FileTimeAdd(LLONG_MAX, 1), LLONG_MIN);
    EXPECT_EQ(FileTimeSub(LLONG_MIN, 1), LLONG_MAX);
}
