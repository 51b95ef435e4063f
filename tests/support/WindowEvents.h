// Waits for what windows of other programs do (the shell's, say), which sends this program no
// message of its own.
#pragma once

#include <windows.h>

#include <functional>

// Runs messages until done() or the time is up; true when done() became true. The system
// tells this thread when a window on the desktop is made (Wine tells no more than that; Windows
// also when one is shown, hidden or destroyed), and done() is looked at again then.
bool PumpUntilWindowsChange(const std::function<bool()> &done, DWORD timeoutMs = 5000);
