// Reads what the scale check compares (ScaleRecord.h) from a shown window: its size, its
// screen's work area and how its placement sized it; for every control under it, shown or on a
// sheet not shown, its box, what sizes it, the room its caption needs, the font it draws with
// and, for a rich edit, the sizes of its text; the boxes of tool-bar buttons, status-bar panes
// and header columns; and the size of every image drawn in it, as the class library's drawing
// paths tell it (classlib/ImageDrawWatch.h) while each control paints once more, as the
// system's controls hold their image lists and icons, and the title bar's icon.
#pragma once

#include "support/ScaleRecord.h"

#include <windows.h>

// Its Build is left for the caller (see ProgramBuild).
TWindowScale MeasureWindowScale(HWND top);

// The program's build: a digest of its own file, so that a record of another build is known.
std::string ProgramBuild();
