// The splitter: a bar between two aligned controls that the user drags to share the space
// between them.
#pragma once

#include "classlib/StdCtrls.h"

struct TSplitterArgs;

// Aligned like the control it resizes (alLeft by default) and placed right after it; dragging
// it changes that control's width (or height), keeping both sides at least MinSize wide and
// the control inside its own size constraints. The cursor over it is the split cursor of its
// alignment.
class TSplitter : public TCustomControl {
public:
    explicit TSplitter(TComponent *owner);
    TSplitter(TComponent *owner, const TSplitterArgs &args);

    int MinSize() const { return FMinSize; }
    void SetMinSize(int value) { FMinSize = value; }
    void SetAlign(TAlign value);
    // The control the splitter resizes: the visible one aligned alike whose edge touches it.
    TWinControl *ResizedControl() const;
    // After the user dragged the splitter.
    TNotifyHandler OnMoved;

protected:
    void ChangeScale(int m, int d) override { FMinSize = MulDiv(FMinSize, m, d); }
    void Paint(HDC dc) override;
    void MouseDown(const TMouseEventArgs &args) override;
    void MouseMove(const TMouseMoveEventArgs &args) override;
    void MouseUp(const TMouseEventArgs &args) override;
    // After a drag ended: OnMoved.
    virtual void Moved();
    bool Vertical() const { return Align() == alTop || Align() == alBottom; }

private:
    int SpaceBeyond(TWinControl *control) const;
    int FMinSize = 30;
    TWinControl *FSizing = nullptr;
    int FDownAt = 0;
    int FStartSize = 0;
    int FMaxSize = 0;
};

// The creation arguments of a splitter (see ApplyControlArgs); aligned alLeft unless Align says
// otherwise. Put it right after the control it resizes.
struct TSplitterArgs {
    TWinControl *Parent = nullptr;
    TBounds Bounds{};
    std::wstring Name{}, Hint{};
    TAlign Align = alNone;
    unsigned Anchors = akLeft | akTop;
    bool Enabled = true, Visible = true;
    int MinSize = 30;
    TNotifyHandler OnMoved{};
};
