// Reads what the scale check compares (ScaleRecord.h) from a shown window: its size and its
// screen's work area, and for every control under it, shown or on a sheet not shown, the font it
// draws with and, for a rich edit, the sizes of its text.
#pragma once

#include "support/ScaleRecord.h"

#include <windows.h>

TWindowScale MeasureWindowScale(HWND top);
