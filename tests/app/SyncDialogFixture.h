// The synchronization dialog under test: settings in a key of this test process, the log in a
// temporary folder, a recording clock in place of the system's, scripted time queries, a tray
// icon that records its balloons, and a user who answers the dialog's questions from a table.
// The dialog stays hidden, as the program keeps it for automatic runs: no window of the test
// may be shown, apart from the dialog itself in the tests of its own window.
#pragma once

#include <windows.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/SyncDialog.h"
#include "classlib/HiddenWindow.h"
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

// Plays the user. Every question of the dialog (a warning box, the adjustment dialog) comes
// through its Ask and is answered from a table by its kind, with no window shown; what the
// window would have shown is recorded. For the tests of the dialog's own window, a thread timer
// looks at the shown dialog every 20 ms and does whatever OnSyncDialog does (Go, Stop, Close).
class TSyncUser {
public:
    TSyncUser();
    TSyncUser(const TSyncUser &) = delete;
    TSyncUser &operator=(const TSyncUser &) = delete;

    // The answer by question: OK for a warning, Accept (true) or Cancel for the adjustment.
    std::map<TSyncQuestion::TKind, bool> Answers = {{TSyncQuestion::Warning, true},
                                                    {TSyncQuestion::Adjustment, true}};
    std::vector<std::wstring> Messages;
    std::vector<TAdjustShown> Adjustments;
    // Runs while the adjustment is asked, before it is answered.
    std::function<void()> OnAdjustment;
    std::function<void(TSyncDialog &)> OnSyncDialog;

    // The dialog's Ask.
    bool Answer(TSyncQuestion &question);
    // Presses Go once, and Close once the run that Go started has ended.
    static std::function<void(TSyncDialog &)> GoThenClose();

private:
    void Act();
    bool FActing = false;
    THiddenWindow FTimers{nullptr}; // declared last, so gone first: no tick finds the rest gone
};

// The top-level windows this thread shows while it lives (a thread hook sees each one shown).
class TShownWindows {
public:
    TShownWindows();
    ~TShownWindows();
    TShownWindows(const TShownWindows &) = delete;
    TShownWindows &operator=(const TShownWindows &) = delete;

    struct TShown {
        HWND Window;
        std::wstring ClassName, Caption;
    };
    std::vector<TShown> Shown;

private:
    static LRESULT CALLBACK Hook(int code, WPARAM wp, LPARAM lp);
    void Seen(HWND window);
    HHOOK FHook;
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
    // A manual run without the window: the dialog prepared as Synchronize prepares it, then Go.
    void ManualRun();
    // A test of the dialog's own window: the dialog may be shown (and must be seen shown).
    void ShowsTheDialog() { FDialogShown = true; }

    std::wstring Key;
    std::unique_ptr<TOrvCfg> Cfg;
    TTempDir Temp;
    TFakeClock Clock;
    std::unique_ptr<TSystemClockOverride> ClockOverride;
    TFakeTimeQuery Sntp{true};
    TFakeTimeQuery DayTime{false};
    std::unique_ptr<TRecordingTrayIcon> Tray;
    std::unique_ptr<TSyncDialog> Dialog;
    std::unique_ptr<TSyncUser> User;
    int RunsFinished = 0;

private:
    std::unique_ptr<TShownWindows> FShownWindows;
    bool FDialogShown = false;
};
