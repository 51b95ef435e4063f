/*
 * Runs the DayTime time client against local fixture servers and proxies. It checks that the
 * offset is measured correctly both directly and through relays. It checks clean failure on
 * malformed, slow, silent or flooding answers, a time-out counted from the start of the query,
 * cancellation from the progress event at each stage, and the refusal of a nested query. RunQuery
 * attaches recording handlers, runs one blocking Query and clears the client's events before
 * returning, so that no event reaches its locals afterwards.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "peers/DayTimePeers.h"
#include "support/ProcessMemory.h"
#include "timesync/DayTimeClient.h"

using namespace DayTimePeers;

namespace {
// Converts the fixture's offset from seconds into days, the unit Query's inaccuracy is compared
// in.
const double Offset = -FixtureOffsetSeconds / 86400; // the fixture runs ahead of us

// Records what one query left behind: its result and measured inaccuracy, the client's
// TimeConsumed, the wall time by tick count, each stage and error reported, and the last connect
// announcement.
struct TQueryRun {
    bool Result = false;
    double Inaccuracy = 0;
    uint32_t TimeConsumed = 0;
    DWORD ElapsedMs = 0;
    std::vector<TNtpStage> Stages;
    std::vector<TErrorEvent> Errors;
    std::wstring ConnectHost;
    int ConnectPort = 0;
    bool ConnectViaProxy = false;
};

// Lets the tests hang lambdas on the component's method events.
struct THandlers {
    std::function<void(TNtpStage, bool &)> Progress;
    std::function<void(TErrorEvent)> Error;
    std::function<void(const std::wstring &, int, bool)> Connecting;

    void Attach(TTimeClient &client) {
        // Each handler forwards only when a lambda is set, and the progress handler also checks
        // that the event comes from this client. The handlers capture this, so the THandlers
        // object must outlive every event the client fires.
        client.OnProgress = [this, &client](TObject *sender, TNtpStage stage, bool &cont) {
            EXPECT_EQ(sender, &client);
            if (Progress) Progress(stage, cont);
        };
        client.OnError = [this](TObject *, TAsyncSocket &, TErrorEvent event, int &) {
            if (Error) Error(event);
        };
        client.OnConnecting = [this](TObject *, const std::wstring &host, int port, bool via) {
            if (Connecting) Connecting(host, port, via);
        };
    }
};

TQueryRun RunQuery(TTimeClient &client) {
    TQueryRun run;
    THandlers handlers;
    handlers.Progress = [&](TNtpStage stage, bool &) { run.Stages.push_back(stage); };
    handlers.Error = [&](TErrorEvent e) { run.Errors.push_back(e); };
    handlers.Connecting = [&](const std::wstring &host, int port, bool viaProxy) {
        run.ConnectHost = host;
        run.ConnectPort = port;
        run.ConnectViaProxy = viaProxy;
    };
    handlers.Attach(client);
    DWORD start = GetTickCount();
    run.Result = client.Query(run.Inaccuracy);
    // Unsigned subtraction keeps the elapsed time right even if the tick count wraps around during
    // the query.
    run.ElapsedMs = GetTickCount() - start;
    run.TimeConsumed = client.TimeConsumed();
    // These events are cleared before run and handlers go out of scope, because the lambdas hold
    // references to both.
    client.OnProgress = {};
    client.OnError = {};
    client.OnConnecting = {};
    return run;
}

struct TClient : TTimeClient {
    // An empty proxy host means a direct connection. The 2-second time-out applies to each client
    // unless a test sets another.
    TClient(const wchar_t *host, int port, const wchar_t *proxy = L"", int proxyPort = 0) {
        Host = host;
        Port = port;
        ProxyHost = proxy;
        ProxyPort = proxyPort;
        TimeOut = 2000;
    }
};
} // namespace

TEST(TimeClient, MeasuresTheFixtureOffsetDirectlyAndThroughProxies) {
    struct {
        const char *name;
        const wchar_t *host;
        int port;
        const wchar_t *proxy;
        int proxyPort;
    } cases[] = {
        {"direct", FixtureHost, FixturePort, L"", 0},
        {"split packets", FixtureHost, SplitPort, L"", 0},
        {"one byte a packet", FixtureHost, TricklePort, L"", 0},
        {"squid", FixtureHost, FixturePort, ProxyHost, ProxyPort},
        {"raw relay", FixtureHost, FixturePort, FixtureHost, RelayPort},
        {"60 KB of headers before the line", FixtureHost, FixturePort, FixtureHost,
         LongHeaderRelayPort},
    };
    // Every server shape must succeed without errors in under 1.5 s. The connect announcement must
    // name the proxy when one is set and the host otherwise, and the stages must run ssInit first,
    // ssFinish last and ssSend exactly once.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TClient client(c.host, c.port, c.proxy, c.proxyPort);
        TQueryRun run = RunQuery(client);
        ASSERT_TRUE(run.Result);
        // TimedOut is the value TimeConsumed takes when no complete answer came. The tolerance
        // that follows grows with the wait: 200 ms consumed allows 125 ms either way.
        EXPECT_NE(run.TimeConsumed, TTimeClient::TimedOut);
        // The client takes the midpoint of its wait for the moment the line was written.
        EXPECT_NEAR(run.Inaccuracy, Offset, (run.TimeConsumed / 2.0 + 25) * OneMs);
        EXPECT_LT(run.TimeConsumed, 1500u);
        EXPECT_TRUE(run.Errors.empty());
        bool viaProxy = *c.proxy != 0;
        EXPECT_EQ(run.ConnectHost, viaProxy ? c.proxy : c.host);
        EXPECT_EQ(run.ConnectPort, viaProxy ? c.proxyPort : c.port);
        EXPECT_EQ(run.ConnectViaProxy, viaProxy);
        ASSERT_GE(run.Stages.size(), 3u);
        EXPECT_EQ(run.Stages.front(), TNtpStage::ssInit);
        EXPECT_EQ(run.Stages.back(), TNtpStage::ssFinish);
        EXPECT_EQ(std::count(run.Stages.begin(), run.Stages.end(), TNtpStage::ssSend), 1);
    }
}

TEST(TimeClient, FailsCleanlyOnBadAnswers) {
    // These say how TimeConsumed must end up. It is zero where nothing listens, the TimedOut value
    // where a connection was made without a usable answer, or a real measure that is only bounded.
    enum { Zero, TimedOut, Measured };
    struct {
        const char *name;
        const wchar_t *host;
        int port;
        const wchar_t *proxy;
        int proxyPort;
        int consumed;
        DWORD maxElapsedMs;
    } cases[] = {
        {"no on-time marker", FixtureHost, NoStarPort, L"", 0, TimedOut, 1800},
        {"eight tokens", FixtureHost, EightTokensPort, L"", 0, Measured, 1800},
        {"silent close", FixtureHost, SilentPort, L"", 0, TimedOut, 1800},
        {"too slow", FixtureHost, SlowPort, L"", 0, TimedOut, 2900},
        {"RFC 867 format of inetd", InetdHost, 13, L"", 0, TimedOut, 1800},
        {"nothing listens", L"127.0.0.15", 13, L"", 0, Zero, 1800},
        {"proxy refuses the port (403)", FixtureHost, NoStarPort, ProxyHost, ProxyPort, TimedOut,
         1800},
        {"proxy finds no server (503)", L"127.0.0.15", 13, ProxyHost, ProxyPort, TimedOut, 1800},
        {"proxy does not listen", FixtureHost, FixturePort, L"127.0.0.15", 8080, Zero, 1800},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TClient client(c.host, c.port, c.proxy, c.proxyPort);
        TQueryRun run = RunQuery(client);
        EXPECT_FALSE(run.Result);
        // For a measured case, the expected value is the result itself, so only the 1-second bound
        // below tests it.
        uint32_t expected = c.consumed == Zero       ? 0u
                            : c.consumed == TimedOut ? TTimeClient::TimedOut
                                                     : run.TimeConsumed;
        EXPECT_EQ(run.TimeConsumed, expected);
        if (c.consumed == Measured) {
            EXPECT_LT(run.TimeConsumed, 1000u); // the whole query, answer unparsed
        }
        // The slow server is allowed 2.9 s and the other cases 1.8 s, against the clients'
        // 2-second time-out.
        EXPECT_LT(run.ElapsedMs, c.maxElapsedMs);
        EXPECT_EQ(run.Stages.back(), TNtpStage::ssFinish);
    }
}

// 10 MB without an on-time marker: the client keeps no more than the bound, fails as soon as
// the bound is passed and closes the connection, long before its time-out.
TEST(TimeClient, AnAnswerPastTheBoundFailsAtOnceWithoutKeepingIt) {
    TClient client(FixtureHost, FloodPort);
    client.TimeOut = 3000;
    // Code and heap of a query are in place before the measurement.
    TClient warm(FixtureHost, FixturePort);
    ASSERT_TRUE(RunQuery(warm).Result);
    // Memory is sampled around the flood query only. Growth of 1 MiB or more in private bytes or
    // working set, far below the 10 MB sent, would mean the answer was kept.
    const TProcessMemory before = ProcessMemory();
    TQueryRun run = RunQuery(client);
    const TProcessMemory after = ProcessMemory();
    EXPECT_FALSE(run.Result);
    EXPECT_LT(run.ElapsedMs, 4000u);
    EXPECT_EQ(run.TimeConsumed, TTimeClient::TimedOut); // connected, no complete answer
    // Exactly one error is reported, and it is a receive error, not a connect error.
    EXPECT_EQ(run.Errors, std::vector<TErrorEvent>{eeReceive});
    EXPECT_LT(after.PrivateBytes, before.PrivateBytes + (1u << 20));
    EXPECT_LT(after.WorkingSet, before.WorkingSet + (1u << 20));
}

TEST(TimeClient, TimeOutCountsFromTheStartOfTheQuery) {
    TClient client(FixtureHost, SlowPort);
    client.TimeOut = 700;
    // With a 700 ms time-out and a server answering at 3 s, the query must end after at least 690
    // ms, which leaves 10 ms of tick-count slack, and long before the answer.
    TQueryRun run = RunQuery(client);
    EXPECT_FALSE(run.Result);
    EXPECT_EQ(run.TimeConsumed, TTimeClient::TimedOut);
    EXPECT_GE(run.ElapsedMs, 690u);
    EXPECT_LT(run.ElapsedMs, 2500u); // the answer would come at 3 s
}

TEST(TimeClient, ConnectFailureGoesToOnError) {
    TClient client(L"127.0.0.15", 13);
    TQueryRun run = RunQuery(client);
    EXPECT_FALSE(run.Result);
    ASSERT_EQ(run.Errors.size(), 1u);
    EXPECT_EQ(run.Errors[0], eeConnect);
}

TEST(TimeClient, HandlerCancelsAtEachStage) {
    // Here connects says whether OnConnecting still fires when the cancel comes at that stage: not
    // at ssInit, but yes at ssGetHost and at ssSend.
    struct {
        TNtpStage stage;
        bool connects;
    } cases[] = {
        {TNtpStage::ssInit, false}, {TNtpStage::ssGetHost, true}, {TNtpStage::ssSend, true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(static_cast<int>(c.stage));
        // The slow server keeps the query waiting, so only the cancel can end it within 1.5 s.
        TClient client(FixtureHost, SlowPort);
        std::vector<TNtpStage> stages;
        bool announced = false;
        THandlers handlers;
        handlers.Connecting = [&](const std::wstring &, int, bool) { announced = true; };
        handlers.Progress = [&](TNtpStage stage, bool &cont) {
            stages.push_back(stage);
            if (stage == c.stage) cont = false;
        };
        handlers.Attach(client);
        double inaccuracy = 0;
        DWORD start = GetTickCount();
        EXPECT_FALSE(client.Query(inaccuracy));
        EXPECT_LT(GetTickCount() - start, 1500u); // well before the time-out
        // A cancelled query reports zero time consumed, not the TimedOut value.
        EXPECT_EQ(client.TimeConsumed(), 0u);
        EXPECT_EQ(announced, c.connects);
        // ssFinish follows every cancel after the start.
        EXPECT_EQ(stages.back(),
                  c.stage == TNtpStage::ssInit ? TNtpStage::ssInit : TNtpStage::ssFinish);
    }
}

// A Query called on the same client from inside the progress event of a running Query returns
// false. The outer query still measures the offset within 50 ms. The nested counter makes only the
// first ssSend start the inner call.
TEST(TimeClient, NestedQueryReturnsFalseAtOnce) {
    TClient client(FixtureHost, FixturePort);
    int nested = 0;
    bool nestedResult = true;
    THandlers handlers;
    handlers.Progress = [&](TNtpStage stage, bool &) {
        if (stage == TNtpStage::ssSend && nested++ == 0) {
            double other;
            nestedResult = client.Query(other);
        }
    };
    handlers.Attach(client);
    double inaccuracy = 0;
    EXPECT_TRUE(client.Query(inaccuracy));
    EXPECT_EQ(nested, 1);
    EXPECT_FALSE(nestedResult);
    EXPECT_NEAR(inaccuracy, Offset, 50 * OneMs);
}
