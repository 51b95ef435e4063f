#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "peers/DayTimePeers.h"
#include "support/ProcessMemory.h"
#include "support/Pump.h"
#include "timesync/DayTimeClient.h"
#include "timesync/DayTimeLine.h"
#include "timesync/TimeServerUtils.h"

using namespace DayTimePeers;
using TimeServerUtils::TTimeServer;

namespace {
struct TServerFixture {
    TTimeServer Server;
    std::vector<std::wstring> Connects;
    const int Port;
    // Each test has a port of its own, so that the tests can run side by side.
    explicit TServerFixture(int port, const wchar_t *masks = L"127.0.0.1") : Port(port) {
        Server.SetPort(port);
        Server.SetAllowedIPs(masks);
        Server.OnClientConnect = [this](TTimeServer &, const std::wstring &ip, bool &) {
            Connects.push_back(ip);
        };
        Server.SetActive(true);
    }
};

// The line of a raw answer, checked for its frame: CR LF, the line, LF.
bool ParseAnswer(const std::string &text, TDateTime &utc) {
    if (text.size() < 4 || text.compare(0, 2, "\r\n") != 0 || text.back() != '\n') return false;
    return ParseDayTimeLine(text, utc);
}
} // namespace

TEST(TimeServer, AnswersPlainClientsAtOnceAndExactlyOnce) {
    TServerFixture f(ServerPort);
    struct {
        const char *name;
        std::string request;
        bool afterAnswer;
    } cases[] = {
        {"client only listens", "", false},
        {"client sends a request first", "\r\n", false},
        {"client sends after the answer", "GET / HTTP/1.0\r\n\r\n", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TRawAnswer answer;
        RunWhilePumping(
            [&] { answer = RawDayTime("127.0.0.1", f.Port, c.request, c.afterAnswer); });
        ASSERT_TRUE(answer.Connected);
        TDateTime utc;
        ASSERT_TRUE(ParseAnswer(answer.Text, utc)) << answer.Text;
        EXPECT_EQ(answer.Text.find("UTC(NIST)"), answer.Text.rfind("UTC(NIST)")) << answer.Text;
        // Written after the connect and before it arrived (the line has whole milliseconds).
        EXPECT_GE(utc, answer.ConnectUTC - 2 * OneMs);
        EXPECT_LE(utc, answer.FirstDataUTC + 2 * OneMs);
        // Sent as soon as the connection is up, without waiting for a request.
        EXPECT_LE(answer.FirstDataMs, 50u);
        // The connection stays open half a second after the answer, and what the client sent
        // was read: the close is orderly, not a reset.
        EXPECT_GE(answer.ClosedMs - answer.FirstDataMs, 450u);
        EXPECT_LE(answer.ClosedMs - answer.FirstDataMs, 1500u);
        EXPECT_TRUE(answer.ClosedCleanly);
    }
    EXPECT_EQ(f.Connects, std::vector<std::wstring>(3, L"127.0.0.1"));
}

TEST(TimeServer, RefusedClientGetsNothingAndIsClosedAtOnce) {
    TServerFixture f(ServerPort + 1, L"127.0.0.1");
    TRawAnswer refused, allowed;
    RunWhilePumping([&] {
        refused = RawDayTime("127.0.0.2", f.Port, "");
        allowed = RawDayTime("127.0.0.1", f.Port, "\r\n");
    });
    ASSERT_TRUE(refused.Connected);
    EXPECT_EQ(refused.Text, "");
    EXPECT_LT(refused.ClosedMs, 300u); // an answered client stays 500 ms
    TDateTime utc;
    EXPECT_TRUE(ParseAnswer(allowed.Text, utc));
    EXPECT_EQ(f.Connects, (std::vector<std::wstring>{L"127.0.0.2", L"127.0.0.1"}));
}

TEST(TimeServer, ConnectHandlerDecidesOverTheMasks) {
    TServerFixture f(ServerPort + 2, L"127.0.0.1");
    f.Server.OnClientConnect = [](TTimeServer &, const std::wstring &ip, bool &drop) {
        drop = ip != L"127.0.0.2"; // the other way round
    };
    TRawAnswer second, first;
    RunWhilePumping([&] {
        second = RawDayTime("127.0.0.2", f.Port, "\r\n");
        first = RawDayTime("127.0.0.1", f.Port, "\r\n");
    });
    TDateTime utc;
    EXPECT_TRUE(ParseAnswer(second.Text, utc));
    EXPECT_EQ(first.Text, "");

    // A failing handler drops its client; the server goes on.
    int calls = 0;
    f.Server.OnClientConnect = [&](TTimeServer &, const std::wstring &, bool &) {
        if (calls++ == 0) throw Exception(L"handler failed");
    };
    RunWhilePumping([&] {
        first = RawDayTime("127.0.0.1", f.Port, "\r\n");
        second = RawDayTime("127.0.0.1", f.Port, "\r\n");
    });
    EXPECT_EQ(first.Text, "");
    EXPECT_TRUE(ParseAnswer(second.Text, utc));
}

TEST(TimeServer, ConcurrentClientsAreAnsweredSideBySide) {
    // With a blocking pause per answer the last of these would wait for all the others.
    TServerFixture f(ServerPort + 3);
    constexpr int Clients = 12;
    std::vector<TRawAnswer> answers(Clients);
    DWORD start = GetTickCount();
    RunWhilePumping([&] {
        std::vector<std::thread> threads;
        for (int i = 0; i < Clients; ++i)
            threads.emplace_back([&, i] {
                answers[static_cast<size_t>(i)] =
                    RawDayTime("127.0.0.1", f.Port, i % 2 ? "\r\n" : "");
            });
        for (auto &t : threads)
            t.join();
    });
    DWORD total = GetTickCount() - start;
    for (const auto &a : answers) {
        TDateTime utc;
        EXPECT_TRUE(ParseAnswer(a.Text, utc)) << a.Text;
        EXPECT_LE(a.FirstDataMs, 500u);
    }
    EXPECT_LT(total, 3000u); // one after the other: over 7 s
    // Closed connections are released.
    EXPECT_TRUE(PumpUntil([&] { return f.Server.ConnectionCount() == 0; }));
}

// A client that never stops sending keeps the server's messages coming without a break, so
// WM_TIMER never comes: it is still closed half a second after its answer, and what it sends is
// read in bounded pieces and dropped.
TEST(TimeServer, AClientThatNeverStopsSendingIsClosedOnTime) {
    TServerFixture f(ServerPort + 8);
    DWORD closedMs = 0;
    int error = 0;
    // A first client puts the code, the heap and a thread of its own in place.
    RunWhilePumping([&] { RawDayTime("127.0.0.1", f.Port, "\r\n"); });
    const TProcessMemory before = ProcessMemory();
    RunWhilePumping([&] {
        TWinSockSession winsock;
        TSocketHandle s(socket(AF_INET, SOCK_STREAM, IPPROTO_TCP));
        DWORD timeout = 5000;
        setsockopt(s.Get(), SOL_SOCKET, SO_SNDTIMEO, reinterpret_cast<const char *>(&timeout),
                   sizeof(timeout));
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_port = htons(static_cast<u_short>(f.Port));
        to.sin_addr.s_addr = inet_addr("127.0.0.1");
        if (connect(s.Get(), reinterpret_cast<sockaddr *>(&to), sizeof(to)) != 0) return;
        const DWORD start = GetTickCount();
        const std::string chunk(64 * 1024, 'x');
        while (GetTickCount() - start < 5000)
            if (send(s.Get(), chunk.data(), static_cast<int>(chunk.size()), 0) < 0) {
                error = WSAGetLastError();
                break;
            }
        closedMs = GetTickCount() - start;
    });
    const TProcessMemory after = ProcessMemory();
    EXPECT_NE(error, 0);
    EXPECT_NE(error, WSAETIMEDOUT);
    EXPECT_GE(closedMs, 450u);
    EXPECT_LT(closedMs, 1500u);
    EXPECT_LT(after.PrivateBytes, before.PrivateBytes + (1u << 20));
    EXPECT_LT(after.WorkingSet, before.WorkingSet + (1u << 20));
    EXPECT_TRUE(PumpUntil([&] { return f.Server.ConnectionCount() == 0; }));
}

TEST(TimeServer, OwnClientMeasuresItsOwnClock) {
    TServerFixture f(ServerPort + 4);
    struct {
        const char *name;
        const wchar_t *host;
        const wchar_t *proxy;
    } cases[] = {
        {"direct by address", L"127.0.0.1", L""},
        {"direct by name", L"localhost", L""},
        {"through squid", L"127.0.0.1", ProxyHost},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TTimeClient client;
        client.Host = c.host;
        client.Port = f.Port;
        client.ProxyHost = c.proxy;
        client.ProxyPort = ProxyPort;
        client.TimeOut = 2000;
        double inaccuracy = 1;
        ASSERT_TRUE(client.Query(inaccuracy));
        EXPECT_LT(client.TimeConsumed(), 1000u);
        // The client takes the midpoint of its wait as the moment the line was written; the
        // error is at most half the wait. Directly the server answers as the connection is
        // made, the same machine's clock reads as exact.
        double bound = *c.proxy ? client.TimeConsumed() / 2.0 + 5 : 10;
        EXPECT_LT(std::abs(inaccuracy), bound * OneMs) << inaccuracy / OneMs << " ms";
    }
}

TEST(TimeServer, PortInUseRaises) {
    TServerFixture f(ServerPort + 5);
    TTimeServer second;
    second.SetPort(f.Port);
    EXPECT_THROW(second.SetActive(true), ESocketError);
    EXPECT_FALSE(second.Active());
    f.Server.SetActive(false);
    EXPECT_FALSE(f.Server.Active());
    second.SetActive(true);
    EXPECT_TRUE(second.Active());
}

TEST(TimeServer, AllowedIPsReportsBadEntries) {
    TTimeServer server;
    EXPECT_EQ(server.AllowedIPs(), TTimeServer::DefaultAllowedIPs);
    EXPECT_FALSE(server.AllowedIPsStored());
    EXPECT_EQ(server.Port(), 13);
    EXPECT_FALSE(server.Active());
    std::vector<std::wstring> errors;
    server.OnMaskError = [&](TTimeServer &, const std::wstring &mask) { errors.push_back(mask); };
    server.SetAllowedIPs(L"10.1.1, 127.0.0.1,10.1.1.300");
    EXPECT_EQ(errors, (std::vector<std::wstring>{L"10.1.1", L"10.1.1.300"}));
    EXPECT_EQ(server.AllowedIPs(), L"127.0.0.1");
    EXPECT_TRUE(server.AllowedIPsStored());
}
