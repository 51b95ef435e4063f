// The splash window that shows while the program makes its forms: the icon, the name and
// version with " - Loading...", the maker's notice and web site over a tiled background. It
// takes no input; when the program starts hidden it can shrink into the notification area as
// it goes.
#pragma once

#include "classlib/Forms.h"
#include "classlib/Picture.h"

#include <memory>

class TImage;
class TLabel;
class TPanel;
class TPopupMenu;
class TURLLabel;

class TIntroForm : public TForm {
public:
    explicit TIntroForm(TComponent *owner);

    // Once: when the name reaches the right edge, its font becomes 2 points smaller and the
    // notice moves up 2 pixels (at 96 pixels per inch).
    void FitProgramName();

    TPanel *Panel1; // the top band
    TImage *Image1; // the program's icon
    TLabel *Label1; // name and version
    TURLLabel *MainURL;
    TPanel *Panel2; // the bottom band
    TURLLabel *URLLabel1;
    TPopupMenu *PopupMenu1;
    // The background tile, designed at 96 pixels per inch, drawn over the whole client area.
    TPicture &Background() { return FBackground; }
    // The tile as it is drawn: at the form's resolution, so that its steps fall where they fall
    // at 96 pixels per inch (nullptr without a tile).
    TGraphic *BackgroundTile();

protected:
    void DoShow() override;
    LRESULT WndProc(UINT msg, WPARAM wp, LPARAM lp) override;

private:
    void FormCreate();
    void PaintLines(HDC dc);
    TPicture FBackground;
    std::unique_ptr<TGraphic> FScaledBackground; // made on first use
    bool FNameFitted = false;
};

// Shows the splash window at once (painted before the message loop runs). AnimateWhenHidden:
// it shrinks into the notification area when it goes.
void ShowSplashWindow(bool animateWhenHidden);
// Takes the splash window away and frees it; nothing without one. Animate asks for the caption
// animation to Target (nullptr: the notification area) as well.
void HideSplashWindow(bool animate, HWND target);
// The splash window, nullptr when none.
TIntroForm *SplashWindow();
