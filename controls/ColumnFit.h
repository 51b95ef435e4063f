// Column widths brought into a list's width, so that a list shown with its designed widths needs
// no horizontal scroll bar where it is narrower than the designer's.
#pragma once

#include <vector>

// Widths (pixels, left to right) that fit into Available pixels: unchanged when they fit
// already; otherwise each column gives up a share of what it has above its Least width (its
// header's text, say), in proportion to that room, until they fit or every column is at its
// least. Least has one entry per width; a least width above a column's width counts as that
// width.
std::vector<int> FitColumnWidths(const std::vector<int> &widths, const std::vector<int> &least,
                                 int available);
