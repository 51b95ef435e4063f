// Column widths brought into a list's width, so that a list shown with its designed widths needs
// no horizontal scroll bar where it is narrower than the designer's, and shows its data whole
// where it has room.
#pragma once

#include <vector>

// Widths (pixels, left to right) that fit into Available pixels: unchanged when they fit
// already; otherwise each column gives up a share of what it has above its Least width (its
// header's text, say), in proportion to that room, until they fit or every column is at its
// least. Least has one entry per width; a least width above a column's width counts as that
// width.
std::vector<int> FitColumnWidths(const std::vector<int> &widths, const std::vector<int> &least,
                                 int available);

// What one column asks for, in pixels with their padding: its widest cell, its header's text,
// and its designed width.
struct TColumnNeeds {
    int Data = 0, Header = 0, Designed = 0;
};

// Widths that fit into Available pixels, handed out in rounds: every column's data first, then
// every header, then the designed widths (a column never gets less than an earlier round gave it,
// so a wide header only takes room that its neighbours' data leaves). Where not even the data
// fits, the columns share under one cap: short cells show whole and the longest are cut. A later
// round that does not fit is shared in proportion to what each column still lacks. All of them
// fit: each column gets the most it asks for.
std::vector<int> FitColumnsToNeeds(const std::vector<TColumnNeeds> &needs, int available);
