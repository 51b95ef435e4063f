/*
 * Checks the helpers behind the time server: parsing and matching of allowed-address masks, the
 * fixed-width digit helper, and the DayTime line the server writes, which is parsed back to
 * confirm it gives the moment it was made for. Each test walks a table of cases and names the
 * input through SCOPED_TRACE or a streamed message, so a failing row identifies itself.
 */
#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "timesync/DayTimeLine.h"
#include "timesync/IPAddress.h"
#include "timesync/TimeServerUtils.h"

using namespace TimeServerUtils;

namespace {
// Converts dotted text with StrToIPAddr; a text that fails to parse is recorded as a test failure
// at the calling row, and 0 is returned.
uint32_t Ip(const wchar_t *text) {
    uint32_t a = 0;
    EXPECT_TRUE(StrToIPAddr(text, a)) << text;
    return a;
}

TDateTime Utc(int y, int mo, int d, int h, int mi, int s, int ms) {
    return EncodeDate(y, mo, d) + EncodeTime(h, mi, s, ms);
}
} // namespace

TEST(TIPMasks, ParsesValidEntriesAndReportsTheOthers) {
    struct {
        const wchar_t *text;
        const wchar_t *printed;
        std::vector<std::wstring> errors;
    } cases[] = {
        {L"127.0.0.1, 10.*.*.*, 192.168.*.*", L"127.0.0.1, 10.*.*.*, 192.168.*.*", {}},
        {L"192.168.1.* , *.*.*.*", L"192.168.1.*, *.*.*.*", {}},
        {L" , ,10.0.0.1,", L"10.0.0.1", {}},
        {L"", L"", {}},
        {L"10.1.1, 10.1.1.1.1, 10..1.1, 10.1.1.300, 1.2.3.4",
         L"1.2.3.4",
         {L"10.1.1", L"10.1.1.1.1", L"10..1.1", L"10.1.1.300"}},
        {L"1.2.3.-4, 1.2.3.x, 1.2.3.**, 1.2.3., .1.2.3, 1.2.3.0004, 001.2.3.4",
         L"1.2.3.4",
         {L"1.2.3.-4", L"1.2.3.x", L"1.2.3.**", L"1.2.3.", L".1.2.3", L"1.2.3.0004"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        // A fresh mask list for each case, so errors and masks of one row cannot carry into the
        // next.
        TIPMasks masks;
        std::vector<std::wstring> errors;
        masks.OnError = [&](TIPMasks &, const std::wstring &text) { errors.push_back(text); };
        masks.SetText(c.text);
        EXPECT_EQ(masks.GetText(), c.printed);
        EXPECT_EQ(errors, c.errors);
    }
}

TEST(TIPMasks, AllowsAddressesThatAMaskMatches) {
    TIPMasks masks;
    masks.SetText(TTimeServer::DefaultAllowedIPs);
    struct {
        const wchar_t *address;
        bool allowed;
    } cases[] = {
        {L"127.0.0.1", true},    {L"10.2.3.4", true},   {L"192.168.200.1", true},
        {L"172.16.0.5", false},  {L"127.0.0.2", false}, {L"11.0.0.10", false},
        {L"192.169.0.1", false}, {L"0.0.0.0", false},   {L"1.0.0.127", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(masks.IsAllowed(Ip(c.address)), c.allowed) << c.address;

    // Setting the text replaces the earlier masks.
    masks.SetText(L"");
    EXPECT_FALSE(masks.IsAllowed(Ip(L"127.0.0.1"))); // an empty list allows nobody
    masks.SetText(L"*.*.*.*");
    EXPECT_TRUE(masks.IsAllowed(Ip(L"8.8.8.8")));
}

// The last N decimal digits are kept, zero-padded and without sign; a count of zero or less gives
// an empty text, and LLONG_MIN, which cannot be negated, still ends in 808.
TEST(TimeServerLine, LastDigits) {
    EXPECT_EQ(LastDigits(2006, 2), L"06");
    EXPECT_EQ(LastDigits(2010, 2), L"10");
    EXPECT_EQ(LastDigits(7, 2), L"07");
    EXPECT_EQ(LastDigits(-123, 2), L"23");
    EXPECT_EQ(LastDigits(5, 4), L"0005");
    EXPECT_EQ(LastDigits(5, 0), L"");
    EXPECT_EQ(LastDigits(5, -1), L"");
    EXPECT_EQ(LastDigits(LLONG_MIN, 3), L"808");
}

// The line names the next whole second and the milliseconds left until it: at 12:34:56.250 it says
// 12:34:57 and 750.0, at exactly 12:34:56.000 it stays at 56 with 0.0, and at 23:59:59.001 on the
// last day of 2010 it rolls into 11-01-01 with 999.0.
TEST(TimeServerLine, AnnouncesTheNextWholeSecond) {
    struct {
        TDateTime at;
        const char *line;
    } cases[] = {
        {Utc(2006, 9, 12, 12, 34, 56, 250), "53990 06-09-12 12:34:57 50 0 0 750.0 UTC(NIST) * "},
        {Utc(2006, 9, 12, 12, 34, 56, 0), "53990 06-09-12 12:34:56 50 0 0 0.0 UTC(NIST) * "},
        {Utc(2010, 1, 2, 3, 4, 5, 999), "55198 10-01-02 03:04:06 50 0 0 1.0 UTC(NIST) * "},
        {Utc(2010, 12, 31, 23, 59, 59, 1), "55562 11-01-01 00:00:00 50 0 0 999.0 UTC(NIST) * "},
    };
    for (const auto &c : cases) {
        std::string line = FormatDayTimeLineAt(c.at);
        EXPECT_EQ(line, c.line);
        // What the server writes, the client reads back as the same moment.
        TDateTime parsed;
        // The parser expects the frame the server sends, CR LF before the line and LF after it.
        ASSERT_TRUE(ParseDayTimeLine("\r\n" + line + "\n", parsed)) << line;
        // A tolerance of 0.01 ms, expressed in days.
        EXPECT_NEAR(parsed, c.at, 0.01 / 86400000);
    }
}
