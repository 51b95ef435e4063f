// The synchronization dialog under test: settings in a key of this test process, the log in a
// temporary folder, a recording clock in place of the system's, scripted time queries, a tray
// icon that records its balloons, and a user who answers the windows a run shows.
#pragma once

#include <windows.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/SyncDialog.h"
#include "framework/TrayIcon.h"
#include "support/FakeClock.h"
#include "support/FakeTimeQuery.h"
#include "support/GuiInput.h"
#include "support/TestUtils.h"
#include "timesync/OrvCfg.h"

// What the adjustment dialog showed when it came up.
struct TAdjustShown {
    std::wstring Reason; // empty when the reason panel was hidden
    std::wstring Inaccuracy;
    std::wstring SuggestedTime;
};

// Plays the user: a thread timer looks at the program's visible forms every 20 ms and answers
// the one on top. A message box gets OK, the adjustment dialog Accept (or Cancel), and the
// synchronization dialog, with nothing above it, whatever OnSyncDialog does.
class TScreenUser {
public:
    TScreenUser();
    ~TScreenUser();
    TScreenUser(const TScreenUser &) = delete;
    TScreenUser &operator=(const TScreenUser &) = delete;

    std::vector<std::wstring> Messages;
    std::vector<TAdjustShown> Adjustments;
    bool AcceptAdjustment = true;
    // Runs while the adjustment dialog is up, before it is answered.
    std::function<void()> OnAdjustment;
    std::function<void(TSyncDialog &)> OnSyncDialog;

    // Presses Go once, and Close once the run that Go started has ended.
    static std::function<void(TSyncDialog &)> GoThenClose();

private:
    static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD);
    void Act();
    UINT_PTR FTimer;
    HWND FAnswered = nullptr; // a window answered already, until it goes
    bool FActing = false;
};

// A tray icon that records the balloons it is asked to show instead of showing them.
class TRecordingTrayIcon : public TTrayIcon {
public:
    using TTrayIcon::TTrayIcon;
    struct TBalloonShown {
        std::wstring Text, Title;
        DWORD Flags;
    };
    std::vector<TBalloonShown> Balloons;

protected:
    bool NotifyShell(DWORD message, NOTIFYICONDATAW &data) override;
};

class SyncDialogTest : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A fresh start for the next case of a table.
    void NextCase();
    // The active SNTP list: these hosts, in order.
    void SetServers(std::initializer_list<const wchar_t *> hosts);
    // Creates the dialog and runs its start (FinishLoad).
    TSyncDialog &Open();
    // The lines of the log without their time stamps.
    std::vector<std::wstring> LogLines() const;
    // Corrections recorded on the clock, in ms (the time set minus the time read), in order.
    std::vector<long long> CorrectionsMs() const;
    // A manual run as the user makes it: the dialog comes up, Go, then Close.
    void ManualRun();

    std::wstring Key;
    std::unique_ptr<TOrvCfg> Cfg;
    TTempDir Temp;
    TFakeClock Clock;
    std::unique_ptr<TSystemClockOverride> ClockOverride;
    TFakeTimeQuery Sntp{true};
    TFakeTimeQuery DayTime{false};
    std::unique_ptr<TRecordingTrayIcon> Tray;
    std::unique_ptr<TSyncDialog> Dialog;
    std::unique_ptr<TScreenUser> User;
    int RunsFinished = 0;
};
