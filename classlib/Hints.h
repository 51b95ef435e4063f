// The tool tips that show the hints of controls: one tool-tip window for the whole program,
// fed with the mouse messages of the loop (TApplication::AddTooltipRelay), with one tool per
// control window. Controls keep their tools up to date themselves (TWinControl::SetHint,
// ShowHint); the functions are for the window layer and for tests.
#pragma once

#include <windows.h>

#include <string>

// Shows Text as the tip of a control's window; an empty text removes the tip. True when the
// window has a tip now.
bool SetHintTool(HWND control, const std::wstring &text);
void RemoveHintTool(HWND control) noexcept;
// The tool-tip window (nullptr before the first hint).
HWND HintToolTipWindow();
// The tip of a control's window (empty when it has none).
std::wstring HintToolText(HWND control);
