// A picture of the whole screen for people to look at (see Screenshot.h): saved only when
// ORVIX_SCREENSHOT_DIR names a folder.
#pragma once

#include <string>

// Has every visible top-level window paint what it shows now (those of other programs too,
// which answer before the picture is taken), then saves the screen as "<name>.png". True when
// a file was written.
bool SaveDesktopScreenshot(const std::wstring &name);
