#include "DialogLayout.h"

#include "classlib/Application.h"
#include "classlib/Buttons.h"
#include "classlib/PageControl.h"
#include "classlib/StdCtrls.h"
#include "classlib/TextMeasures.h"

#include <algorithm>
#include <cstdlib>
#include <functional>

TDialogUnits::TDialogUnits(HFONT font) {
    const SIZE base = MeasureBaseUnits(font);
    FBaseX = base.cx;
    FBaseY = base.cy;
}

TDialogLayout::TDialogLayout(TWinControl &container, int width, int margin)
    : FContainer(container), FUnits(container), FMargin(FUnits.X(margin)),
      FMarginY(FUnits.Y(margin)), FWidth(FUnits.X(width)), FTop(FMarginY), FBottom(FMarginY) {}

TBounds TDialogLayout::Row(int height) {
    TBounds row{FMargin, FTop, FWidth, FUnits.Y(height)};
    FBottom = FTop + row.Height;
    FTop = FBottom + FUnits.Y(Spacing);
    return row;
}

TDialogLayout::TPair TDialogLayout::LabelAndControl(int labelWidth, int height) {
    TBounds row = Row(height);
    const int label = FUnits.X(labelWidth), gap = FUnits.X(Spacing);
    const int lineHeight = FUnits.Y(LabelHeight);
    return {{row.Left, row.Top + (row.Height - lineHeight) / 2, label, lineHeight},
            {row.Left + label + gap, row.Top, row.Width - label - gap, row.Height}};
}

std::vector<TBounds> TDialogLayout::ButtonRow(int count, int width, int height) {
    TBounds row = Row(height);
    const int w = FUnits.X(width), gap = FUnits.X(Spacing);
    std::vector<TBounds> buttons;
    int left = row.Left + row.Width - count * w - (count > 0 ? (count - 1) * gap : 0);
    for (int i = 0; i < count; ++i, left += w + gap)
        buttons.push_back({left, row.Top, w, row.Height});
    return buttons;
}

void TDialogLayout::Skip(int units) {
    FTop += FUnits.Y(units);
}

void TDialogLayout::FitContainer() {
    const SIZE client{FWidth + 2 * FMargin, FBottom + FMarginY};
    // The rows were placed for this size, whatever size the container had meanwhile (its
    // least size, say): anchored controls keep their distances to its edges from here.
    FContainer.SetAnchorBase(client);
    FContainer.SetClientWidth(client.cx);
    FContainer.SetClientHeight(client.cy);
}

namespace {

// The room Button's caption takes: an owner-drawn button tells its ideal width, frame and image
// included; a plain one's is the width of its text alone.
struct TCaptionRoom {
    int Width;
    bool Ideal;
};

TCaptionRoom CaptionRoom(TButton &button) {
    SIZE ideal{};
    if (dynamic_cast<TBitBtn *>(&button) &&
        button.Perform(BCM_GETIDEALSIZE, 0, reinterpret_cast<LPARAM>(&ideal)))
        return {static_cast<int>(ideal.cx), true};
    return {
        static_cast<int>(MeasureText(button.Font().Handle(), button.Caption(), DT_SINGLELINE).cx),
        false};
}

// The width a button needs for its caption: a plain button's frame and focus rectangle take a
// few dialog units on each side, an owner-drawn one's ideal width holds them already.
int CaptionWidthWithFrame(TButton &button) {
    const TCaptionRoom room = CaptionRoom(button);
    return room.Width + TDialogUnits(button).X(room.Ideal ? 4 : 12);
}

} // namespace

int ButtonWidthForCaption(TButton &button) {
    return std::max(CaptionWidthWithFrame(button),
                    TDialogUnits(button).X(TDialogLayout::ButtonWidth));
}

bool ButtonCaptionFits(TButton &button, int width) {
    if (width < 0) width = button.Width();
    // The room a button grows to when its caption does not fit: one rule in dialog units, so
    // that a caption that fits at one scale fits at every other.
    return CaptionWidthWithFrame(button) <= width;
}

int WidthShowingCaption(TButton &button, int width) {
    return ButtonCaptionFits(button, width) ? width : ButtonWidthForCaption(button);
}

int FitButtonRow(const std::vector<TButton *> &row, int gap) {
    if (row.empty()) return 0;
    // A button keeps its place unless it grows or the one right of it grew into it.
    int limit = row.back()->Left() + row.back()->Width();
    for (auto it = row.rbegin(); it != row.rend(); ++it) {
        TButton *button = *it;
        const int width = WidthShowingCaption(*button, button->Width());
        const int right = std::min(button->Left() + button->Width(), limit);
        button->SetBounds(right - width, button->Top(), width, button->Height());
        limit = button->Left() - gap;
    }
    return row.front()->Left();
}

void WidenDialog(TWinControl &form, int grow, std::initializer_list<TWinControl *> stretch,
                 std::initializer_list<TWinControl *> move) {
    if (grow <= 0) return;
    form.SetClientWidth(form.ClientWidth() + grow);
    for (TWinControl *control : stretch)
        control->SetWidth(control->Width() + grow);
    for (TWinControl *control : move)
        control->SetLeft(control->Left() + grow);
}

namespace {

bool Both(unsigned anchors, unsigned pair) {
    return (anchors & pair) == pair;
}

bool Overlap(int top1, int bottom1, int top2, int bottom2) {
    return top1 < bottom2 && top2 < bottom1;
}

// The parent sets the control's width (or height): it fills the parent that way, by its
// alignment or by anchors to both edges, or it is a sheet of a page control.
bool WidthFromParent(TWinControl &c) {
    if (dynamic_cast<TTabSheet *>(&c)) return true;
    if (c.Align() != alNone)
        return c.Align() == alClient || c.Align() == alTop || c.Align() == alBottom;
    return Both(c.Anchors(), akLeft | akRight);
}

bool HeightFromParent(TWinControl &c) {
    if (dynamic_cast<TTabSheet *>(&c)) return true;
    if (c.Align() != alNone) return c.Align() != alTop && c.Align() != alBottom;
    return Both(c.Anchors(), akTop | akBottom);
}

bool Across(const TWinControl *a, int left, int right) {
    return a->Left() < right && left < a->Left() + a->Width();
}

bool Beside(const TWinControl *a, const TWinControl *b) {
    return a->Top() < b->Top() + b->Height() && b->Top() < a->Top() + a->Height();
}

int GrowWidth(TWinControl &c, int d);
int GrowHeight(TWinControl &c, int d);

// The work area of the form's monitor: the form, frame included, grows within it.
RECT WorkAreaOf(TWinControl &form) {
    HMONITOR monitor = form.HandleAllocated()
                           ? MonitorFromWindow(form.Handle(), MONITOR_DEFAULTTONEAREST)
                           : nullptr;
    return Screen->MonitorWorkArea(monitor);
}

// The form grows within the work area, and moves back into it where growing took its edge
// past; its constraints hold it too (SetBounds).
int GrowForm(TWinControl &form, int d, bool across) {
    const RECT area = WorkAreaOf(form);
    const int room =
        across ? (area.right - area.left) - form.Width() : (area.bottom - area.top) - form.Height();
    if (d > room)
        if (auto *f = dynamic_cast<TCustomForm *>(&form)) f->NoteScreenLimit(across, !across);
    d = std::min(d, std::max(room, 0));
    if (d <= 0) return 0;
    const int before = across ? form.ClientWidth() : form.ClientHeight();
    if (across)
        form.SetClientWidth(before + d);
    else
        form.SetClientHeight(before + d);
    const int left =
        std::max<int>(std::min<int>(form.Left(), area.right - form.Width()), area.left);
    const int top = std::max<int>(std::min<int>(form.Top(), area.bottom - form.Height()), area.top);
    if (left != form.Left() || top != form.Top())
        form.SetBounds(left, top, form.Width(), form.Height());
    return (across ? form.ClientWidth() : form.ClientHeight()) - before;
}

// The margin a control keeps from its parent's edge when it grows towards it: what it has now,
// up to the layout's margin.
int EdgeMargin(TWinControl &parent, int room) {
    return std::clamp(room, 0, TDialogUnits(parent).X(TDialogLayout::Margin));
}

// S lies on group box C as its contents do when they are the group's siblings.
bool LiesIn(const TWinControl &s, TWinControl &c) {
    return dynamic_cast<TGroupBox *>(&c) && s.Left() >= c.Left() && s.Top() >= c.Top() &&
           s.Left() + s.Width() <= c.Left() + c.Width() &&
           s.Top() + s.Height() <= c.Top() + c.Height();
}

// Where the room for Parent's controls ends on the right: its client area's edge, inside the
// frame a group box draws there.
int RoomRight(TWinControl &parent) {
    const int client = parent.ClientWidth();
    auto *group = dynamic_cast<TGroupBox *>(&parent);
    return group ? client - group->FrameWidth() : client;
}

// C becomes Width wide in its parent. The controls beside it on the right that it would reach
// move along (one that stretches between its anchors gives the room instead), and the parent
// widens by what then passes the end of its room. Returns the width C gets.
int WidenInParent(TWinControl &c, int width) {
    TWinControl &parent = *c.Parent();
    const int gap = TDialogUnits(parent).X(TDialogLayout::Spacing);
    for (int attempt = 0; attempt < 3; ++attempt) {
        std::vector<TWinControl *> right;
        for (int i = 0; i < parent.ControlCount(); ++i) {
            TWinControl *s = parent.Controls(i);
            if (s != &c && s->Visible() && s->Align() == alNone && s->Left() > c.Left() &&
                Beside(s, &c) && !LiesIn(*s, c))
                right.push_back(s);
        }
        std::sort(right.begin(), right.end(),
                  [](TWinControl *a, TWinControl *b) { return a->Left() < b->Left(); });
        // Where each control of the row would go: left edges and widths.
        struct TMove {
            TWinControl *Control;
            int Left, Width;
        };
        std::vector<TMove> moves{{&c, c.Left(), width}};
        int rightmost = c.Left() + width, before = c.Left() + c.Width();
        for (TWinControl *s : right) {
            before = std::max(before, s->Left() + s->Width());
            // The nearest edge it must keep clear of: a control beside it on its left that
            // grew or moved keeps the gap; the caption's own control, unchanged, only its edge.
            int clear = s->Left();
            for (const TMove &m : moves) {
                if (!Beside(s, m.Control) || m.Control->Left() >= s->Left()) continue;
                const bool changed = m.Left != m.Control->Left() ||
                                     m.Left + m.Width > m.Control->Left() + m.Control->Width();
                if (changed)
                    clear = std::max(clear, m.Left + m.Width + gap);
                else if (m.Control == &c)
                    clear = std::max(clear, m.Left + m.Width);
            }
            if (clear == s->Left()) continue;
            const int shift = clear - s->Left();
            int w = s->Width();
            // A stretching control gives up to half its width.
            if (Both(s->Anchors(), akLeft | akRight) && w - shift >= w / 2) w -= shift;
            moves.push_back({s, clear, w});
            rightmost = std::max(rightmost, clear + w);
        }
        const int client = RoomRight(parent);
        // A control that its own text took past the edge had no margin there: it gets the
        // layout's.
        const int limit = client - (before > client ? TDialogUnits(parent).X(TDialogLayout::Margin)
                                                    : EdgeMargin(parent, client - before));
        if (rightmost > limit && attempt < 2) {
            // Anchored controls move with the parent's edge: plan again once it has moved.
            if (GrowWidth(parent, rightmost - limit) > 0) continue;
        }
        const int over = std::max(rightmost - std::max(limit, client), 0);
        // Without the room, a control keeps its width unless that passes the parent's edge.
        const int edge = std::max(limit, client) - c.Left();
        const int fitted = std::max(width - over, std::min(c.Width(), edge));
        c.SetWidth(fitted);
        for (const TMove &m : moves) {
            if (m.Control == &c) continue;
            const int back =
                m.Left > m.Control->Left() ? std::min(over, m.Left - m.Control->Left()) : 0;
            m.Control->SetBounds(m.Left - back, m.Control->Top(), m.Width, m.Control->Height());
        }
        return c.Width();
    }
    return c.Width();
}

// A band of Parent's controls (Band: one control, or a row of buttons), Left..Right across and
// down to Bottom, grows D pixels down (GrowBand makes it so). The controls below it that it
// reaches, and those below them, move down; one of them that stretches between its anchors
// gives the room, or else the parent grows.
void GrowBandDown(TWinControl &parent, const std::vector<TWinControl *> &band, int left, int right,
                  int bottom, int d, const std::function<void()> &growBand) {
    std::vector<TWinControl *> below;
    std::vector<std::pair<int, int>> spans{{left, right}};
    for (bool added = true; added;) {
        added = false;
        for (int i = 0; i < parent.ControlCount(); ++i) {
            TWinControl *s = parent.Controls(i);
            if (!s->Visible() || s->Top() < bottom ||
                std::find(band.begin(), band.end(), s) != band.end() ||
                std::find(below.begin(), below.end(), s) != below.end())
                continue;
            if (std::any_of(spans.begin(), spans.end(),
                            [s](auto span) { return Across(s, span.first, span.second); })) {
                below.push_back(s);
                spans.push_back({s->Left(), s->Left() + s->Width()});
                added = true;
            }
        }
    }
    int oldLowest = bottom;
    for (TWinControl *s : below)
        oldLowest = std::max(oldLowest, s->Top() + s->Height());
    // A control that stretches down with its parent takes the growth out of its own height.
    TWinControl *giver = nullptr;
    for (TWinControl *s : below)
        if (s->Align() == alNone && Both(s->Anchors(), akTop | akBottom) &&
            s->Height() - d >= s->Height() / 2) {
            giver = s;
            break;
        }
    bool followsBottom = false;
    for (TWinControl *s : below)
        followsBottom = followsBottom || s->Align() == alBottom ||
                        (s->Align() == alNone && (s->Anchors() & akBottom) && !giver);
    const int client = parent.ClientHeight();
    const int margin =
        std::clamp(client - oldLowest, 0, TDialogUnits(parent).Y(TDialogLayout::Margin));
    growBand();
    int lowest = bottom + d;
    for (TWinControl *s : below) {
        if (s->Align() != alNone) continue;
        if (s == giver)
            s->SetBounds(s->Left(), s->Top() + d, s->Width(), s->Height() - d);
        else if (!(s->Anchors() & akBottom) || (giver && s->Top() < giver->Top()))
            s->SetTop(s->Top() + d);
        lowest = std::max(lowest, s->Top() + s->Height());
    }
    int grow = followsBottom ? d : lowest + margin - client;
    if (giver) grow = lowest - client;
    if (grow > 0) GrowHeight(parent, grow);
}

// C becomes Height high in its parent, and what is below it makes the room (GrowBandDown).
// Returns the height C gets.
int DeepenInParent(TWinControl &c, int height) {
    const int d = height - c.Height();
    if (d <= 0) return c.Height();
    GrowBandDown(*c.Parent(), {&c}, c.Left(), c.Left() + c.Width(), c.Top() + c.Height(), d,
                 [&] { c.SetHeight(height); });
    return c.Height();
}

// C grows by D pixels across (or down) as its place allows; returns how much it grew.
int GrowWidth(TWinControl &c, int d) {
    if (d <= 0) return 0;
    if (!c.Parent()) return GrowForm(c, d, true);
    const int before = c.Width();
    if (c.Align() == alLeft || c.Align() == alRight) return 0; // a side pane keeps its width
    if (WidthFromParent(c)) {
        GrowWidth(*c.Parent(), d);
        return c.Width() - before;
    }
    return WidenInParent(c, before + d) - before;
}

int GrowHeight(TWinControl &c, int d) {
    if (d <= 0) return 0;
    if (!c.Parent()) return GrowForm(c, d, false);
    const int before = c.Height();
    if (HeightFromParent(c)) {
        GrowHeight(*c.Parent(), d);
        return c.Height() - before;
    }
    return DeepenInParent(c, before + d) - before;
}

// Parent grows with Form: every container from it up to the form stretches when the form does.
bool WidensWithForm(TWinControl *parent, TWinControl &form) {
    for (TWinControl *c = parent; c && c != &form; c = c->Parent()) {
        const bool aligned =
            c->Align() == alClient || c->Align() == alTop || c->Align() == alBottom;
        const bool anchored = (c->Anchors() & (akLeft | akRight)) == (akLeft | akRight);
        if (!aligned && !anchored && !dynamic_cast<TTabSheet *>(c)) return false;
        if (!c->Parent()) return false;
    }
    return true;
}

// Widening the form moves the row's end away from Neighbour, beside it in the way: a row that
// grows to the left keeps its distance to the right edge, so only a neighbour whose right edge
// stays makes room; a row that grows to the right stays, so only a neighbour that moves with
// the right edge does. A neighbour that moves as the row does is no reason to widen.
bool WideningMakesRoom(const TWinControl &neighbour, bool rowGrowsLeft) {
    const unsigned anchors = neighbour.Anchors();
    return rowGrowsLeft ? !(anchors & akRight) : (anchors & akRight) && !(anchors & akLeft);
}

// Row's buttons, Widths wide and Gaps apart, in lines of at most Room pixels (each line at least
// one button); the index of each line's first button.
std::vector<size_t> BreakIntoLines(const std::vector<int> &widths, const std::vector<int> &gaps,
                                   int room) {
    std::vector<size_t> starts{0};
    int used = widths.empty() ? 0 : widths[0];
    for (size_t i = 1; i < widths.size(); ++i) {
        if (used + gaps[i - 1] + widths[i] > room) {
            starts.push_back(i);
            used = widths[i];
        } else {
            used += gaps[i - 1] + widths[i];
        }
    }
    return starts;
}

void FitRow(TWinControl &form, TWinControl &parent, const std::vector<TButton *> &row) {
    const int top = row.front()->Top(), height = row.front()->Height();
    const int rowLeft = row.front()->Left();
    const int rowRight = row.back()->Left() + row.back()->Width();
    const int client = parent.ClientWidth();
    const int rightMargin = client - rowRight;
    const unsigned anchors = row.back()->Anchors();
    // Aligned to the right: held there, or nearer to it (a row that already reaches past the
    // right edge starts at the left).
    const bool toRight =
        ((anchors & akRight) && !(anchors & akLeft)) || (rightMargin >= 0 && rightMargin < rowLeft);
    std::vector<int> widths, gaps;
    int total = 0;
    bool captionsFit = true;
    for (size_t i = 0; i < row.size(); ++i) {
        TButton *b = row[i];
        widths.push_back(WidthShowingCaption(*b, b->Width()));
        captionsFit = captionsFit && widths.back() == b->Width();
        total += widths.back();
        if (i + 1 < row.size()) {
            gaps.push_back(row[i + 1]->Left() - (b->Left() + b->Width()));
            total += gaps.back();
        }
    }
    // The nearest control beside the row, on the side it grows to, that a wider form moves
    // away, else the parent's edge less a margin: the one the row has there, up to the one on
    // its other side (which a row already past the edge takes).
    const int ahead = toRight ? rowLeft : rightMargin, behind = toRight ? rightMargin : rowLeft;
    const int margin = EdgeMargin(parent, ahead >= 0 ? std::min(ahead, behind) : behind);
    int limit = toRight ? margin : client - margin;
    const int gap = TDialogUnits(parent).X(TDialogLayout::Spacing);
    for (int i = 0; i < parent.ControlCount(); ++i) {
        TWinControl *c = parent.Controls(i);
        if (!c->Visible() || std::find(row.begin(), row.end(), c) != row.end() ||
            !Overlap(top, top + height, c->Top(), c->Top() + c->Height()) ||
            !WideningMakesRoom(*c, toRight))
            continue;
        if (toRight && c->Left() + c->Width() <= rowLeft)
            limit = std::max(limit, c->Left() + c->Width() + gap);
        else if (!toRight && c->Left() >= rowRight)
            limit = std::min(limit, c->Left() - gap);
    }
    const int missing = toRight ? limit - (rowRight - total) : rowLeft + total - limit;
    if (captionsFit && missing <= 0) return;
    // The form widens within the work area; what it cannot give, more lines of buttons take.
    int lacking = missing;
    if (missing > 0 && WidensWithForm(&parent, form)) lacking -= GrowForm(form, missing, true);
    const std::vector<size_t> starts =
        lacking > 0 ? BreakIntoLines(widths, gaps, total - lacking) : std::vector<size_t>{0};
    const int end = toRight ? parent.ClientWidth() - rightMargin : rowLeft;
    const int lineStep = height + TDialogUnits(parent).Y(TDialogLayout::Spacing);
    auto place = [&](int firstTop) {
        for (size_t line = 0; line < starts.size(); ++line) {
            const size_t first = starts[line];
            const size_t last = line + 1 < starts.size() ? starts[line + 1] : row.size();
            const int lineTop = firstTop + static_cast<int>(line) * lineStep;
            int lineWidth = 0;
            for (size_t i = first; i < last; ++i)
                lineWidth += widths[i] + (i + 1 < last ? gaps[i] : 0);
            int x = toRight ? end - lineWidth : end;
            for (size_t i = first; i < last; ++i) {
                row[i]->SetBounds(x, lineTop, widths[i], row[i]->Height());
                x += widths[i] + (i + 1 < last ? gaps[i] : 0);
            }
        }
    };
    const int more = static_cast<int>(starts.size() - 1) * lineStep;
    if (more == 0) {
        place(top);
        return;
    }
    const int across = toRight ? end - (total - lacking) : end;
    if ((anchors & akBottom) && !(anchors & akTop)) {
        // A row held to the bottom keeps its last line there and grows upward: the parent grows
        // by the lines above it, and a control above that stretches down to the row gives
        // back what that growth gave it, keeping its distance to the row.
        struct TAbove {
            TWinControl *Control;
            int Distance;
        };
        std::vector<TAbove> above;
        for (int i = 0; i < parent.ControlCount(); ++i) {
            TWinControl *c = parent.Controls(i);
            if (c->Visible() && c->Align() == alNone && Both(c->Anchors(), akTop | akBottom) &&
                c->Top() + c->Height() <= top && Across(c, across, across + total - lacking))
                above.push_back({c, top - (c->Top() + c->Height())});
        }
        GrowHeight(parent, more);
        const int first = row.front()->Top() - more;
        place(first);
        for (const TAbove &a : above)
            if (a.Control->Top() + a.Control->Height() > first - a.Distance)
                a.Control->SetHeight(first - a.Distance - a.Control->Top());
        return;
    }
    GrowBandDown(parent, std::vector<TWinControl *>(row.begin(), row.end()), across,
                 across + total - lacking, top + height, more, [&] { place(top); });
}

void FitRowsUnder(TWinControl &form, TWinControl &parent) {
    std::vector<TButton *> buttons;
    for (int i = 0; i < parent.ControlCount(); ++i) {
        TWinControl *c = parent.Controls(i);
        // A sheet not shown now shows its buttons later.
        if (!c->Visible() && !dynamic_cast<TTabSheet *>(c)) continue;
        if (auto *b = dynamic_cast<TButton *>(c)) buttons.push_back(b);
        if (c->ControlCount() > 0) FitRowsUnder(form, *c);
    }
    std::sort(buttons.begin(), buttons.end(), [](TButton *a, TButton *b) {
        return a->Top() != b->Top() ? a->Top() < b->Top() : a->Left() < b->Left();
    });
    // Buttons side by side, a few dialog units apart, make a row.
    const int apart = TDialogUnits(parent).X(12);
    std::vector<TButton *> row;
    for (TButton *b : buttons) {
        if (!row.empty()) {
            TButton *last = row.back();
            const bool beside = std::abs(b->Top() - last->Top()) <= 2 &&
                                b->Left() - (last->Left() + last->Width()) <= apart;
            if (!beside) {
                FitRow(form, parent, row);
                row.clear();
            }
        }
        row.push_back(b);
    }
    if (!row.empty()) FitRow(form, parent, row);
}

void FitCaption(TWinControl &c) {
    SIZE need = c.CaptionNeeds(c.Width());
    if (need.cx <= 0 && need.cy <= 0) return;
    // A label of data (need.cx 0) keeps its width and takes only a line's height.
    if (need.cx > 0 && !c.CaptionWraps()) {
        // Even a control as wide as its caption may reach past a neighbour or its parent.
        if (WidthFromParent(c)) {
            // One anchored to both sides that its text widened (a label sizing itself) may
            // reach past its parent: it comes back inside first, and the parent's growth
            // carries it.
            if (TWinControl *parent = c.Parent(); parent && c.Align() == alNone) {
                const int client = parent->ClientWidth();
                const int inside =
                    client - c.Left() - TDialogUnits(*parent).X(TDialogLayout::Margin);
                if (c.Left() + c.Width() > client && inside > 0) c.SetWidth(inside);
            }
            GrowWidth(c, need.cx - c.Width());
        } else if (c.Align() == alNone) {
            WidenInParent(c, std::max<int>(need.cx, c.Width()));
        }
        // No room across: a label's words go on more lines.
        if (auto *label = dynamic_cast<TLabel *>(&c); label && need.cx > c.Width()) {
            const int width = c.Width();
            label->SetWordWrap(true);
            c.SetWidth(width);
            need = c.CaptionNeeds(width);
        }
    } else if (need.cx > c.Width()) {
        // A word wider than the label.
        GrowWidth(c, need.cx - c.Width());
        need = c.CaptionNeeds(c.Width());
    }
    if (need.cy > c.Height()) GrowHeight(c, need.cy - c.Height());
}

void FitCaptionsUnder(TWinControl &parent) {
    std::vector<TWinControl *> children;
    // What shows, and every sheet, shown or not: each shows its captions whole when chosen.
    for (int i = 0; i < parent.ControlCount(); ++i) {
        TWinControl *c = parent.Controls(i);
        if (c->Visible() || dynamic_cast<TTabSheet *>(c)) children.push_back(c);
    }
    // Top down, so that a caption that grows pushes those below before they are fitted.
    std::stable_sort(children.begin(), children.end(), [](TWinControl *a, TWinControl *b) {
        return a->Top() != b->Top() ? a->Top() < b->Top() : a->Left() < b->Left();
    });
    for (TWinControl *c : children) {
        // A container's contents first: they may widen it before its own title is measured.
        if (c->ControlCount() > 0) FitCaptionsUnder(*c);
        FitCaption(*c);
    }
}

} // namespace

void FitButtonRows(TWinControl &form) {
    FitRowsUnder(form, form);
}

void FitCaptions(TWinControl &form) {
    FitCaptionsUnder(form);
}

TLayoutDesign::~TLayoutDesign() {
    // The controls outlive the record only to be told nothing more.
    std::vector<TComponent *> known;
    for (auto &[component, place] : FPlaces)
        known.push_back(const_cast<TComponent *>(component));
    for (TComponent *component : known)
        RemoveFreeNotification(component);
}

void TLayoutDesign::Notification(TComponent *component, TOperation operation) {
    if (operation == opRemove) FPlaces.erase(component);
    TComponent::Notification(component, operation);
}

namespace {

bool Wraps(TWinControl &c) {
    auto *label = dynamic_cast<TLabel *>(&c);
    return label && label->WordWrap();
}

// Where C's anchors take bounds B made while its parent's client area had the size From, now
// that it has the size To.
RECT Anchored(const TWinControl &c, const RECT &b, SIZE from, SIZE to) {
    RECT r = b;
    const unsigned anchors = c.Anchors();
    const int dx = to.cx - from.cx, dy = to.cy - from.cy;
    if (anchors & akRight) {
        r.right += dx;
        if (!(anchors & akLeft)) r.left += dx;
    }
    if (anchors & akBottom) {
        r.bottom += dy;
        if (!(anchors & akTop)) r.top += dy;
    }
    return r;
}

SIZE ClientOf(TWinControl &c) {
    return {c.ClientWidth(), c.ClientHeight()};
}

// C is where State put it, as its parent has its size now: all of it, or the side that its
// alignment leaves it.
bool Holds(TWinControl &c, const TLayoutDesign::TState &state) {
    if (Wraps(c) != state.WordWrap) return false;
    const RECT now = c.BoundsRect();
    const RECT &b = state.Bounds;
    switch (c.Align()) {
    case alNone: {
        const RECT r = Anchored(c, b, state.ParentClient, ClientOf(*c.Parent()));
        return EqualRect(&now, &r);
    }
    case alTop:
    case alBottom:
        return now.bottom - now.top == b.bottom - b.top;
    case alLeft:
    case alRight:
        return now.right - now.left == b.right - b.left;
    default:
        return true;
    }
}

} // namespace

void TLayoutDesign::Visit(TWinControl &parent,
                          const std::function<void(TWinControl &, TPlace *)> &visit) {
    for (int i = 0; i < parent.ControlCount(); ++i) {
        TWinControl &c = *parent.Controls(i);
        // A sheet has the page area, whatever its contents.
        if (!dynamic_cast<TTabSheet *>(&c)) {
            auto found = FPlaces.find(&c);
            visit(c, found == FPlaces.end() ? nullptr : &found->second);
        }
        Visit(c, visit);
    }
}

void TLayoutDesign::BeforeRules(TWinControl &form) {
    Visit(form, [this](TWinControl &c, TPlace *place) {
        const TState now{c.BoundsRect(), ClientOf(*c.Parent()), Wraps(c)};
        if (!place) {
            FPlaces[&c] = {now, now};
            c.FreeNotification(this);
        } else if (!Holds(c, place->Fitted)) {
            place->Designed = now;
        }
    });
}

void TLayoutDesign::AfterRules(TWinControl &form) {
    Visit(form, [](TWinControl &c, TPlace *place) {
        if (place) place->Fitted = {c.BoundsRect(), ClientOf(*c.Parent()), Wraps(c)};
    });
}

void TLayoutDesign::Restore(TWinControl &form) {
    Visit(form, [](TWinControl &c, TPlace *place) {
        if (!place || !Holds(c, place->Fitted)) return;
        const TState &design = place->Designed;
        if (auto *label = dynamic_cast<TLabel *>(&c); label && design.WordWrap != Wraps(c))
            label->SetWordWrap(design.WordWrap);
        const RECT b = Anchored(c, design.Bounds, design.ParentClient, ClientOf(*c.Parent()));
        switch (c.Align()) {
        case alNone:
            c.SetBounds(b.left, b.top, b.right - b.left, b.bottom - b.top);
            break;
        case alTop:
        case alBottom:
            c.SetHeight(b.bottom - b.top);
            break;
        case alLeft:
        case alRight:
            c.SetWidth(b.right - b.left);
            break;
        default:
            break;
        }
        // Back where it was designed is where the rules would have found it.
        place->Fitted = {c.BoundsRect(), ClientOf(*c.Parent()), Wraps(c)};
    });
}
