// The real orvix.exe as a process of its own, seen from outside as a user and another program
// see it: its settings in the registry, its server list and log file, its windows and their
// texts, and its end. The tests run in a Wine prefix of their own (tests.cmake), so the
// program's real settings key and data folder belong to them.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "classlib/Handles.h"
#include "support/ForeignWindows.h"
#include "support/Pump.h"

class TOrvCfg;

// A started copy of the program; ended (killed) with the object when it still runs.
class TOrvixProcess {
public:
    // Starts orvix.exe (or another copy of it) with the arguments.
    explicit TOrvixProcess(const std::wstring &args, const std::wstring &exe = L"");
    ~TOrvixProcess();
    TOrvixProcess(const TOrvixProcess &) = delete;
    TOrvixProcess &operator=(const TOrvixProcess &) = delete;

    DWORD Pid() const { return FPid; }
    bool Running() const;
    // True when the process ended within ms.
    bool WaitForExit(DWORD ms);
    DWORD ExitCode() const;

    // Its top-level windows (visible ones only when asked).
    std::vector<HWND> Windows(bool visibleOnly) const;
    // The first of its windows whose caption is caption (visible ones only when asked).
    HWND FindByCaption(const std::wstring &caption, bool visibleOnly) const;
    // Waits up to ms for a visible window whose caption and texts of its controls hold text.
    HWND WaitForWindowWithText(const std::wstring &text, DWORD ms) const;
    HWND WaitForWindow(const std::wstring &caption, DWORD ms) const;
    // Its main window (shown or not): the window the program is named in.
    HWND MainWindow() const;
    // Asks the program to end as closing its main window does; true when it ended within ms.
    bool Close(DWORD ms = 15000);
    // Ends the process by force, as the system does once the session is over: nothing of the
    // program runs any more. True when it ended within ms.
    bool Kill(DWORD ms = 15000);

private:
    THandle FProcess;
    DWORD FPid = 0;
};

// The caption of the main window: the title and the maker's notice.
extern const wchar_t MainWindowCaption[];
extern const wchar_t HelpWindowCaption[];
extern const wchar_t SyncDialogCaption[];

// Each test starts from no settings, no server list and no log of the program, with tarnovel
// installed in the prefix's service manager.
class OrvixEndToEnd : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The master server list: SNTP servers of these hosts, written where the program reads it
    // first (the per-user "TimeSync.dat").
    void SetMasterServers(const std::vector<std::wstring> &hosts);
    // Settings written as the program writes them: the active SNTP servers (hosts of the master
    // list), a log file, no splash and no first-run help; Change edits the rest before saving.
    // A last synchronization date is set, so that no run asks because it is the first.
    void WriteSettings(const std::vector<std::wstring> &activeHosts,
                       const std::function<void(TOrvCfg &)> &change);
    // The lines the program wrote into its log, without their date.
    std::vector<std::wstring> LogLines() const;
    std::wstring Log() const;
    const std::wstring &LogFile() const { return FLogFile; }

private:
    std::wstring FLogFile;
};
