/*
 * Tests QueryServers, which asks each request's host in order and reports each one through the
 * Starting and Finished hooks. The tests cover how answered inaccuracies combine in TSyncResults
 * and how a cancel during a query ends the run early with false. They also cover which ping time
 * PingTimeToStore keeps for each kind of result.
 */
#include <gtest/gtest.h>

#include "app/SyncQueries.h"
#include "app/SyncResults.h"
#include "support/FakeTimeQuery.h"
#include "timesync/TimeServers.h"

namespace {

// Inaccuracies are fractions of a day, so one second is 1/86400.
constexpr double Second = 1.0 / 86400;

// Only the host and a 1000 ms time-out are set; every other field keeps its default.
std::vector<TTimeQueryRequest> Requests(std::initializer_list<const wchar_t *> hosts) {
    std::vector<TTimeQueryRequest> requests;
    for (const wchar_t *host : hosts) {
        TTimeQueryRequest r;
        r.Host = host;
        r.TimeOut = 1000;
        requests.push_back(r);
    }
    return requests;
}

// What a synchronization does with the answers: a line per server, the answers combined.
struct TRunLog {
    bool Cancelled = false;
    std::vector<std::wstring> Lines;
    TSyncResults Results;

    TServerQueryHooks Hooks() {
        TServerQueryHooks hooks;
        hooks.Cancelled = [this] { return Cancelled; };
        hooks.Starting = [this](const std::wstring &host) { Lines.push_back(L"ask " + host); };
        hooks.Finished = [this](const std::wstring &host, const TTimeQueryResult &r) {
            Lines.push_back((r.Answered() ? L"ok " : L"fail ") + host);
            // Only answered queries add a value, so a silent server does not shift the combined
            // result.
            if (r.Answered()) Results.AddResult(r.Inaccuracy);
        };
        return hooks;
    }
};

} // namespace

TEST(SyncQueries, EveryServerIsAskedAndTheAnswersCombine) {
    TFakeTimeQuery query;
    query.Results = {{L"a", TFakeTimeQuery::Answer(0.3)},
                     {L"b", TFakeTimeQuery::Silent()},
                     {L"c", TFakeTimeQuery::Answer(0.1)},
                     {L"d", TFakeTimeQuery::Answer(-0.1)}};
    TRunLog log;
    // The run still returns true when one server stays silent.
    EXPECT_TRUE(QueryServers(query, Requests({L"a", L"b", L"c", L"d"}), log.Hooks()));
    EXPECT_EQ(log.Lines, (std::vector<std::wstring>{L"ask a", L"ok a", L"ask b", L"fail b",
                                                    L"ask c", L"ok c", L"ask d", L"ok d"}));
    ASSERT_FALSE(log.Results.NoResult());
    // The silent b leaves -0.1, 0.1 and 0.3 seconds, and 0.1 is expected.
    EXPECT_NEAR(log.Results.GetAverageResult() / Second, 0.1, 1e-9); // the median

    TFakeTimeQuery silent;
    // With empty hooks both servers are still asked, and no callback is required.
    EXPECT_TRUE(QueryServers(silent, Requests({L"x", L"y"}), {}));
    EXPECT_EQ(silent.Requests.size(), 2u);
    TRunLog none;
    EXPECT_TRUE(QueryServers(silent, Requests({L"x", L"y"}), none.Hooks()));
    // When every server is silent, the run still returns true but no result is added.
    EXPECT_TRUE(none.Results.NoResult());
}

TEST(SyncQueries, StopDuringTheSecondOfThreeServersEndsTheRun) {
    TFakeTimeQuery query;
    query.Results = {{L"a", TFakeTimeQuery::Answer(0.3)},
                     {L"b", TFakeTimeQuery::Answer(0.1)},
                     {L"c", TFakeTimeQuery::Answer(-0.1)}};
    TRunLog log;
    // Escape while the second server is asked: the window sets its flag and cancels the query.
    query.During = [&](const TTimeQueryRequest &r) {
        if (r.Host == L"b") {
            log.Cancelled = true;
            query.Cancel();
        }
    };
    EXPECT_FALSE(QueryServers(query, Requests({L"a", L"b", L"c"}), log.Hooks()));
    // b is reported as failed, and c is never started.
    EXPECT_EQ(log.Lines, (std::vector<std::wstring>{L"ask a", L"ok a", L"ask b", L"fail b"}));
    EXPECT_EQ(query.Requests.size(), 2u); // the third is never asked
}

TEST(SyncQueries, TestsStoreResponseTimesAndKeepThemOnStop) {
    struct Case {
        TTimeQueryResult result;
        // std::nullopt means nothing is stored, so a cancelled test keeps whatever ping time was
        // stored before.
        std::optional<int> stored;
    } cases[] = {
        {TFakeTimeQuery::Answer(0, 42), 42},
        {TFakeTimeQuery::Silent(), PingTimeTimedOut},
        {TTimeQueryResult{}, PingTimeTimedOut}, // failed: shown as "(timeout)" too
        {TTimeQueryResult{TTimeQueryOutcome::Cancelled}, std::nullopt},
    };
    for (const auto &c : cases)
        EXPECT_EQ(PingTimeToStore(c.result), c.stored) << (&c - cases);
}
