// Placing controls after their captions are translated: a control beside its label starts
// right of the widest label of its column, whatever the language made of the captions.
#pragma once

#include "classlib/Controls.h"
#include "classlib/DialogLayout.h"

#include <initializer_list>
#include <vector>

// The width a control's caption takes as the control shows it: a label's or button's text, a
// check box's or radio button's text with its mark; other controls: their width.
int CaptionExtent(TWinControl *control);

// A label and the control beside it (both on the same parent). KeepRight: the control keeps its
// right edge and so grows or shrinks; otherwise it keeps its width.
struct TLabelledControl {
    TWinControl *Label;
    TWinControl *Control;
    bool KeepRight = true;
};
// Each control moves to Gap pixels right of the widest caption of the column, measured from
// its own label's left edge.
void AlignLabelledColumn(const std::vector<TLabelledControl> &column, int gap);
// Control moves to Gap pixels right of Left's caption; returns the right edge it reaches.
int PlaceAfterCaption(TWinControl *left, TWinControl *control, int gap);
