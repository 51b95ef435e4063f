/*
 * Keeps the date of the last automatic synchronization in a global that mirrors the settings
 * store, derives the next due time from it and the configured period, and decides start-up runs
 * and their retry pauses. TAutoSyncSchedule turns the date into timer settings. Tick marks a due
 * run as wanted. StartRun records the date, reschedules from it and writes the store. FWanted
 * carries a run across busy retries until StartRun starts it or Skip drops it. ClockAdjusted
 * shifts the recorded date along with the program's own corrections.
 */
#include "app/AutoSync.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "foundation/AppIni.h"
#include "app/AdjustDecision.h"
#include "timesync/OrvCfg.h"
#include "timesync/TimeSpans.h"

namespace {

const wchar_t OptionsSection[] = L"Options";
const wchar_t LastSyncDateIdent[] = L"Last Sync Date";

// Whole milliseconds from Now to Next, truncated; 0 when Next is not later.
double MsUntil(TDateTime next, TDateTime now) {
    // For example, a gap of 1.5 s in days gives 1500 ms. A negative gap or a NaN gives 0.
    double ms = std::trunc((next - now) * MSecsPerDay);
    return std::isfinite(ms) ? std::max(ms, 0.0) : 0.0;
}

} // namespace

TDateTime LastSyncDate = 0;

void InitAutoSync() {
    LastSyncDate = ReadLastSyncDate();
}

TDateTime ReadLastSyncDate() {
    return AppIni->ReadDateTime(OptionsSection, LastSyncDateIdent, 0);
}

void WriteLastSyncDate(TDateTime value) {
    AppIni->WriteDateTime(OptionsSection, LastSyncDateIdent, value);
}

bool IsLastSyncDateEmpty() {
    return LastSyncDate == 0;
}

TDateTime CalcNextSyncTime(double interval, TDateTime now) {
    // With a 1-day interval and the last run yesterday at 10:00, a Now of 09:00 gives 10:00 today,
    // while 11:00 is overdue and gives Now. A date of 0 (never) is always far enough back to give
    // Now.
    if (LastSyncDate > now || now - LastSyncDate > interval) return now;
    return LastSyncDate + interval;
}

bool AutoSyncInterval(double &interval) {
    if (!SyncCfg || !SyncCfg->AutoAdjust) return false;
    // "Once a day" overrides the configured period and unit.
    interval = SyncCfg->OnceADay
                   ? 1.0
                   : DurationToDateTime(SyncCfg->AutoAdjustPeriod, SyncCfg->AutoAdjustPeriodUnit);
    return true;
}

bool NextAutoSyncTime(TDateTime now, TDateTime &next) {
    double interval;
    if (!AutoSyncInterval(interval)) return false;
    next = CalcNextSyncTime(interval, now);
    return true;
}

bool WantsStartupSync(bool autoAdjust, bool adjustOnStartup, bool adjustOnStartupAndExit,
                      const std::wstring &firstParam) {
    return (autoAdjust && adjustOnStartup) || (adjustOnStartupAndExit && IsTrayStart(firstParam));
}

bool RetriesStartupSync(const std::wstring &firstParam, bool userInteracted,
                        bool adjustOnStartupAndExit, bool waitForSuccessfulAdjust) {
    return IsTrayStart(firstParam) && !userInteracted && adjustOnStartupAndExit &&
           waitForSuccessfulAdjust;
}

uint32_t StartupRetryPause(int failures) {
    // Failure counts 1, 2 and 3 give 15, 30 and 60 s. The 7th failure would give 960 s, which is
    // capped at 900 s. The 64-bit value cannot overflow while doubling, and counts of 1 or less
    // give 15 s.
    uint64_t pause = FirstStartupRetryPause;
    for (int i = 1; i < failures && pause < LongestStartupRetryPause; ++i)
        pause *= 2;
    return static_cast<uint32_t>(std::min<uint64_t>(pause, LongestStartupRetryPause));
}

// ---------------------------------------------------------------------------------------------
// TAutoSyncSchedule

TAutoSyncSchedule::TAutoSyncSchedule(TIntervalSource interval, TDateWriter writeDate)
    : FInterval(std::move(interval)), FWriteDate(std::move(writeDate)) {}

void TAutoSyncSchedule::ArmFor(double ms) {
    FTimer.Enabled = true;
    // An overdue wait of 0 ms becomes 1 ms. A wait beyond MaxTimerInterval fires early, and Tick
    // then re-arms it through Schedule.
    FTimer.Interval = static_cast<uint32_t>(std::clamp(ms, 1.0, double(MaxTimerInterval)));
}

void TAutoSyncSchedule::Schedule(TDateTime now) {
    // A wanted run keeps retrying, because the date it would be scheduled from has not moved yet.
    if (FWanted) {
        ArmFor(BusyRetry);
        return;
    }
    double interval;
    if (!FInterval(interval)) {
        // Resets to a disabled timer with interval 0.
        FTimer = {};
        return;
    }
    ArmFor(MsUntil(CalcNextSyncTime(interval, now), now));
}

void TAutoSyncSchedule::Skip() {
    // Nothing can run: look again a whole period later, without recording a run.
    FWanted = false;
    double interval;
    // For example, one day gives 86,400,000 ms, which ArmFor clamps if needed.
    if (FInterval(interval))
        ArmFor(interval * MSecsPerDay);
    else
        FTimer = {};
}

bool TAutoSyncSchedule::Tick(TDateTime now, TAutoSyncReadiness readiness) {
    if (!FWanted) {
        double interval;
        if (!FInterval(interval)) {
            FTimer = {};
            return false;
        }
        if (MsUntil(CalcNextSyncTime(interval, now), now) > 0) {
            Schedule(now); // early, or a period longer than the timer's reach
            return false;
        }
        // From here on, the run stays wanted across Busy retries until StartRun or Skip clears it.
        FWanted = true;
    }
    switch (readiness) {
    case TAutoSyncReadiness::Unusable:
        Skip();
        return false;
    case TAutoSyncReadiness::Busy:
        ArmFor(BusyRetry);
        return false;
    case TAutoSyncReadiness::Ready:
        break;
    }
    // Looks again in case the run message finds the dialog busy after all.
    ArmFor(BusyRetry);
    return true;
}

void TAutoSyncSchedule::RequestRun() {
    FWanted = true;
    ArmFor(BusyRetry);
}

bool TAutoSyncSchedule::StartRun(TDateTime now, TAutoSyncReadiness readiness, bool &forcePrompt) {
    forcePrompt = false;
    if (!FWanted) return false; // a second message for a run that has started already
    switch (readiness) {
    case TAutoSyncReadiness::Unusable:
        Skip();
        return false;
    case TAutoSyncReadiness::Busy:
        ArmFor(BusyRetry);
        return false;
    case TAutoSyncReadiness::Ready:
        break;
    }
    // Decided before LastSyncDate is overwritten, so only a first recorded run forces the prompt.
    forcePrompt = IsLastSyncDateEmpty();
    // The new date and the cleared flag must come before Schedule. Otherwise Schedule would arm
    // BusyRetry, or time the next run from the old date instead of Now + interval.
    LastSyncDate = now;
    FWanted = false;
    Schedule(now);
    FWriteDate(now);
    return true;
}

void TAutoSyncSchedule::ClockAdjusted(double correction) {
    // A never-recorded date stays 0. A correction of +2 s (clock ahead) moves the date 2 s back,
    // matching the new time.
    if (IsLastSyncDateEmpty() || !std::isfinite(correction)) return;
    LastSyncDate -= correction;
    FWriteDate(LastSyncDate);
}
