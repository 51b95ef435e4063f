/*
 * Lets the user drag a bar to resize the neighbouring control that is aligned the same way.
 * MouseDown picks that control with ResizedControl, records the pointer position, the control's
 * size and the largest size allowed, and captures the mouse. MouseMove then sets the size from the
 * pointer's travel, and MouseUp releases the capture, clears FSizing and calls Moved. Positions
 * are taken in the parent's client coordinates, because the splitter itself moves as the control
 * grows.
 */
#include "Splitter.h"

#include <algorithm>

// By default the splitter is 3 pixels wide, aligned alLeft, and shows the horizontal split cursor
// that matches that alignment.
TSplitter::TSplitter(TComponent *owner) : TCustomControl(owner) {
    SetBounds(0, 0, 3, 100);
    TWinControl::SetAlign(alLeft);
    SetCursor(crHSplit);
}

TSplitter::TSplitter(TComponent *owner, const TSplitterArgs &args) : TSplitter(owner) {
    ApplyControlArgs(*this, args);
    // alNone in the arguments keeps the alLeft set by the other constructor. The parent is set
    // last, after every other value.
    if (args.Align != alNone) SetAlign(args.Align);
    FMinSize = args.MinSize;
    OnMoved = args.OnMoved;
    if (args.Parent) SetParent(args.Parent);
}

void TSplitter::SetAlign(TAlign value) {
    TWinControl::SetAlign(value);
    SetCursor(Vertical() ? crVSplit : crHSplit);
}

TWinControl *TSplitter::ResizedControl() const {
    TWinControl *parent = Parent();
    if (!parent) return nullptr;
    // The first child in the parent's order that passes the test wins. Example for alLeft: a
    // control at Left 0 with Width 120 touches a splitter at Left 120.
    for (int i = 0; i < parent->ControlCount(); ++i) {
        TWinControl *c = parent->Controls(i);
        if (c == this || !c->Visible() || c->Align() != Align()) continue;
        bool touches = false;
        switch (Align()) {
        case alLeft:
            touches = c->Left() + c->Width() == Left();
            break;
        case alRight:
            touches = c->Left() == Left() + Width();
            break;
        case alTop:
            touches = c->Top() + c->Height() == Top();
            break;
        case alBottom:
            touches = c->Top() == Top() + Height();
            break;
        default:
            break;
        }
        if (touches) return c;
    }
    return nullptr;
}

// The room on the far side of the splitter that the resized control may take.
int TSplitter::SpaceBeyond(TWinControl *control) const {
    // Parent is not null here, because MouseDown calls this only after ResizedControl found a
    // control. The room starts from the parent's client extent on the splitter's axis, minus every
    // other visible control aligned on that axis, the splitter included; alClient and unaligned
    // controls take nothing. Example: client width 500, splitter 3 and another alLeft panel of 100
    // leave 397.
    TWinControl *parent = Parent();
    const bool vertical = Vertical();
    int room = vertical ? parent->ClientHeight() : parent->ClientWidth();
    for (int i = 0; i < parent->ControlCount(); ++i) {
        TWinControl *c = parent->Controls(i);
        if (c == control || !c->Visible()) continue;
        if (vertical && (c->Align() == alTop || c->Align() == alBottom))
            room -= c->Height();
        else if (!vertical && (c->Align() == alLeft || c->Align() == alRight))
            room -= c->Width();
    }
    return room;
}

void TSplitter::Paint(HDC dc) {
    RECT r;
    GetClientRect(Handle(), &r);
    FillRect(dc, &r, ColorBrush());
}

void TSplitter::MouseDown(const TMouseEventArgs &args) {
    TCustomControl::MouseDown(args);
    if (args.Button != mbLeft) return;
    FSizing = ResizedControl();
    if (!FSizing) return;
    POINT p{args.X, args.Y};
    MapWindowPoints(Handle(), Parent()->Handle(), &p, 1);
    FDownAt = Vertical() ? p.y : p.x;
    FStartSize = Vertical() ? FSizing->Height() : FSizing->Width();
    // The max keeps FMaxSize at least FMinSize, because std::clamp in MouseMove needs its low
    // bound not above its high one. With room 397 and MinSize 30, the control may grow to 367,
    // which leaves 30 for the far side.
    FMaxSize = std::max(FMinSize, SpaceBeyond(FSizing) - FMinSize);
    SetCapture(Handle());
}

void TSplitter::MouseMove(const TMouseMoveEventArgs &args) {
    TCustomControl::MouseMove(args);
    // Nothing happens unless a drag started here and the splitter still holds the mouse capture.
    if (!FSizing || GetCapture() != Handle()) return;
    POINT p{args.X, args.Y};
    MapWindowPoints(Handle(), Parent()->Handle(), &p, 1);
    int delta = (Vertical() ? p.y : p.x) - FDownAt;
    // For alRight and alBottom the control lies past the splitter, so moving the pointer right or
    // down makes it smaller.
    if (Align() == alRight || Align() == alBottom) delta = -delta;
    const int size = std::clamp(FStartSize + delta, FMinSize, FMaxSize);
    if (Vertical())
        FSizing->SetHeight(size);
    else
        FSizing->SetWidth(size);
}

void TSplitter::MouseUp(const TMouseEventArgs &args) {
    TCustomControl::MouseUp(args);
    // A press that found no control to resize ends here, without calling Moved.
    if (!FSizing) return;
    FSizing = nullptr;
    if (GetCapture() == Handle()) ReleaseCapture();
    Moved();
}

void TSplitter::Moved() {
    if (OnMoved) OnMoved(this);
}
