// Windows of another process, seen and worked from outside as a user and another program see
// them: their texts, a child found by its caption, and a click on one of their buttons.
#pragma once

#include <windows.h>

#include <string>

// The caption of a window followed by the texts of its child windows, one per line.
std::wstring WindowTexts(HWND window);
// The child window of a window whose caption, without "&", is caption; any class.
HWND FindChild(HWND window, const std::wstring &caption);
// Clicks the button of a window of another process whose caption is caption ("OK"); false when
// it has none.
bool ClickButton(HWND window, const std::wstring &caption);
