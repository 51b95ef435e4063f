// DayTime benchmarks, run by bench/daytime_bench.sh with its peers on loopback.
//   daytime_bench server PORT CLIENTS CONNECTIONS   load on our own DayTime server
//   daytime_bench client HOST PORT COUNT OFFSET_S [PROXY PROXYPORT]   client accuracy
//   daytime_bench own PORT COUNT [PROXY PROXYPORT]   our client against our server
//   daytime_bench serve PORT MS   our server (127.0.0.1 allowed) for host clients, MS long
// Each prints its figures and ends with 0 when its targets are met.
#include <winsock2.h>
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "classlib/Application.h"
#include "classlib/AsyncSocket.h"
#include "classlib/HiddenWindow.h"
#include "peers/DayTimePeers.h"
#include "timesync/DayTimeClient.h"
#include "timesync/DayTimeLine.h"
#include "timesync/TimeServerUtils.h"

namespace {
const double MsPerDay = 86400000.0;

double Percentile(std::vector<double> v, double p) {
    if (v.empty()) return NAN;
    std::sort(v.begin(), v.end());
    size_t i = static_cast<size_t>(std::lround(p * static_cast<double>(v.size() - 1)));
    return v[i];
}

// A plain client's answer from our server: valid, its first byte's delay after the connect, and
// the line's moment against our clock when it arrived (ms).
struct TClientResult {
    bool Valid = false;
    double FirstDataMs = 0;
    double LineErrorMs = 0;
};

TClientResult PlainClient(int port, bool sendRequest) {
    const DayTimePeers::TRawAnswer answer =
        DayTimePeers::RawDayTime("127.0.0.1", port, sendRequest ? "\r\n" : "");
    const std::string &text = answer.Text;
    TClientResult result;
    TDateTime utc;
    result.Valid = text.size() > 3 && text.compare(0, 2, "\r\n") == 0 && text.back() == '\n' &&
                   ParseDayTimeLine(text, utc);
    if (!result.Valid) return result;
    result.FirstDataMs = (answer.FirstDataUTC - answer.ConnectedUTC) * MsPerDay;
    result.LineErrorMs = (answer.FirstDataUTC - utc) * MsPerDay;
    return result;
}

int ServerLoad(int port, int clients, int connections) {
    TWinSockSession winsock;
    TimeServerUtils::TTimeServer server;
    server.SetPort(port);
    server.SetAllowedIPs(L"127.0.0.1");
    server.SetActive(true);
    THiddenWindow probe([](UINT, WPARAM, LPARAM, LRESULT &) { return false; });

    std::vector<TClientResult> results(static_cast<size_t>(connections));
    std::vector<double> roundTrips;
    std::atomic<bool> finished{false};
    LARGE_INTEGER freq, t0, t1;
    QueryPerformanceFrequency(&freq);
    auto ms = [&](const LARGE_INTEGER &a, const LARGE_INTEGER &b) {
        return static_cast<double>(b.QuadPart - a.QuadPart) * 1000.0 /
               static_cast<double>(freq.QuadPart);
    };

    // Stands for any other work of the GUI thread (an SNTP measurement, a repaint): how long a
    // message sent to the thread waits while the burst runs.
    std::thread monitor([&] {
        HWND hwnd = probe.Handle();
        while (!finished) {
            LARGE_INTEGER a, b;
            QueryPerformanceCounter(&a);
            DWORD_PTR r;
            SendMessageTimeoutW(hwnd, WM_NULL, 0, 0, SMTO_NORMAL, 5000, &r);
            QueryPerformanceCounter(&b);
            roundTrips.push_back(ms(a, b));
            Sleep(5);
        }
    });
    QueryPerformanceCounter(&t0);
    DayTimePeers::RunWhilePumping([&] {
        std::vector<std::thread> threads;
        std::atomic<int> next{0};
        for (int c = 0; c < clients; ++c)
            threads.emplace_back([&] {
                for (int i; (i = next++) < connections;)
                    results[static_cast<size_t>(i)] = PlainClient(port, i % 2 == 0);
            });
        for (auto &t : threads)
            t.join();
    });
    QueryPerformanceCounter(&t1);
    finished = true;
    // The monitor's last probe needs this thread's messages flowing until it has ended.
    DayTimePeers::RunWhilePumping([&] { monitor.join(); });

    int valid = 0;
    std::vector<double> firstRequest, firstListen, lineError;
    for (size_t i = 0; i < results.size(); ++i) {
        if (!results[i].Valid) continue;
        ++valid;
        (i % 2 == 0 ? firstRequest : firstListen).push_back(results[i].FirstDataMs);
        lineError.push_back(std::fabs(results[i].LineErrorMs));
    }
    double maxRoundTrip = *std::max_element(roundTrips.begin(), roundTrips.end());
    printf("server load: %d connections from %d concurrent clients in %.0f ms\n", connections,
           clients, ms(t0, t1));
    printf("  valid answers: %d of %d\n", valid, connections);
    printf("  first byte after a request: median %.1f ms, max %.1f ms\n",
           Percentile(firstRequest, 0.5), Percentile(firstRequest, 1));
    printf("  first byte without a request: median %.1f ms, max %.1f ms\n",
           Percentile(firstListen, 0.5), Percentile(firstListen, 1));
    printf("  |line - arrival|: median %.2f ms, max %.2f ms\n", Percentile(lineError, 0.5),
           Percentile(lineError, 1));
    printf("  WM_NULL round trip during the burst (%zu probes): median %.2f ms, p99 %.2f ms, "
           "max %.2f ms\n",
           roundTrips.size(), Percentile(roundTrips, 0.5), Percentile(roundTrips, 0.99),
           maxRoundTrip);
    bool ok = valid == connections && maxRoundTrip < 50;
    printf("  targets (every line valid, WM_NULL under 50 ms): %s\n", ok ? "met" : "MISSED");
    return ok ? 0 : 1;
}

// |measured - expected| of Count queries, in ms.
std::vector<double> Measure(TTimeClient &client, int count, double expectedMs, int &failures) {
    std::vector<double> errors;
    failures = 0;
    for (int i = 0; i < count; ++i) {
        double inaccuracy;
        if (client.Query(inaccuracy))
            errors.push_back(std::fabs(inaccuracy * MsPerDay - expectedMs));
        else
            ++failures;
        Sleep(20);
    }
    return errors;
}

void Report(const char *what, const std::vector<double> &errors, int failures) {
    printf("%s: %zu queries, %d failed; |error| median %.2f ms, p90 %.2f ms, max %.2f ms\n", what,
           errors.size() + static_cast<size_t>(failures), failures, Percentile(errors, 0.5),
           Percentile(errors, 0.9), Percentile(errors, 1));
}

void SetUpClient(TTimeClient &client, const std::wstring &host, int port, int argc, wchar_t **argv,
                 int proxyArg) {
    client.Host = host;
    client.Port = port;
    if (argc > proxyArg + 1) {
        client.ProxyHost = argv[proxyArg];
        client.ProxyPort = _wtoi(argv[proxyArg + 1]);
    }
}

int ClientAccuracy(int argc, wchar_t **argv) {
    TTimeClient client;
    SetUpClient(client, argv[2], _wtoi(argv[3]), argc, argv, 6);
    int count = _wtoi(argv[4]);
    double offsetMs = _wtof(argv[5]) * 1000;
    int failures;
    // A server ahead of us by the offset: our clock is behind, the inaccuracy negative.
    std::vector<double> errors = Measure(client, count, -offsetMs, failures);
    std::string what = "client against the fixture (offset " + WideToUtf8(argv[5]) + " s" +
                       (client.ProxyHost.empty() ? ", direct)" : ", through the proxy)");
    Report(what.c_str(), errors, failures);
    bool ok = failures == 0 && Percentile(errors, 0.5) < 5;
    printf("  target (median error under 5 ms): %s\n", ok ? "met" : "MISSED");
    return ok ? 0 : 1;
}

int OwnPair(int argc, wchar_t **argv) {
    int port = _wtoi(argv[2]);
    TimeServerUtils::TTimeServer server;
    server.SetPort(port);
    server.SetAllowedIPs(L"127.0.0.1");
    server.SetActive(true);
    TTimeClient client;
    SetUpClient(client, L"127.0.0.1", port, argc, argv, 4);
    int failures;
    std::vector<double> errors = Measure(client, _wtoi(argv[3]), 0, failures);
    bool direct = client.ProxyHost.empty();
    Report(direct ? "own client against own server (direct)"
                  : "own client against own server (through the proxy)",
           errors, failures);
    // Directly the server answers as the connection is made: the same clock reads as exact.
    bool ok = failures == 0 && (!direct || Percentile(errors, 0.5) < 5);
    if (direct) printf("  target (median error under 5 ms): %s\n", ok ? "met" : "MISSED");
    return ok ? 0 : 1;
}
int Serve(int port, DWORD ms) {
    TimeServerUtils::TTimeServer server;
    server.SetPort(port);
    server.SetAllowedIPs(L"127.0.0.1");
    server.SetActive(true);
    printf("serving\n");
    fflush(stdout);
    Application->WaitUntil(nullptr, ms);
    return 0;
}
} // namespace

int wmain(int argc, wchar_t **argv) {
    try {
        std::wstring mode = argc > 1 ? argv[1] : L"";
        if (mode == L"server" && argc >= 5)
            return ServerLoad(_wtoi(argv[2]), _wtoi(argv[3]), _wtoi(argv[4]));
        if (mode == L"client" && argc >= 6) return ClientAccuracy(argc, argv);
        if (mode == L"serve" && argc >= 4)
            return Serve(_wtoi(argv[2]), static_cast<DWORD>(_wtoi(argv[3])));
        if (mode == L"own" && argc >= 4) return OwnPair(argc, argv);
        fprintf(stderr, "usage: see the head of daytime_bench.cpp\n");
        return 2;
    } catch (const Exception &e) {
        fprintf(stderr, "%s\n", e.what());
        return 3;
    }
}
