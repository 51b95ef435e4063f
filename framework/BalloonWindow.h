// The window of one showing of a balloon tip (see TBalloon): a borderless, always-on-top tool
// window in the colour of tool tips, shaped as a rounded body with a stem, that closes itself
// after its time-out or on a click.
#pragma once

#include "classlib/Dialogs.h"
#include "classlib/Forms.h"
#include "classlib/Handles.h"
#include "classlib/Timer.h"
#include "framework/BalloonLayout.h"

#include <string>

// The system icon of a message kind: warning, error, information, question, application.
LPCWSTR BalloonIconId(TMsgDlgType kind);

class TBalloonWindow : public TForm {
public:
    explicit TBalloonWindow(TComponent *owner);
    ~TBalloonWindow() override;

    // What to show and where; taken when the window is shown.
    std::wstring Title, Text;
    HWND TargetWindow = nullptr;
    bool ShowAtRight = false;
    bool ShowAtBottom = false;
    int TimeOut = 2; // seconds
    TMsgDlgType IconKind = mtWarning;
    // Pixels at 96 pixels per inch, scaled with the balloon.
    int OffsetX = 0, OffsetY = 0;

    // Shows the window without taking the activation.
    void ShowNoActivate();

    // The layout of the last showing (window coordinates).
    const TBalloonPlacement &Placement() const { return FPlacement; }
    const RECT &ContentRect() const { return FContent; }
    // Where it paints its icon, title and text (window coordinates).
    const TBalloonPaintRects &PaintRects() const { return FPaintRects; }
    // The copy of the window's shape kept for painting the outline; none while hidden.
    HRGN OutlineRegion() const { return FOutline.Get(); }
    TTimer &HideTimer() { return *FTimer; }

protected:
    void CreateParams(TCreateParams &params) override;
    LRESULT WndProc(UINT msg, WPARAM wp, LPARAM lp) override;
    void DoShow() override;
    void DoHide() override;
    void MouseUp(const TMouseEventArgs &args) override;

private:
    void Layout();
    void Paint(HDC dc);

    TTimer *FTimer;
    TFont FTitleFont;
    TRegionHandle FOutline;
    TBalloonPlacement FPlacement{};
    RECT FContent{};
    TBalloonPaintRects FPaintRects{};
    TIconHandle FIcon;
    bool FEnabling = false;
};
