/*
 * Checks how daytime-protocol answers are parsed and the clock reading they are compared with.
 * ParseTimeOfDay and ParseDayTimeLine turn one answer line into a UTC TDateTime: the date comes
 * from the MJD token, and the announced advance is subtracted. TDayTimeAnswerReader gathers
 * received text piece by piece, skips an HTTP response header and gives a verdict once the on-time
 * marker arrives within a byte bound. Times are TDateTime values in days, so every tolerance is
 * written in fractions of OneMs.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "timesync/DayTimeLine.h"

namespace {
// One millisecond in TDateTime units, which count days: 1 / (86400 × 1000).
const TDateTime OneMs = 1.0 / 86400000;

// Adds the day number to the fraction of the day, with no time-zone shift, so the result is read
// as UTC.
TDateTime Utc(int y, int mo, int d, int h, int mi, int s, int ms = 0) {
    return EncodeDate(y, mo, d) + EncodeTime(h, mi, s, ms);
}
} // namespace

TEST(ParseTimeOfDay, AcceptsOnlyEightCharacterValidTimes) {
    struct {
        const char *text;
        bool valid;
        // h, m and s default to zero, so refused cases give only the text and the verdict.
        int h = 0, m = 0, s = 0;
    } cases[] = {
        {"12:00:00", true, 12, 0, 0}, {"00:00:00", true, 0, 0, 0}, {"23:59:59", true, 23, 59, 59},
        {"12:0:00", false},           {"24:00:00", false},         {"12:60:00", false},
        {"12:00:60", false},          {"12-00-00", false},         {"1a:00:00", false},
        {"12:00:00 ", false},         {" 2:00:00", false},         {"", false},
    };
    // t starts at -1, so a valid parse that left t untouched would fail the comparison. The value
    // is checked only on success, within a tenth of a millisecond.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        TDateTime t = -1;
        ASSERT_EQ(ParseTimeOfDay(c.text, t), c.valid);
        if (c.valid) {
            EXPECT_NEAR(t, EncodeTime(c.h, c.m, c.s, 0), OneMs / 10);
        }
    }
}

// The cases show what the parser tolerates: leading CR, LF and tabs, runs of spaces between
// tokens, text after the marker, a comma as the decimal separator, and an advance with no integer
// digits.
TEST(ParseDayTimeLine, GivesTheAnnouncedMomentLessTheAdvance) {
    struct {
        const char *text;
        TDateTime expected;
    } cases[] = {
        // The date token is not used: the MJD decides.
        {"\n53990 06-09-12 12:00:00 50 0 0 50.0 UTC(NIST) *\n",
         Utc(2006, 9, 12, 12, 0, 0) - 50 * OneMs},
        {"\r\n53990 99-01-01 12:00:00 50 0 0 50,5 UTC(NIST) * \n",
         Utc(2006, 9, 12, 12, 0, 0) - 50.5 * OneMs},
        {"53990   06-09-12  23:59:59 00 0 0 0 UTC(NIST) *", Utc(2006, 9, 12, 23, 59, 59)},
        {"\t\r\n15018 x 00:00:01 0 0 0 999.9 UTC(NIST) *extra", 1.0 / 86400 - 999.9 * OneMs},
        {"61388 26-12-14 10:01:44 00 0 0 .5 UTC(NIST) * and more",
         Utc(2026, 12, 14, 10, 1, 44) - 0.5 * OneMs},
    };
    // In the fourth case MJD 15018 is TDateTime day 0, so the expected value is one second after
    // day 0 less 999.9 ms, which leaves 0.1 ms.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        TDateTime utc = 0;
        // The tolerance is a hundredth of a millisecond, so an advance of 50.5 must be applied in
        // full, not rounded to 50 or 51.
        ASSERT_TRUE(ParseDayTimeLine(c.text, utc));
        EXPECT_NEAR(utc, c.expected, OneMs / 100);
    }
}

// A line is refused when it has fewer than nine tokens or a ninth token other than the marker, a
// time-scale token in the wrong case, an MJD that is signed, not numeric or past year 9999, a time
// that is not eight valid characters, or an advance outside plain decimals below 1000.
TEST(ParseDayTimeLine, RefusesMalformedLines) {
    const char *cases[] = {
        "53990 06-09-12 12:00:00 50 0 0 50.0 UTC(NIST)",      // eight tokens
        "53990 06-09-12 12:00:00 50 0 0 50.0 UTC(NIST)*",     // marker joined: eight tokens
        "53990 06-09-12 12:00:00 50 0 0 50.0 UTC(NIST) #",    // no on-time marker
        "53990 06-09-12 12:00:00 50 0 0 50.0 utc(nist) *",    // letter case
        "53990 06-09-12 12:00:00 50 0 0 50.0 UTC *",          // no "UTC(NIST)"
        "5399O 06-09-12 12:00:00 50 0 0 50.0 UTC(NIST) *",    // not a number
        "-53990 06-09-12 12:00:00 50 0 0 50.0 UTC(NIST) *",   // sign
        "99999999 06-09-12 12:00:00 50 0 0 50.0 UTC(NIST) *", // beyond year 9999
        "999999999999999999999 06-09-12 12:00:00 50 0 0 50.0 UTC(NIST) *",
        "53990 06-09-12 12:0:00 50 0 0 50.0 UTC(NIST) *", // seven-character time
        "53990 06-09-12 25:00:00 50 0 0 50.0 UTC(NIST) *",
        // msADV must be a plain decimal 0 <= msADV < 1000.
        "53990 06-09-12 12:00:00 50 0 0 inf UTC(NIST) *",
        "53990 06-09-12 12:00:00 50 0 0 nan UTC(NIST) *",
        "53990 06-09-12 12:00:00 50 0 0 0x10 UTC(NIST) *",
        "53990 06-09-12 12:00:00 50 0 0 1e300 UTC(NIST) *",
        "53990 06-09-12 12:00:00 50 0 0 1e2 UTC(NIST) *",
        "53990 06-09-12 12:00:00 50 0 0 -5.0 UTC(NIST) *",
        "53990 06-09-12 12:00:00 50 0 0 +5.0 UTC(NIST) *",
        "53990 06-09-12 12:00:00 50 0 0 1000.0 UTC(NIST) *",
        "53990 06-09-12 12:00:00 50 0 0 50.0.0 UTC(NIST) *",
        "53990 06-09-12 12:00:00 50 0 0 5,0.0 UTC(NIST) *",
        "53990 06-09-12 12:00:00 50 0 0 . UTC(NIST) *",
        // inetd's own format
        "Mon Dec 14 10:01:43 2026\r\n",
        "",
    };
    // utc starts at 42, but only the refusal itself is checked.
    for (const char *text : cases) {
        SCOPED_TRACE(text);
        TDateTime utc = 42;
        EXPECT_FALSE(ParseDayTimeLine(text, utc));
    }
}

// A bare line or one behind a 2xx status line is read: headers run until an empty line, with CRLF
// or bare LF, and only then does a '*' complete the answer. Any other code, or a status line with
// no code, gives Refused, and text cut before this is known stays Incomplete.
TEST(DayTimeAnswerReader, TakesTheServerTextBehindAProxyHeader) {
    const std::string line = "\r\n53990 06-09-12 12:00:00 50 0 0 50.0 UTC(NIST) *\n";
    struct {
        std::string received;
        TDayTimeAnswer expected;
        std::string line;
    } cases[] = {
        {"", TDayTimeAnswer::Incomplete, ""},
        {"HTT", TDayTimeAnswer::Incomplete, ""},
        {"\r\n53990 06-09-12", TDayTimeAnswer::Incomplete, ""},
        {line, TDayTimeAnswer::Complete, line},
        {"HTTP/1.1 200 OK\r\nVia: 1.1 vm (squid/5.7)\r\nConnection: close\r\n\r\n" + line,
         TDayTimeAnswer::Complete, line},
        {"HTTP/1.0 200 OK\n\n" + line, TDayTimeAnswer::Complete, line},
        {"HTTP/1.1 203 Non-Authoritative\r\n\r\n" + line, TDayTimeAnswer::Complete, line},
        // A "*" in the headers does not complete the answer.
        {"HTTP/1.1 200 OK\r\nVary: *\r\n", TDayTimeAnswer::Incomplete, ""},
        {"HTTP/1.1 200 OK\r\nVary: *\r\n\r\n\r\n53990", TDayTimeAnswer::Incomplete, ""},
        {"HTTP/1.1 200", TDayTimeAnswer::Incomplete, ""},
        {"HTTP/1.1 403 Forbidden\r\n", TDayTimeAnswer::Refused, ""},
        {"HTTP/1.1 503 Service Unavailable\r\nContent-Type: text/html\r\n\r\n/* css */",
         TDayTimeAnswer::Refused, ""},
        {"HTTP/1.1 302 Found\r\n\r\n" + line, TDayTimeAnswer::Refused, ""},
        {"HTTP/1.1 2000 OK\r\n\r\n" + line, TDayTimeAnswer::Refused, ""},
        {"HTTP/1.1 OK\r\n\r\n" + line, TDayTimeAnswer::Refused, ""},
        {"HTTP/1.1\r\n\r\n" + line, TDayTimeAnswer::Refused, ""},
    };
    // However the text is cut into pieces, the verdict is that of the whole; the line is the
    // whole one, cut where the piece that completed it ended.
    auto read = [](const std::vector<std::string_view> &pieces, std::string &line) {
        // Feeds the pieces in order and keeps the verdict of the last Add. With no pieces at all,
        // the verdict stays Incomplete, which is the expected result for the empty text.
        TDayTimeAnswerReader reader;
        TDayTimeAnswer verdict = TDayTimeAnswer::Incomplete;
        for (std::string_view piece : pieces)
            verdict = reader.Add(piece);
        line = reader.Line();
        return verdict;
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.received);
        const std::string_view text = c.received;
        // cuts[0] holds the whole text and cuts[1] collects one-byte pieces. The loop then adds
        // every two-piece split, the first with an empty head. For "HTT" these are {"HTT"},
        // {"H","T","T"}, {"","HTT"}, {"H","TT"} and {"HT","T"}: n + 2 ways for n bytes.
        std::vector<std::vector<std::string_view>> cuts = {{text}, {}};
        for (size_t i = 0; i < text.size(); ++i) {
            cuts[1].push_back(text.substr(i, 1));
            cuts.push_back({text.substr(0, i), text.substr(i)});
        }
        for (const auto &pieces : cuts) {
            SCOPED_TRACE(testing::Message() << pieces.size() << " pieces, the first "
                                            << (pieces.empty() ? 0 : pieces[0].size()));
            std::string got;
            ASSERT_EQ(read(pieces, got), c.expected);
            // Only a complete answer has a line. Whole text yields the full line with its trailing
            // newline; split text yields a prefix of it that must reach past the '*'.
            if (c.expected != TDayTimeAnswer::Complete)
                EXPECT_EQ(got, "");
            else if (pieces.size() == 1)
                EXPECT_EQ(got, c.line);
            else {
                EXPECT_EQ(got, c.line.substr(0, got.size()));
                EXPECT_GT(got.size(), c.line.rfind('*'));
            }
        }
    }
}

// A marker at or before the last kept byte completes the answer even if the same piece carries
// more. Text that reaches the bound without a marker is TooLong, whether the excess arrives in the
// same piece or in the next. Header bytes count toward the bound, and once Refused, later text
// cannot change the verdict.
TEST(DayTimeAnswerReader, KeepsAtMostTheBound) {
    const std::string line = "\r\n53990 06-09-12 12:00:00 50 0 0 50.0 UTC(NIST) *\n";
    const std::string header = "HTTP/1.1 200 OK\r\n";
    auto filler = [](size_t size) { return std::string(size, 'x'); };
    struct {
        const char *what;
        std::vector<std::string> pieces;
        TDayTimeAnswer expected;
    } cases[] = {
        {"the marker on the last byte kept",
         {filler(MaxDayTimeAnswer - 1) + "*"},
         TDayTimeAnswer::Complete},
        {"the marker within the bound, more after it",
         {filler(MaxDayTimeAnswer - 1) + "*" + filler(100)},
         TDayTimeAnswer::Complete},
        {"one byte past the bound", {filler(MaxDayTimeAnswer + 1)}, TDayTimeAnswer::TooLong},
        {"the bound reached, then one byte more",
         {filler(MaxDayTimeAnswer), "*"},
         TDayTimeAnswer::TooLong},
        {"the marker just past the bound",
         {filler(MaxDayTimeAnswer / 2), filler(MaxDayTimeAnswer / 2) + "*"},
         TDayTimeAnswer::TooLong},
        {"headers that never end",
         {header + filler(MaxDayTimeAnswer), line},
         TDayTimeAnswer::TooLong},
        {"a long header, then the line",
         {header + "X-Pad: " + filler(MaxDayTimeAnswer - 200) + "\r\n\r\n", line},
         TDayTimeAnswer::Complete},
        {"a verdict is final", {"HTTP/1.1 403 Forbidden\r\n", line}, TDayTimeAnswer::Refused},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        TDayTimeAnswerReader reader;
        TDayTimeAnswer verdict = TDayTimeAnswer::Incomplete;
        for (const std::string &piece : c.pieces)
            verdict = reader.Add(piece);
        EXPECT_EQ(verdict, c.expected);
        // Size stays within the bound in every case, including a single piece 100 bytes longer
        // than it.
        EXPECT_LE(reader.Size(), MaxDayTimeAnswer);
    }
}

// PreciseNowUTC must agree within 50 ms with the UTC that GetSystemTime reports, and a second
// reading must never be earlier than the first.
TEST(PreciseNowUTC, FollowsTheSystemClockInUtc) {
    SYSTEMTIME st;
    GetSystemTime(&st);
    TDateTime system = SystemTimeToDateTime(st);
    EXPECT_NEAR(PreciseNowUTC(), system, 50 * OneMs);
    // Finer than the millisecond of SYSTEMTIME: two readings in a row differ by little.
    TDateTime a = PreciseNowUTC(), b = PreciseNowUTC();
    EXPECT_GE(b, a);
    EXPECT_LT(b - a, OneMs);
}
