// Asking the servers of one synchronization or test in turn: the one query loop of both.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "timesync/TimeQuery.h"

struct TServerQueryHooks {
    // Polled before each server: Stop or the close button was pressed.
    std::function<bool()> Cancelled;
    // Before a server's query: select and show its row.
    std::function<void(const std::wstring &host)> Starting;
    // After a server's query, whatever its outcome: what the run's mode does with the answer.
    std::function<void(const std::wstring &host, const TTimeQueryResult &result)> Finished;
};

// Asks every server in order; a failure or an answer never ends the loop early. False when a
// cancel seen before a server ended the loop: the run then reports nothing.
bool QueryServers(ITimeQuery &query, const std::vector<TTimeQueryRequest> &requests,
                  const TServerQueryHooks &hooks);

// The response time a test stores for a server: the measured time, the time-out mark for a
// failure, or nothing (the old value stays) for a query cut short by Stop.
std::optional<int> PingTimeToStore(const TTimeQueryResult &result);
