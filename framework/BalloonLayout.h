// Where a balloon tip goes and how it is shaped: a rounded body above or below the point it
// shows at, a stem from the body to that point, and the whole kept inside the work area.
// Pure arithmetic in screen pixels.
#pragma once

#include <windows.h>

// Space around the content: the window is this much wider and higher than its content.
constexpr int BalloonExtraWidth = 44;
constexpr int BalloonExtraHeight = 47;
// The narrowest content, whatever the title.
constexpr int BalloonMinContentWidth = 120;

// The width the text wraps at: the title's width, at least BalloonMinContentWidth.
int BalloonWrapWidth(int titleWidth);
// The content (0, 0, width, height) of a title and a text measured at BalloonWrapWidth.
RECT BalloonContent(SIZE title, SIZE text);

// Half of a length, an odd length's half rounded to the even neighbour.
int HalfRoundedToEven(int length);

struct TBalloonAnchor {
    int X;      // the point the stem shows at, horizontally
    int Top;    // the anchor's top and bottom edges: a balloon above ends at Top,
    int Bottom; // one below starts at Bottom
};

struct TBalloonPlacement {
    RECT Bounds;   // the window on the screen
    bool Below;    // hangs below its anchor, stem at the top
    RECT Body;     // the rounded body, in window coordinates
    POINT Stem[3]; // the stem's base (two points) and tip, in window coordinates
};

// Lays a balloon of that content out at the anchor, moved by the offsets, inside workArea.
// Above unless that passes the work area's top; with showAtBottom below whenever it fits there.
// The stem is on the side of the work area's half the anchor is in; a balloon that would
// leave the work area sideways is moved in and its stem tip still shows at the anchor.
TBalloonPlacement LayoutBalloon(const RECT &content, const TBalloonAnchor &anchor, int offsetX,
                                int offsetY, bool showAtBottom, const RECT &workArea);
