// The loopback peers of the DayTime tests (started by CTest fixtures) and a plain blocking TCP
// client that runs on a worker thread while the test thread keeps its messages flowing.
#pragma once

#include <winsock2.h>
#include <windows.h>

#include <functional>
#include <string>

#include "classlib/DateTime.h"

namespace DayTimePeers {
// The NIST-format fixture and its modes (ports), its clock offset.
inline const wchar_t *FixtureHost = L"127.0.0.14";
constexpr int FixturePort = 13, NoStarPort = 1301, EightTokensPort = 1302, SilentPort = 1303,
              SplitPort = 1304, SlowPort = 1305, RelayPort = 1306, FloodPort = 1307,
              LongHeaderRelayPort = 1308, TricklePort = 1309;
constexpr double FixtureOffsetSeconds = 2.5;
// inetd's built-in RFC 867 daytime.
inline const wchar_t *InetdHost = L"127.0.0.13";
// squid; it lets DayTime requests through to port 13 and the test servers' ports only.
inline const wchar_t *ProxyHost = L"127.0.0.1";
constexpr int ProxyPort = 13128;
// The first port of the tests' own DayTime servers (one port per test: +0 to +5 and +8; +6 is
// the plain host clients' test, +7 the server socket's tests).
constexpr int ServerPort = 10013;

constexpr double OneMs = 1.0 / 86400000;

// Runs Work on a new thread; until it ends, this thread dispatches its messages (blocking in
// the system between them).
void RunWhilePumping(const std::function<void()> &work);

struct TRawAnswer {
    bool Connected = false;
    std::string Text;           // everything received until the peer closed (or 3 s)
    DWORD FirstDataMs = 0;      // from the connect to the first byte
    DWORD ClosedMs = 0;         // from the connect to the peer's close
    bool ClosedCleanly = false; // an orderly close, not a reset or the time-out
    TDateTime ConnectUTC = 0;   // just before the connect
    TDateTime ConnectedUTC = 0; // just after it
    TDateTime FirstDataUTC = 0;
};

// Connects from BindAddress (any port) to 127.0.0.1:Port, optionally sends Request (at once,
// or after the first data when AfterFirstData), and reads until the peer closes. Blocking:
// call it inside RunWhilePumping.
TRawAnswer RawDayTime(const char *bindAddress, int port, const std::string &request,
                      bool afterFirstData = false);
} // namespace DayTimePeers
