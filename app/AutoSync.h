// The date of the last automatic synchronization, the time of the next one, and the schedule
// that starts automatic runs.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "classlib/DateTime.h"

// When the last scheduled or start-up synchronization started; 0 = never.
extern TDateTime LastSyncDate;

// Reads LastSyncDate from the settings store; run once at start-up.
void InitAutoSync();

TDateTime ReadLastSyncDate();
void WriteLastSyncDate(TDateTime value);
bool IsLastSyncDateEmpty();

// LastSyncDate + Interval; Now when that is overdue, when there was no synchronization yet,
// or when LastSyncDate lies ahead of Now (the clock was set back).
TDateTime CalcNextSyncTime(double interval, TDateTime now);
// The period of automatic synchronization (days) from the settings: one day exactly with
// "once a day". False when automatic synchronization is off.
bool AutoSyncInterval(double &interval);
// False when automatic synchronization is off; otherwise the time of the next run.
bool NextAutoSyncTime(TDateTime now, TDateTime &next);

// Synchronize at start-up: with automatic adjustment and "adjust at start-up", or with "adjust
// at start-up and exit" when the start-up shortcut started the program.
bool WantsStartupSync(bool autoAdjust, bool adjustOnStartup, bool adjustOnStartupAndExit,
                      const std::wstring &firstParam);

// A start-up run that waits for success ("wait for a successful adjustment, until exit") is
// tried again after a failed run: the program was started from the start-up shortcut, the user
// has not opened the window or the tray menu, and the program would end after a success.
bool RetriesStartupSync(const std::wstring &firstParam, bool userInteracted,
                        bool adjustOnStartupAndExit, bool waitForSuccessfulAdjust);
// The pause (ms) before the next try after Failures failed runs in a row (1 = the first):
// 15 s, doubling after each failure, never more than 15 minutes, so that a network that comes
// up late is found soon and one that stays down is not asked every few seconds.
uint32_t StartupRetryPause(int failures);
constexpr uint32_t FirstStartupRetryPause = 15000;
constexpr uint32_t LongestStartupRetryPause = 15 * 60000;

// Whether an automatic run could start now.
enum class TAutoSyncReadiness {
    Ready,    // a synchronization can start and nothing is busy or shown
    Busy,     // a run, a test, a prompt or the dialog is in the way: try again shortly
    Unusable, // no usable server: this run is skipped
};

// The schedule of automatic runs, apart from its timer and its window. The dialog arms its
// timer as Timer() says after every call, and posts its run message when Tick answers true.
// A run counts only when it really starts: only then is the date written, and the next run is
// scheduled from that new date. A run that finds the dialog busy stays wanted and is tried
// again every BusyRetry ms until it starts, so that no run is lost or doubled.
class TAutoSyncSchedule {
public:
    static constexpr uint32_t BusyRetry = 1000;
    // The longest interval the system timer takes; longer waits are re-armed until due.
    static constexpr uint32_t MaxTimerInterval = 0x7FFFFFFF;

    struct TTimer {
        bool Enabled = false;
        uint32_t Interval = 0; // ms
    };
    // The period in days; false when automatic synchronization is off.
    using TIntervalSource = std::function<bool(double &interval)>;
    using TDateWriter = std::function<void(TDateTime)>;

    explicit TAutoSyncSchedule(TIntervalSource interval = AutoSyncInterval,
                               TDateWriter writeDate = WriteLastSyncDate);

    // Arms the timer from the last date: at start-up, after the options change, and after
    // the clock was changed by someone else (not by our own correction, not during a run).
    void Schedule(TDateTime now);
    // The schedule timer fired. True: post the run message now.
    bool Tick(TDateTime now, TAutoSyncReadiness readiness);
    // A run is wanted at once (the start-up request, or the dial-up connection the run waited
    // for is there); post the run message after this.
    void RequestRun();
    // The run message arrived. True: start the automatic run now, with the adjustment dialog
    // forced when ForcePrompt (no run has been recorded yet). The new date is kept before the
    // next run is scheduled; the store is written last.
    bool StartRun(TDateTime now, TAutoSyncReadiness readiness, bool &forcePrompt);
    // The clock was corrected by Correction (new time = old time - Correction): the recorded
    // date moves with it, so that it never lies ahead of the new time.
    void ClockAdjusted(double correction);

    bool RunWanted() const noexcept { return FWanted; }
    const TTimer &Timer() const noexcept { return FTimer; }

private:
    void ArmFor(double ms);
    void Skip();

    TIntervalSource FInterval;
    TDateWriter FWriteDate;
    bool FWanted = false;
    TTimer FTimer;
};
