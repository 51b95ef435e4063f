/*
 * Keeps one command table in a function-local static and wraps each entry, so that an empty entry
 * yields false or does nothing.
 */
#include "SyncCommands.h"

TSyncCommands &SyncCommands() {
    static TSyncCommands commands;
    return commands;
}

bool CanSynchronizeNow() {
    const TSyncCommands &c = SyncCommands();
    // Synchronizing is offered only when StartSync is connected as well.
    return c.CanSynchronize && c.StartSync && c.CanSynchronize();
}

void StartManualSync() {
    // A manual run with the dialog shown modally, through the dial-up gate.
    if (SyncCommands().StartSync) SyncCommands().StartSync(false, false, true, true);
}

bool TestServerResponses(const TTimeServers &servers) {
    return SyncCommands().TestServers && SyncCommands().TestServers(servers);
}

void ScheduleAutoSyncNow() {
    if (SyncCommands().ScheduleAutoSync) SyncCommands().ScheduleAutoSync();
}
