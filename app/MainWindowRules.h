// The main window's decisions that need no window: when the background picture must be drawn
// again, which icon a tick of the tray animation shows, when the program has no time server to
// ask, and how the system's date and time settings are started.
#pragma once

#include "foundation/WallpaperDrawStyle.h"

#include <string>

class TSyncCfg;

// The background the window shows, or should show.
struct TBackgroundSettings {
    bool Use = false;
    std::wstring File;
    TWallpaperDrawStyle Style = wdTile;
    int FillColor = 0;
};

// True when the wanted background is the one shown: the use flag equals whether a picture is
// shown, and file (compared exactly), style and fill colour equal the remembered ones.
bool SameBackground(bool pictureShown, const TBackgroundSettings &shown,
                    const TBackgroundSettings &wanted);

// The icon resource of the tray animation at a tick: the busy icon on even ticks, the program
// icon (an empty name) on odd ones.
std::wstring TrayAnimationIcon(int tick);

// No server can be asked: both active lists are empty and the program does not ask its own
// local-network server.
bool NeedsTimeServer(const TSyncCfg &sync);

// "Date and time" of the Control Panel: the program (the system folder's rundll32) and its
// parameters for a page of the applet (0: date and time).
struct TProgramCommand {
    std::wstring Program;
    std::wstring Params;
};
TProgramCommand DateTimeAppletCommand(int page);
