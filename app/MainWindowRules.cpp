/*
 * Window-free decisions of the main window: each function takes plain values or the settings and
 * returns an answer, with no shared state.
 */
#include "MainWindowRules.h"

#include "controls/ShellCommands.h"
#include "timesync/OrvCfg.h"

bool SameBackground(bool pictureShown, const TBackgroundSettings &shown,
                    const TBackgroundSettings &wanted) {
    return wanted.Use == pictureShown && wanted.File == shown.File && wanted.Style == shown.Style &&
           wanted.FillColor == shown.FillColor;
}

std::wstring TrayAnimationIcon(int tick) {
    // A negative odd tick gives -1 from %, which is not 0, so it too yields the empty name.
    return tick % 2 == 0 ? L"TRAYICONPROCESS" : L"";
}

bool NeedsTimeServer(const TSyncCfg &sync) {
    if (sync.UseLocalServer && sync.HasLocalServerHost()) return false;
    return sync.ActiveSntpServers.Count() == 0 && sync.ActiveDayTimeServers.Count() == 0;
}

TProgramCommand DateTimeAppletCommand(int page) {
    return {ProgramPathInSystemFolder(L"rundll32.exe"),
            L"shell32.dll,Control_RunDLL timedate.cpl,," + std::to_wstring(page)};
}
