// Synchronization runs through the dialog, with scripted servers: what the user sees (the
// adjustment dialog, message boxes, balloons), what the clock records and what the log says.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <optional>

#include "SyncDialogFixture.h"
#include "app/SyncReports.h"
#include "app/SyncResults.h"
#include "classlib/StdCtrls.h"
#include "foundation/AppIni.h"
#include "foundation/LanguageConsts.h"
#include "support/ButtonClicks.h"

namespace {

// Builds expected message text through the same localization lookup the program uses, so the
// expected box text follows the active language table.
std::wstring T(const wchar_t *constant) {
    return GetLocalizedText(constant);
}

const std::wstring Silent = L"silent";

// The log without the lines of each server's connection.
std::vector<std::wstring> WithoutConnecting(const std::vector<std::wstring> &lines) {
    // Keeps the remaining lines in order; rfind with start 0 is a starts-with test, so only lines
    // beginning with "Direct connection via" are dropped.
    std::vector<std::wstring> kept;
    for (const std::wstring &line : lines)
        if (line.rfind(L"Direct connection via", 0) != 0) kept.push_back(line);
    return kept;
}

// "Time adjusted (New time: 12:30:45), rest" -> "Time adjusted (New time: *), rest".
std::wstring MaskNewTime(const std::wstring &line) {
    // A line without this prefix is returned unchanged, so lines of other kinds compare as they
    // are.
    const std::wstring head = L"Time adjusted (New time: ";
    if (line.rfind(head, 0) != 0) return line;
    // The search starts after the prefix and replaces only the time, e.g. "Time adjusted (New
    // time: 12:30:45), local clock inaccuracy: +2s 0ms" becomes "Time adjusted (New time: *),
    // local clock inaccuracy: +2s 0ms"; without "), " the line stays whole and fails the
    // comparison.
    size_t end = line.find(L"), ", head.size());
    return end == std::wstring::npos ? line : head + L"*" + line.substr(end);
}

} // namespace

// Each case runs a manual run in the fixture's dialog, then checks the adjustment dialog, the
// clock's corrections, the message boxes and the log against the case.
TEST_F(SyncDialogTest, ManualRunsAskFirstAndReportWhatHappened) {
    struct Case {
        const char *name;
        // A host missing from the map gets no scripted answer, so the fake stays silent for it and
        // the log shows "Sync fail".
        std::map<std::wstring, double> seconds; // answers by host; others are silent
        bool accept;
        // std::nullopt means no adjustment dialog may appear; a field set to "*" is not compared.
        std::optional<TAdjustShown> shown; // the adjustment dialog, when it comes
        std::vector<long long> corrections;
        std::vector<std::wstring> messages;
        std::vector<std::wstring> log; // connecting lines left out, "New time" masked
    } cases[] = {
        {"two seconds ahead, accepted",
         {{L"a.example", 2.0}},
         true,
         TAdjustShown{L"", L"+2 second(s) 0 ms", L"*"},
         {2000},
         {},
         {L"Time server a.example - Sync Ok (Local clock inaccuracy: +2s 0ms)",
          L"Time server b.example - Sync fail", L"Time server c.example - Sync fail",
          L"Time adjusted (New time: *), local clock inaccuracy: +2s 0ms"}},
        {"cancelled: nothing changes and no result line",
         {{L"a.example", 2.0}},
         false,
         TAdjustShown{L"", L"+2 second(s) 0 ms", L"*"},
         {},
         {},
         {L"Time server a.example - Sync Ok (Local clock inaccuracy: +2s 0ms)",
          L"Time server b.example - Sync fail", L"Time server c.example - Sync fail"}},
        {"5 ms is within the threshold",
         {{L"a.example", 0.005}, {L"b.example", 0.005}, {L"c.example", 0.005}},
         true,
         TAdjustShown{L"", L"Less than 1/50s (20ms)", L"No adjustment required"},
         {},
         {},
         {L"Time server a.example - Sync Ok (Local clock inaccuracy: +5ms)",
          L"Time server b.example - Sync Ok (Local clock inaccuracy: +5ms)",
          L"Time server c.example - Sync Ok (Local clock inaccuracy: +5ms)",
          L"No adjustment needed, local clock inaccuracy: < 20ms"}},
        {"one server far off: the median is shown, the log keeps its own answer",
         {{L"a.example", 0.005}, {L"b.example", 10}, {L"c.example", 0.005}},
         true,
         TAdjustShown{L"", L"Less than 1/50s (20ms)", L"No adjustment required"},
         {},
         {},
         {L"Time server a.example - Sync Ok (Local clock inaccuracy: +5ms)",
          L"Time server b.example - Sync Ok (Local clock inaccuracy: +10s 0ms)",
          L"Time server c.example - Sync Ok (Local clock inaccuracy: +5ms)",
          L"No adjustment needed, local clock inaccuracy: < 20ms"}},
        {"silent servers: the box, one failure line each",
         {},
         true,
         std::nullopt,
         {},
         {T(SCantAdjustTime) + L" " + T(SPossibleReasons)},
         {L"Time server a.example - Sync fail", L"Time server b.example - Sync fail",
          L"Time server c.example - Sync fail"}},
    };
    for (const Case &c : cases) {
        // SCOPED_TRACE adds the case name to every failure reported in this iteration.
        SCOPED_TRACE(c.name);
        NextCase();
        for (const auto &[host, seconds] : c.seconds)
            Sntp.Results[host] = TFakeTimeQuery::Answer(seconds);
        Open();
        // The scripted user's reply to the adjustment question; false is the cancel case, which
        // expects no correction and no result line.
        User->Answers[TSyncQuestion::Adjustment] = c.accept;
        ManualRun();

        EXPECT_FALSE(Dialog->Visible());
        EXPECT_FALSE(Dialog->IsBusy());
        // All three servers are asked even when the first answers, since the result is their
        // median, not the first answer.
        EXPECT_EQ(Sntp.Requests.size(), 3u) << "every server is asked";
        EXPECT_EQ(CorrectionsMs(), c.corrections);
        EXPECT_EQ(User->Messages, c.messages);
        // ASSERT returns from the whole test, so a wrong dialog count also skips the remaining
        // cases; it guards the index on the next lines.
        ASSERT_EQ(User->Adjustments.size(), c.shown ? 1u : 0u);
        if (c.shown) {
            const TAdjustShown &shown = User->Adjustments[0];
            EXPECT_EQ(shown.Reason, c.shown->Reason);
            // The accepted case leaves the suggested time as "*", since it depends on the moment
            // of the run.
            if (c.shown->Inaccuracy != L"*") {
                EXPECT_EQ(shown.Inaccuracy, c.shown->Inaccuracy);
            }
            if (c.shown->SuggestedTime != L"*") {
                EXPECT_EQ(shown.SuggestedTime, c.shown->SuggestedTime);
            }
        }
        std::vector<std::wstring> log = WithoutConnecting(LogLines());
        // Checked first so that c.log[i] stays in range in the loop below.
        ASSERT_EQ(log.size(), c.log.size());
        for (size_t i = 0; i < log.size(); ++i)
            if (c.log[i] != L"*") {
                EXPECT_EQ(MaskNewTime(log[i]), c.log[i]);
            }
        EXPECT_TRUE(Tray->Balloons.empty()) << "manual runs show no balloon";
    }
}

// Each case runs in the background and checks the clock's corrections, the tray balloons and any
// adjustment dialog; e.g. answers 0.3, 0.1 and -0.1 s have the median 0.1 s, above the 20 ms
// threshold, so 100 ms is corrected.
TEST_F(SyncDialogTest, AutomaticRunsCorrectSilentlyOrAskAtTheWarningThreshold) {
    struct Case {
        const char *name;
        // NAN leaves that host without a scripted answer, so it stays silent.
        std::vector<double> seconds; // a, b, c; NAN for silent
        bool balloonOnNoAdjustment;
        // Zero turns WarnOnLargeInaccuracy off; otherwise a median at or above this many seconds
        // brings the adjustment dialog, as in the 45 s case with 30.
        int warnSeconds; // 0: no warning
        std::vector<long long> corrections;
        std::vector<std::wstring> balloons;
        std::vector<std::wstring> reasons; // of adjustment dialogs
        // Empty in the no-answer case: the log then holds only the three failure lines.
        std::wstring resultLine;           // "New time" masked; empty: none
    } cases[] = {
        {"the answers combine by their median",
         {0.3, 0.1, -0.1},
         true,
         0,
         {100},
         {L"Time adjusted (local clock inaccuracy: +100ms)"},
         {},
         L"Time adjusted (New time: *), local clock inaccuracy: +100ms"},
        {"one server 10 s off does not move the clock",
         {0, 10, 0},
         true,
         0,
         {},
         {L"No adjustment needed (local clock inaccuracy: < 20ms)"},
         {},
         L"No adjustment needed, local clock inaccuracy: < 20ms"},
        {"10 ms needs no correction",
         {0.01, 0.01, 0.01},
         true,
         0,
         {},
         {L"No adjustment needed (local clock inaccuracy: < 20ms)"},
         {},
         L"No adjustment needed, local clock inaccuracy: < 20ms"},
        {"the no-adjustment balloon is optional",
         {0.01, 0.01, 0.01},
         false,
         0,
         {},
         {},
         {},
         L"No adjustment needed, local clock inaccuracy: < 20ms"},
        {"40 ms is corrected",
         {0.04, 0.04, 0.04},
         true,
         0,
         {40},
         {L"Time adjusted (local clock inaccuracy: +40ms)"},
         {},
         L"Time adjusted (New time: *), local clock inaccuracy: +40ms"},
        {"45 s reaches a warning threshold of 30 s",
         {45, 45, 45},
         true,
         30,
         {45000},
         {L"Time adjusted (local clock inaccuracy: +45s 0ms)"},
         {L"There is a more than 30 second(s) difference detected. Please check the "
          L"adjustment:"},
         L"Time adjusted (New time: *), local clock inaccuracy: +45s 0ms"},
        {"no answer: the error balloon, no box",
         {NAN, NAN, NAN},
         true,
         0,
         {},
         {L"Error: Time out"},
         {},
         L""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        NextCase();
        const wchar_t *hosts[] = {L"a.example", L"b.example", L"c.example"};
        // Indexes hosts by position, so a case lists at most three values, for a, b and c in that
        // order.
        for (size_t i = 0; i < c.seconds.size(); ++i)
            if (!std::isnan(c.seconds[i]))
                Sntp.Results[hosts[i]] = TFakeTimeQuery::Answer(c.seconds[i]);
        Cfg->Sync.BalloonOnNoAdjustment = c.balloonOnNoAdjustment;
        Cfg->Sync.WarnOnLargeInaccuracy = c.warnSeconds != 0;
        Cfg->Sync.WarnThreshold = c.warnSeconds;
        Cfg->Sync.WarnThresholdUnit = durSeconds;
        Open();
        // The run finishes inside this call, so its effects are checked directly afterwards
        // without pumping messages.
        Dialog->StartSync(true, false, true, true);

        EXPECT_FALSE(Dialog->Visible()) << "a background run stays hidden";
        EXPECT_FALSE(Dialog->IsBusy());
        EXPECT_EQ(CorrectionsMs(), c.corrections);
        std::vector<std::wstring> balloons;
        // Every balloon must carry the application's title, whatever its text.
        for (const auto &b : Tray->Balloons) {
            balloons.push_back(b.Text);
            EXPECT_EQ(b.Title, L"Orvix Synchronization");
        }
        EXPECT_EQ(balloons, c.balloons);
        std::vector<std::wstring> reasons;
        for (const TAdjustShown &shown : User->Adjustments)
            reasons.push_back(shown.Reason);
        EXPECT_EQ(reasons, c.reasons);
        EXPECT_TRUE(User->Messages.empty());
        std::vector<std::wstring> log = WithoutConnecting(LogLines());
        // One server line per host, Ok or fail, plus a single result line when the case expects
        // one.
        ASSERT_EQ(log.size(), 3u + (c.resultLine.empty() ? 0 : 1));
        if (!c.resultLine.empty()) {
            EXPECT_EQ(MaskNewTime(log.back()), c.resultLine);
        }
    }
}

// The marker of "no result" is an ordinary double, so an answer with exactly that value must still
// count as a result and travel on to the clock.
TEST_F(SyncDialogTest, AnAnswerEqualToTheNoResultValueIsStillAnAnswer) {
    SetServers({L"a.example"});
    // The marker is in days, like the results, and the fake's answer is in seconds, hence the
    // factor 86400; the median of one answer then equals the marker itself.
    Sntp.Results[L"a.example"] = TFakeTimeQuery::Answer(TSyncResults::NoResultValue * 86400);
    Open();
    Dialog->StartSync(true, false, true, true);

    // The clock setter refuses so large a correction; the same reason appears in the message box,
    // the balloon and the last log line, and the clock records no set.
    const std::wstring reason = L"The correction is larger than 100 years.";
    EXPECT_EQ(User->Messages, std::vector<std::wstring>{L"Error adjusting system time: " + reason});
    ASSERT_EQ(Tray->Balloons.size(), 1u);
    EXPECT_EQ(Tray->Balloons[0].Text, L"Error: " + reason);
    EXPECT_TRUE(Clock.Sets.empty());
    std::vector<std::wstring> log = LogLines();
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back(), L"Error adjusting system time: " + reason);
}

TEST_F(SyncDialogTest, ASynchronizeDuringABackgroundRunShowsItAndTheUserConfirmsItsResult) {
    ShowsTheDialog();
    for (const wchar_t *host : {L"a.example", L"b.example", L"c.example"})
        Sntp.Results[host] = TFakeTimeQuery::Answer(2);
    // Only the request to a.example starts the manual sync, so the later requests to b and c do
    // not start it again.
    Sntp.During = [&](const TTimeQueryRequest &request) {
        // The user presses Synchronize while the hidden run asks its first server.
        if (request.Host == L"a.example") Dialog->StartSync(false, false, true, true);
    };
    bool visibleAtTheEnd = false;
    User->OnSyncDialog = [&](TSyncDialog &dialog) {
        // Close is clicked only once the run is over and the result has been handled, so the
        // adjustment dialog has already come and gone.
        if (!dialog.Running() && !dialog.IsBusy()) {
            visibleAtTheEnd = true;
            PostButtonClick(dialog.Button2);
        }
    };
    Open();
    Dialog->StartSync(true, false, true, true);
    // The background StartSync returns while the dialog is still shown; pumping lets the run end
    // and the posted Close click arrive.
    ASSERT_TRUE(PumpApplicationUntil([&] { return !Dialog->Visible(); }));

    EXPECT_TRUE(visibleAtTheEnd) << "the run ends in view and the user closes it";
    ASSERT_EQ(User->Adjustments.size(), 1u) << "the result goes through the adjustment dialog";
    EXPECT_EQ(User->Adjustments[0].Reason, L"");
    // Each server answers 2 s ahead, so the median is 2 s and the accepted correction 2000 ms.
    EXPECT_EQ(CorrectionsMs(), std::vector<long long>{2000});
    EXPECT_TRUE(Tray->Balloons.empty()) << "it counts as a manual run";
    // Only three requests: pressing Synchronize during the run shows the same run and asks no
    // server a second time.
    EXPECT_EQ(Sntp.Requests.size(), 3u);
}
