// Where a control draws the first line of its text, so that a label beside it can sit on the
// same baseline. Each kind of window places its text its own way (a label at the top of its
// client area, an edit at the top of its format rectangle, a button and a date-time picker in
// the middle of their height), so the line is read from the window as it is now: its font,
// borders, margins and size.
#pragma once

#include <windows.h>

struct TTextLine {
    enum TKind {
        tlText,    // Top and Baseline say where the line is
        tlNone,    // no line of text that a label would sit beside (a list, a picture, a frame)
        tlUnknown, // text, drawn where this unit cannot tell
    };
    TKind Kind = tlNone;
    // In pixels from the top edge of the window (its frame included): the top of the line's
    // cell, its baseline and the cell's bottom, in the font the window draws the line in.
    int Top = 0;
    int Baseline = 0;
    int Bottom = 0;
};

// The first line of text that Window shows, or will show as soon as it has some (an edit, a
// combo box). Labels, edits, combo boxes, date-time pickers, push buttons, check boxes, radio
// buttons, hot-key boxes, up-down controls (their buddy's line) and panels are known; windows
// that show no line of text are tlNone; other windows with text (a button drawn by its owner,
// a button whose caption wraps or sits at an edge) are tlUnknown.
TTextLine FirstTextLine(HWND window);
