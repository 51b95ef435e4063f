// Shared pieces of the tests of lists, trees and bars: running messages with a deadline, a
// private settings key, a hand-made shell drop, posted mouse clicks (support/GuiInput.h), and
// screenshots.
#pragma once

#include "classlib/Forms.h"
#include "support/GuiInput.h"
#include "support/Pump.h"
#include "support/SettingsKey.h"

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

// A drop of the shell as DragQueryFile reads it: DROPFILES followed by the wide names, each
// ended by a zero, and one zero more. The receiver frees it (DragFinish).
HGLOBAL MakeDrop(const std::vector<std::wstring> &names);

// A form of the given client size, named, shown at the top left of the screen.
class TTestForm : public TForm {
public:
    TTestForm(const std::wstring &name, int clientWidth, int clientHeight);
    // Completes the form, shows it and paints it.
    void ShowNow();
};

// Saves a screenshot of the window when ORVIX_SCREENSHOT_DIR is set (what waits in the queue
// is handled first).
void Screenshot(HWND window, const std::wstring &name);
