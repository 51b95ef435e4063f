#include "DialogLayout.h"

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
