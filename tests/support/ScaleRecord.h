// What the scale check keeps of a window pictured at 96 pixels per inch, and how the same window
// at another DPI must compare with it: every font scaled by DPI / 96 in height and kept in weight
// and style, rich text kept in points (the control scales it), and the window grown with its
// contents unless the screen sized it. Plain data and rules: no window is needed here.
#pragma once

#include <string>
#include <vector>

struct TControlScale {
    std::wstring Path;  // the control from its window down (see ControlPathKeys)
    int FontHeight = 0; // the font's em height in pixels; 0 when the control tells no font
    int FontWeight = 0;
    bool Italic = false;
    bool Underline = false;
    std::vector<int> RichTextTwips; // the sizes of a rich edit's text, ascending
};

struct TWindowScale {
    int Dpi = 96;
    int Width = 0, Height = 0;         // the window's outer size
    int WorkWidth = 0, WorkHeight = 0; // the work area of its screen
    std::vector<TControlScale> Controls;
};

// One line for the window, then one per control; Read takes what Write wrote and is false for
// anything else.
std::string WriteScaleRecord(const TWindowScale &window);
bool ReadScaleRecord(const std::string &text, TWindowScale &window);

// The keys of a window's children, in their order, from each one's base key (class and component
// name, or the class alone): a base key that two siblings share gets "#n", the child's place
// among them, so that the same control is found again at another DPI.
std::vector<std::wstring> ControlPathKeys(const std::vector<std::wstring> &baseKeys);

// A font of Height96 pixels at 96 DPI, Height at Dpi: within one pixel of Height96 * Dpi / 96.
bool FontHeightScales(int height96, int height, int dpi);

// One side of a window (its width or height) at 96 DPI and at Dpi, each with the same side of
// its work area: at least 85 % of Side96 * Dpi / 96 (a window sized by its texts may come out a
// little narrower; one that does not scale comes out far smaller), unless the screen sized it:
// it reaches the work area, or takes the same share of it as at 96.
bool WindowSideScales(int side96, int work96, int side, int work, int dpi);
// Whether the screen sized that side: it reaches the work area, or takes the same share of it
// as at 96. A window with one such side is sized to the screen on both (ScaleDifferences).
bool SideSizedToScreen(int side96, int work96, int side, int work);

struct TScaleDifference {
    std::wstring Control; // the control's path, or the window
    std::wstring Problem; // what differs, with the figures
};

// What differs between the window at 96 DPI and the same window Now, control by control (found
// by path; a control that only one of them has is not compared).
std::vector<TScaleDifference> ScaleDifferences(const TWindowScale &at96, const TWindowScale &now);
