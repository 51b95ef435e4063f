// Pictures of check boxes in the system's own look, for lists and trees that draw three-state
// check boxes as state images.
#pragma once

#include "classlib/ImageList.h"

#include <memory>

// The size of one check box in the system's check-box bitmap (OBM_CHECKBOXES holds 4 x 3 of
// them).
SIZE SystemCheckBoxSize();
// The check box of a list laid out at PixelsPerInch: square, as the system draws it, of the
// system's size and never smaller than 13 pixels at 96 pixels per inch scaled (the system's
// bitmap may keep its size at every DPI, and some hold a column of gap beside each box).
SIZE CheckBoxSizeAt(int pixelsPerInch);

// A new image list of five pictures of the given size (-1: the box's width or height), each
// holding a check box of Box's size centred in it with a flat one-pixel border; white shows the
// background. By state index: 0 a placeholder (unchecked), 1 unchecked, 2 checked, 3 grayed,
// 4 grayed and checked.
std::unique_ptr<TImageList> CreateCheckStateImages(int width, int height,
                                                   SIZE box = SystemCheckBoxSize());
