// A label and the control beside it in one row sit on one text baseline, as a reader's eye runs
// along the row: the baseline of the label's first line and that of the text the control shows,
// each where its window draws it (classlib/TextBaseline.h, which builds for Windows' drawing
// where Wine's differs).
#pragma once

#include "support/WindowFit.h"

#include <windows.h>

#include <vector>

// Lines this many pixels apart read as one: a line centred in a height that differs from
// another's by an odd number of pixels sits half a pixel off, rounded either way.
constexpr int BaselineSlack = 1;

// Every label under Top (a static text, a check box, a radio button) whose first line's baseline
// lies more than BaselineSlack from that of the control it names beside it in its row: the
// control its access key focuses, when that lies in the row, else the nearest control beside it
// whose text line shares the label's, among the label's neighbours (not in a box of its own,
// RowBaselines.h) and in the same group, if the label is in one. A control beside it that shows
// text where the model cannot tell is a fault too: the check could not look. A date-time picker
// is taken where Windows draws its fields, in the middle of its box: Wine writes them near its
// top, so beside a tall picker the pictures show the label lower than the picker's text.
std::vector<TFitFault> RowBaselineFaults(HWND top);
