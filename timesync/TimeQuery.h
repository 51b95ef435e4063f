// One shape for both time clients: the synchronization and the test run ask a server for the
// time through this interface, whichever protocol is in use, and their tests put a fake in its
// place.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "classlib/AsyncSocket.h"
#include "timesync/ClientEvents.h"

// How one query ended.
enum class TTimeQueryOutcome {
    Answered,  // the server's answer was used
    TimedOut,  // the peer was reached but no usable answer came in time
    Failed,    // no peer reached, a malformed answer, a socket error
    Refused,   // the server refused to give the time (kiss-o'-death); RefusalCode says why
    Cancelled, // Cancel was called while it ran
};

// The proxy of a query; an empty host means a direct connection. SNTP speaks SOCKS5 to it,
// DayTime HTTP (user name and password are SOCKS5 only).
struct TTimeQueryProxy {
    std::wstring Host;
    int Port = 0;
    bool Authenticate = false;
    std::wstring User;
    std::wstring Password;
};

struct TTimeQueryRequest {
    std::wstring Host;
    int Port = 0;            // 0: the protocol's own port (123 or 13)
    uint32_t TimeOut = 5000; // ms
    TTimeQueryProxy Proxy;
};

struct TTimeQueryResult {
    TTimeQueryOutcome Outcome = TTimeQueryOutcome::Failed;
    // Days, positive when the local clock is ahead; only with Answered.
    double Inaccuracy = 0;
    // Ms from the start of the query to the answer; only with Answered.
    uint32_t ResponseTime = 0;
    // The last socket error the client reported (0: none) and the step it happened in.
    int ErrorCode = 0;
    TErrorEvent ErrorEvent = eeGeneral;
    // With Refused: the server's code ("RATE", "DENY", ...).
    std::wstring RefusalCode = {};

    bool Answered() const noexcept { return Outcome == TTimeQueryOutcome::Answered; }
};

class ITimeQuery {
public:
    virtual ~ITimeQuery() = default;

    // What a query reports while it works; every handler may be empty.
    struct TEvents {
        // The peer contacted first: the server, or the proxy when ViaProxy.
        std::function<void(const std::wstring &host, int port, bool viaProxy)> OnConnecting;
        std::function<void(TSntpStage stage)> OnStage;
        // A socket error; the query then fails.
        std::function<void(TErrorEvent event, int code)> OnError;
    };
    TEvents Events;

    virtual bool IsSntp() const = 0;
    // One measurement. It keeps the application's messages flowing while it waits, so a
    // handler or a window may call Cancel meanwhile; a nested call fails at once.
    virtual TTimeQueryResult Query(const TTimeQueryRequest &request) = 0;
    // Ends the running query at its next check, as Cancelled; without one it does nothing.
    virtual void Cancel() = 0;
};
