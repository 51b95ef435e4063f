#include "app/AutoSync.h"

#include "foundation/AppIni.h"
#include "timesync/OrvCfg.h"
#include "timesync/TimeSpans.h"

namespace {

const wchar_t OptionsSection[] = L"Options";
const wchar_t LastSyncDateIdent[] = L"Last Sync Date";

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
    if (LastSyncDate > now || now - LastSyncDate > interval) return now;
    return LastSyncDate + interval;
}

bool NextAutoSyncTime(TDateTime now, TDateTime &next) {
    if (!SyncCfg || !SyncCfg->AutoAdjust) return false;
    double interval = SyncCfg->OnceADay ? 1.0
                                        : DurationToDateTime(SyncCfg->AutoAdjustPeriod,
                                                             SyncCfg->AutoAdjustPeriodUnit);
    next = CalcNextSyncTime(interval, now);
    return true;
}
