/*
 * Builds and shows the program's about box: a borderless form with a banner logo, or the program
 * icon when no logo loads, the program's name and version, two link labels and License and OK
 * buttons. The constructor places the controls at fixed design positions. FormCreate fills in the
 * texts and swaps the banner for the icon when needed. DoShow then fits the layout to the language
 * and font, shrinking texts a pixel at a time through FitTextHeight, and centres the box.
 * ShowAboutBox allows one box at a time through the file-level OpenBox pointer, and the license
 * opens through a replaceable shell opener.
 */
#include "AboutBox.h"

#include "classlib/Application.h"
#include "classlib/Bitmap.h"
#include "classlib/DialogLayout.h"
#include "classlib/ExtCtrls.h"
#include "classlib/Icon.h"
#include "classlib/Menus.h"
#include "classlib/StdCtrls.h"
#include "controls/FormPlacement.h"
#include "controls/ScaledBitmaps.h"
#include "controls/ShellCommands.h"
#include "controls/URLLabel.h"
#include "controls/WaitCursor.h"
#include "foundation/FileUtils.h"
#include "foundation/LanguageFile.h"
#include "foundation/Localizer.h"
#include "foundation/VerInfo.h"
#include "foundation/WindowUtils.h"
#include "framework/ContextHelpEx.h"
#include "framework/MakerLinks.h"
#include "framework/ResourceBitmaps.h"

#include <algorithm>
#include <cstdlib>

namespace {

// The box's hint, set in DoShow; the braces with \b mark bold words in RTF notation.
const wchar_t *const AboutHint = L"This dialog provides information about the program.\r\n"
                                 L"{\\b Ok} - close the dialog.\r\n"
                                 L"{\\b License} - show the license.\r\n";

// Points at the box only while ShowAboutBox is inside ShowModal, and is nullptr at every other
// time.
TAboutForm *OpenBox = nullptr;

// A function-local static, so the default opener exists on first use; SetAboutShellOpener swaps
// the object this returns.
TShellOpener &ShellOpener() {
    static TShellOpener opener = [](const std::wstring &file) {
        return ShellOpen(file, SW_SHOWNORMAL);
    };
    return opener;
}

// Shifts the control by the offsets and keeps its width and height.
void MoveBy(TWinControl *control, int dx, int dy) {
    control->SetBounds(control->Left() + dx, control->Top() + dy, control->Width(),
                       control->Height());
}

} // namespace

// Example: with height 19 and limit 300, and edges of 320 at 19, 305 at 18 and 298 at 17, the loop
// returns 17. The result stops at 1 even when the text still reaches the limit, and a height of 1
// or less comes back unchanged without calling rightEdge.
int FitTextHeight(int height, int limit, const std::function<int(int height)> &rightEdge) {
    while (height > 1 && rightEdge(height) >= limit)
        --height;
    return height;
}

std::wstring LicenseFileName(const std::wstring &folder) {
    const std::wstring rtf = folder + L"\\license.rtf";
    // The .txt name is returned without checking that the file exists.
    return FileExists(rtf) ? rtf : folder + L"\\license.txt";
}

TShellOpener SetAboutShellOpener(TShellOpener opener) {
    // The current opener is moved out before the new one is installed, so the caller gets back
    // something it can install again to restore it.
    TShellOpener old = std::move(ShellOpener());
    ShellOpener() = std::move(opener);
    return old;
}

TAboutForm *OpenAboutBox() {
    return OpenBox;
}

TAboutForm::TAboutForm(TComponent *owner) : TForm(owner) {
    SetName(L"AboutForm");
    SetCaption(L"About...");
    // With no window frame, WndProc paints the border itself through PaintFrame.
    SetBorderStyle(bsNone);
    SetColor(clWindow);
    Font().SetName(L"Arial");
    Font().SetSize(8, PixelsPerInch());
    SetKeyPreview(true);
    SetClientWidth(352);
    SetClientHeight(324);

    Image1 = new TImage(this, {.Parent = this,
                               .Bounds = {1, 1, 350, 109},
                               .Name = L"Image1",
                               .Anchors = akLeft | akTop | akRight,
                               .Center = true,
                               .Stretch = true});
    IconImage = new TImage(
        this, {.Parent = this, .Bounds = {10, 10, 48, 48}, .Name = L"IconImage", .Visible = false});
    Label1 = new TLabel(this);
    Label1->SetName(L"Label1");
    Label1->Font().SetName(L"Arial");
    Label1->Font().SetHeight(-19);
    Label1->Font().SetStyle(fsBold);
    Label1->SetTransparent(true);
    Label1->Place({16, 126, 0, 0});
    Label1->SetCaption(L"Program Name");
    Label1->SetParent(this);

    // The one popup menu is shared by both link labels.
    PopupMenu1 = NewLinkMenu(this);
    MainURL = new TURLLabel(this, {.Bounds = {16, 160, 0, 0},
                                   .Caption = L"MainURL",
                                   .Name = L"MainURL",
                                   .Hint = MakerSiteHint});
    MainURL->Font().SetStyle(fsBold | fsUnderline);
    URLLabel1 = new TURLLabel(this, {.Bounds = {16, 182, 0, 0},
                                     .Caption = L"URLLabel1",
                                     .Name = L"URLLabel1",
                                     .Hint = MakerSiteHint});
    for (TURLLabel *label : {MainURL, URLLabel1}) {
        label->SetTransparent(true);
        label->SetPopupMenu(PopupMenu1);
        label->SetParent(this);
    }

    Button2 = new TButton(this, {.Parent = this,
                                 .Bounds = {182, 288, 75, 25},
                                 .Caption = L"&License...",
                                 .Name = L"Button2",
                                 .Hint = L"Show the program's license.",
                                 .Anchors = akTop | akRight,
                                 .OnClick = [this](TObject *) { ShowLicense(); }});
    // Default and Cancel make both Enter and Esc press OK, and its ModalResult ends ShowModal with
    // mrOk.
    Button4 = new TButton(this, {.Parent = this,
                                 .Bounds = {265, 288, 75, 25},
                                 .Caption = L"OK",
                                 .Name = L"Button4",
                                 .Hint = L"Close the dialog.",
                                 .Anchors = akTop | akRight,
                                 .Default = true,
                                 .Cancel = true,
                                 .ModalResult = mrOk});
    ContextHelpEx1 = new TContextHelpEx(this);
    ContextHelpEx1->SetName(L"ContextHelpEx1");
    // Its buttons and hints follow the program's language ([AboutForm] of the language file);
    // the notice is the maker's, shared with the splash window, and keeps the years apart.
    auto *localizer = new TNewLocalizer(this);
    localizer->SetName(L"NewLocalizer1");
    localizer->Filter().Add(L"-MainURL.Caption");
    // FormCreate runs on the form's OnCreate, after every control above exists.
    OnCreate = [this](TObject *) { FormCreate(); };
}

TBitmap *TAboutForm::LoadLogo() {
    // The banner of the form's scale, or the largest below it.
    for (const std::wstring &name : ScaledBitmapNames(L"LOGO", PixelsPerInch()))
        if (TBitmap *logo = LoadResourceBitmap(name)) return logo;
    // nullptr makes FormCreate fall back to the program icon.
    return nullptr;
}

void TAboutForm::FormCreate() {
    MainURL->SetCaption(MakerNotice());
    if (TBitmap *logo = LoadLogo()) {
        Image1->Picture().SetGraphic(logo);
    } else {
        Image1->Hide();
        auto icon = std::make_unique<TIcon>();
        // The icon is loaded from the module's resources at the icon image's size, so the size
        // that fits the image is chosen.
        icon->SetHandle(
            static_cast<HICON>(LoadImageW(GetModuleHandleW(nullptr), L"MAINICON", IMAGE_ICON,
                                          IconImage->Width(), IconImage->Height(), 0)));
        IconImage->Picture().SetGraphic(std::move(icon));
        IconImage->Show();
        const int dx = IconImage->Left() + IconImage->Width();
        const int dy = -(Image1->Height() - MulDiv(2, PixelsPerInch(), 96));
        MoveBy(Label1, dx, dy);
        MoveBy(MainURL, dx, dy);
    }
    std::wstring name = GetAppProductName();
    // A fixed name stands in when the version resource gives no product name.
    Label1->SetCaption((name.empty() ? L"Orvix" : name) + L" " + GetAppProductVersion());
    for (TURLLabel *label : {MainURL, URLLabel1})
        LinkToMakerSite(label);
    URLLabel1->SetCaption(URLLabel1->URL());
    // The second link shows its own address as its text, and it is hidden when it has no address.
    URLLabel1->SetVisible(!URLLabel1->URL().empty());
}

// The order matters. The font comes first so that every measure uses it. The box widens before any
// text is shrunk, so texts get smaller only when the work area has no more room. The banner is
// fitted after the widening because its height follows the width. Centring comes last, once the
// size is final.
void TAboutForm::DoShow() {
    ApplyPreferredFont(this, L"Segoe UI", false);
    // The buttons grow to their captions, which come with the language and the font.
    FitButtonRow({Button2, Button4}, Button4->Left() - (Button2->Left() + Button2->Width()));
    WidenForTexts();
    FitProgramName();
    // A notice or address that a translation makes longer than even the screen's room is shown
    // a pixel lower at a time until it fits, as the name is.
    for (TURLLabel *label : {MainURL, URLLabel1})
        if (label->Visible()) ShrinkToFit(*label, TextLimit());
    FitBanner();
    SetHint(AboutHint);
    RECT area;
    GetMonitorWorkArea(BoxMonitor(), area);
    // Centres the final outer size in the monitor's work area.
    SetBounds(area.left + (area.right - area.left - Width()) / 2,
              area.top + (area.bottom - area.top - Height()) / 2, Width(), Height());
    TForm::DoShow();
}

HMONITOR TAboutForm::BoxMonitor() const {
    // A null default monitor falls back to the primary monitor, the one that holds point (0,0).
    return FDefaultMonitor ? FDefaultMonitor : MonitorFromPoint({0, 0}, MONITOR_DEFAULTTOPRIMARY);
}

// The form scaled the font from its height at 96, which comes back from the scaled one: each
// rounding is less than half a pixel at 96.
int TAboutForm::DesignHeight(TLabel &label) {
    // Example at 120 DPI: a font height of -24 gives 24 * 96 / 120 = 19.2, which MulDiv rounds to
    // 19.
    return MulDiv(std::abs(label.Font().Height()), 96, PixelsPerInch());
}

// A smaller size rounds down: rounded up, a text that just fits at 96 may reach past its limit
// here and lose a whole pixel at 96, 1.5 pixels here at 120.
int TAboutForm::ShownHeight(TLabel &label, int height96) {
    if (height96 == DesignHeight(label)) return std::abs(label.Font().Height());
    // Example at 120 DPI: 18 at 96 gives 18 * 120 / 96 = 22.5, which the integer division
    // truncates to 22.
    return height96 * PixelsPerInch() / 96;
}

int TAboutForm::TextRight(TLabel &label, int height96) {
    const int ppi = PixelsPerInch();
    // Both fonts copy the label's font and differ only in height: one is the height shown here,
    // the other the height at 96.
    TFont here, at96;
    here.Assign(label.Font());
    here.SetHeight(-ShownHeight(label, height96));
    at96.Assign(label.Font());
    at96.SetHeight(-height96);
    // The width at 96, scaled to this resolution.
    const int scaled = MulDiv(TextExtent(at96.Handle(), label.Caption()).cx, ppi, 96);
    return label.Left() + std::max<int>(TextExtent(here.Handle(), label.Caption()).cx, scaled);
}

int TAboutForm::ShrinkToFit(TLabel &label, int limit) {
    // A label that fits keeps its font as scaled.
    const int design = DesignHeight(label);
    const int fitted =
        FitTextHeight(design, limit, [&](int height96) { return TextRight(label, height96); });
    // When the text already fits, the font is left untouched and no pixels are reported lost.
    if (fitted == design) return 0;
    label.Font().SetHeight(-ShownHeight(label, fitted));
    // On one line again: the layout rules wrapped a text they found no room for.
    if (label.WordWrap()) label.SetWordWrap(false);
    // The design pixels lost, which FitProgramName turns into the distance the notice moves up.
    return design - fitted;
}

int TAboutForm::TextLimit() {
    // Example at 96 DPI with the designed width: 352 - 16 = 336.
    return ClientWidth() - ScaleDesigned(TextMargin);
}

void TAboutForm::WidenForTexts() {
    // A text fits when it ends left of the limit: a pixel and the margin short of the edge.
    const int margin = ClientWidth() - TextLimit();
    int needed = ClientWidth();
    for (TURLLabel *label : {MainURL, URLLabel1})
        if (label->Visible())
            needed = std::max(needed, TextRight(*label, DesignHeight(*label)) + 1 + margin);
    const RECT area = Screen->MonitorWorkArea(BoxMonitor());
    // The room is the work area's width less the form's outer width, so the form never grows wider
    // than the work area.
    const int room = (area.right - area.left) - Width();
    const int grow = std::min(needed - ClientWidth(), room);
    // When nothing needs more room, or there is no room, grow is zero or less and the width stays.
    if (grow > 0) SetClientWidth(ClientWidth() + grow);
}

void TAboutForm::FitBanner() {
    TPicture &logo = Image1->Picture();
    // A hidden banner or an empty picture is left as it is, which also keeps the division below
    // from dividing by zero.
    if (!Image1->Visible() || logo.Width() <= 0) return;
    // The banner has already widened with the form through its right anchor. Example: a banner 400
    // wide showing a 350x109 picture needs 400 * 109 / 350 = 124.57, which MulDiv rounds to 125,
    // so it grows by 16.
    const int grow = MulDiv(Image1->Width(), logo.Height(), logo.Width()) - Image1->Height();
    if (grow == 0) return;
    const int below = Image1->Top() + Image1->Height();
    for (int i = 0; i < ControlCount(); ++i)
        if (TWinControl *c = Controls(i); c != Image1 && c->Top() >= below) MoveBy(c, 0, grow);
    Image1->SetHeight(Image1->Height() + grow);
    // The client area grows too, so the moved buttons stay inside the box.
    SetClientHeight(ClientHeight() + grow);
}

void TAboutForm::FitProgramName() {
    const int lost = ShrinkToFit(*Label1, Button4->Visible() ? Button4->Left() : ClientWidth());
    // The design pixels lost are scaled to this resolution. Example at 120 DPI: losing 3 gives
    // MulDiv(3, 120, 96) = 3.75, rounded to 4, so the notice moves 4 pixels up.
    MoveBy(MainURL, 0, -MulDiv(lost, PixelsPerInch(), 96));
}

void TAboutForm::ShowLicense() {
    const std::wstring file = LicenseFileName(GetExeFolder());
    // Shows the wait cursor for the scope of the shell call.
    TWaitCursor wait;
    ShellOpener()(file);
}

void TAboutForm::PaintFrame(HDC dc) {
    HGDIOBJ oldPen = SelectObject(dc, GetStockObject(BLACK_PEN));
    // The hollow brush draws only the rectangle's outline and leaves the inside unpainted.
    HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
    RECT client = ClientRect();
    Rectangle(dc, client.left, client.top, client.right, client.bottom);
    if (Image1->Visible()) {
        const int y = Image1->Top() + Image1->Height();
        MoveToEx(dc, Image1->Left(), y, nullptr);
        // A line under the banner, drawn only while the banner is shown.
        LineTo(dc, Image1->Left() + Image1->Width(), y);
    }
    // The old objects are selected back in reverse order; stock objects need no deleting.
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);
}

LRESULT TAboutForm::WndProc(UINT msg, WPARAM wp, LPARAM lp) {
    // WM_PAINT is handled here alone: BeginPaint and EndPaint validate the area, and the message
    // is not passed on to TForm.
    if (msg == WM_PAINT) {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(Handle(), &ps);
        PaintFrame(dc);
        EndPaint(Handle(), &ps);
        return 0;
    }
    return TForm::WndProc(msg, wp, lp);
}

void ShowAboutBox(HMONITOR defaultMonitor) {
    // A call while a box is open brings that box to the front instead of opening a second one.
    if (OpenBox) {
        ForceForegroundWindow(OpenBox->Handle(), true);
        return;
    }
    // The box has no owner; the unique_ptr destroys it once ShowModal returns or throws.
    std::unique_ptr<TAboutForm> box = std::make_unique<TAboutForm>(nullptr);
    box->FinishLoad();
    box->SetDefaultMonitor(defaultMonitor);
    // OpenBox is set before the modal loop starts, so calls made during the loop find this box.
    OpenBox = box.get();
    try {
        box->ShowModal();
    } catch (...) {
        // OpenBox is cleared before the exception passes on, so a later call can open a new box.
        OpenBox = nullptr;
        throw;
    }
    OpenBox = nullptr;
}
