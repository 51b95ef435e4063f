// Measurements of the program as a user meets it, for bench/program_bench.sh:
//   program_bench start ROUNDS EXE [SPLASH]
//       starts EXE (orvix.exe) ROUNDS times and times each start, from the process's creation to
//       its main window visible; closes it again. SPLASH 1 leaves the splash screen on.
//   program_bench tray SECONDS EXE
//       starts EXE with "-tray" and takes the CPU time the process uses while it sits hidden in
//       the tray for SECONDS, after its start has settled
//   program_bench windows ROUNDS [NAME [WARMUP]]
//       opens and closes every window of the program (or those whose name holds NAME) WARMUP
//       times (default 5), then ROUNDS times more in this process: GDI and USER objects, the
//       heap blocks in use and the working set after the warm-up, half-way and at the end, and
//       each window's median, shortest and longest time to open and close
// The first two write the program's settings under its real key: run them only in a Wine
// prefix of their own (the script makes one). The third uses a key of this process.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/AdjustResultsDialog.h"
#include "app/OrvForm.h"
#include "app/OrvHelp.h"
#include "app/ServerEditDialog.h"
#include "app/SyncDialog.h"
#include "classlib/Application.h"
#include "classlib/HiddenWindow.h"
#include "classlib/SysUtils.h"
#include "controls/DialogsEx.h"
#include "foundation/AppIni.h"
#include "framework/AboutBox.h"
#include "framework/BasicAppHelp.h"
#include "framework/HelpRequest.h"
#include "framework/HelpViewForm.h"
#include "framework/OptionsDialog.h"
#include "framework/ProgramActions.h"
#include "support/GuiObjects.h"
#include "support/ProcessMemory.h"
#include "timesync/OrvCfg.h"
#include "timesync/TimeServers.h"

namespace {

const wchar_t MainCaption[] = L"Orvix \u00A9 Pelmora Software";

double Seconds() {
    LARGE_INTEGER frequency, now;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&now);
    return static_cast<double>(now.QuadPart) / static_cast<double>(frequency.QuadPart);
}

// The CPU time a process has used, user and kernel; -1 when it cannot be read.
double ProcessCpuSeconds(HANDLE process) {
    FILETIME created, ended, kernel, user;
    if (!GetProcessTimes(process, &created, &ended, &kernel, &user)) return -1;
    auto value = [](const FILETIME &t) {
        return (static_cast<unsigned long long>(t.dwHighDateTime) << 32) | t.dwLowDateTime;
    };
    return static_cast<double>(value(kernel) + value(user)) / 1e7;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

struct TFind {
    DWORD Pid;
    bool VisibleOnly;
    HWND Found = nullptr;
};

BOOL CALLBACK FindMain(HWND window, LPARAM param) {
    auto *find = reinterpret_cast<TFind *>(param);
    DWORD pid = 0;
    GetWindowThreadProcessId(window, &pid);
    if (pid != find->Pid || (find->VisibleOnly && !IsWindowVisible(window))) return TRUE;
    wchar_t caption[128] = {};
    GetWindowTextW(window, caption, 128);
    if (std::wstring(caption) != MainCaption) return TRUE;
    find->Found = window;
    return FALSE;
}

HWND MainWindowOf(DWORD pid, bool visibleOnly) {
    TFind find{pid, visibleOnly};
    EnumWindows(FindMain, reinterpret_cast<LPARAM>(&find));
    return find.Found;
}

// A started copy of the program.
struct TProcess {
    PROCESS_INFORMATION Info{};
    explicit TProcess(const std::wstring &commandLine) {
        STARTUPINFOW si{};
        si.cb = sizeof si;
        std::wstring line = commandLine;
        if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si,
                            &Info))
            RaiseLastOSError();
    }
    ~TProcess() {
        if (WaitForSingleObject(Info.hProcess, 0) == WAIT_TIMEOUT) {
            TerminateProcess(Info.hProcess, 9);
            WaitForSingleObject(Info.hProcess, 5000);
        }
        CloseHandle(Info.hThread);
        CloseHandle(Info.hProcess);
    }
    // Ends it as closing its main window does.
    bool Close() {
        if (HWND main = MainWindowOf(Info.dwProcessId, false)) PostMessageW(main, WM_CLOSE, 0, 0);
        return WaitForSingleObject(Info.hProcess, 15000) == WAIT_OBJECT_0;
    }
    double CpuSeconds() const { return ProcessCpuSeconds(Info.hProcess); }
};

// Settings of a program that has run before: no first-run help; the splash as asked.
void WriteProgramSettings(bool splash) {
    TOrvCfg cfg;
    cfg.Load();
    cfg.ShowSplash = splash;
    cfg.Save();
    AppIni->WriteBool(L"Config", L"IntroShown", true);
    AppIni->Close();
}

int Start(int rounds, const std::wstring &exe, bool splash) {
    WriteProgramSettings(splash);
    std::vector<double> times;
    for (int i = 0; i <= rounds; ++i) {
        const double start = Seconds();
        TProcess process(L"\"" + exe + L"\"");
        HWND main = nullptr;
        while (!(main = MainWindowOf(process.Info.dwProcessId, true)) && Seconds() - start < 60)
            Sleep(1);
        const double shown = Seconds() - start;
        if (!main) {
            std::printf("no main window within 60 s\n");
            return 1;
        }
        // The first start fills Wine's caches: not counted.
        if (i > 0) times.push_back(shown * 1000);
        if (!process.Close()) std::printf("round %d: the program did not end\n", i);
    }
    std::printf("start to main window visible (splash %s), %d starts (ms): median %.0f  min %.0f  "
                "max %.0f\n",
                splash ? "on" : "off", rounds, Median(times),
                *std::min_element(times.begin(), times.end()),
                *std::max_element(times.begin(), times.end()));
    return 0;
}

int Tray(int seconds, const std::wstring &exe) {
    WriteProgramSettings(false);
    TProcess process(L"\"" + exe + L"\" -tray");
    const double start = Seconds();
    while (!MainWindowOf(process.Info.dwProcessId, false) && Seconds() - start < 60)
        Sleep(10);
    Sleep(3000); // the start settles
    const double before = process.CpuSeconds();
    Sleep(static_cast<DWORD>(seconds) * 1000);
    const double after = process.CpuSeconds();
    std::printf("hidden in the tray for %d s: CPU %.3f s (start-up before it: %.3f s)%s\n", seconds,
                after - before, before,
                MainWindowOf(process.Info.dwProcessId, true) ? "  WINDOW VISIBLE" : "");
    process.Close();
    return 0;
}

// ---- Every window, opened and closed ---------------------------------------------------------

// Closes whatever modal window comes up in this thread: a timer of a hidden window, which also
// ticks inside the window's own loop.
std::vector<HWND> Before;

BOOL CALLBACK AddVisible(HWND window, LPARAM list) {
    if (IsWindowVisible(window)) reinterpret_cast<std::vector<HWND> *>(list)->push_back(window);
    return TRUE;
}

void CloseNew() {
    std::vector<HWND> now;
    EnumThreadWindows(GetCurrentThreadId(), AddVisible, reinterpret_cast<LPARAM>(&now));
    for (HWND window : now) {
        wchar_t name[64] = {};
        GetClassNameW(window, name, 64);
        if (std::find(Before.begin(), Before.end(), window) == Before.end() &&
            lstrcmpiW(name, L"tooltips_class32") != 0 && window == GetActiveWindow())
            PostMessageW(window, WM_CLOSE, 0, 0);
    }
}

// Runs a modal window until the timer closes it.
void Modal(const std::function<void()> &show) {
    Before.clear();
    EnumThreadWindows(GetCurrentThreadId(), AddVisible, reinterpret_cast<LPARAM>(&Before));
    THiddenWindow timers(nullptr);
    timers.StartRepeatingTimer(30, CloseNew);
    show();
}

struct TWindow {
    const char *Name;
    std::function<void()> OpenAndClose;
};

int Windows(int rounds, const std::string &only, int warmUp) {
    const std::wstring key = L"\\OrvixTests\\ProgramBench" + std::to_wstring(GetCurrentProcessId());
    RegDeleteTreeW(HKEY_CURRENT_USER, (L"Software" + key).c_str());
    AppIni->SetAppKey(key);
    AppIni->WriteBool(L"Config", L"IntroShown", true);
    TTimeServers &master = MasterTimeServers();
    TTimeServer *known = master.Add();
    known->SetHost(L"time.example");
    known->SetSupportSNTP(true);
    auto cfg = std::make_unique<TOrvCfg>();
    cfg->Sync.UseSntp = true;
    cfg->Sync.ActiveSntpServers.Clear();
    cfg->Sync.ActiveSntpServers.Add()->Assign(known);
    cfg->ShowTrayIcon = true;
    InstallHelpViewForm();
    TAppHelp help(nullptr);

    // The main window and the synchronization dialog as the program makes them.
    auto mainWindow = std::make_unique<TOrvForm>(nullptr);
    mainWindow->FinishLoad();
    auto syncDialog = std::make_unique<TSyncDialog>(nullptr);
    syncDialog->FinishLoad();
    mainWindow->ConnectSyncDialog();

    std::vector<TWindow> windows = {
        {"main window",
         [&] {
             mainWindow->Show();
             Application->ProcessMessages();
             mainWindow->Hide();
         }},
        {"synchronization dialog",
         [&] {
             syncDialog->PrepareRun(rmSynchronize, nullptr);
             syncDialog->Show();
             Application->ProcessMessages();
             syncDialog->Hide();
         }},
        {"options", [&] { Modal([&] { mainWindow->AppOptions->Execute(); }); }},
        {"about box", [] { Modal([] { ShowAboutBox(nullptr); }); }},
        {"help window",
         [] {
             ShowHelpTopic(L"!App", NoHelpPoint, true, L"", false);
             Application->ProcessMessages();
             delete HelpViewForm();
         }},
        {"adjustment dialog",
         [] {
             Modal([] {
                 double offset = 0;
                 bool needAdjust = false;
                 ShowAdjustResults(offset, TAdjustReason::Manual, needAdjust, true, 2.5 / 86400);
             });
         }},
        {"server editor",
         [&] {
             Modal([&] {
                 TTimeServer server(nullptr);
                 server.SetHost(L"edit.example");
                 server.SetSupportSNTP(true);
                 EditTimeServer(&server, true, true, &cfg->Sync.ActiveSntpServers);
             });
         }},
        {"message box", [] { Modal([] { ShowWarningEx(L"A warning of the benchmark.", 0); }); }},
        // Not ours: a window of the system's dialog class with two buttons and a static text,
        // shown, focused and destroyed, none of our code in it. What it leaves is Wine's own.
        {"bare system window",
         [] {
             HWND dialog = CreateWindowExW(0, L"#32770", L"Bare", WS_OVERLAPPEDWINDOW, 100, 100,
                                           300, 200, nullptr, nullptr, nullptr, nullptr);
             for (int i = 0; i < 2; ++i)
                 CreateWindowExW(0, L"BUTTON", L"Button", WS_CHILD | WS_VISIBLE | WS_TABSTOP,
                                 10 + 100 * i, 10, 90, 25, dialog, nullptr, nullptr, nullptr);
             HWND text = CreateWindowExW(0, L"STATIC", L"Text", WS_CHILD | WS_VISIBLE | SS_LEFT, 10,
                                         50, 90, 25, dialog, nullptr, nullptr, nullptr);
             SendMessageW(text, WM_SETFONT,
                          reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), 0);
             ShowWindow(dialog, SW_SHOW);
             SetForegroundWindow(dialog);
             SetFocus(GetWindow(dialog, GW_CHILD));
             Application->ProcessMessages();
             DestroyWindow(dialog);
         }},
    };

    // The bare window is not the program's: only on request, as a baseline.
    windows.erase(std::remove_if(windows.begin(), windows.end(),
                                 [&](const TWindow &w) {
                                     const std::string name = w.Name;
                                     return only.empty() ? name == "bare system window"
                                                         : name.find(only) == std::string::npos;
                                 }),
                  windows.end());
    // Each window's time to open and close, per measured round (the warm-up is not kept), and
    // the CPU time the process took for it over all rounds: on a busy machine the time waits for
    // a processor, the CPU time much less.
    std::vector<std::vector<double>> times(windows.size());
    std::vector<double> cpu(windows.size());
    bool timing = false;
    auto round = [&] {
        for (size_t i = 0; i < windows.size(); ++i) {
            const double start = Seconds(), startCpu = ProcessCpuSeconds(GetCurrentProcess());
            windows[i].OpenAndClose();
            if (!timing) continue;
            times[i].push_back((Seconds() - start) * 1000);
            cpu[i] += (ProcessCpuSeconds(GetCurrentProcess()) - startCpu) * 1000;
        }
        Application->ProcessMessages();
    };
    // The first openings load what stays: fonts, images, window classes, Wine's own caches.
    for (int i = 0; i < warmUp; ++i)
        round();
    struct TReading {
        int Round;
        TGuiObjectCounts Objects;
        THeapUse Heap;
        size_t WorkingSet;
    };
    auto read = [](int round) {
        return TReading{round, GuiObjectCounts(), HeapInUse(), ProcessMemory().WorkingSet};
    };
    std::vector<TReading> readings{read(0)};
    const double start = Seconds();
    timing = true;
    for (int i = 1; i <= rounds; ++i) {
        round();
        if (i == rounds / 2 || i == rounds) readings.push_back(read(i));
    }
    const double elapsed = Seconds() - start;
    std::printf("every window (");
    for (size_t i = 0; i < windows.size(); ++i)
        std::printf("%s%s", i ? ", " : "", windows[i].Name);
    std::printf(") opened and closed %d times after %d rounds of warm-up, %.1f s:\n", rounds,
                warmUp, elapsed);
    std::printf("  %-6s %5s %5s %10s %8s %10s %8s %10s\n", "after", "GDI", "USER", "C++ heap",
                "blocks", "sys heaps", "blocks", "work.set");
    auto kb = [](size_t bytes) { return static_cast<long long>(bytes / 1024); };
    auto n = [](size_t count) { return static_cast<long long>(count); };
    for (const TReading &r : readings)
        std::printf("  %-6d %5d %5d %7lld KB %8lld %7lld KB %8lld %7lld KB\n", r.Round,
                    r.Objects.Gdi, r.Objects.User, kb(r.Heap.CrtBytes), n(r.Heap.CrtBlocks),
                    kb(r.Heap.Bytes - r.Heap.CrtBytes), n(r.Heap.Blocks - r.Heap.CrtBlocks),
                    kb(r.WorkingSet));
    const TReading &a = readings.front(), &b = readings.back();
    std::printf("  %-6s %+5d %+5d %+7lld KB %+8lld %+7lld KB %+8lld %+7lld KB\n", "growth",
                b.Objects.Gdi - a.Objects.Gdi, b.Objects.User - a.Objects.User,
                kb(b.Heap.CrtBytes) - kb(a.Heap.CrtBytes),
                n(b.Heap.CrtBlocks) - n(a.Heap.CrtBlocks),
                kb(b.Heap.Bytes - b.Heap.CrtBytes) - kb(a.Heap.Bytes - a.Heap.CrtBytes),
                n(b.Heap.Blocks - b.Heap.CrtBlocks) - n(a.Heap.Blocks - a.Heap.CrtBlocks),
                kb(b.WorkingSet) - kb(a.WorkingSet));
    std::printf("  %-24s %8s %8s %8s %8s\n", "opened and closed (ms)", "median", "min", "max",
                "CPU");
    for (size_t i = 0; i < windows.size() && rounds > 0; ++i)
        std::printf("  %-24s %8.1f %8.1f %8.1f %8.1f\n", windows[i].Name, Median(times[i]),
                    *std::min_element(times[i].begin(), times[i].end()),
                    *std::max_element(times[i].begin(), times[i].end()), cpu[i] / rounds);
    syncDialog.reset();
    mainWindow.reset();
    cfg.reset();
    AppIni->Close();
    RegDeleteTreeW(HKEY_CURRENT_USER, (L"Software" + key).c_str());
    return 0;
}

} // namespace

int wmain(int argc, wchar_t **argv) {
    const std::wstring mode = argc > 1 ? argv[1] : L"";
    try {
        if (mode == L"start" && argc > 3)
            return Start(_wtoi(argv[2]), argv[3], argc > 4 && _wtoi(argv[4]) != 0);
        if (mode == L"tray" && argc > 3) return Tray(_wtoi(argv[2]), argv[3]);
        if (mode == L"windows" && argc > 2)
            return Windows(_wtoi(argv[2]), argc > 3 ? WideToUtf8(argv[3]) : std::string(),
                           argc > 4 ? _wtoi(argv[4]) : 5);
    } catch (const std::exception &e) {
        std::printf("failed: %s\n", e.what());
        return 1;
    }
    std::printf("usage: program_bench start ROUNDS EXE [SPLASH] | tray SECONDS EXE | windows "
                "ROUNDS [NAME [WARMUP]]\n");
    return 2;
}
