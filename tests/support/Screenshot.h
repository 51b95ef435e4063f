// Pictures of windows for people to look at. When the environment variable
// ORVIX_SCREENSHOT_DIR names a folder (a Windows path or a host path under Wine's Z: drive), a
// window is saved there as "<name>.png"; otherwise nothing happens.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

// True when a file was written. A window of the calling thread is painted first, so the picture
// shows its present state.
bool SaveWindowScreenshot(HWND window, const std::wstring &name);

// A PNG file of 8-bit RGB pixels, rows top-down (stored, not compressed).
std::string EncodePng(int width, int height, const std::vector<uint8_t> &rgb);
