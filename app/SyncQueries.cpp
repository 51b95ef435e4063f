/*
 * Runs one query per request in order through the caller's optional hooks, and turns a query's
 * outcome into the response time a test stores.
 */
#include "SyncQueries.h"

#include <algorithm>
#include <climits>

#include "timesync/TimeServers.h"

bool QueryServers(ITimeQuery &query, const std::vector<TTimeQueryRequest> &requests,
                  const TServerQueryHooks &hooks) {
    for (const TTimeQueryRequest &request : requests) {
        // A cancel is only seen between servers, so one pressed during the last query still
        // returns true.
        if (hooks.Cancelled && hooks.Cancelled()) return false;
        if (hooks.Starting) hooks.Starting(request.Host);
        TTimeQueryResult result = query.Query(request);
        if (hooks.Finished) hooks.Finished(request.Host, result);
    }
    return true;
}

std::optional<int> PingTimeToStore(const TTimeQueryResult &result) {
    switch (result.Outcome) {
    case TTimeQueryOutcome::Answered:
        // Clamped so that a large unsigned time fits an int: 3000000000 ms is stored as INT_MAX.
        return static_cast<int>(std::min<uint32_t>(result.ResponseTime, INT_MAX));
    case TTimeQueryOutcome::Cancelled:
        return std::nullopt;
    default:
        return PingTimeTimedOut;
    }
}
