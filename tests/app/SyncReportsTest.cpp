/*
 * Tests the text builders used at the end of a synchronization: the language-constant table, the
 * log lines for servers, connections and local-server access, the no-answer and RAS status texts,
 * and ReportSyncRun. From a run's end, whether it was automatic, whether the prompt was forced and
 * the correction, ReportSyncRun picks a message box, a tray balloon with its error flag and a log
 * line. The settings decide which of these stay silent.
 */
#include <gtest/gtest.h>

#include <set>

#include "app/SyncReports.h"
#include "foundation/LanguageConsts.h"

namespace {

// Times are fractions of a day, as the reports take them.
constexpr double Ms = 1.0 / 86400000;
constexpr double Second = 1.0 / 86400;
constexpr double Hour = 1.0 / 24;

const std::wstring Reasons = L"Possible reasons:\n"
                             L"\n"
                             L"- you are connected to Internet via poor quality line\n"
                             L"- you have no Internet connection established\n"
                             L"- proxy server settings are incorrect\n"
                             L"\n"
                             L"Please check \"Options|Exact time|Connection\" for details...";

// CreateLog is on because otherwise every log line is empty. The default offset of zero keeps
// "custom clock offset" out of the texts.
TSyncReportSettings Settings(double offset = 0) {
    TSyncReportSettings s;
    s.CustomClockOffset = offset;
    s.CreateLog = true;
    return s;
}

// NewTime is fixed so the adjusted log lines have a known text.
TSyncRunResult Result(TSyncRunEnd end, bool automatic, bool forced = false, double correction = 0,
                      const wchar_t *reason = L"") {
    TSyncRunResult r;
    r.End = end;
    r.AutomaticRun = automatic;
    r.ForceAdjustPrompt = forced;
    r.Correction = correction;
    r.Reason = reason;
    r.NewTime = L"10:30:15 AM";
    return r;
}

} // namespace

TEST(SyncReports, FortyThreeConstantsOfOneSection) {
    const auto &constants = SyncReportConstants();
    // Because 43 distinct keys are expected, a duplicated key shrinks the set and fails this test.
    ASSERT_EQ(constants.size(), 43u);
    std::set<std::wstring> keys;
    for (const wchar_t *constant : constants) {
        std::wstring section, key, text;
        SplitLanguageConstant(constant, section, key, text);
        EXPECT_EQ(section, L"TimeSync") << constant;
        EXPECT_FALSE(text.empty()) << constant;
        keys.insert(key);
    }
    EXPECT_EQ(keys.size(), 43u);
    EXPECT_EQ(constants.front(), SCantPing);
    EXPECT_EQ(constants.back(), SNoAdjustNeeded);
}

TEST(SyncReports, ServerAndConnectionLogLines) {
    struct Case {
        std::wstring line, expected;
    } cases[] = {
        {SyncOkLogLine(L"ptbtime1.ptb.de", true, -2.5 * Second, 0),
         L"Time server ptbtime1.ptb.de - Sync Ok (Local clock inaccuracy: -2s 500ms)"},
        {SyncOkLogLine(L"a.example", true, Hour + 3 * Second, Hour),
         L"Time server a.example - Sync Ok (Local clock inaccuracy: +3s 0ms, custom clock "
         L"offset: +01:00)"},
        {SyncOkLogLine(L"a.example", false, 0.4 * Ms, 0),
         L"Time server a.example - Sync Ok (Local clock inaccuracy: 0 ms)"},
        {SyncFailLogLine(L"a.example"), L"Time server a.example - Sync fail"},
        {SocketErrorLogLine(L"a.example", 0x7FFF0001),
         L"Time server a.example - Error: 2147418113"}, // no system text: the code
        {TestOkLogLine(L"a.example", 37), L"Time server a.example - Ping OK (Ping time: 37)"},
        {TestFailLogLine(L"a.example"), L"Time server: a.example - Ping fail"},
        // A server that refused says so, with its code.
        {SyncFailLogLine(L"a.example", L"RATE"),
         L"Time server a.example - Sync fail (refused by the server, code RATE)"},
        {TestFailLogLine(L"a.example", L"DENY"),
         L"Time server: a.example - Ping fail (refused by the server, code DENY)"},
        {ConnectingLogLine(L"127.0.0.1", 1080, true, true, false),
         L"Connecting through SOCKS5 proxy 127.0.0.1:1080 via SNTP protocol"},
        {ConnectingLogLine(L"proxy.example", 3128, true, false, false),
         L"Connecting through HTTP proxy proxy.example:3128 via DayTime protocol"},
        {ConnectingLogLine(L"lan.example", 13, false, false, true),
         L"Connecting to local server at lan.example:13"},
        {ConnectingLogLine(L"a.example", 123, false, true, false),
         L"Direct connection via SNTP protocol"},
        {ConnectingLogLine(L"a.example", 13, false, false, false),
         L"Direct connection via DayTime protocol"},
        {LocalServerAccessLogLine(L"127.0.0.1", false),
         L"Connection to local server from 127.0.0.1"},
        {LocalServerAccessLogLine(L"10.1.2.3", true),
         L"Connection to local server from 10.1.2.3, request denied, access from this IP is not "
         L"allowed"},
    };
    // In the examples, -2.5 s prints as "-2s 500ms". One hour plus 3 s with a one-hour offset
    // prints as "+3s 0ms" followed by the offset "+01:00". 0.4 ms with false as the third argument
    // prints as "0 ms".
    for (const auto &c : cases)
        EXPECT_EQ(c.line, c.expected);
    // WSAECONNREFUSED has a system text, so the line carries "Error: " and not the number 10061.
    EXPECT_NE(SocketErrorLogLine(L"a.example", WSAECONNREFUSED).find(L"Error: "),
              std::wstring::npos);
    EXPECT_EQ(SocketErrorLogLine(L"a.example", WSAECONNREFUSED).find(L"10061"), std::wstring::npos);
}

TEST(SyncReports, MessagesAndStatusTexts) {
    EXPECT_EQ(NoAnswerMessage(), L"Can't adjust time. " + Reasons);
    EXPECT_EQ(NoPingAnswerMessage(), L"Can't get response from any server. " + Reasons);
    EXPECT_EQ(LocalServerErrorText(eeSend), L"Can't send request to local server");
    EXPECT_EQ(LocalServerErrorText(eeReceive), L"Can't receive data from local server");
    // Lookup and general errors share one text.
    EXPECT_EQ(LocalServerErrorText(eeLookup), L"Can't connect to local server");
    EXPECT_EQ(LocalServerErrorText(eeGeneral), L"Can't connect to local server");
    EXPECT_EQ(RasStatusText(RasNotifyText(0, 0)), L"Ras status: Opening port...");
    EXPECT_EQ(RasNotifyText(1, 0), L"Port opened");
    EXPECT_EQ(RasNotifyText(5, 0), L"Authenticate");
    EXPECT_EQ(RasNotifyText(14, 0), L"Authenticated");
    // Only the listed state and error pairs have a text; state 14 with error 691 and an unlisted
    // state give an empty string.
    EXPECT_EQ(RasNotifyText(14, 691), L"");
    EXPECT_EQ(RasNotifyText(2, 0), L"");
}

TEST(SyncReports, WhatTheEndOfARunShowsAndWrites) {
    const std::wstring box = L"Can't adjust time. " + Reasons;
    struct Case {
        const char *what;
        TSyncRunResult result;
        TSyncReportSettings settings;
        std::wstring message, balloon;
        bool balloonIsError;
        std::wstring logLine;
    } cases[] = {
        {"manual, no answer", Result(TSyncRunEnd::NoAnswer, false), Settings(), box, L"", false,
         L""},
        {"automatic, no answer", Result(TSyncRunEnd::NoAnswer, true), Settings(), L"",
         L"Error: Time out", true, L""},
        {"first automatic run, no answer", Result(TSyncRunEnd::NoAnswer, true, true), Settings(),
         L"Auto synchronization: " + box, L"", false, L""},
        {"declined", Result(TSyncRunEnd::Declined, false), Settings(), L"", L"", false, L""},
        {"manual, adjusted", Result(TSyncRunEnd::Adjusted, false, false, -2.5 * Second), Settings(),
         L"", L"", false,
         L"Time adjusted (New time: 10:30:15 AM), local clock inaccuracy: -2s 500ms"},
        {"manual, within the threshold", Result(TSyncRunEnd::NotNeeded, false, false, 5 * Ms),
         Settings(), L"", L"", false, L"No adjustment needed, local clock inaccuracy: < 20ms"},
        {"automatic, adjusted with an offset",
         Result(TSyncRunEnd::Adjusted, true, false, 3 * Second), Settings(Hour), L"",
         L"Time adjusted (local clock inaccuracy: +3s 0ms, custom clock offset: +01:00)", false,
         L"Time adjusted (New time: 10:30:15 AM), local clock inaccuracy: +3s 0ms (custom clock "
         L"offset: +01:00)"},
        {"automatic, nothing to adjust", Result(TSyncRunEnd::NotNeeded, true, false, 10 * Ms),
         Settings(), L"", L"No adjustment needed (local clock inaccuracy: < 20ms)", false,
         L"No adjustment needed, local clock inaccuracy: < 20ms"},
        // The service's refusal reads with the prefix once, in the box and in the log.
        {"automatic, failed",
         Result(TSyncRunEnd::Failed, true, false, 10 * Second, L"Privilege not held."), Settings(),
         L"Error adjusting system time: Privilege not held.", L"Error: Privilege not held.", true,
         L"Error adjusting system time: Privilege not held."},
        {"manual, failed without a reason", Result(TSyncRunEnd::Failed, false, false, 10 * Second),
         Settings(), L"Error adjusting system time: unknown", L"", false,
         L"Error adjusting system time: unknown"},
    };
    // Corrections of 5 ms and 10 ms are both reported as "< 20ms".
    for (const auto &c : cases) {
        TSyncRunReport report = ReportSyncRun(c.result, c.settings);
        EXPECT_EQ(report.Message, c.message) << c.what;
        EXPECT_EQ(report.Balloon, c.balloon) << c.what;
        EXPECT_EQ(report.BalloonIsError, c.balloonIsError) << c.what;
        EXPECT_EQ(report.LogLine, c.logLine) << c.what;
    }
}

TEST(SyncReports, SettingsSilenceBalloonsAndLogLines) {
    TSyncRunResult notNeeded = Result(TSyncRunEnd::NotNeeded, true, false, 10 * Ms);
    TSyncRunResult failed = Result(TSyncRunEnd::Failed, true, false, 0, L"No rights.");
    TSyncReportSettings s = Settings();
    s.BalloonOnNoAdjustment = false;
    EXPECT_EQ(ReportSyncRun(notNeeded, s).Balloon, L"");
    s = Settings();
    // With only BalloonOnNoAdjustment off, or only BalloonOnSuccess off, the no-adjustment balloon
    // stays silent.
    s.BalloonOnSuccess = false; // the no-adjustment balloon needs both
    EXPECT_EQ(ReportSyncRun(notNeeded, s).Balloon, L"");
    s = Settings();
    s.ShowBalloon = false;
    // A failure balloon needs both ShowBalloon and BalloonOnError.
    EXPECT_EQ(ReportSyncRun(failed, s).Balloon, L"");
    s.BalloonOnError = false;
    s.ShowBalloon = true;
    EXPECT_EQ(ReportSyncRun(failed, s).Balloon, L"");

    s = Settings();
    s.WriteOnErrorOnly = true;
    // WriteOnErrorOnly drops the no-adjustment line but keeps the failure line; CreateLog off then
    // drops that line too.
    EXPECT_EQ(ReportSyncRun(notNeeded, s).LogLine, L"");
    EXPECT_EQ(ReportSyncRun(failed, s).LogLine, L"Error adjusting system time: No rights.");
    s.CreateLog = false;
    EXPECT_EQ(ReportSyncRun(failed, s).LogLine, L"");

    // In all four cases a line is written only when the second argument is true, and, when the
    // third is true, the first must be true as well.
    EXPECT_TRUE(WritesLogLine(true, true, true));
    EXPECT_FALSE(WritesLogLine(false, true, true));
    EXPECT_TRUE(WritesLogLine(false, true, false));
    EXPECT_FALSE(WritesLogLine(true, false, false));
}
