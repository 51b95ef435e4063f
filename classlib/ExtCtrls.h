// The panel (a painted container with bevels, border and a centred caption) and the image (a
// picture on a form).
#pragma once

#include "classlib/Picture.h"
#include "classlib/StdCtrls.h"

enum TBevelCut { bvNone, bvLowered, bvRaised };
enum TAlignment { taLeftJustify, taRightJustify, taCenter };

struct TPanelArgs;
struct TImageArgs;

// A container with raised or lowered bevels and a caption in the middle.
class TPanel : public TCustomControl {
    DECLARE_CLASS_INFO
public:
    explicit TPanel(TComponent *owner);
    TPanel(TComponent *owner, const TPanelArgs &args);
    TBevelCut BevelOuter() const { return FBevelOuter; }
    void SetBevelOuter(TBevelCut v) { FBevelOuter = v, Invalidate(); }
    TBevelCut BevelInner() const { return FBevelInner; }
    void SetBevelInner(TBevelCut v) { FBevelInner = v, Invalidate(); }
    int BevelWidth() const { return FBevelWidth; }
    void SetBevelWidth(int v) { FBevelWidth = v, Invalidate(); }
    int BorderWidth() const { return FBorderWidth; }
    void SetBorderWidth(int v) { FBorderWidth = v, Invalidate(); }
    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment v) { FAlignment = v, Invalidate(); }

protected:
    void CreateParams(TCreateParams &params) override;
    LRESULT WndProc(UINT msg, WPARAM wp, LPARAM lp) override;
    void Paint(HDC dc) override;
    // The panel's colour fills its inside (not when the parent's background shows through).
    virtual bool FillsInside();
    // WM_ERASEBKGND: the parent's background or the panel's colour.
    virtual void EraseBackground(HDC dc);

private:
    TBevelCut FBevelOuter = bvRaised;
    TBevelCut FBevelInner = bvNone;
    int FBevelWidth = 1;
    int FBorderWidth = 0;
    TAlignment FAlignment = taCenter;
};

// Draws a raised or lowered bevel of the given width inside rect and shrinks rect by it.
void Frame3D(HDC dc, RECT &rect, TColor topColor, TColor bottomColor, int width);

struct TPanelArgs {
    TWinControl *Parent = nullptr;
    TBounds Bounds{};
    std::wstring Caption{};
    std::wstring Name{}, Hint{};
    TAlign Align = alNone;
    unsigned Anchors = akLeft | akTop;
    bool Enabled = true, Visible = true;
    TBevelCut BevelOuter = bvRaised;
    TBevelCut BevelInner = bvNone;
};

// A picture on a form: drawn at its own size from the top left, or centred, or stretched over
// the control (with Proportional: as large as fits, keeping its shape, and never larger than
// it is when it fits already). The parent's background shows around and through it.
class TImage : public TCustomControl {
    DECLARE_CLASS_INFO
public:
    explicit TImage(TComponent *owner);
    TImage(TComponent *owner, const TImageArgs &args);
    // Every change of the picture repaints the control.
    TPicture &Picture() { return FPicture; }
    bool Center() const { return FCenter; }
    void SetCenter(bool value) { FCenter = value, Invalidate(); }
    bool Stretch() const { return FStretch; }
    void SetStretch(bool value) { FStretch = value, Invalidate(); }
    bool Proportional() const { return FProportional; }
    void SetProportional(bool value) { FProportional = value, Invalidate(); }
    // Where the picture goes in the client area.
    RECT DestRect();

protected:
    void CreateParams(TCreateParams &params) override;
    LRESULT WndProc(UINT msg, WPARAM wp, LPARAM lp) override;
    void Paint(HDC dc) override;

private:
    TPicture FPicture;
    bool FCenter = false, FStretch = false, FProportional = false;
};

struct TImageArgs {
    TWinControl *Parent = nullptr;
    TBounds Bounds{};
    std::wstring Name{}, Hint{};
    TAlign Align = alNone;
    unsigned Anchors = akLeft | akTop;
    bool Enabled = true, Visible = true;
    bool Center = false, Stretch = false, Proportional = false;
};
