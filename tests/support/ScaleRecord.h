// What the scale check keeps of a window pictured at 96 pixels per inch, and how the same window
// at another DPI (N) must compare with it. Plain data and rules: no window is needed here.
//
// Every size at N is compared with its 96-DPI size x N / 96, "the size due":
// - each side of the window on its own, at least 85 % and at most 115 % of its size due; a side
//   that the placement took from the screen (TCustomForm::TScreenSizing) is compared with its
//   share of the work area instead (85 % to 115 % of the 96-DPI share; the other side, which
//   follows it by the window's shape, grown as much as that side), or, where the screen only
//   cut it, with the smaller of its size due and the work area;
// - every control's box, and every tool-bar button and status-bar pane, with the same bounds and
//   two pixels of rounding either way. A side that the control's parent sizes (aligned to an
//   edge or the client area, anchored to both edges) is compared through the parent; a box may
//   pass 115 % as far as the caption measured at N needs, and a parent as far as its children
//   passed their bounds (the layout rules grow a control to its text, then the form); a label
//   sized by its text, and a tool-bar button with a caption, may be as small as its text (and
//   image); in a window sized from the screen, a control may take what the screen gave the
//   window past its size due;
// - every image that is drawn (image lists, icons, bitmaps, glyphs), side by side like a box
//   (one pixel of rounding); above 192 DPI one may stay at its 200 % size, the largest that
//   the program's pictures come in (scripts/draw-images.py draws them at 100, 125, 150 and
//   200 %);
// - a list's column at least as wide as its header's text needs, and the columns together like
//   a box (or through the list, where the list's parent sizes it): a column takes its header's
//   needs and a share of the room its list has, not the design scaled;
// - every font: within a pixel of its 96-DPI height x N / 96, in the same weight and style; rich
//   text in the same points (the control scales it).
// A control or an image that only one of the records has, and a font that only one of them
// tells, is a difference too. Controls are found by their path (see ControlPathKeys).
#pragma once

#include <string>
#include <vector>

// How the placement sized a side of a window (TCustomForm::TScreenSizing).
enum class TSideSizing : char {
    Design = '-', // the design scaled, grown by the layout rules
    Share = 's',  // a share of the work area
    Shape = 'p',  // the other side's share by the window's shape
    Limit = 'l'   // cut to the work area
};

struct TControlScale {
    std::wstring Path; // the control from its window down (see ControlPathKeys)
    int Width = 0, Height = 0;
    // The room its caption needs at its width (TWinControl::CaptionNeeds; 0 for none or a
    // control not of ours).
    int NeedWidth = 0, NeedHeight = 0;
    bool WidthFromParent = false;  // aligned top, bottom or client, or anchored left and right
    bool HeightFromParent = false; // aligned left, right or client, or anchored top and bottom
    bool SizedByText = false;      // a label that takes its text's size
    bool FitsContent = false;      // a list's column: its header's needs and a share of the list
    int FontHeight = 0;            // the font's em height in pixels; 0 when it tells no font
    int FontWeight = 0;
    bool Italic = false;
    bool Underline = false;
    std::vector<int> RichTextTwips; // the sizes of a rich edit's text, ascending
};

// An image as it is drawn: where, and how large.
struct TImageScale {
    std::wstring Path; // its control's path, "|" and what it is (a list's, or the n-th drawn)
    int Width = 0, Height = 0;
};

struct TWindowScale {
    std::string Build; // which program wrote the record (see ProgramBuild)
    int Dpi = 96;
    int Width = 0, Height = 0;         // the window's outer size
    int WorkWidth = 0, WorkHeight = 0; // the work area of its screen
    TSideSizing WidthSizing = TSideSizing::Design, HeightSizing = TSideSizing::Design;
    std::vector<TControlScale> Controls; // the window itself first
    std::vector<TImageScale> Images;
};

// A head line, one line for the window, one per control and one per image; Read takes what
// Write wrote and is false for anything else (a record of the former form included).
std::string WriteScaleRecord(const TWindowScale &window);
bool ReadScaleRecord(const std::string &text, TWindowScale &window);

// The keys of a window's children, in their designed order (the order they were given their
// parent, not their z-order), from each one's base key: a component's class and name, a system
// child's class and control id, or a class alone. A base key that two siblings share gets "#n",
// the child's place among the siblings of that key, so that one more sibling of another kind
// shifts no key.
std::vector<std::wstring> ControlPathKeys(const std::vector<std::wstring> &baseKeys);

// A font of Height96 pixels at 96 DPI, Height at Dpi: within one pixel of Height96 * Dpi / 96.
bool FontHeightScales(int height96, int height, int dpi);

// One side of a window at 96 DPI and at Dpi, each with the same side of its work area and how
// its placement sized it; Grown: what its children passed their bounds by on that side (the
// layout rules grow the window with them); Other96 and Other: the other side, which a side that
// follows the window's shape follows. True when it scales, with the rules above.
bool WindowSideScales(int side96, int work96, TSideSizing sizing96, int side, int work,
                      TSideSizing sizing, int dpi, int grown = 0, int other96 = 0, int other = 0);

struct TScaleDifference {
    std::wstring Control; // the control's path, or the window
    std::wstring Problem; // what differs, with the figures
};

// What differs between the window at 96 DPI and the same window Now, the window, each control
// and each image.
std::vector<TScaleDifference> ScaleDifferences(const TWindowScale &at96, const TWindowScale &now);
