// What a user sees cut in a shown window: controls that reach out of the area their parent
// shows, and captions that do not fit their control. Each finding is one line naming the window
// by class and text, so that a test's failure says what to look at.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

// The visible child windows of Top, at any depth, that reach past their parent's client area
// (the parent draws its frame there, or cuts them off).
std::vector<std::wstring> ControlsOutsideTheirParents(HWND top);
// The visible labels, buttons, check boxes, radio buttons and group boxes under Top whose
// caption, in the control's own font, needs more room than the control gives it: wider than
// one line holds, or more lines than a label that wraps is high.
std::vector<std::wstring> CaptionsCutOff(HWND top);
