// Column widths brought into a list's width, so that a list shown with its designed widths needs
// no horizontal scroll bar where it is narrower than the designer's, and shows its data whole
// where it has room, and fills a list wider than its design.
#pragma once

#include <vector>

// Widths (pixels, left to right) that fit into Available pixels: unchanged when they fit
// already; otherwise each column gives up a share of what it has above its Least width (its
// header's text, say), in proportion to that room, until they fit or every column is at its
// least. Least has one entry per width; a least width above a column's width counts as that
// width.
std::vector<int> FitColumnWidths(const std::vector<int> &widths, const std::vector<int> &least,
                                 int available);

// What one column asks for, in pixels with their padding: its widest cell, its header's text with
// what the header cell needs beside it (margins, the sort glyph), and its designed width, which
// weighs its share of a list wider than all that.
struct TColumnNeeds {
    int Data = 0, Header = 0, Designed = 0;
};

// Widths that fit into Available pixels, handed out in rounds: every column's data first, then
// every header (a column never gets less than an earlier round gave it, so a wide header only
// takes room that its neighbours' data leaves). Where not even the data fits, the columns share
// under one cap: short cells show whole and the longest are cut; where the headers do not fit,
// each header gives way in proportion to what it asks above its data. Where all of them fit, the
// columns share the whole of Available in proportion to their designed widths, none below its
// header or data: a list wider than its design leaves no room unused on its right.
std::vector<int> FitColumnsToNeeds(const std::vector<TColumnNeeds> &needs, int available);
