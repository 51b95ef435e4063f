// The test run of the dialog: response times into the cache and the rows, "(timeout)" for a
// server that did not answer, the log lines, and nothing else touched.
#include <gtest/gtest.h>

#include <map>

#include "SyncDialogFixture.h"
#include "app/AutoSync.h"
#include "app/SyncReports.h"
#include "app/TsListView.h"
#include "classlib/ListView.h"
#include "controls/ListViewEx.h"
#include "foundation/AppIni.h"
#include "foundation/LanguageConsts.h"

namespace {

// The response-time column of each row, by host.
std::map<std::wstring, std::wstring> ShownTimes(TTsListView &view) {
    std::map<std::wstring, std::wstring> times;
    TListItems &items = view.ListViewEx1->Items();
    for (int i = 0; i < items.Count(); ++i)
        times[items[i]->Caption()] = items[i]->CellText(2);
    return times;
}

std::vector<std::wstring> TestLines(const std::vector<std::wstring> &lines) {
    std::vector<std::wstring> kept;
    for (const std::wstring &line : lines)
        if (line.find(L"Ping") != std::wstring::npos) kept.push_back(line);
    return kept;
}

} // namespace

TEST_F(SyncDialogTest, ATestStoresResponseTimesAndTimeOutsAndTouchesNothingElse) {
    Sntp.Results[L"a.example"] = TFakeTimeQuery::Answer(0.5, 35);
    Sntp.Results[L"c.example"] = TFakeTimeQuery::Answer(-2, 120);
    LastSyncDate = EncodeDateTime(2026, 12, 1, 8, 0, 0, 0);
    WriteLastSyncDate(LastSyncDate);
    Open();
    TTimeServers servers;
    servers.Assign(&Cfg->Sync.ActiveSntpServers);
    Dialog->PrepareRun(rmTestSelected, &servers);
    Dialog->ExecuteRun();
    const std::map<std::wstring, std::wstring> shown = ShownTimes(*Dialog->TsListView1);
    EXPECT_TRUE(Dialog->PingResultsChanged());

    EXPECT_EQ(TimeServersPingTime().GetPingTime(L"a.example"), 35);
    EXPECT_EQ(TimeServersPingTime().GetPingTime(L"b.example"), PingTimeTimedOut);
    EXPECT_EQ(TimeServersPingTime().GetPingTime(L"c.example"), 120);
    EXPECT_EQ(AppIni->ReadInteger(L"Time Servers Ping Time", L"b.example", 0), PingTimeTimedOut);
    const std::map<std::wstring, std::wstring> expected = {
        {L"a.example", L"35"}, {L"b.example", L"(timeout)"}, {L"c.example", L"120"}};
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(TestLines(LogLines()),
              (std::vector<std::wstring>{L"Time server a.example - Ping OK (Ping time: 35)",
                                         L"Time server: b.example - Ping fail",
                                         L"Time server c.example - Ping OK (Ping time: 120)"}));
    EXPECT_TRUE(User->Messages.empty());
    EXPECT_TRUE(User->Adjustments.empty());
    EXPECT_TRUE(Clock.Sets.empty());
    EXPECT_EQ(ReadLastSyncDate(), LastSyncDate);
    EXPECT_FALSE(AppIni->ValueExists(L"Config", L"Force Adjust Prompt"));
}

TEST_F(SyncDialogTest, ATestWithoutAnswersWarnsAndATestDuringARunWaits) {
    // The test as the user makes it: the dialog comes up, Go, then Close.
    ShowsTheDialog();
    Open();
    TTimeServers servers;
    servers.Assign(&Cfg->Sync.ActiveSntpServers);
    User->OnSyncDialog = TSyncUser::GoThenClose();
    EXPECT_TRUE(Dialog->TestServers(servers));
    EXPECT_EQ(User->Messages, std::vector<std::wstring>{GetLocalizedText(SCantPing) + L" " +
                                                        GetLocalizedText(SPossibleReasons)});

    // While a background run asks its servers, a test only brings the dialog forward.
    Sntp = TFakeTimeQuery(true);
    bool tested = true;
    Sntp.During = [&](const TTimeQueryRequest &) {
        if (Sntp.Requests.size() == 1) tested = Dialog->TestServers(servers);
    };
    Dialog->StartSync(true, false, true, true);
    EXPECT_FALSE(tested);
    EXPECT_EQ(Sntp.Requests.size(), 3u) << "only the run's own queries";
}
