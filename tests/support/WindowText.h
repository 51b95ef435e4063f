#pragma once

#include <windows.h>

#include <string>

// A window's class name and text, read as the fit check and the English-text check see them.
std::wstring WindowClassName(HWND window);
bool IsWindowClass(HWND window, const wchar_t *name); // case-insensitive, as the system compares
// The system's check box or radio button, of any kind.
bool IsCheckBoxOrRadio(HWND window);
std::wstring WindowText(HWND window);
// The font the window draws its text in: ours know theirs, the system's controls tell it (none
// for the system font).
HFONT WindowFont(HWND window);
