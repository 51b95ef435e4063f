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

namespace {

const wchar_t *const AboutHint = L"This dialog provides information about the program.\r\n"
                                 L"{\\b Ok} - close the dialog.\r\n"
                                 L"{\\b License} - show the license.\r\n";

TAboutForm *OpenBox = nullptr;

TShellOpener &ShellOpener() {
    static TShellOpener opener = [](const std::wstring &file) {
        return ShellOpen(file, SW_SHOWNORMAL);
    };
    return opener;
}

void MoveBy(TWinControl *control, int dx, int dy) {
    control->SetBounds(control->Left() + dx, control->Top() + dy, control->Width(),
                       control->Height());
}

} // namespace

int FitNamePoints(int points, int limit, const std::function<int(int points)> &rightEdge) {
    while (points > 1 && rightEdge(points) >= limit)
        --points;
    return points;
}

std::wstring LicenseFileName(const std::wstring &folder) {
    const std::wstring rtf = folder + L"\\license.rtf";
    return FileExists(rtf) ? rtf : folder + L"\\license.txt";
}

TShellOpener SetAboutShellOpener(TShellOpener opener) {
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
                               .Anchors = akLeft | akTop | akRight | akBottom,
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
                                 .OnClick = [this](TObject *) { ShowLicense(); }});
    Button4 = new TButton(this, {.Parent = this,
                                 .Bounds = {265, 288, 75, 25},
                                 .Caption = L"OK",
                                 .Name = L"Button4",
                                 .Hint = L"Close the dialog.",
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
    OnCreate = [this](TObject *) { FormCreate(); };
}

TBitmap *TAboutForm::LoadLogo() {
    // The banner of the form's scale, or the largest below it.
    for (const std::wstring &name : ScaledBitmapNames(L"LOGO", PixelsPerInch()))
        if (TBitmap *logo = LoadResourceBitmap(name)) return logo;
    return nullptr;
}

void TAboutForm::FormCreate() {
    MainURL->SetCaption(MakerNotice());
    if (TBitmap *logo = LoadLogo()) {
        Image1->Picture().SetGraphic(logo);
    } else {
        Image1->Hide();
        auto icon = std::make_unique<TIcon>();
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
    Label1->SetCaption((name.empty() ? L"Orvix" : name) + L" " + GetAppProductVersion());
    for (TURLLabel *label : {MainURL, URLLabel1})
        LinkToMakerSite(label);
    URLLabel1->SetCaption(URLLabel1->URL());
    URLLabel1->SetVisible(!URLLabel1->URL().empty());
}

void TAboutForm::DoShow() {
    ApplyPreferredFont(this, L"Segoe UI", false);
    // The buttons grow to their captions, which come with the language and the font.
    FitButtonRow({Button2, Button4}, Button4->Left() - (Button2->Left() + Button2->Width()));
    FitProgramName();
    // A notice or address that a translation makes longer than the box is shown a point
    // smaller at a time until it fits, as the name is.
    for (TURLLabel *label : {MainURL, URLLabel1})
        if (label->Visible()) ShrinkToFit(*label, ClientWidth() - Label1->Left());
    SetHint(AboutHint);
    RECT area;
    GetMonitorWorkArea(FDefaultMonitor ? FDefaultMonitor
                                       : MonitorFromPoint({0, 0}, MONITOR_DEFAULTTOPRIMARY),
                       area);
    SetBounds(area.left + (area.right - area.left - Width()) / 2,
              area.top + (area.bottom - area.top - Height()) / 2, Width(), Height());
    TForm::DoShow();
}

int TAboutForm::ShrinkToFit(TLabel &label, int limit) {
    // A label that fits keeps its font as scaled: set again in whole points, its height would
    // round to another than the design's at most resolutions.
    if (label.Left() + label.Width() < limit) return 0;
    const int ppi = PixelsPerInch();
    const int before = label.Font().Size(ppi);
    // Hinting makes small text relatively wider: a size that fits only here would show a text
    // larger than the 96-DPI box shows it, so the size must fit at 96 pixels per inch too.
    TFont at96;
    at96.Assign(label.Font());
    const int after = FitNamePoints(before, limit, [&](int points) {
        label.Font().SetSize(points, ppi);
        at96.SetSize(points, 96);
        const int scaled = MulDiv(TextExtent(at96.Handle(), label.Caption()).cx, ppi, 96);
        return label.Left() + std::max(label.Width(), scaled);
    });
    label.Font().SetSize(after, ppi);
    return before - after;
}

void TAboutForm::FitProgramName() {
    const int lost = ShrinkToFit(*Label1, Button4->Visible() ? Button4->Left() : ClientWidth());
    // A pixel at 96 pixels per inch for each point the name lost.
    MoveBy(MainURL, 0, -MulDiv(lost, PixelsPerInch(), 96));
}

void TAboutForm::ShowLicense() {
    const std::wstring file = LicenseFileName(GetExeFolder());
    TWaitCursor wait;
    ShellOpener()(file);
}

void TAboutForm::PaintFrame(HDC dc) {
    HGDIOBJ oldPen = SelectObject(dc, GetStockObject(BLACK_PEN));
    HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
    RECT client = ClientRect();
    Rectangle(dc, client.left, client.top, client.right, client.bottom);
    if (Image1->Visible()) {
        const int y = Image1->Top() + Image1->Height();
        MoveToEx(dc, Image1->Left(), y, nullptr);
        LineTo(dc, Image1->Left() + Image1->Width(), y);
    }
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);
}

LRESULT TAboutForm::WndProc(UINT msg, WPARAM wp, LPARAM lp) {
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
    if (OpenBox) {
        ForceForegroundWindow(OpenBox->Handle(), true);
        return;
    }
    std::unique_ptr<TAboutForm> box = std::make_unique<TAboutForm>(nullptr);
    box->FinishLoad();
    box->SetDefaultMonitor(defaultMonitor);
    OpenBox = box.get();
    try {
        box->ShowModal();
    } catch (...) {
        OpenBox = nullptr;
        throw;
    }
    OpenBox = nullptr;
}
