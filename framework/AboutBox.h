// The program's about box: the logo, the program's name and version, the maker's notice with the
// years of the copyright from the version resource, the maker's web site, OK and the licence.
// One box at a time, shown modally.
#pragma once

#include "classlib/Forms.h"

#include <functional>
#include <string>

class TBitmap;
class TButton;
class TContextHelpEx;
class TImage;
class TLabel;
class TPopupMenu;
class TURLLabel;

class TAboutForm : public TForm {
public:
    explicit TAboutForm(TComponent *owner);

    // The monitor the box is centred on when shown (nullptr: the primary one).
    void SetDefaultMonitor(HMONITOR monitor) { FDefaultMonitor = monitor; }
    // Makes the name's font a point smaller at a time while the name reaches the OK button
    // (the right edge when OK is hidden), never below 1 point; the notice moves up a pixel for
    // every point.
    void FitProgramName();

    TImage *Image1;    // the logo
    TImage *IconImage; // the program's icon, when there is no logo
    TLabel *Label1;    // name and version
    TURLLabel *MainURL;
    TURLLabel *URLLabel1;
    TButton *Button4; // OK
    TButton *Button2; // the licence
    TPopupMenu *PopupMenu1;
    TContextHelpEx *ContextHelpEx1;

protected:
    // Makes Label's font a point smaller at a time while its right edge reaches Limit, never
    // below 1 point; the points it lost.
    int ShrinkToFit(TLabel &label, int limit);
    // The logo at the top (nullptr: none, and the icon stands in for it).
    virtual TBitmap *LoadLogo();
    void DoShow() override;
    LRESULT WndProc(UINT msg, WPARAM wp, LPARAM lp) override;

private:
    void FormCreate();
    void ShowLicense();
    void PaintFrame(HDC dc);
    HMONITOR FDefaultMonitor = nullptr;
};

// Shows the about box modally, centred on the monitor (nullptr: the primary one); while a box
// is open, brings it to the front instead.
void ShowAboutBox(HMONITOR defaultMonitor);
// The open about box, nullptr when none.
TAboutForm *OpenAboutBox();

// The font size at which a name ends left of Limit: one point less at a time, from Points
// down to 1, while RightEdge (of the name at a size) is not left of Limit.
int FitNamePoints(int points, int limit, const std::function<int(int points)> &rightEdge);

// The licence the box opens: "license.rtf" in the folder when it exists, else "license.txt".
std::wstring LicenseFileName(const std::wstring &folder);
// Opens a file with the shell (ShellOpen, a normal window); returns the opener installed before.
// Tests put a recorder here.
using TShellOpener = std::function<bool(const std::wstring &file)>;
TShellOpener SetAboutShellOpener(TShellOpener opener);
