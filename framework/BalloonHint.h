// Balloon tips of the program's own: a component that forms place and set, and that shows a
// new balloon window (TBalloonWindow) pointing at a window each time it is asked to.
#pragma once

#include "classlib/Component.h"
#include "classlib/Dialogs.h"

#include <windows.h>

#include <string>

class TBalloonWindow;

// Published: Title, Text, TimeOut, IconKind, OffsetX, OffsetY, ShowAtRight, ShowAtBottom.
class TBalloon : public TComponent {
    DECLARE_CLASS_INFO
public:
    explicit TBalloon(TComponent *owner);
    ~TBalloon() override;

    const std::wstring &Title() const { return FTitle; }
    void SetTitle(const std::wstring &value) { FTitle = value; }
    const std::wstring &Text() const { return FText; }
    void SetText(const std::wstring &value) { FText = value; }
    // Seconds until the balloon hides itself.
    int TimeOut() const { return FTimeOut; }
    void SetTimeOut(int value) { FTimeOut = value; }
    TMsgDlgType IconKind() const { return FIconKind; }
    void SetIconKind(TMsgDlgType value) { FIconKind = value; }
    int OffsetX() const { return FOffsetX; }
    void SetOffsetX(int value) { FOffsetX = value; }
    int OffsetY() const { return FOffsetY; }
    void SetOffsetY(int value) { FOffsetY = value; }
    // The stem shows at the target's right edge instead of its left one.
    bool ShowAtRight() const { return FShowAtRight; }
    void SetShowAtRight(bool value) { FShowAtRight = value; }
    // Below the target whenever the balloon fits there.
    bool ShowAtBottom() const { return FShowAtBottom; }
    void SetShowAtBottom(bool value) { FShowAtBottom = value; }

    // The window the next balloon points at.
    HWND TargetWindow() const { return FTargetWindow; }
    void SetTargetWindow(HWND window) { FTargetWindow = window; }
    // Replaces the balloon shown before (freed once the current message is handled) by a new
    // one; activate: shown as an active window, else without taking the activation. Nothing
    // when the target is not a window.
    void Show(bool activate);
    // The window of the last showing (none before the first).
    TBalloonWindow *BalloonWindow() const { return FWindow; }

private:
    std::wstring FTitle, FText;
    int FTimeOut = 2;
    TMsgDlgType FIconKind = mtWarning;
    int FOffsetX = 0, FOffsetY = 0;
    bool FShowAtRight = false, FShowAtBottom = false;
    HWND FTargetWindow = nullptr;
    TBalloonWindow *FWindow = nullptr;
};
