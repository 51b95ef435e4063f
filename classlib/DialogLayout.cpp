#include "DialogLayout.h"

#include "classlib/Buttons.h"
#include "classlib/StdCtrls.h"

#include <algorithm>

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

int ButtonWidthForCaption(TButton &button) {
    const TDialogUnits du(button);
    int needed = 0;
    SIZE ideal{};
    if (dynamic_cast<TBitBtn *>(&button) &&
        button.Perform(BCM_GETIDEALSIZE, 0, reinterpret_cast<LPARAM>(&ideal))) {
        needed = ideal.cx + du.X(4);
    } else {
        HDC dc = GetDC(nullptr);
        HGDIOBJ old = SelectObject(dc, button.Font().Handle());
        RECT r{0, 0, 0, 0};
        DrawTextW(dc, button.Caption().c_str(), -1, &r, DT_CALCRECT | DT_SINGLELINE);
        SelectObject(dc, old);
        ReleaseDC(nullptr, dc);
        needed = r.right - r.left + du.X(12);
    }
    return std::max(needed, du.X(TDialogLayout::ButtonWidth));
}

int FitButtonRow(const std::vector<TButton *> &row, int gap) {
    if (row.empty()) return 0;
    // A button keeps its place unless it grows or the one right of it grew into it.
    int limit = row.back()->Left() + row.back()->Width();
    for (auto it = row.rbegin(); it != row.rend(); ++it) {
        TButton *button = *it;
        const int width = std::max(button->Width(), ButtonWidthForCaption(*button));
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
