// What a window shows on the screen, read back as ink: for tests that compare a model of where a
// control draws its text with where it really does.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

// The darkness (0 to 765, the sum of the channels' darkness) of each pixel of Window's client
// area as it shows on the screen, row by row, after the window has painted itself anew.
std::vector<int> ShownDarkness(HWND window);

// The bounds, in Window's client coordinates, of the ink that Caption, which the window shows now,
// adds to what it shows with a blank caption: SetCaption(L" ") blanks it, and SetCaption(Caption)
// puts it back. Pixels darker by InkLevel (CaptionInk.h) count.
RECT ShownCaptionInk(HWND window, const std::function<void(const wchar_t *)> &setCaption,
                     const std::wstring &caption);
