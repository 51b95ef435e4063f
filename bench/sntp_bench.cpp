// Measurements for bench/sntp_bench.sh:
//   sntp_bench measure SERVER COUNT [PROXYHOST PROXYPORT]
//       one line per measurement: the inaccuracy in seconds, or "fail"
//   sntp_bench cpu SERVER TIMEOUTMS
//       one measurement against a server that never answers: "cpu SECONDS wall SECONDS"
#include "timesync/SntpClient.h"

#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <string>

namespace {

double ProcessCpuSeconds() {
    FILETIME created, exited, kernel, user;
    GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user);
    auto value = [](const FILETIME &f) {
        return (static_cast<unsigned long long>(f.dwHighDateTime) << 32) | f.dwLowDateTime;
    };
    return static_cast<double>(value(kernel) + value(user)) / 1e7;
}

int Usage() {
    std::fprintf(stderr, "usage: sntp_bench measure SERVER COUNT [PROXYHOST PROXYPORT]\n"
                         "       sntp_bench cpu SERVER TIMEOUTMS\n");
    return 2;
}

} // namespace

int wmain(int argc, wchar_t **argv) {
    if (argc < 4) return Usage();
    const std::wstring mode = argv[1];
    TSntpServer client;
    client.RemoteServer = argv[2];
    if (mode == L"measure") {
        const int count = _wtoi(argv[3]);
        client.TimeOutValue = 3000;
        if (argc >= 6) {
            client.SocksServer = argv[4];
            client.SocksPort = _wtoi(argv[5]);
        }
        client.Execute(); // the first window and socket of a Wine process are slow
        for (int i = 0; i < count; ++i) {
            if (client.Execute())
                std::printf("%.7f\n", client.LocalClockInaccuracy() * 86400);
            else
                std::printf("fail\n");
            Sleep(20);
        }
        return 0;
    }
    if (mode == L"cpu") {
        // Warm up (first window, socket library) with a cancelled measurement.
        client.OnProgress = [](TObject *, TSntpStage stage, bool &cont) {
            cont = stage != TSntpStage::ssReceive;
        };
        client.Execute();
        client.OnProgress = nullptr;
        client.TimeOutValue = static_cast<uint32_t>(_wtoi(argv[3]));
        const double cpu = ProcessCpuSeconds();
        const DWORD start = GetTickCount();
        const bool ok = client.Execute();
        const DWORD wall = GetTickCount() - start;
        std::printf("cpu %.4f wall %.3f answered %d timedout %d\n", ProcessCpuSeconds() - cpu,
                    wall / 1000.0, ok ? 1 : 0,
                    client.TimeConsumed() == TSntpServer::TimedOut ? 1 : 0);
        return 0;
    }
    return Usage();
}
