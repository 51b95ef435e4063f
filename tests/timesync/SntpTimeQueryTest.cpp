// The SNTP client behind the common query interface, against the loopback peers of the SNTP
// tests.
#include "timesync/SntpTimeQuery.h"

#include "support/CancelLater.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using O = TTimeQueryOutcome;

// A zero proxyPort means a direct query; any other value routes the query through a SOCKS proxy on
// the loopback address.
TTimeQueryRequest Request(const wchar_t *host, uint32_t timeOut, int proxyPort = 0) {
    TTimeQueryRequest r;
    r.Host = host;
    r.TimeOut = timeOut;
    if (proxyPort) {
        r.Proxy.Host = L"127.0.0.1";
        r.Proxy.Port = proxyPort;
    }
    return r;
}

} // namespace

// Each case sends its query to a different loopback peer, and only answered queries have their
// offset, timing, stages and announced endpoint checked.
TEST(SntpTimeQuery, ReportsAnswersTimeOutsAndFailures) {
    struct Case {
        const char *what;
        TTimeQueryRequest request;
        O outcome;
        double seconds;
    } cases[] = {
        {"true time", Request(L"127.0.0.1", 3000), O::Answered, 0},
        {"ten seconds ahead", Request(L"127.0.0.2", 3000), O::Answered, -10},
        {"through the SOCKS5 proxy", Request(L"127.0.0.2", 3000, 11080), O::Answered, -10},
        {"silent", Request(L"127.0.0.21", 300), O::TimedOut, 0},
        {"unsynchronized", Request(L"127.0.0.3", 1000), O::Failed, 0},
        {"no host", Request(L"", 3000), O::Failed, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        TSntpTimeQuery query;
        std::vector<TSntpStage> stages;
        std::wstring announced;
        query.Events.OnStage = [&](TSntpStage s) {
            // Repeated reports of the same stage are merged, so front and back hold the first and
            // last distinct stages.
            if (stages.empty() || stages.back() != s) stages.push_back(s);
        };
        query.Events.OnConnecting = [&](const std::wstring &host, int port, bool viaProxy) {
            // Only the last announcement is kept: host:port for a direct query, or the proxy
            // endpoint with " proxy" appended.
            announced = host + L":" + std::to_wstring(port) + (viaProxy ? L" proxy" : L"");
        };
        TTimeQueryResult r = query.Query(c.request);
        EXPECT_TRUE(query.IsSntp());
        EXPECT_EQ(r.Outcome, c.outcome);
        if (c.outcome != O::Answered) continue;
        // Inaccuracy is measured in days; 86400 converts it to seconds, so the peer that is ten
        // seconds ahead gives -10 within half a second.
        EXPECT_NEAR(r.Inaccuracy * 86400, c.seconds, 0.5);
        EXPECT_LT(r.ResponseTime, 2000u);
        EXPECT_EQ(stages.front(), TSntpStage::ssInit);
        EXPECT_EQ(stages.back(), TSntpStage::ssFinish);
        EXPECT_EQ(announced, c.request.Proxy.Host.empty() ? c.request.Host + L":123"
                                                          : std::wstring(L"127.0.0.1:11080 proxy"));
    }
}

TEST(SntpTimeQuery, AKissOfDeathIsARefusalWithItsCode) {
    TSntpTimeQuery query;
    const DWORD start = GetTickCount();
    TTimeQueryResult r = query.Query(Request(L"127.0.0.26", 10000));
    // The refusal has to end the query well before its 10-second timeout; unsigned subtraction
    // keeps the difference correct even if the tick count wraps.
    EXPECT_LT(GetTickCount() - start, 1000u);
    EXPECT_EQ(r.Outcome, O::Refused);
    EXPECT_EQ(r.RefusalCode, L"RATE");
    // A later query that times out reports no code, so the refusal code does not carry over from
    // one query to the next.
    EXPECT_EQ(query.Query(Request(L"127.0.0.21", 300)).RefusalCode, L"");
}

TEST(SntpTimeQuery, CancelEndsTheWaitAndTheNextQueryRunsAgain) {
    // The cancel path is tested both for a direct query and for one through the proxy on port
    // 11080.
    for (int proxyPort : {0, 11080}) {
        SCOPED_TRACE(proxyPort);
        TSntpTimeQuery query;
        TCancelLater stop(query, 200); // the user presses Stop meanwhile
        DWORD start = GetTickCount();
        EXPECT_EQ(query.Query(Request(L"127.0.0.21", 5000, proxyPort)).Outcome, O::Cancelled);
        // 1500 ms is far below the 5000 ms timeout, so the query ended because of the cancel and
        // not because it timed out.
        EXPECT_LT(GetTickCount() - start, 1500u);
        // A cancel belongs to one query only.
        EXPECT_EQ(query.Query(Request(L"127.0.0.1", 3000, proxyPort)).Outcome, O::Answered);
    }
}

TEST(SntpTimeQuery, ANestedQueryFailsAndLeavesTheRunningOneAlone) {
    TSntpTimeQuery query;
    // nested starts as Answered, so the guard below fires only once and the nested result replaces
    // it.
    TTimeQueryResult nested{O::Answered};
    query.Events.OnStage = [&](TSntpStage s) {
        if (s == TSntpStage::ssSend && nested.Answered()) {
            query.Cancel();
            // This Query call starts while the outer one is still running; it must fail, and the
            // Cancel above must still end the outer query.
            nested = query.Query(Request(L"127.0.0.1", 3000));
        }
    };
    EXPECT_EQ(query.Query(Request(L"127.0.0.21", 5000)).Outcome, O::Cancelled);
    EXPECT_EQ(nested.Outcome, O::Failed);
}
