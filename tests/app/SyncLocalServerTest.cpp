// The program's own DayTime server for the local network, as the dialog runs it: allowed
// clients get the time, refused ones are logged, and a server that cannot start is reported.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "SyncDialogFixture.h"
#include "app/TsListView.h"
#include "classlib/Application.h"
#include "timesync/DayTimeQuery.h"
#include "timesync/TimeServerUtils.h"

namespace {

// Ports of this test program's servers (other test programs use 10013-10021).
constexpr int ServerPort = 10031;
constexpr int TakenPort = 10032;
constexpr int LocalPort = 10033;

TTimeQueryResult AskLocalServer(int port) {
    TDayTimeQuery query;
    TTimeQueryRequest request;
    request.Host = L"127.0.0.1";
    request.Port = port;
    request.TimeOut = 2000;
    return query.Query(request);
}

bool Contains(const std::vector<std::wstring> &lines, const std::wstring &line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

} // namespace

TEST_F(SyncDialogTest, TheLocalNetworkServerAnswersAllowedClientsAndLogsRefusedOnes) {
    TSyncCfg &sync = Cfg->Sync;
    sync.ActAsServer = true;
    sync.ServerPort = ServerPort;
    sync.AllowedIPs = L"127.0.0.1";
    sync.LogServerAccess = true;
    Open();
    ASSERT_TRUE(Dialog->TimeServer1().Active());

    TTimeQueryResult answer = AskLocalServer(ServerPort);
    ASSERT_TRUE(answer.Answered());
    EXPECT_LT(std::fabs(answer.Inaccuracy * 86400), 1.0) << "our own clock, within a second";
    EXPECT_TRUE(Contains(LogLines(), L"Connection to local server from 127.0.0.1"));

    sync.AllowedIPs = L"10.*.*.*";
    Dialog->RestartTimeServer();
    EXPECT_FALSE(AskLocalServer(ServerPort).Answered());
    EXPECT_TRUE(Contains(LogLines(), L"Connection to local server from 127.0.0.1, request denied, "
                                     L"access from this IP is not allowed"));

    sync.ActAsServer = false;
    Dialog->RestartTimeServer();
    EXPECT_FALSE(Dialog->TimeServer1().Active());
    EXPECT_TRUE(User->Messages.empty());
}

TEST_F(SyncDialogTest, ALocalNetworkServerThatCannotStartIsReportedNotSwallowed) {
    TimeServerUtils::TTimeServer other;
    other.SetPort(TakenPort);
    other.SetActive(true);
    TSyncCfg &sync = Cfg->Sync;
    sync.ActAsServer = true;
    sync.ServerPort = TakenPort;
    Open();
    EXPECT_FALSE(Dialog->TimeServer1().Active());
    ASSERT_TRUE(PumpApplicationUntil([&] { return !User->Messages.empty(); }));
    const std::wstring head = L"Can't start the time server for the local network on port 10032: ";
    EXPECT_EQ(User->Messages[0].substr(0, head.size()), head) << User->Messages[0];
    EXPECT_GT(User->Messages[0].size(), head.size()) << "with the system's reason";
    EXPECT_TRUE(Contains(LogLines(), User->Messages[0]));

    // Free again, the next restart starts it and reports nothing.
    other.SetActive(false);
    User->Messages.clear();
    Dialog->RestartTimeServer();
    EXPECT_TRUE(Dialog->TimeServer1().Active());
    Application->ProcessMessages(); // a failure would be posted, then shown
    EXPECT_TRUE(User->Messages.empty());
}

TEST_F(SyncDialogTest, InLocalModeTheOneRowIsTheLocalServer) {
    TSyncCfg &sync = Cfg->Sync;
    sync.UseSntp = false;
    sync.UseLocalServer = true;
    sync.SetLocalServerHost(L"127.0.0.1");
    sync.LocalServerPort = LocalPort;
    sync.ActAsServer = true;
    sync.ServerPort = LocalPort;
    sync.AllowedIPs = L"127.0.0.1";
    Open();
    Dialog->SetTimeQueries(nullptr, nullptr);
    ASSERT_TRUE(Dialog->TimeServer1().Active());

    // Our own server answers an automatic run with our own clock: nothing to correct.
    Dialog->StartSync(true, false, true, true);
    EXPECT_EQ(Dialog->TsListView1->Count(), 1);
    EXPECT_EQ(Dialog->TsListView1->HostAt(0), L"127.0.0.1");
    ASSERT_EQ(Dialog->RunServers().Count(), 1);
    EXPECT_EQ(Dialog->RunServers().GetItem(0)->Location(), L"(Local server)");
    std::vector<std::wstring> log = LogLines();
    ASSERT_GE(log.size(), 3u);
    EXPECT_EQ(log[0], L"Connecting to local server at 127.0.0.1:10033");
    EXPECT_EQ(log.back(), L"No adjustment needed, local clock inaccuracy: < 100ms");
    EXPECT_TRUE(Clock.Sets.empty());

    // Down, a manual run says which step failed and ends.
    sync.ActAsServer = false;
    Dialog->RestartTimeServer();
    ManualRun();
    EXPECT_EQ(User->Messages, std::vector<std::wstring>{L"Can't connect to local server"});
    EXPECT_TRUE(User->Adjustments.empty());
}
