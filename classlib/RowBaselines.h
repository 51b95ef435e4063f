// The layout rule for rows of text: a label and the control beside it are read along one line,
// so the label stands on the baseline of the text the control shows, wherever the control's
// kind, height, border and font put that text (TextBaseline.h) at the form's resolution.
#pragma once

#include "classlib/Controls.h"
#include "classlib/TextBaseline.h"

#include <optional>

// Every label under Form (a label, a check box, a radio button), shown or on a sheet of a page
// control, that has beside it in its row a control showing a line of text (an edit, a combo box,
// a date-time picker, a push button, spin buttons beside an edit, a hot-key box, also in a frame
// or plain panel beside it) moves up or down onto that text's baseline; of two such controls, the
// one nearer (BesideInRow). A label beside labels only stays. Forms run this as they are shown,
// after the captions and button rows are fitted (Forms.h); a second run changes nothing.
void AlignRowBaselines(TWinControl &form);

// Where a control lies beside a label in the label's row, from their bounds and lines of text on
// the screen: the lines' cells overlap and the controls do not (touching borders count as
// beside). How far from the label, and on which side; none when it is not beside it so.
struct TBesideInRow {
    int Gap;
    bool Right;
    // Nearer than Other, or as near and on the right (read first).
    bool Before(const TBesideInRow &other) const {
        return Gap < other.Gap || (Gap == other.Gap && Right && !other.Right);
    }
};
std::optional<TBesideInRow> BesideInRow(const RECT &label, const TTextLine &labelLine,
                                        const RECT &other, const TTextLine &otherLine);

// A box of its own, whose contents are not in its parent's rows: a group box, a page control and
// its sheets, a panel with a bevel. A frame or a panel without one only holds controls.
bool HasRowsOfItsOwn(TWinControl &c);
