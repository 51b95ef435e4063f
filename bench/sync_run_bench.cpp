// Measurements of the synchronization dialog for bench/sync_run_bench.sh:
//   sync_run_bench manual ROUNDS HOST...
//       manual runs (dialog shown, Go, the adjustment accepted on a recording clock) against
//       the hosts: the run's time, the sum of its queries' times, and the overhead between
//   sync_run_bench alive ROUNDS SILENTHOST...
//       runs against servers that never answer: WM_NULL round trips to the dialog from
//       another thread during the run, and the time from Esc to the run's end
//   sync_run_bench auto COUNT PERIODMS HOST
//       COUNT automatic runs from the schedule timer at the period: intervals between their starts
//       (none lost or doubled), and GDI/USER objects and memory after 10 % and after all
// The settings live in a key of this process below HKCU\Software\OrvixTests, removed at the
// end; the clock is never set (a recording clock stands in).
#include <winsock2.h>

#include <windows.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "app/AutoSync.h"
#include "app/SyncDialog.h"
#include "app/TsListView.h"
#include "bench/BenchClock.h"
#include "classlib/Application.h"
#include "classlib/StdCtrls.h"
#include "classlib/Timer.h"
#include "controls/ListViewEx.h"
#include "foundation/AppIni.h"
#include "support/FakeClock.h"
#include "support/GuiObjects.h"
#include "support/ProcessMemory.h"
#include "support/SilentNtpServer.h"
#include "timesync/OrvCfg.h"
#include "timesync/SntpTimeQuery.h"
#include "timesync/SystemClock.h"

namespace {

// The SNTP client, timing each query.
class TTimedQuery : public ITimeQuery {
public:
    double Total = 0;
    bool IsSntp() const override { return true; }
    TTimeQueryResult Query(const TTimeQueryRequest &request) override {
        FClient.Events = Events;
        const double start = Seconds();
        TTimeQueryResult result = FClient.Query(request);
        Total += Seconds() - start;
        return result;
    }
    void Cancel() override { FClient.Cancel(); }

private:
    TSntpTimeQuery FClient;
};

double Median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

struct TBench {
    std::wstring Key = L"\\OrvixTests\\Bench" + std::to_wstring(GetCurrentProcessId());
    TOrvCfg Cfg;
    TFakeClock Clock; // records the corrections instead of making them
    TSystemClockOverride Override{Clock};
    TTimedQuery Query;
    std::unique_ptr<TSyncDialog> Dialog;
    std::vector<double> Started; // when each run began

    explicit TBench(const std::vector<std::wstring> &hosts) {
        RegDeleteTreeW(HKEY_CURRENT_USER, (L"Software" + Key).c_str());
        AppIni->SetAppKey(Key);
        Cfg.Sync.UseSntp = true;
        Cfg.Sync.WarnOnLargeInaccuracy = false;
        Cfg.Advanced.CreateLog = false;
        Cfg.Advanced.TimeOut = 3;
        Cfg.Advanced.TimeOutDuration = durSeconds;
        for (const std::wstring &host : hosts) {
            TTimeServer *server = Cfg.Sync.ActiveSntpServers.Add();
            server->SetHost(host);
            server->SetSupportSNTP(true);
        }
    }
    ~TBench() {
        Dialog.reset();
        AppIni->Close();
        RegDeleteTreeW(HKEY_CURRENT_USER, (L"Software" + Key).c_str());
    }
    void Open() {
        Dialog = std::make_unique<TSyncDialog>(nullptr);
        Dialog->SetTimeQueries(&Query, nullptr);
        // Every adjustment is accepted and every warning acknowledged, without a window.
        Dialog->Ask = [](TSyncQuestion &question) {
            question.NeedAdjust = true;
            return true;
        };
        Dialog->SetOnSyncStart([this](TObject *) { Started.push_back(Seconds()); });
        Dialog->FinishLoad();
    }
    // The dialog opened and shown, ready for a manual synchronization.
    TSyncDialog &ShowForManualRuns() {
        Open();
        Dialog->PrepareRun(rmSynchronize, nullptr);
        Dialog->Show();
        Application->ProcessMessages();
        return *Dialog;
    }
};

int Manual(int rounds, const std::vector<std::wstring> &hosts) {
    TBench bench(hosts);
    TSyncDialog &dialog = bench.ShowForManualRuns();
    dialog.ExecuteRun(); // the first sockets and windows of a Wine process are slow
    std::vector<double> totals, queries, overheads;
    for (int i = 0; i < rounds; ++i) {
        bench.Query.Total = 0;
        const double start = Seconds();
        dialog.ExecuteRun();
        const double total = Seconds() - start;
        totals.push_back(total * 1000);
        queries.push_back(bench.Query.Total * 1000);
        overheads.push_back((total - bench.Query.Total) * 1000);
        Application->ProcessMessages();
    }
    std::printf("manual runs against %zu servers, %d rounds (ms):\n", hosts.size(), rounds);
    std::printf("  run        median %8.2f  max %8.2f\n", Median(totals),
                *std::max_element(totals.begin(), totals.end()));
    std::printf("  queries    median %8.2f  max %8.2f\n", Median(queries),
                *std::max_element(queries.begin(), queries.end()));
    std::printf("  overhead   median %8.2f  max %8.2f\n", Median(overheads),
                *std::max_element(overheads.begin(), overheads.end()));
    std::printf("  corrections recorded: %zu\n", bench.Clock.Sets.size());
    return 0;
}

int Alive(int rounds, const std::vector<std::wstring> &hosts) {
    std::vector<std::unique_ptr<TSilentNtpServer>> servers;
    for (const std::wstring &host : hosts) {
        servers.push_back(std::make_unique<TSilentNtpServer>(WideToUtf8(host).c_str()));
        if (!servers.back()->Bound)
            std::fprintf(stderr, "cannot listen on %s:123\n", WideToUtf8(host).c_str());
    }
    TBench bench(hosts);
    TSyncDialog &dialog = bench.ShowForManualRuns();
    const HWND window = dialog.Handle();
    const HWND focus = dialog.TsListView1->ListViewEx1->Handle();
    std::vector<double> trips, stops;
    double worstTrip = 0;
    for (int round = 0; round < rounds; ++round) {
        std::atomic<bool> running{true}, done{false};
        std::atomic<double> escAt{0};
        std::vector<double> roundTrips;
        // Another thread asks the dialog every 10 ms while the run waits, and presses Esc
        // after 1 s.
        std::thread prober([&] {
            const double start = Seconds();
            while (running) {
                const double sent = Seconds();
                DWORD_PTR result;
                SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_NORMAL, 5000, &result);
                roundTrips.push_back((Seconds() - sent) * 1000);
                if (escAt == 0 && Seconds() - start > 1.0) {
                    escAt = Seconds();
                    PostMessageW(focus, WM_KEYDOWN, VK_ESCAPE, 0);
                }
                Sleep(10);
            }
            done = true;
        });
        dialog.ExecuteRun();
        const double ended = Seconds();
        running = false;
        // Still answering the prober's last question.
        Application->WaitUntil([&] { return done.load(); }, 10000);
        prober.join();
        if (escAt > 0) stops.push_back((ended - escAt) * 1000);
        for (double trip : roundTrips) {
            trips.push_back(trip);
            worstTrip = std::max(worstTrip, trip);
        }
        Application->ProcessMessages();
    }
    std::printf("runs against %zu silent servers, %d rounds:\n", hosts.size(), rounds);
    std::printf("  WM_NULL round trip  %zu probes, median %.2f ms, max %.2f ms\n", trips.size(),
                Median(trips), worstTrip);
    std::printf("  Esc to end of run   median %.1f ms, max %.1f ms\n", Median(stops),
                stops.empty() ? 0.0 : *std::max_element(stops.begin(), stops.end()));
    return 0;
}

int Auto(int count, int periodMs, const std::wstring &host) {
    TBench bench({host});
    bench.Cfg.Sync.AutoAdjust = true;
    bench.Cfg.Sync.AutoAdjustPeriod = periodMs;
    bench.Cfg.Sync.AutoAdjustPeriodUnit = durMilliseconds;
    bench.Cfg.Advanced.CreateLog = true;
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    bench.Cfg.Advanced.LogFileName =
        std::wstring(temp) + L"orvix-bench-" + std::to_wstring(GetCurrentProcessId()) + L".txt";
    LastSyncDate = Now() - periodMs / 86400000.0; // one run recorded already: no first prompt
    // Room for every correction the runs record, so that the memory measured stays the runs'.
    bench.Clock.Sets.reserve(static_cast<size_t>(count) + 1);
    bench.Open();
    TGuiObjectCounts objectsEarly{};
    TProcessMemory memoryEarly{};
    const size_t early = static_cast<size_t>(std::max(1, count / 10));
    const double start = Seconds();
    Application->WaitUntil(
        [&] {
            if (bench.Started.size() == early && memoryEarly.WorkingSet == 0) {
                objectsEarly = GuiObjectCounts();
                memoryEarly = ProcessMemory();
            }
            return bench.Started.size() >= static_cast<size_t>(count);
        },
        static_cast<DWORD>(count) * static_cast<DWORD>(periodMs) * 3 + 10000);
    const double elapsed = Seconds() - start;
    bench.Dialog->Timer1->SetEnabled(false);
    const TGuiObjectCounts objectsLate = GuiObjectCounts();
    const TProcessMemory memoryLate = ProcessMemory();
    std::vector<double> gaps;
    for (size_t i = 1; i < bench.Started.size(); ++i)
        gaps.push_back((bench.Started[i] - bench.Started[i - 1]) * 1000);
    const auto doubled =
        std::count_if(gaps.begin(), gaps.end(), [&](double gap) { return gap < periodMs / 2.0; });
    const auto lost =
        std::count_if(gaps.begin(), gaps.end(), [&](double gap) { return gap > periodMs * 1.9; });
    std::printf("%zu automatic runs at a period of %d ms in %.1f s:\n", bench.Started.size(),
                periodMs, elapsed);
    std::printf("  gap between runs    median %.1f ms, min %.1f ms, max %.1f ms\n", Median(gaps),
                gaps.empty() ? 0.0 : *std::min_element(gaps.begin(), gaps.end()),
                gaps.empty() ? 0.0 : *std::max_element(gaps.begin(), gaps.end()));
    std::printf("  doubled (gap < period/2): %ld   lost (gap > 1.9 periods): %ld\n",
                static_cast<long>(doubled), static_cast<long>(lost));
    std::printf("  GDI %d -> %d, USER %d -> %d (after run %zu and after run %zu)\n",
                objectsEarly.Gdi, objectsLate.Gdi, objectsEarly.User, objectsLate.User, early,
                bench.Started.size());
    std::printf("  private bytes %+lld KB, working set %+lld KB\n",
                (static_cast<long long>(memoryLate.PrivateBytes) -
                 static_cast<long long>(memoryEarly.PrivateBytes)) /
                    1024,
                (static_cast<long long>(memoryLate.WorkingSet) -
                 static_cast<long long>(memoryEarly.WorkingSet)) /
                    1024);
    DeleteFileW(bench.Cfg.Advanced.LogFileName.c_str());
    return bench.Started.size() == static_cast<size_t>(count) && doubled == 0 && lost == 0 ? 0 : 1;
}

int Usage() {
    std::fprintf(stderr, "usage: sync_run_bench manual ROUNDS HOST...\n"
                         "       sync_run_bench alive ROUNDS SILENTHOST...\n"
                         "       sync_run_bench auto COUNT PERIODMS HOST\n");
    return 2;
}

} // namespace

int wmain(int argc, wchar_t **argv) {
    if (argc < 4) return Usage();
    WSADATA data;
    WSAStartup(MAKEWORD(2, 2), &data);
    const std::wstring mode = argv[1];
    std::vector<std::wstring> hosts(argv + 3, argv + argc);
    int rc = 2;
    if (mode == L"manual")
        rc = Manual(_wtoi(argv[2]), hosts);
    else if (mode == L"alive")
        rc = Alive(_wtoi(argv[2]), hosts);
    else if (mode == L"auto" && argc >= 5)
        rc = Auto(_wtoi(argv[2]), _wtoi(argv[3]), argv[4]);
    else
        return Usage();
    std::fflush(stdout);
    WSACleanup();
    return rc;
}
