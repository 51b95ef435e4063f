/*
 * Moves each label onto the baseline of the text shown by the nearest control beside it in its
 * row. For each parent, AlignRowsOf first gathers the controls showing a line of text, looking
 * inside frames and plain panels, then checks that parent's labels against them and recurses into
 * child containers. Places and text lines are compared in screen coordinates, so controls under
 * different parents line up.
 */
#include "RowBaselines.h"

#include "classlib/ExtCtrls.h"
#include "classlib/PageControl.h"
#include "classlib/StdCtrls.h"
#include "classlib/TextBaseline.h"

#include <algorithm>
#include <vector>

namespace {

// A control with its window's place and text line on the screen.
struct TPlaced {
    TWinControl *Control;
    RECT Bounds;
    TTextLine Line;
};

// FirstTextLine gives the line relative to the window, and each edge is shifted by the window's
// screen top to put it in the same frame as Bounds.
TPlaced Place(TWinControl &c) {
    TPlaced p{&c, {}, FirstTextLine(c.Handle())};
    GetWindowRect(c.Handle(), &p.Bounds);
    p.Line.Top += p.Bounds.top;
    p.Line.Baseline += p.Bounds.top;
    p.Line.Bottom += p.Bounds.top;
    return p;
}

bool IsLabel(TWinControl &c) {
    return dynamic_cast<TLabel *>(&c) || dynamic_cast<TStaticText *>(&c) ||
           dynamic_cast<TCheckBox *>(&c) || dynamic_cast<TRadioButton *>(&c);
}

// The controls in Parent's rows that show a line of text and are not labels: its children, and
// the controls of a frame or panel among them.
void CollectTextControls(TWinControl &parent, std::vector<TPlaced> &found) {
    for (int i = 0; i < parent.ControlCount(); ++i) {
        TWinControl &c = *parent.Controls(i);
        // Boxes with rows of their own are skipped here; AlignRowsOf reaches them as parents in
        // their own right. A control with no line of text but with children, such as a frame or
        // plain panel, is searched for its own controls.
        if (!c.Visible() || !c.HandleAllocated() || IsLabel(c) || HasRowsOfItsOwn(c)) continue;
        const TPlaced p = Place(c);
        if (p.Line.Kind == TTextLine::tlText)
            found.push_back(p);
        else if (c.ControlCount() > 0)
            CollectTextControls(c, found);
    }
}

void AlignRowsOf(TWinControl &parent) {
    std::vector<TPlaced> texts;
    // The text controls are gathered once per parent, before any label in it moves.
    CollectTextControls(parent, texts);
    for (int i = 0; i < parent.ControlCount(); ++i) {
        TWinControl &c = *parent.Controls(i);
        // What shows, and every sheet, shown or not: each shows its rows when chosen.
        if (!c.Visible() && !dynamic_cast<TTabSheet *>(&c)) continue;
        if (c.ControlCount() > 0) AlignRowsOf(c);
        if (!IsLabel(c) || !c.HandleAllocated()) continue;
        const TPlaced label = Place(c);
        if (label.Line.Kind != TTextLine::tlText) continue;
        const TPlaced *named = nullptr;
        TBesideInRow nearest{};
        // Keeps the candidate that Before prefers; the first candidate beside the label is taken
        // while none is chosen.
        for (const TPlaced &t : texts)
            if (auto beside = BesideInRow(label.Bounds, label.Line, t.Bounds, t.Line);
                beside && (!named || beside->Before(nearest)))
                named = &t, nearest = *beside;
        // Moves the label by the baseline difference. Example: text baseline at 120 and label
        // baseline at 116 move the label down 4 pixels; a second run finds them equal and moves
        // nothing.
        if (named && named->Line.Baseline != label.Line.Baseline)
            c.SetTop(c.Top() + named->Line.Baseline - label.Line.Baseline);
    }
}

} // namespace

void AlignRowBaselines(TWinControl &form) {
    AlignRowsOf(form);
}

std::optional<TBesideInRow> BesideInRow(const RECT &label, const TTextLine &labelLine,
                                        const RECT &other, const TTextLine &otherLine) {
    // Lines whose cells do not overlap vertically are in different rows.
    if (otherLine.Top >= labelLine.Bottom || labelLine.Top >= otherLine.Bottom) return {};
    // A 1-pixel overlap still counts as beside, with the gap clamped to 0. Example: label right
    // 100 and other left 99 give a gap of 0 on the right.
    if (other.left >= label.right - 1)
        return TBesideInRow{std::max<int>(other.left - label.right, 0), true};
    if (other.right <= label.left + 1)
        return TBesideInRow{std::max<int>(label.left - other.right, 0), false};
    return {};
}

bool HasRowsOfItsOwn(TWinControl &c) {
    // A panel counts as a box only when either bevel is drawn.
    if (auto *panel = dynamic_cast<TPanel *>(&c))
        return panel->BevelOuter() != bvNone || panel->BevelInner() != bvNone;
    return dynamic_cast<TGroupBox *>(&c) || dynamic_cast<TPageControl *>(&c) ||
           dynamic_cast<TTabSheet *>(&c);
}
