// Buttons that draw themselves: the owner-drawn push button with an image beside its caption,
// and the speed button, a small button that never takes the focus and can stay down.
#pragma once

#include "classlib/Bitmap.h"
#include "classlib/StdCtrls.h"

// Where the image sits beside the caption.
enum TButtonLayout { blGlyphLeft, blGlyphRight, blGlyphTop, blGlyphBottom };

struct TButtonLayoutResult {
    POINT Image; // top-left corner of the image
    RECT Text;   // the caption's rectangle, of the caption's size
};

// Places an image and a caption in a content area of the given size, the image on the side the
// layout names (left and right swap with right-to-left reading), both centred across it. An
// empty image or caption has size 0 x 0 and makes Spacing 0. Margin is the distance from the
// image's side to the image, Spacing that from the image to the caption; -1 for both spreads
// the free room into three equal parts, -1 for one of them centres image and caption together
// (Margin) or the caption in the room beyond the image (Spacing). The results are moved by
// Offset (the content area's origin plus a pressed button's shift).
TButtonLayoutResult CalcButtonLayout(SIZE content, SIZE image, SIZE caption, TButtonLayout layout,
                                     int margin, int spacing, bool rightToLeft, POINT offset);

// A push button that its derived class draws (DrawItem) with its image and caption placed by
// Layout, Margin and Spacing. It knows when the mouse is over it, and a quick second click
// counts as a click, not as a double click.
class TBitBtn : public TButton {
    DECLARE_CLASS_INFO
public:
    explicit TBitBtn(TComponent *owner);

    TButtonLayout Layout() const { return FLayout; }
    void SetLayout(TButtonLayout value);
    // In pixels, scaled with the form; -1: centred (see CalcButtonLayout).
    int Margin() const { return FMargin; }
    void SetMargin(int value);
    int Spacing() const { return FSpacing; }
    void SetSpacing(int value);

protected:
    void CreateParams(TCreateParams &params) override;
    LRESULT WndProc(UINT msg, WPARAM wp, LPARAM lp) override;
    void ChangeScale(int m, int d) override;
    // Every paint of the button (WM_DRAWITEM, reflected).
    virtual void DrawItem(const DRAWITEMSTRUCT &item) = 0;
    void MouseEnter() override;
    void MouseLeave() override;
    bool MouseInControl() const { return FMouseInControl; }

private:
    TButtonLayout FLayout = blGlyphLeft;
    int FMargin = -1;
    int FSpacing = 4;
    bool FMouseInControl = false;
};

// How a speed button looks now.
enum TButtonState { bsUp, bsDisabled, bsDown, bsExclusive };

// A small button that never takes the focus: pressed while the mouse holds it, a click when the
// mouse is let go over it. Buttons of one parent with the same GroupIndex (above 0) stay down
// when clicked, one of them at a time; with AllowAllUp a click on the one that is down lets it
// up. Its Glyph is drawn centred, transparent where it has its bottom-left pixel's colour; a
// glyph has its pixel size at every DPI.
class TSpeedButton : public TCustomControl {
    DECLARE_CLASS_INFO
public:
    explicit TSpeedButton(TComponent *owner);

    // Always false with GroupIndex 0; setting it lets the others of its group up.
    bool Down() const { return FDown; }
    virtual void SetDown(bool value);
    int GroupIndex() const { return FGroupIndex; }
    void SetGroupIndex(int value);
    bool AllowAllUp() const { return FAllowAllUp; }
    void SetAllowAllUp(bool value);
    // Only a frame while the mouse is over it or it is down.
    bool Flat() const { return FFlat; }
    void SetFlat(bool value);
    TBitmap &Glyph() { return FGlyph; }
    virtual void Click();

    TNotifyHandler OnClick;

protected:
    void CreateParams(TCreateParams &params) override;
    LRESULT WndProc(UINT msg, WPARAM wp, LPARAM lp) override;
    void Paint(HDC dc) override;
    void MouseDown(const TMouseEventArgs &args) override;
    void MouseMove(const TMouseMoveEventArgs &args) override;
    void MouseUp(const TMouseEventArgs &args) override;
    void MouseEnter() override;
    void MouseLeave() override;
    // Asks the system whether the mouse is over the button now (after a menu loop that kept
    // the mouse's messages) and repaints.
    void UpdateTracking();
    bool MouseInControl() const { return FMouseInControl; }
    TButtonState State() const { return FState; }
    void SetState(TButtonState value);

private:
    bool ContainsPoint(int x, int y);
    TButtonState FState = bsUp;
    bool FDown = false;
    int FGroupIndex = 0;
    bool FAllowAllUp = false;
    bool FFlat = false;
    bool FDragging = false;
    bool FMouseInControl = false;
    TBitmap FGlyph;
};

// The dither of button face and highlight that fills a latched button.
void FillLatchedPattern(HDC dc, const RECT &rect);
