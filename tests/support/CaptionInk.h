// Where a drawn text lands in ink. What GDI measures of a text is its advance; the ink of a face
// may reach past it (an italic letter leans over its end, a smoothed stroke spills), and the
// control cuts what passes the area it clips to. So each text run a control draws
// (DrawnTextRuns.h) is drawn again as it was, in its font, at its place and with its spacing,
// but unclipped, into a bitmap with room around it; its ink is then compared with what the
// control shows.
#pragma once

#include "support/DrawnTextRuns.h"

#include <windows.h>

#include <optional>

// A pixel counts as ink from InkLevel of 255 darkness on (the average of its channels), so that
// the faint fringe that smoothing leaves around a letter does not.
constexpr int InkLevel = 96;

// The bounds of Run's ink in its window's client coordinates; none when it draws no ink.
std::optional<RECT> RunInk(const TTextRun &run);
