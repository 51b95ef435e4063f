// The date of the last automatic synchronization and the time of the next one.
#pragma once

#include "classlib/DateTime.h"

// When the last scheduled or start-up synchronization was requested; 0 = never.
extern TDateTime LastSyncDate;

// Reads LastSyncDate from the settings store; run once at start-up.
void InitAutoSync();

TDateTime ReadLastSyncDate();
void WriteLastSyncDate(TDateTime value);
bool IsLastSyncDateEmpty();

// LastSyncDate + Interval; Now when that is overdue, when there was no synchronization yet,
// or when LastSyncDate lies ahead of Now (the clock was set back).
TDateTime CalcNextSyncTime(double interval, TDateTime now);
// False when automatic synchronization is off; otherwise the time of the next run.
bool NextAutoSyncTime(TDateTime now, TDateTime &next);
