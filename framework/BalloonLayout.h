// Where a balloon tip goes and how it is shaped: a rounded body above or below the point it
// shows at, a stem from the body to that point, and the whole kept inside the work area.
// Pure arithmetic in screen pixels.
#pragma once

#include <windows.h>

// The balloon's sizes, designed at 96 pixels per inch, in pixels at a resolution (each rounded
// to the nearest): a balloon at 144 pixels per inch is half as large again as at 96.
struct TBalloonMetrics {
    int MinContentWidth; // the narrowest content, whatever the title
    int SideMargin;      // from the body's sides to the text
    int TopMargin;       // from the body's top to the icon and the title
    int BottomMargin;    // from the text's last line to the body's bottom
    int TextTop;         // from the title's top to the text's
    int IconLeft;        // from the body's left side to the icon's slot
    int IconSize;        // the icon's square slot
    int TitleLeft;       // from the body's left side to the title, past the icon
    int StemInset;       // from the window's side to the stem's near base corner
    int StemWidth, StemHeight;
    int Corner; // the diameter of the body's rounded corners

    // The window is this much wider and higher than its content.
    int ExtraWidth() const { return 2 * SideMargin; }
    int ExtraHeight() const { return TopMargin + TextTop + BottomMargin + StemHeight; }
};

TBalloonMetrics BalloonMetrics(int pixelsPerInch);

// The width the text wraps at: the title's width, at least the narrowest content.
int BalloonWrapWidth(int titleWidth, const TBalloonMetrics &metrics);
// The content (0, 0, width, height) of a title and a text measured at BalloonWrapWidth.
RECT BalloonContent(SIZE title, SIZE text, const TBalloonMetrics &metrics);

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
                                int offsetY, bool showAtBottom, const RECT &workArea,
                                const TBalloonMetrics &metrics);

// Where the balloon of a placement paints (window coordinates): the icon's slot, the title's
// line after it and the text below, as wide as the content.
struct TBalloonPaintRects {
    RECT Icon, Title, Text;
};
TBalloonPaintRects BalloonPaintRects(const RECT &content, SIZE title, SIZE text,
                                     const TBalloonPlacement &placement,
                                     const TBalloonMetrics &metrics);
