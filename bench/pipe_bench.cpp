// Load on the time-setting service: installs tarnovel, sends corrections of 0 from several
// clients at once, checks that every request was answered and that the service's memory and
// handles do not grow, prints requests per second, and removes the service again.
//   pipe_bench.exe TARNOVEL_EXE [REQUESTS] [CLIENTS]
#include <windows.h>
#include <psapi.h>

#include <atomic>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "classlib/Handles.h"
#include "classlib/SysUtils.h"
#include "support/Pump.h"
#include "support/RunProgram.h"
#include "timesync/ClockSetter.h"
#include "timesync/PipeClient.h"
#include "timesync/ServiceStatus.h"

namespace {

std::atomic<int> Answered{0}, Lost{0}, BusyRetries{0};

DWORD ServiceProcessId() {
    TServiceHandle manager = OpenServiceManager(SC_MANAGER_CONNECT);
    TServiceHandle service(OpenServiceW(manager.Get(), TimeServiceName, SERVICE_QUERY_STATUS));
    SERVICE_STATUS_PROCESS status{};
    DWORD needed = 0;
    if (!service ||
        !QueryServiceStatusEx(service.Get(), SC_STATUS_PROCESS_INFO,
                              reinterpret_cast<BYTE *>(&status), sizeof status, &needed))
        RaiseLastOSError();
    return status.dwProcessId;
}

struct TUsage {
    SIZE_T PrivateBytes = 0;
    DWORD Handles = 0;
};

TUsage UsageOf(HANDLE process) {
    TUsage usage;
    PROCESS_MEMORY_COUNTERS_EX counters{};
    counters.cb = sizeof counters;
    // The commit charge; Wine fills this field but not PrivateUsage (the same value).
    if (K32GetProcessMemoryInfo(process, reinterpret_cast<PROCESS_MEMORY_COUNTERS *>(&counters),
                                sizeof counters))
        usage.PrivateBytes = counters.PagefileUsage;
    if (!usage.PrivateBytes)
        throw Exception(L"The service's memory cannot be read: " + SysErrorMessage(GetLastError()));
    // Wine reports no handle count for other processes; 0 then means unknown.
    GetProcessHandleCount(process, &usage.Handles);
    return usage;
}

// One request; a pipe whose instances are all busy is waited for, as any pipe client would.
void SendOne(TMyNamedPipeClient &client, const std::string &request) {
    std::wstring full = client.GetFullPipeName();
    for (int attempt = 0; attempt < 50; ++attempt) {
        try {
            client.SendSimpleMessage(request);
            ++Answered;
            return;
        } catch (const EOSError &e) {
            if (e.ErrorCode() != ERROR_PIPE_BUSY) break;
            ++BusyRetries;
            WaitNamedPipeW(full.c_str(), 1000);
        } catch (const Exception &) {
            break;
        }
    }
    ++Lost;
}

void RunClients(int requests, int clients) {
    std::vector<std::thread> threads;
    for (int c = 0; c < clients; ++c)
        threads.emplace_back([=] {
            TMyNamedPipeClient client;
            client.SetPipeName(TarnovelPipeName);
            std::string request = BuildAdjustRequest(0.0);
            for (int i = c; i < requests; i += clients)
                SendOne(client, request);
        });
    for (std::thread &t : threads)
        t.join();
}

} // namespace

int wmain(int argc, wchar_t **argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: pipe_bench TARNOVEL_EXE [REQUESTS] [CLIENTS]\n");
        return 2;
    }
    std::wstring tarnovel = argv[1];
    int requests = argc > 2 ? _wtoi(argv[2]) : 1000;
    int clients = argc > 3 ? _wtoi(argv[3]) : 8;
    int result = 1;
    try {
        if (RunProgram(tarnovel, L"-INSTALL -SILENT") != 0 ||
            !PumpUntilSeen(IsTimeServiceRunning, 20000))
            throw Exception(L"tarnovel did not install and start");
        DWORD pid = ServiceProcessId();
        THandle process(OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, pid));
        if (!process) RaiseLastOSError();
        RunClients(100, clients); // warm-up: the first connections allocate for good
        Answered = Lost = BusyRetries = 0;
        TUsage before = UsageOf(process.Get());
        LARGE_INTEGER frequency, start, end;
        QueryPerformanceFrequency(&frequency);
        QueryPerformanceCounter(&start);
        RunClients(requests, clients);
        QueryPerformanceCounter(&end);
        Sleep(200); // connection threads end after their reply
        TUsage after = UsageOf(process.Get());
        double seconds = double(end.QuadPart - start.QuadPart) / double(frequency.QuadPart);
        long long growth = static_cast<long long>(after.PrivateBytes) -
                           static_cast<long long>(before.PrivateBytes);
        std::printf("requests %d, clients %d: answered %d, lost %d, busy retries %d\n", requests,
                    clients, Answered.load(), Lost.load(), BusyRetries.load());
        std::printf("%.1f s, %.0f requests/s\n", seconds, requests / seconds);
        std::printf("service private bytes %llu -> %llu (%+lld), handles %lu -> %lu\n",
                    static_cast<unsigned long long>(before.PrivateBytes),
                    static_cast<unsigned long long>(after.PrivateBytes), growth,
                    static_cast<unsigned long>(before.Handles),
                    static_cast<unsigned long>(after.Handles));
        bool ok = Answered == requests && Lost == 0 && growth < 1024 * 1024 &&
                  (before.Handles == 0 || after.Handles <= before.Handles + 8);
        std::printf("%s\n", ok ? "PASS" : "FAIL");
        result = ok ? 0 : 1;
    } catch (const Exception &e) {
        std::fprintf(stderr, "%s\n", e.what());
    }
    RunProgram(tarnovel, L"-UNINSTALL -SILENT");
    return result;
}
