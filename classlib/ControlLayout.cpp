// A control's place: its bounds and size limits, its client size, and how a parent aligns and
// anchors its children when its size changes.
#include "classlib/Controls.h"

#include <algorithm>

const TClassInfo &TSizeConstraints::StaticClassInfo() {
    static const TClassInfo info =
        TClassInfoBuilder<TSizeConstraints>(L"TSizeConstraints", TPersistent::StaticClassInfo())
            .Integer(L"MaxHeight", &TSizeConstraints::MaxHeight, &TSizeConstraints::SetMaxHeight, 0)
            .Integer(L"MaxWidth", &TSizeConstraints::MaxWidth, &TSizeConstraints::SetMaxWidth, 0)
            .Integer(L"MinHeight", &TSizeConstraints::MinHeight, &TSizeConstraints::SetMinHeight, 0)
            .Integer(L"MinWidth", &TSizeConstraints::MinWidth, &TSizeConstraints::SetMinWidth, 0)
            .Build();
    return info;
}

void TSizeConstraints::SetMinWidth(int value) {
    value = std::max(value, 0);
    if (value == FMinWidth) return;
    FMinWidth = value;
    if (FMaxWidth > 0 && FMaxWidth < value) FMaxWidth = value;
    Changed();
}

void TSizeConstraints::SetMaxWidth(int value) {
    value = std::max(value, 0);
    if (value == FMaxWidth) return;
    FMaxWidth = value;
    if (value > 0 && FMinWidth > value) FMinWidth = value;
    Changed();
}

void TSizeConstraints::SetMinHeight(int value) {
    value = std::max(value, 0);
    if (value == FMinHeight) return;
    FMinHeight = value;
    if (FMaxHeight > 0 && FMaxHeight < value) FMaxHeight = value;
    Changed();
}

void TSizeConstraints::SetMaxHeight(int value) {
    value = std::max(value, 0);
    if (value == FMaxHeight) return;
    FMaxHeight = value;
    if (value > 0 && FMinHeight > value) FMinHeight = value;
    Changed();
}

int TSizeConstraints::ClampWidth(int width) const {
    if (FMaxWidth > 0) width = std::min(width, FMaxWidth);
    return std::max(width, FMinWidth);
}

int TSizeConstraints::ClampHeight(int height) const {
    if (FMaxHeight > 0) height = std::min(height, FMaxHeight);
    return std::max(height, FMinHeight);
}

void TSizeConstraints::ScaleBy(int m, int d) {
    FMinWidth = MulDiv(FMinWidth, m, d);
    FMaxWidth = MulDiv(FMaxWidth, m, d);
    FMinHeight = MulDiv(FMinHeight, m, d);
    FMaxHeight = MulDiv(FMaxHeight, m, d);
}

void TSizeConstraints::Assign(const TPersistent *source) {
    auto *other = dynamic_cast<const TSizeConstraints *>(source);
    if (!other) return TPersistent::Assign(source);
    FMinWidth = other->FMinWidth;
    FMaxWidth = other->FMaxWidth;
    FMinHeight = other->FMinHeight;
    FMaxHeight = other->FMaxHeight;
    Changed();
}

void TSizeConstraints::Changed() {
    if (OnChange) OnChange(this);
}

void TWinControl::UpdateBoundsFromWindow() {
    if (!FHandle) return;
    RECT r;
    GetWindowRect(FHandle, &r);
    if (HWND parent = GetParent(FHandle); parent && (GetWindowLongW(FHandle, GWL_STYLE) & WS_CHILD))
        MapWindowPoints(nullptr, parent, reinterpret_cast<POINT *>(&r), 2);
    FLeft = r.left;
    FTop = r.top;
    FWidth = r.right - r.left;
    FHeight = r.bottom - r.top;
}

void TWinControl::SetBounds(int left, int top, int width, int height) {
    // A new size given before the window exists is the window's size: it replaces a client
    // size wished for earlier (a move alone keeps the wish). So does one that the parent's
    // alignment or anchors give: a frame laid out to a size of its own and aligned to fill a
    // sheet not shown yet has the sheet's room, for its anchored children and for the layout
    // rules, before its window exists.
    if (!FHandle) {
        if (width != FWidth) FClientWidth = -1;
        if (height != FHeight) FClientHeight = -1;
    }
    const SIZE before{FWidth, FHeight};
    FLeft = left;
    FTop = top;
    FWidth = FConstraints.ClampWidth(std::max(width, 0));
    FHeight = FConstraints.ClampHeight(std::max(height, 0));
    if (FHandle)
        SetWindowPos(FHandle, nullptr, left, top, FWidth, FHeight,
                     SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
    else if (FWidth != before.cx || FHeight != before.cy)
        // The children follow at once, as WM_SIZE makes them follow a window: one placed later
        // (a translation's longer caption) then keeps its anchors to the size it is placed in.
        AlignControls();
    if (!FAligning) {
        RememberAnchorBase();
        if (FParent && FAlign != alNone) FParent->AlignControls();
    }
}

void TWinControl::Place(const TBounds &bounds) {
    SetBounds(bounds.Left, bounds.Top, bounds.Width > 0 ? bounds.Width : FWidth,
              bounds.Height > 0 ? bounds.Height : FHeight);
}

void TWinControl::ApplyConstraints() {
    SetBounds(FLeft, FTop, FWidth, FHeight);
}

RECT TWinControl::ClientRect() {
    RECT r{0, 0, FWidth, FHeight};
    if (FHandle)
        GetClientRect(FHandle, &r);
    else {
        if (FClientWidth >= 0) r.right = FClientWidth;
        if (FClientHeight >= 0) r.bottom = FClientHeight;
    }
    return r;
}

void TWinControl::SetClientWidth(int value) {
    if (!FHandle) {
        FClientWidth = value;
        FWidth = value;
        return;
    }
    SetWidth(FWidth - ClientWidth() + value);
}

void TWinControl::SetClientHeight(int value) {
    if (!FHandle) {
        FClientHeight = value;
        FHeight = value;
        return;
    }
    SetHeight(FHeight - ClientHeight() + value);
}

void TWinControl::SetAlign(TAlign value) {
    FAlign = value;
    if (FParent) FParent->AlignControls();
}

void TWinControl::SetAnchors(unsigned value) {
    FAnchors = value;
    RememberAnchorBase();
}

void TWinControl::RememberAnchorBase() {
    if (!FParent) return;
    RECT pr = FParent->ClientRect();
    FAnchorBase = BoundsRect();
    FAnchorParent = {pr.right, pr.bottom};
}

void TWinControl::SetAnchorBase(SIZE client) {
    for (TWinControl *child : FControls) {
        child->FAnchorBase = child->BoundsRect();
        child->FAnchorParent = client;
    }
}

void TWinControl::AlignControls() {
    RECT area = ClientRect();
    if (area.right <= 0 && area.bottom <= 0) return;
    auto place = [](TWinControl *c, int l, int t, int w, int h) {
        c->FAligning = true;
        c->SetBounds(l, t, w, h);
        c->FAligning = false;
    };
    for (TAlign kind : {alTop, alBottom, alLeft, alRight, alClient})
        for (TWinControl *c : FControls) {
            if (c->FAlign != kind || !c->FVisible) continue;
            int w = area.right - area.left, h = area.bottom - area.top;
            switch (kind) {
            case alTop:
                place(c, area.left, area.top, w, c->FHeight);
                area.top += c->FHeight;
                break;
            case alBottom:
                place(c, area.left, area.bottom - c->FHeight, w, c->FHeight);
                area.bottom -= c->FHeight;
                break;
            case alLeft:
                place(c, area.left, area.top, c->FWidth, h);
                area.left += c->FWidth;
                break;
            case alRight:
                place(c, area.right - c->FWidth, area.top, c->FWidth, h);
                area.right -= c->FWidth;
                break;
            default:
                place(c, area.left, area.top, w, h);
                break;
            }
        }
    // Anchored controls keep their distance to the anchored edges.
    RECT pr = ClientRect();
    for (TWinControl *c : FControls) {
        if (c->FAlign != alNone || c->FAnchorParent.cx < 0 ||
            (c->FAnchors & (akRight | akBottom)) == 0)
            continue;
        int dx = pr.right - c->FAnchorParent.cx, dy = pr.bottom - c->FAnchorParent.cy;
        RECT b = c->FAnchorBase;
        int l = b.left, t = b.top, w = b.right - b.left, h = b.bottom - b.top;
        if (c->FAnchors & akRight) {
            if (c->FAnchors & akLeft)
                w += dx;
            else
                l += dx;
        }
        if (c->FAnchors & akBottom) {
            if (c->FAnchors & akTop)
                h += dy;
            else
                t += dy;
        }
        place(c, l, t, w, h);
    }
}

void TWinControl::ScaleBy(int m, int d) {
    if (m == d || m <= 0 || d <= 0) return;
    ScaleNumbers(m, d, {0, 0});
    // A control scaled into a parent that keeps its scale (a frame loaded into a scaled form)
    // is anchored from its new bounds in that parent, and aligned there again.
    if (FParent) RememberAnchorBase();
    ApplyScaledBounds();
    if (FParent && FAlign != alNone) FParent->AlignControls();
    // Fonts last: a control that sizes itself to its text does so in its scaled place.
    ScaleFonts(m, d);
}

namespace {
// Scales positions as edges of the form's client area: each edge is scaled where it lies in
// the form and taken back into its parent, so that edges that meet at 96 pixels per inch (a
// control flush with its parent's edge, two neighbours) meet after rounding too.
struct TEdgeScale {
    int M, D;
    POINT Origin; // the parent's client origin in the form, unscaled
    int X(int x) const { return MulDiv(Origin.x + x, M, D) - MulDiv(Origin.x, M, D); }
    int Y(int y) const { return MulDiv(Origin.y + y, M, D) - MulDiv(Origin.y, M, D); }
    RECT Rect(const RECT &r) const { return {X(r.left), Y(r.top), X(r.right), Y(r.bottom)}; }
};
} // namespace

void TWinControl::ScaleNumbers(int m, int d, POINT origin) {
    const TEdgeScale inParent{m, d, origin};
    // Where this control's client area lies in the form (a border aside), before scaling.
    POINT own{0, 0};
    if (!FParent && FHandle) {
        // A shown top-level window: its frame comes from the system, its client area scales.
        RECT client;
        GetClientRect(FHandle, &client);
        FWidth += MulDiv(client.right, m, d) - client.right;
        FHeight += MulDiv(client.bottom, m, d) - client.bottom;
    } else if (!FParent) {
        FWidth = MulDiv(FWidth, m, d);
        FHeight = MulDiv(FHeight, m, d);
    } else {
        own = {origin.x + FLeft, origin.y + FTop};
        const RECT r = inParent.Rect(BoundsRect());
        FLeft = r.left;
        FTop = r.top;
        FWidth = r.right - r.left;
        FHeight = r.bottom - r.top;
    }
    const TEdgeScale inside{m, d, own};
    if (FClientWidth >= 0) FClientWidth = inside.X(FClientWidth);
    if (FClientHeight >= 0) FClientHeight = inside.Y(FClientHeight);
    if (FAnchorParent.cx >= 0) {
        FAnchorBase = inParent.Rect(FAnchorBase);
        FAnchorParent = {inParent.X(FAnchorParent.cx), inParent.Y(FAnchorParent.cy)};
    }
    FConstraints.ScaleBy(m, d);
    FCurrentPixelsPerInch = MulDiv(FCurrentPixelsPerInch, m, d);
    ChangeScale(m, d);
    for (TWinControl *child : FControls)
        child->ScaleNumbers(m, d, own);
}

void TWinControl::ScaleFonts(int m, int d) {
    // A control that follows its parent's font has it scaled already (or gets it when its
    // parent's changes); a form follows no one.
    if (!FParentFont || !FParent) {
        const bool parentFont = FParentFont;
        FSyncingFont = true;
        FFont.SetHeight(MulDiv(FFont.Height(), m, d));
        FSyncingFont = false;
        FParentFont = parentFont;
    }
    for (TWinControl *child : FControls)
        child->ScaleFonts(m, d);
}

// Puts the scaled numbers into the windows, parents first: a parent's new size aligns its
// children from their scaled anchor bases, which are where they belong already.
void TWinControl::ApplyScaledBounds() {
    if (FHandle) {
        FAligning = true;
        SetWindowPos(FHandle, nullptr, FLeft, FTop, FWidth, FHeight,
                     SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
        FAligning = false;
    }
    for (TWinControl *child : FControls)
        child->ApplyScaledBounds();
    AlignControls();
}
