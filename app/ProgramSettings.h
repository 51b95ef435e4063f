// The program's settings over one run: made at start-up once the server lists they name are
// read, and saved whenever the user has changed them on purpose and at exit.
#pragma once

#include <functional>

// The response-time cache, the master server list (LoadList; the default reads "TimeSync.dat"),
// then the root configuration with its synchronization, advanced and appearance settings,
// loaded from the settings store, and the date of the last automatic synchronization. The
// active server lists resolve their hosts in the master list, so it must be read first. A
// custom offset the user accepts with an adjustment is saved at once.
void CreateProgramSettings(const std::function<void()> &loadList = {});
// The one save of the program, for the accepted options, an accepted offset, the end of the
// session and the exit: writes the settings and the places of the open forms that keep theirs,
// and flushes the store, all before it returns. Saving again writes the same; nothing happens
// when there are no settings. Failures are reported, never raised.
void SaveProgramSettings();
void FreeProgramSettings();
