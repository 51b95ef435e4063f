#include "ProgramSettings.h"

#include "app/AutoSync.h"
#include "classlib/Application.h"
#include "controls/AppIniFormPos.h"
#include "foundation/AppIni.h"
#include "timesync/OrvCfg.h"
#include "timesync/TimeServers.h"

#include <memory>

namespace {

std::unique_ptr<TOrvCfg> &Settings() {
    static std::unique_ptr<TOrvCfg> settings;
    return settings;
}

} // namespace

void CreateProgramSettings(const std::function<void()> &loadList) {
    TimeServersPingTime();
    if (loadList)
        loadList();
    else
        LoadTimeServerList();
    auto settings = std::make_unique<TOrvCfg>();
    settings->Load();
    settings->Sync.OnCustomOffsetStored = [](TObject *) { SaveProgramSettings(); };
    Settings() = std::move(settings);
    InitAutoSync();
}

// Called from window procedures (the end of the session, the options' OK): nothing may escape.
void SaveProgramSettings() {
    if (!Settings()) return;
    try {
        Settings()->Save();
        TAppIniFormPos::SaveAllForms();
        // A store kept in a file writes what it still holds.
        AppIni->Close();
    } catch (...) {
        Application->HandleException(nullptr);
    }
}

void FreeProgramSettings() {
    Settings().reset();
}
