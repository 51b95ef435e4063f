// The DayTime client behind the common query interface, against the loopback peers of the
// DayTime tests.
#include "timesync/DayTimeQuery.h"

#include "support/CancelLater.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "peers/DayTimePeers.h"

using namespace DayTimePeers;

namespace {

using O = TTimeQueryOutcome;

// An empty proxy host with port 0 means a direct connection, as the expected announcement below
// shows.
TTimeQueryRequest Request(const wchar_t *host, int port, uint32_t timeOut = 2000,
                          const wchar_t *proxy = L"", int proxyPort = 0) {
    TTimeQueryRequest r;
    r.Host = host;
    r.Port = port;
    r.TimeOut = timeOut;
    r.Proxy.Host = proxy;
    r.Proxy.Port = proxyPort;
    return r;
}

} // namespace

// Outcome and error event must agree: a nonzero ErrorCode, and exactly one OnError call with a
// nonzero code, come only with an event other than eeGeneral. A timeout or a badly formed answer
// therefore fails without calling OnError.
TEST(DayTimeQuery, ReportsAnswersTimeOutsAndFailures) {
    struct Case {
        const char *what;
        TTimeQueryRequest request;
        O outcome;
        TErrorEvent error;
    } cases[] = {
        {"the protocol's port", Request(FixtureHost, 0), O::Answered, eeGeneral},
        {"through squid", Request(FixtureHost, FixturePort, 2000, ProxyHost, ProxyPort),
         O::Answered, eeGeneral},
        {"too slow", Request(FixtureHost, SlowPort, 700), O::TimedOut, eeGeneral},
        {"nothing listens", Request(L"127.0.0.15", 13), O::Failed, eeConnect},
        {"eight tokens", Request(FixtureHost, EightTokensPort), O::Failed, eeGeneral},
        {"an answer past the bound", Request(FixtureHost, FloodPort, 3000), O::Failed, eeReceive},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        TDayTimeQuery query;
        std::vector<TErrorEvent> errors;
        std::wstring announced;
        query.Events.OnError = [&](TErrorEvent e, int code) {
            errors.push_back(e);
            EXPECT_NE(code, 0);
        };
        query.Events.OnConnecting = [&](const std::wstring &host, int port, bool viaProxy) {
            announced = host + L":" + std::to_wstring(port) + (viaProxy ? L" proxy" : L"");
        };
        TTimeQueryResult r = query.Query(c.request);
        EXPECT_FALSE(query.IsSntp());
        EXPECT_EQ(r.Outcome, c.outcome);
        EXPECT_EQ(r.ErrorEvent, c.error);
        EXPECT_EQ(r.ErrorCode != 0, c.error != eeGeneral);
        EXPECT_EQ(errors.size(), c.error != eeGeneral ? 1u : 0u);
        if (c.outcome != O::Answered) continue;
        // Inaccuracy is in days; times 86400 it must equal the negated fixture offset within half
        // a second. OnConnecting must have named the peer actually contacted: the proxy when one
        // is set, else the server, with port 0 resolved to 13.
        EXPECT_NEAR(r.Inaccuracy * 86400, -FixtureOffsetSeconds, 0.5);
        EXPECT_LT(r.ResponseTime, 1500u);
        EXPECT_EQ(announced,
                  c.request.Proxy.Host.empty()
                      ? std::wstring(FixtureHost) + L":13"
                      : c.request.Proxy.Host + L":" + std::to_wstring(ProxyPort) + L" proxy");
    }
}

// Cancel must end a five-second wait within 1.5 s and must not carry over: the next query still
// fails for its own reason, and the one after answers with ErrorCode 0.
TEST(DayTimeQuery, CancelEndsTheWaitAndTheNextQueryRunsAgain) {
    TDayTimeQuery query;
    TCancelLater stop(query, 200); // the user presses Stop meanwhile
    DWORD start = GetTickCount();
    EXPECT_EQ(query.Query(Request(FixtureHost, SlowPort, 5000)).Outcome, O::Cancelled);
    EXPECT_LT(GetTickCount() - start, 1500u);
    // A cancel and an error belong to one query only.
    TTimeQueryResult failed = query.Query(Request(L"127.0.0.15", 13));
    EXPECT_EQ(failed.ErrorEvent, eeConnect);
    TTimeQueryResult answered = query.Query(Request(FixtureHost, FixturePort));
    EXPECT_EQ(answered.Outcome, O::Answered);
    EXPECT_EQ(answered.ErrorCode, 0);
}

// nested starts as Answered so the callback acts once, at the first send stage. The Query called
// while the first is still running must fail, and the running one ends as Cancelled by the Cancel
// issued just before.
TEST(DayTimeQuery, ANestedQueryFailsAndLeavesTheRunningOneAlone) {
    TDayTimeQuery query;
    TTimeQueryResult nested{O::Answered};
    query.Events.OnStage = [&](TSntpStage s) {
        if (s == TSntpStage::ssSend && nested.Answered()) {
            query.Cancel();
            nested = query.Query(Request(FixtureHost, FixturePort));
        }
    };
    EXPECT_EQ(query.Query(Request(FixtureHost, SlowPort, 5000)).Outcome, O::Cancelled);
    EXPECT_EQ(nested.Outcome, O::Failed);
}
