// The program's settings over one run: made at start-up once the server lists they name are
// read, and saved at exit.
#pragma once

#include <functional>

// The response-time cache, the master server list (LoadList; the default reads "TimeSync.dat"),
// then the root configuration with its synchronization, advanced and appearance settings,
// loaded from the settings store, and the date of the last automatic synchronization. The
// active server lists resolve their hosts in the master list, so it must be read first.
void CreateProgramSettings(const std::function<void()> &loadList = {});
// Writes the settings to the store and frees them; nothing when there are none.
void SaveProgramSettings();
void FreeProgramSettings();
