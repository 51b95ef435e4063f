/*
 * Starts the program as a child process, watches its top-level windows and log from outside, and
 * prepares its stored state for each test. TOrvixProcess holds the process handle and pid; every
 * window query enumerates the desktop's top-level windows and keeps those of that pid, and the
 * waits poll these queries through PumpUntilSeen. The fixture's SetUp clears the settings key and
 * data files and makes sure the time service runs. SetMasterServers must come before
 * WriteSettings, which looks the active hosts up in the master list.
 */
#include "OrvixProgram.h"

#include "app/AutoSync.h"
#include "classlib/DateTime.h"
#include "classlib/SysUtils.h"
#include "foundation/AppIni.h"
#include "support/RunProgram.h"
#include "support/TestUtils.h"
#include "timesync/DataFolders.h"
#include "timesync/OrvCfg.h"
#include "timesync/ServiceStatus.h"
#include "timesync/TimeServers.h"

#include <iterator>

const wchar_t MainWindowCaption[] = L"Orvix \u00A9 Pelmora Software";
const wchar_t HelpWindowCaption[] = L"Orvix Help";
const wchar_t SyncDialogCaption[] = L"Synchronize clock with selected servers";

namespace {

const wchar_t SettingsKey[] = L"Software\\Pelmora Software\\Orvix";

std::wstring OrvixExe() {
    return BuildPath("app/orvix.exe");
}

std::wstring Caption(HWND window) {
    // Captions longer than 511 characters are cut, so such a window never matches a longer
    // caption.
    wchar_t text[512] = {};
    GetWindowTextW(window, text, static_cast<int>(std::size(text)));
    return text;
}

struct TWindowSearch {
    DWORD Pid;
    bool VisibleOnly;
    std::vector<HWND> Found;
};

// Returns TRUE in every case, so EnumWindows visits all top-level windows rather than stopping at
// the first match.
BOOL CALLBACK AddProcessWindow(HWND window, LPARAM param) {
    auto *search = reinterpret_cast<TWindowSearch *>(param);
    DWORD pid = 0;
    GetWindowThreadProcessId(window, &pid);
    if (pid == search->Pid && (!search->VisibleOnly || IsWindowVisible(window)))
        search->Found.push_back(window);
    return TRUE;
}

// Checks only that the service can be opened; SetUp waits separately for it to be running.
bool ServiceInstalled() {
    TServiceHandle manager = OpenServiceManager(SC_MANAGER_CONNECT);
    TServiceHandle service(OpenServiceW(manager.Get(), TimeServiceName, SERVICE_QUERY_STATUS));
    return service.Valid();
}

} // namespace

// ---- TOrvixProcess ------------------------------------------------------------------------

TOrvixProcess::TOrvixProcess(const std::wstring &args, const std::wstring &exe) {
    // The path is quoted so that a space in it does not split the command line; data() gives
    // CreateProcessW the writable buffer it requires.
    std::wstring commandLine = L"\"" + (exe.empty() ? OrvixExe() : exe) + L"\"";
    if (!args.empty()) commandLine += L" " + args;
    STARTUPINFOW si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &si, &pi))
        RaiseLastOSError();
    // Only the process handle and pid are kept beyond the constructor.
    THandle thread(pi.hThread);
    FProcess = THandle(pi.hProcess);
    FPid = pi.dwProcessId;
}

// Exit code 98 marks an end by the destructor, apart from the 99 that Kill uses.
TOrvixProcess::~TOrvixProcess() {
    if (Running()) {
        TerminateProcess(FProcess.Get(), 98);
        WaitForSingleObject(FProcess.Get(), 5000);
    }
}

bool TOrvixProcess::Running() const {
    // A zero timeout makes this a poll; a failed wait returns WAIT_FAILED and counts as not
    // running.
    return WaitForSingleObject(FProcess.Get(), 0) == WAIT_TIMEOUT;
}

bool TOrvixProcess::WaitForExit(DWORD ms) {
    return WaitForSingleObject(FProcess.Get(), ms) == WAIT_OBJECT_0;
}

DWORD TOrvixProcess::ExitCode() const {
    // GetExitCodeProcess also yields STILL_ACTIVE while the process runs, so the preset only
    // matters when the call fails.
    DWORD code = STILL_ACTIVE;
    GetExitCodeProcess(FProcess.Get(), &code);
    return code;
}

std::vector<HWND> TOrvixProcess::Windows(bool visibleOnly) const {
    TWindowSearch search{FPid, visibleOnly, {}};
    EnumWindows(AddProcessWindow, reinterpret_cast<LPARAM>(&search));
    return search.Found;
}

HWND TOrvixProcess::FindByCaption(const std::wstring &caption, bool visibleOnly) const {
    for (HWND window : Windows(visibleOnly))
        if (Caption(window) == caption) return window;
    return nullptr;
}

HWND TOrvixProcess::WaitForWindowWithText(const std::wstring &text, DWORD ms) const {
    HWND found = nullptr;
    // found stays nullptr when no window matches within ms.
    PumpUntilSeen(
        [&] {
            for (HWND window : Windows(true))
                if (WindowTexts(window).find(text) != std::wstring::npos) {
                    found = window;
                    return true;
                }
            return false;
        },
        ms);
    return found;
}

HWND TOrvixProcess::WaitForWindow(const std::wstring &caption, DWORD ms) const {
    HWND found = nullptr;
    PumpUntilSeen([&] { return (found = FindByCaption(caption, true)) != nullptr; }, ms);
    return found;
}

HWND TOrvixProcess::MainWindow() const {
    return FindByCaption(MainWindowCaption, false);
}

bool TOrvixProcess::Close(DWORD ms) {
    HWND main = nullptr;
    // The wait for the main window and the wait for exit each take up to ms, so Close can last
    // twice ms; without a main window it only waits.
    PumpUntilSeen([&] { return (main = MainWindow()) != nullptr; }, ms);
    if (main) PostMessageW(main, WM_CLOSE, 0, 0);
    return WaitForExit(ms);
}

bool TOrvixProcess::Kill(DWORD ms) {
    TerminateProcess(FProcess.Get(), 99);
    return WaitForExit(ms);
}

// ---- OrvixEndToEnd --------------------------------------------------------------------------

void OrvixEndToEnd::SetUp() {
    // The program's real settings key and data folder are touched only in the prefix made for
    // these tests.
    wchar_t prefix[MAX_PATH] = {};
    // With the variable unset the buffer stays empty, the search fails and the test is skipped
    // before anything is deleted.
    GetEnvironmentVariableW(L"WINEPREFIX", prefix, MAX_PATH);
    if (std::wstring(prefix).find(L"/e2e/") == std::wstring::npos)
        GTEST_SKIP() << "runs only in the prefix of tests/e2e (WINEPREFIX=.../e2e/prefix)";
    RegDeleteTreeW(HKEY_CURRENT_USER, SettingsKey);
    for (const wchar_t *file : {L"TimeSync.dat", L"Orvix Log.txt"})
        DeleteFileW(GetUserDataFile(file, false).c_str());
    FLogFile = GetUserDataFile(L"e2e.log", true);
    DeleteFileW(FLogFile.c_str());
    if (!ServiceInstalled()) {
        ASSERT_EQ(RunProgram(BuildPath("service/tarnovel.exe"), L"-INSTALL -SILENT"), 0u);
    }
    // Polls up to 20 s, since a freshly installed service may still be starting.
    ASSERT_TRUE(PumpUntilSeen(IsTimeServiceRunning, 20000));
}

void OrvixEndToEnd::TearDown() {
    AppIni->Close();
}

void OrvixEndToEnd::SetMasterServers(const std::vector<std::wstring> &hosts) {
    TTimeServers &master = MasterTimeServers();
    master.Clear();
    for (const std::wstring &host : hosts) {
        TTimeServer *server = master.Add();
        server->SetHost(host);
        server->SetLocation(L"Loopback");
        server->SetSupportSNTP(true);
        server->SetSupportDayTime(false);
    }
    SaveTimeServerList();
}

void OrvixEndToEnd::WriteSettings(const std::vector<std::wstring> &activeHosts,
                                  const std::function<void(TOrvCfg &)> &change) {
    TOrvCfg cfg;
    // Loading first keeps every stored value these lines do not set, and change runs last so it
    // can override the defaults written here.
    cfg.Load();
    cfg.ShowSplash = false;
    cfg.Sync.UseSntp = true;
    cfg.Sync.ActiveSntpServers.Clear();
    for (const std::wstring &host : activeHosts)
        if (TTimeServer *server = MasterTimeServers().FindByHost(host))
            cfg.Sync.ActiveSntpServers.Add()->Assign(server);
    cfg.Advanced.CreateLog = true;
    cfg.Advanced.LogFileName = FLogFile;
    if (change) change(cfg);
    cfg.Save();
    AppIni->WriteBool(L"Config", L"IntroShown", true);
    WriteLastSyncDate(Now());
    // Closed so that the program started next finds the settings stored.
    AppIni->Close();
}

std::wstring OrvixEndToEnd::Log() const {
    // A missing or unreadable log gives an empty text, so callers can poll before the program has
    // created it.
    try {
        return Utf8ToWide(ReadFileBytes(FLogFile));
    } catch (const std::exception &) {
        return {};
    }
}

std::vector<std::wstring> OrvixEndToEnd::LogLines() const {
    std::vector<std::wstring> lines;
    const std::wstring text = Log();
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find(L"\r\n", start);
        if (end == std::wstring::npos) end = text.size();
        std::wstring line = text.substr(start, end - start);
        // "yyyy-mm-dd hh:nn:ss - " in front of every line.
        const size_t dash = line.find(L" - ");
        // A line of 19 date-time characters followed by " - Sync fail" becomes "Sync fail"; lines
        // without a dash at index 19 are kept whole.
        if (dash != std::wstring::npos && dash == 19) line = line.substr(dash + 3);
        lines.push_back(line);
        // Skips the CRLF; after a trailing CRLF start passes the end, so no empty last line is
        // added.
        start = end + 2;
    }
    return lines;
}
