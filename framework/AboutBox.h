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
    // Makes the name's font a pixel lower (at 96 pixels per inch) at a time while the name
    // reaches the OK button (the right edge when OK is hidden), never below 1 pixel; the notice
    // moves up by what the name lost.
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
    // Makes Label's font a pixel lower (at 96 pixels per inch) at a time while its text reaches
    // Limit (see TextRight), never below 1 pixel; the pixels at 96 it lost. Every size is the
    // scaled one of a size at 96, so the box shows the same text size at every resolution.
    int ShrinkToFit(TLabel &label, int limit);
    // The logo at the top (nullptr: none, and the icon stands in for it).
    virtual TBitmap *LoadLogo();
    void DoShow() override;
    LRESULT WndProc(UINT msg, WPARAM wp, LPARAM lp) override;

private:
    // The distance of the texts from the box's edges, at 96 pixels per inch.
    static constexpr int TextMargin = 16;
    // The monitor the box is shown on.
    HMONITOR BoxMonitor() const;
    // The em height of Label's font at 96 pixels per inch.
    int DesignHeight(TLabel &label);
    // Label's font height here for Height96 at 96: its own for its designed size.
    int ShownHeight(TLabel &label, int height96);
    // The notice and the address end left of this, TextMargin short of the right edge.
    int TextLimit();
    // Where Label's text ends in its font made Height96 pixels high at 96 pixels per inch and
    // scaled to the box: the wider of its measure here and its measure at 96 scaled (hinting
    // makes small text relatively wider, so a size that fits only here would show larger than
    // the 96-DPI box shows it).
    int TextRight(TLabel &label, int height96);
    // The box widens within the work area for the notice and the address to end left of
    // TextLimit, OK and the licence button moving along, before they are made smaller.
    void WidenForTexts();
    // The banner fills the box's width and takes the height of its picture's proportions: a box
    // widened for its texts gets a taller banner, and what lies below it moves down.
    void FitBanner();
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

// The font height at which a text ends left of Limit: one less at a time, from Height down to
// 1, while RightEdge (of the text at a height) is not left of Limit.
int FitTextHeight(int height, int limit, const std::function<int(int height)> &rightEdge);

// The licence the box opens: "license.rtf" in the folder when it exists, else "license.txt".
std::wstring LicenseFileName(const std::wstring &folder);
// Opens a file with the shell (ShellOpen, a normal window); returns the opener installed before.
// Tests put a recorder here.
using TShellOpener = std::function<bool(const std::wstring &file)>;
TShellOpener SetAboutShellOpener(TShellOpener opener);
