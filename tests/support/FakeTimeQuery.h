// A time query with scripted answers per host, for tests of the code that asks servers.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "timesync/TimeQuery.h"

// Plays back scripted results by host without touching the network, calling the same event hooks
// in the same order a real query would. A test fills Results and sets During, then hands the
// object to the code under test and checks Requests afterwards.
class TFakeTimeQuery : public ITimeQuery {
public:
    explicit TFakeTimeQuery(bool sntp = true) : FSntp(sntp) {}

    static TTimeQueryResult Answer(double seconds, uint32_t responseMs = 10) {
        TTimeQueryResult r;
        r.Outcome = TTimeQueryOutcome::Answered;
        // Inaccuracy is kept in days, so the offset in seconds is divided by the seconds in a day:
        // an answer of 43.2 s gives 0.0005.
        r.Inaccuracy = seconds / 86400;
        r.ResponseTime = responseMs;
        return r;
    }
    static TTimeQueryResult Silent() {
        TTimeQueryResult r;
        r.Outcome = TTimeQueryOutcome::TimedOut;
        return r;
    }
    static TTimeQueryResult SocketError(TErrorEvent event, int code) {
        TTimeQueryResult r;
        r.ErrorEvent = event;
        r.ErrorCode = code;
        return r;
    }

    // Scripted results by host; a host without one fails.
    std::map<std::wstring, TTimeQueryResult> Results;
    // Runs where a real client waits for the peer, for example to press Stop.
    std::function<void(const TTimeQueryRequest &)> During;
    // Every request, in order.
    std::vector<TTimeQueryRequest> Requests;

    bool IsSntp() const override { return FSntp; }

    TTimeQueryResult Query(const TTimeQueryRequest &request) override {
        Requests.push_back(request);
        // A Cancel left over from an earlier query must not cancel this one. Only a Cancel made
        // from During, between send and receive, counts for this request.
        FCancelled = false;
        // The connection is reported to the proxy when one is given and to the server otherwise;
        // the third argument says which of the two it is.
        if (Events.OnConnecting)
            Events.OnConnecting(request.Proxy.Host.empty() ? request.Host : request.Proxy.Host,
                                request.Proxy.Host.empty() ? request.Port : request.Proxy.Port,
                                !request.Proxy.Host.empty());
        Stage(TSntpStage::ssInit);
        Stage(TSntpStage::ssSend);
        if (During) During(request);
        Stage(TSntpStage::ssReceive);
        // A host with no entry in Results gets a default-constructed result.
        TTimeQueryResult result;
        auto it = Results.find(request.Host);
        if (it != Results.end()) result = it->second;
        // A cancel replaces whatever was scripted for the host, so a test can check that Stop wins
        // over an answer.
        if (FCancelled) result = TTimeQueryResult{TTimeQueryOutcome::Cancelled};
        // OnError is raised only for a nonzero ErrorCode, and always before ssFinish, which
        // follows every query.
        if (result.ErrorCode != 0 && Events.OnError)
            Events.OnError(result.ErrorEvent, result.ErrorCode);
        Stage(TSntpStage::ssFinish);
        return result;
    }

    void Cancel() override { FCancelled = true; }

private:
    void Stage(TSntpStage stage) {
        if (Events.OnStage) Events.OnStage(stage);
    }

    bool FSntp;
    bool FCancelled = false;
};
