// Shared pieces of the tests of lists, trees and bars: running messages with a deadline, a
// private settings key, a hand-made shell drop, posted mouse clicks, and screenshots.
#pragma once

#include "classlib/Forms.h"
#include "support/Pump.h"
#include "support/SettingsKey.h"

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

// A drop of the shell as DragQueryFile reads it: DROPFILES followed by the wide names, each
// ended by a zero, and one zero more. The receiver frees it (DragFinish).
HGLOBAL MakeDrop(const std::vector<std::wstring> &names);

// A left click (button down, then up) posted to a window at a client point.
void PostClick(HWND window, POINT point, bool right = false);

// A form of the given client size, named, shown at the top left of the screen.
class TTestForm : public TForm {
public:
    TTestForm(const std::wstring &name, int clientWidth, int clientHeight);
    // Completes the form and shows it, then lets it paint.
    void ShowNow();
};

// Saves a screenshot of the window when ORVIX_SCREENSHOT_DIR is set (after letting it paint).
void Screenshot(HWND window, const std::wstring &name);
