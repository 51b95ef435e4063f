/*
 * Tests HandleAdjustRequest and AdjustSystemTimeBy against a fake clock. HandleAdjustRequest reads
 * a body made of a case-insensitive keyword and an 8-byte double correction in days, then sets the
 * clock back by that correction. AdjustSystemTimeBy applies a correction directly through the
 * clock that TSystemClockOverride puts in place. Each case checks the fake clock's recorded sets:
 * a refused request must leave Sets empty, and an accepted one must add exactly one set.
 * BuildAdjustRequest supplies the encoding, and Body splices its correction bytes behind other
 * keywords or cuts them short.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <thread>
#include <vector>

#include "support/FakeClock.h"
#include "service/AdjustRequest.h"
#include "timesync/ClockSetter.h"

namespace {

// Corrections are counted in days, so one second is 1/86400; the first case below shows 1.0/86400
// moving the clock 1000 ms back.
constexpr double Second = 1.0 / 86400;

std::string Body(const char *keyword, double correction, size_t bytes = 8) {
    // The built request is the 18-character keyword followed by the double, so offset 18 is the
    // correction's first byte; taking fewer than 8 bytes gives a truncated double, as the "Stream
    // read error" case needs.
    std::string body = BuildAdjustRequest(correction).substr(18, bytes);
    return keyword + body;
}

// Gives an empty string on success and the exception's text otherwise, so every case compares a
// single string.
std::wstring Handle(TFakeClock &clock, const std::string &body) {
    try {
        HandleAdjustRequest(clock, body);
        return L"";
    } catch (const Exception &e) {
        return e.Message();
    }
}

TEST(AdjustRequest, SetsTheClockBackByTheCorrection) {
    struct Case {
        const char *keyword;
        double correction;
        long long expectedMs; // from the old to the new clock
    } cases[] = {
        {"AdjustInaccuracyDT", 1.0 / 86400, -1000},
        {"ADJUSTINACCURACYDT", -2.5 / 86400, 2500},
        {"adjustinaccuracydt", 0, 0},
        {"AdjustInaccuracyDT", 365.0, -365LL * 86400000},
        {"AdjustInaccuracyDT", 0.0004 / 86400, 0}, // below a millisecond
    };
    for (const Case &c : cases) {
        TFakeClock clock;
        EXPECT_EQ(Handle(clock, Body(c.keyword, c.correction)), L"") << c.keyword;
        // Even a zero correction, or one below a millisecond, sets the clock exactly once.
        ASSERT_EQ(clock.Sets.size(), 1u);
        EXPECT_EQ(MsBetween(clock.Now, clock.Sets[0]), c.expectedMs) << c.correction;
    }
}

TEST(AdjustRequest, RefusesWhatItCannotApplyWithoutTouchingTheClock) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // 36525 days still passes the range check (the next test relies on it) while 36526 does not. A
    // keyword with wrong last letters, an empty body and a byte after the double are each refused,
    // and none of them sets the clock.
    struct Case {
        std::string body;
        const wchar_t *expected;
    } cases[] = {
        {Body("AdjustInaccuracyDT", nan), L"The correction is not a finite number."},
        {Body("AdjustInaccuracyDT", -inf), L"The correction is not a finite number."},
        {Body("AdjustInaccuracyDT", 36526), L"The correction is larger than 100 years."},
        {Body("AdjustInaccuracyDT", 1e300), L"The correction is larger than 100 years."},
        {Body("AdjustInaccuracyDT", 1.0, 4), L"Stream read error"},
        {"AdjustInaccuracyDT", L"Stream read error"},
        {Body("AdjustInaccuracyDT", 1.0) + "x", L"The request carries more than the correction."},
        {Body("AdjustInaccuracyXX", 1.0), L"Unknown request."},
        {"", L"Unknown request."},
    };
    for (const Case &c : cases) {
        TFakeClock clock;
        EXPECT_EQ(Handle(clock, c.body), c.expected);
        EXPECT_TRUE(clock.Sets.empty());
    }
}

TEST(AdjustRequest, KeepsTheClockInsideWhatTheSystemHolds) {
    TFakeClock clock;
    // Moving 1610 back by 36525 days passes below 1601, the first year a SYSTEMTIME allows; moving
    // 30827-12-31 one day forward passes its last year.
    clock.Now = {1610, 1, 0, 1, 0, 0, 0, 0};
    EXPECT_EQ(Handle(clock, Body("AdjustInaccuracyDT", 36525)),
              L"The corrected time lies outside the range of the system clock.");
    clock.Now = {30827, 12, 0, 31, 0, 0, 0, 0};
    EXPECT_EQ(Handle(clock, Body("AdjustInaccuracyDT", -1)),
              L"The corrected time lies outside the range of the system clock.");
    EXPECT_TRUE(clock.Sets.empty());
}

TEST(AdjustRequest, ARefusedClockGivesTheSystemText) {
    TFakeClock clock;
    clock.RefuseWith = ERROR_PRIVILEGE_NOT_HELD;
    EXPECT_EQ(Handle(clock, Body("AdjustInaccuracyDT", 1.0)),
              SysErrorMessage(ERROR_PRIVILEGE_NOT_HELD));
}

// A clock that really moves, slowly enough for concurrent setters to overlap.
class TMovingClock : public TFakeClock {
public:
    bool SetUtc(const SYSTEMTIME &time) override {
        // Sleeping before the store widens the gap between reading Now and setting it, so handlers
        // that did not keep the read and the set together would overwrite one another and lose
        // corrections.
        Sleep(5);
        Now = time;
        return true;
    }
};

TEST(AdjustRequest, ConcurrentCorrectionsAreAllApplied) {
    TMovingClock clock;
    const SYSTEMTIME start = clock.Now;
    std::vector<std::thread> threads;
    for (int i = 0; i < 8; ++i)
        threads.emplace_back(
            [&] { HandleAdjustRequest(clock, Body("AdjustInaccuracyDT", Second)); });
    for (std::thread &t : threads)
        t.join();
    // Eight one-second corrections add up to 8000 ms back only if no handler's read and set are
    // split by another's.
    EXPECT_EQ(MsBetween(start, clock.Now), -8000);
}

TEST(AdjustSystemTimeBy, DirectPathSetsTheClock) {
    TFakeClock clock;
    TSystemClockOverride use(clock);
    std::wstring errMsg = L"old";
    // A correction of -90 seconds moves the clock 90000 ms forward; errMsg starts non-empty to
    // show that success clears it.
    EXPECT_TRUE(AdjustSystemTimeBy(errMsg, -90.0 / 86400));
    EXPECT_EQ(errMsg, L"");
    ASSERT_EQ(clock.Sets.size(), 1u);
    EXPECT_EQ(MsBetween(clock.Now, clock.Sets[0]), 90000);
}

TEST(AdjustSystemTimeBy, AnInvalidCorrectionGoesNowhere) {
    TFakeClock clock;
    clock.RefuseWith = ERROR_PRIVILEGE_NOT_HELD;
    TSystemClockOverride use(clock);
    std::wstring errMsg;
    // The clock would refuse, yet the reported text is the finiteness one and not the refusal.
    EXPECT_FALSE(AdjustSystemTimeBy(errMsg, std::nan("")));
    EXPECT_EQ(errMsg, L"The correction is not a finite number.");
}

TEST(AdjustSystemTimeBy, RequestCarriesTheDoubleLeastSignificantByteFirst) {
    std::string request = BuildAdjustRequest(1.0); // 0x3FF0000000000000
    // Holds 26 bytes: the keyword, then the double with its six zero bytes first and 0x3F last.
    EXPECT_EQ(request, std::string("AdjustInaccuracyDT\0\0\0\0\0\0\xF0\x3F", 26));
}

} // namespace
