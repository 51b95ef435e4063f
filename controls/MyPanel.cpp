/*
 * Lets a panel show its parent's background without visual styles too. FillsInside and
 * EraseBackground apply the same rule.
 */
#include "MyPanel.h"

#include "classlib/Themes.h"

const TClassInfo &TMyPanel::StaticClassInfo() {
    static const TClassInfo info =
        TClassInfoBuilder<TMyPanel>(L"TMyPanel", TPanel::StaticClassInfo())
            .Bool(L"ParentBackgroundNonXP", &TMyPanel::ParentBackgroundNonXP,
                  &TMyPanel::SetParentBackgroundNonXP, false)
            .Build();
    return info;
}

TMyPanel::TMyPanel(TComponent *owner) : TPanel(owner) {}

void TMyPanel::SetParentBackgroundNonXP(bool value) {
    FParentBackgroundNonXP = value;
    Invalidate();
}

bool TMyPanel::FillsInside() {
    // Filled unless ParentBackground is on and either visual styles are enabled or
    // ParentBackgroundNonXP is set.
    return !(ParentBackground() && (ThemeServices::Enabled() || FParentBackgroundNonXP));
}

void TMyPanel::EraseBackground(HDC dc) {
    // Without visual styles, the parent's background is painted only when both flags are on.
    if (!ThemeServices::Enabled() && ParentBackground() && FParentBackgroundNonXP)
        PaintParentBackground(dc);
    else
        TPanel::EraseBackground(dc);
}
