#include "DialogLayout.h"

#include "classlib/Buttons.h"
#include "classlib/Handles.h"
#include "classlib/PageControl.h"
#include "classlib/StdCtrls.h"

#include <algorithm>
#include <cstdlib>

namespace {

// The average width of the Latin letters, rounded, and the character height, as dialog
// templates measure them.
SIZE BaseUnits(HFONT font) {
    SIZE size{};
    HDC dc = GetDC(nullptr);
    if (!dc) return {6, 13};
    HGDIOBJ old = SelectObject(dc, font);
    const wchar_t letters[] = L"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    TEXTMETRICW tm{};
    GetTextMetricsW(dc, &tm);
    GetTextExtentPoint32W(dc, letters, 52, &size);
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    return {(size.cx / 26 + 1) / 2, tm.tmHeight};
}

} // namespace

TDialogUnits::TDialogUnits(HFONT font) {
    SIZE base = BaseUnits(font);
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
    const TScreenDC dc;
    HGDIOBJ old = SelectObject(dc.Get(), button.Font().Handle());
    RECT r{0, 0, 0, 0};
    DrawTextW(dc.Get(), button.Caption().c_str(), -1, &r, DT_CALCRECT | DT_SINGLELINE);
    SelectObject(dc.Get(), old);
    return {static_cast<int>(r.right - r.left), false};
}

} // namespace

int ButtonWidthForCaption(TButton &button) {
    const TDialogUnits du(button);
    const TCaptionRoom room = CaptionRoom(button);
    const int needed = room.Width + du.X(room.Ideal ? 4 : 12);
    return std::max(needed, du.X(TDialogLayout::ButtonWidth));
}

bool ButtonCaptionFits(TButton &button, int width) {
    if (width < 0) width = button.Width();
    const TCaptionRoom room = CaptionRoom(button);
    // A plain button's frame and focus rectangle take a few pixels on each side.
    return room.Width + (room.Ideal ? 0 : 2 * GetSystemMetrics(SM_CXEDGE) + 4) <= width;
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

bool Overlap(int top1, int bottom1, int top2, int bottom2) {
    return top1 < bottom2 && top2 < bottom1;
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

void FitRow(TWinControl &form, TWinControl &parent, const std::vector<TButton *> &row) {
    if (std::all_of(row.begin(), row.end(), [](TButton *b) { return ButtonCaptionFits(*b); }))
        return;
    const int top = row.front()->Top(), bottom = top + row.front()->Height();
    const int rowLeft = row.front()->Left();
    const int rowRight = row.back()->Left() + row.back()->Width();
    const int rightMargin = parent.ClientWidth() - rowRight;
    const unsigned anchors = row.back()->Anchors();
    const bool toRight = ((anchors & akRight) && !(anchors & akLeft)) || rightMargin < rowLeft;
    std::vector<int> widths, gaps;
    int total = 0;
    for (size_t i = 0; i < row.size(); ++i) {
        TButton *b = row[i];
        widths.push_back(WidthShowingCaption(*b, b->Width()));
        total += widths.back();
        if (i + 1 < row.size()) {
            gaps.push_back(row[i + 1]->Left() - (b->Left() + b->Width()));
            total += gaps.back();
        }
    }
    // The nearest control beside the row, on the side it grows to, that a wider form moves away.
    int limit = toRight ? 0 : parent.ClientWidth();
    const int gap = TDialogUnits(parent).X(TDialogLayout::Spacing);
    for (int i = 0; i < parent.ControlCount(); ++i) {
        TWinControl *c = parent.Controls(i);
        if (!c->Visible() || std::find(row.begin(), row.end(), c) != row.end() ||
            !Overlap(top, bottom, c->Top(), c->Top() + c->Height()) ||
            !WideningMakesRoom(*c, toRight))
            continue;
        if (toRight && c->Left() + c->Width() <= rowLeft)
            limit = std::max(limit, c->Left() + c->Width() + gap);
        else if (!toRight && c->Left() >= rowRight)
            limit = std::min(limit, c->Left() - gap);
    }
    const int missing = toRight ? limit - (rowRight - total) : rowLeft + total - limit;
    if (missing > 0 && WidensWithForm(&parent, form))
        form.SetClientWidth(form.ClientWidth() + missing);
    int x = toRight ? parent.ClientWidth() - rightMargin : rowLeft;
    if (toRight)
        for (size_t i = row.size(); i-- > 0;) {
            row[i]->SetBounds(x - widths[i], row[i]->Top(), widths[i], row[i]->Height());
            if (i > 0) x -= widths[i] + gaps[i - 1];
        }
    else
        for (size_t i = 0; i < row.size(); ++i) {
            row[i]->SetBounds(x, row[i]->Top(), widths[i], row[i]->Height());
            if (i < gaps.size()) x += widths[i] + gaps[i];
        }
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

} // namespace

void FitButtonRows(TWinControl &form) {
    FitRowsUnder(form, form);
}
