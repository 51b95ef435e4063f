// Where a control's caption lands in ink. What GDI measures of a text is its advance; the ink
// of a face may reach past it (an italic letter leans over its end, a smoothed stroke spills),
// and the control cuts what passes the rectangle it draws in. So the caption is drawn again,
// unclipped, with the control's font and flags at the control's place, into a bitmap with room
// around it, and its ink is compared with what the control shows.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

struct TDrawnCaption {
    std::wstring Text;
    HFONT Font = nullptr;
    RECT Place{}; // the rectangle the control gives DrawText, in its client coordinates
    UINT Flags = 0;
    RECT Room{};             // what of it shows: the client area, or the rectangle it clips to
    const wchar_t *RoomName; // that room, for a fault ("its label", "its title's rectangle")
};

// How the control draws its caption: the system's labels, push buttons, check boxes, radio
// buttons and group boxes as the system lays them out, and our group boxes and panels as their
// Paint does. None for other controls, for an empty caption and for a button that draws itself.
std::optional<TDrawnCaption> DrawnCaption(HWND window);

// The bounds of Caption's ink in the control's client coordinates; none when it draws no ink.
// A pixel counts as ink from InkLevel of 255 darkness on (the average of its channels), so that
// the faint fringe that smoothing leaves around a letter does not.
constexpr int InkLevel = 96;
std::optional<RECT> CaptionInk(const TDrawnCaption &caption);
