// Controls in a group box stay inside its frame: what the group draws (its frame lines and its
// title with the band behind it) is read from the group's own drawing, at its scaled insets, and
// a control that lies on any of it hides a piece of the frame or the title.
#pragma once

#include "support/WindowFit.h"

#include <windows.h>

#include <vector>

// The system's group box or one of ours.
bool IsGroupBox(HWND window);

// A check box or radio button that stands in for the title of a group that has none of its own:
// within the group's width, with its middle in the band where the group draws its title (a line
// of its font from the top), so that it sits on the frame's top edge.
bool IsTitleOf(HWND box, HWND group);

// Every control under Top that lies in a group box (a child of the group, or a sibling wholly
// over it) and covers a pixel that the group draws: its frame, or its title and the band behind
// it. A check box or radio button that is the group's title lies there by design. A group that
// draws nothing (no frame) holds its controls anywhere.
std::vector<TFitFault> GroupFrameFaults(HWND top);
