// What the option pages and the active-list dialog ask of the synchronization dialog. The
// program connects these once its synchronization dialog exists; until then (and in tests that
// leave them empty) synchronizing is not offered, tests change nothing and no schedule is set.
#pragma once

#include <functional>

class TTimeServers;

struct TSyncCommands {
    // A synchronization could start now (idle or busy with a synchronization, and a usable
    // server exists).
    std::function<bool()> CanSynchronize;
    // The only way a synchronization starts (see the synchronization dialog).
    std::function<void(bool automatic, bool forcePrompt, bool modal, bool dialupCheck)> StartSync;
    // Tests the response times of a copy of servers; true when one was stored.
    std::function<bool(const TTimeServers &servers)> TestServers;
    // Arms the schedule of automatic runs from the settings.
    std::function<void()> ScheduleAutoSync;
};

// The program's commands (all empty at start).
TSyncCommands &SyncCommands();

// The calls the pages make: each does nothing (false) while its command is not connected.
bool CanSynchronizeNow();
void StartManualSync();
bool TestServerResponses(const TTimeServers &servers);
void ScheduleAutoSyncNow();
