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
// weighs its share of a list wider than all that. A Key column's data (the names a list is of)
// shows whole before any header; the other columns' data gives way to the headers.
struct TColumnNeeds {
    int Data = 0, Header = 0, Designed = 0;
    bool Key = false;
};

// Widths that fit into Available pixels. Where every header and every cell fits, the columns
// share the whole of Available in proportion to their designed widths, none below what it asks:
// a list wider than its design leaves no room unused on its right. Otherwise the key columns'
// data and every header show whole, and the other cells share what is left under one cap, so
// that short cells show whole and only the longest are cut. Where not even that fits, the data
// comes first, then the headers: every header gives way in proportion to what it asks above its
// data, and where not even the data fits, the cells share under one cap.
std::vector<int> FitColumnsToNeeds(const std::vector<TColumnNeeds> &needs, int available);

// The width that shows every header and the key columns' data whole: what FitColumnsToNeeds
// keeps whole before it cuts any other cell.
int LeastColumnsWidth(const std::vector<TColumnNeeds> &needs);
