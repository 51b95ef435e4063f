#include "ProgramSettings.h"

#include "app/AutoSync.h"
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
    Settings() = std::move(settings);
    InitAutoSync();
}

void SaveProgramSettings() {
    if (Settings()) Settings()->Save();
}

void FreeProgramSettings() {
    Settings().reset();
}
