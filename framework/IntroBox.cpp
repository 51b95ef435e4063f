/*
 * Builds and runs the borderless splash form: two light bands over a tiled background on teal, the
 * program's icon, name and version, and maker links. One process-wide TSplash record holds the
 * single form and how it should leave. ShowSplashWindow creates and paints the form at once;
 * HideSplashWindow detaches it, animates it if asked, and frees it. The form paints its own
 * background in WM_ERASEBKGND and draws its frame and band lines in WM_PAINT.
 */
#include "IntroBox.h"

#include "classlib/Application.h"
#include "classlib/Bitmap.h"
#include "classlib/ExtCtrls.h"
#include "classlib/Icon.h"
#include "classlib/Menus.h"
#include "controls/URLLabel.h"
#include "controls/Wallpaper.h"
#include "foundation/LanguageConsts.h"
#include "foundation/StrUtilsEx.h"
#include "foundation/VerInfo.h"
#include "foundation/WindowUtils.h"
#include "framework/MakerLinks.h"
#include "framework/ResourceBitmaps.h"

#include <algorithm>

namespace {

constexpr TColor Teal = 0x808000;
constexpr TColor BandColor = 0xF8E4D8; // red 216, green 228, blue 248
constexpr TColor Yellow = 0x00FFFF;

// "%s" is the program's name and version.
const wchar_t *const LoadingText = L"IntroForm.Loading=%s - Loading...";

// The loading text is registered only in constants-dump mode; otherwise nothing happens at
// start-up.
[[maybe_unused]] const bool ConstantsRegistered = [] {
    if (IsDumpConstantsMode()) RegisterLanguageConstants({LoadingText});
    return true;
}();

struct TSplash {
    TIntroForm *Form = nullptr;
    bool Animate = false;
    HWND Target = nullptr;
};

// The function-local static makes one splash record for the whole process, created on first use.
TSplash &Splash() {
    static TSplash splash;
    return splash;
}

TPanel *NewBand(TIntroForm *form, const wchar_t *name, int top) {
    auto *band = new TPanel(
        form, {.Parent = form, .Bounds = {1, top, 553, 60}, .Name = name, .BevelOuter = bvNone});
    band->SetColor(BandColor);
    band->SetParentBackground(true);
    return band;
}

TURLLabel *NewLink(TIntroForm *form, TWinControl *parent, const wchar_t *name,
                   const std::wstring &caption, TBounds bounds) {
    auto *label = new TURLLabel(
        form, {.Bounds = bounds, .Caption = caption, .Name = name, .Hint = MakerSiteHint});
    label->SetTransparent(true);
    // Every link shares the form's link menu.
    label->SetPopupMenu(form->PopupMenu1);
    label->SetParent(parent);
    return label;
}

} // namespace

TIntroForm::TIntroForm(TComponent *owner) : TForm(owner) {
    SetName(L"IntroForm");
    SetBorderStyle(bsNone);
    SetPosition(poScreenCenter);
    SetColor(Teal);
    Font().SetName(L"Tahoma");
    SetClientWidth(555);
    SetClientHeight(324);
    // A new tile drops the scaled copy, so BackgroundTile scales it again on its next call.
    FBackground.OnChange = [this](TObject *) { FScaledBackground.reset(); };
    if (TBitmap *tile = LoadResourceBitmap(L"SPLASH_BACKGROUND")) FBackground.SetGraphic(tile);

    PopupMenu1 = NewLinkMenu(this);
    Panel1 = NewBand(this, L"Panel1", 1);
    Image1 = new TImage(this, {.Parent = Panel1, .Bounds = {12, 14, 32, 32}, .Name = L"Image1"});
    Label1 = new TLabel(this);
    Label1->SetName(L"Label1");
    Label1->Font().SetName(L"Tahoma");
    Label1->Font().SetHeight(-19);
    Label1->Font().SetStyle(fsBold);
    Label1->Font().SetColor(clWhite);
    Label1->SetTransparent(true);
    Label1->Place({56, 10, 0, 0});
    Label1->SetParent(Panel1);
    MainURL = NewLink(this, Panel1, L"MainURL", L"MainURL", {56, 34, 0, 0});
    MainURL->Font().SetStyle(fsBold | fsUnderline);
    MainURL->SetNormalColor(Yellow);
    Panel2 = NewBand(this, L"Panel2", 263);
    URLLabel1 = NewLink(this, Panel2, L"URLLabel1", L"URLLabel1", {56, 22, 0, 0});
    OnCreate = [this](TObject *) { FormCreate(); };
}

void TIntroForm::FormCreate() {
    MainURL->SetCaption(MakerNotice());
    std::wstring name = GetAppProductName();
    // Without a product name "Orvix" stands in front of the version.
    Label1->SetCaption((name.empty() ? L"Orvix" : name) + L" " + GetAppProductVersion());
    for (TURLLabel *label : {MainURL, URLLabel1})
        LinkToMakerSite(label);
    URLLabel1->SetCaption(URLLabel1->URL());
    // The second link shows its own address and is hidden when that address is empty.
    URLLabel1->SetVisible(!URLLabel1->URL().empty());
}

void TIntroForm::DoShow() {
    auto icon = std::make_unique<TIcon>();
    // The icon is loaded at Image1's size and set as the window's big icon before the picture
    // takes it over.
    icon->SetHandle(static_cast<HICON>(LoadImageW(
        GetModuleHandleW(nullptr), L"MAINICON", IMAGE_ICON, Image1->Width(), Image1->Height(), 0)));
    SendMessageW(Handle(), WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon->Handle()));
    Image1->Picture().SetGraphic(std::move(icon));
    // The name is fitted before the base class shows the form, so it is never seen at the larger
    // size.
    FitProgramName();
    TForm::DoShow();
}

void TIntroForm::FitProgramName() {
    if (FNameFitted) return;
    FNameFitted = true;
    // For example, a name label at left 56 and 520 pixels wide ends at 576, which is not below the
    // 555-pixel client width, so the font shrinks; at 144 pixels per inch the notice moves up
    // MulDiv(2, 144, 96) = 3 pixels.
    if (Label1->Left() + Label1->Width() < ClientWidth()) return;
    const int ppi = PixelsPerInch();
    Label1->Font().SetSize(Label1->Font().Size(ppi) - 2, ppi);
    MainURL->SetTop(MainURL->Top() - MulDiv(2, ppi, 96));
}

TGraphic *TIntroForm::BackgroundTile() {
    TGraphic *tile = FBackground.Graphic();
    const int ppi = PixelsPerInch();
    // At 96 pixels per inch, or without a usable tile, the original is returned and nothing is
    // cached.
    if (!tile || tile->Empty() || ppi == 96) return tile;
    if (!FScaledBackground) {
        // A 64-pixel tile at 144 pixels per inch becomes 96 pixels wide; the max keeps a tiny tile
        // at least 1 pixel.
        auto scaled = std::make_unique<TBitmap>(std::max(MulDiv(tile->Width(), ppi, 96), 1),
                                                std::max(MulDiv(tile->Height(), ppi, 96), 1));
        scaled->Canvas().StretchDraw({0, 0, scaled->Width(), scaled->Height()}, tile);
        FScaledBackground = std::move(scaled);
    }
    return FScaledBackground.get();
}

void TIntroForm::PaintLines(HDC dc) {
    HGDIOBJ oldPen = SelectObject(dc, GetStockObject(BLACK_PEN));
    HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
    const RECT client = ClientRect();
    Rectangle(dc, client.left, client.top, client.right, client.bottom);
    // With the top band at top 1 and 60 high, the first line falls at 61; the second is one pixel
    // above the bottom band, at 262.
    const int below = Panel1->Top() + Panel1->Height(), above = Panel2->Top() - 1;
    for (int y : {below, above}) {
        MoveToEx(dc, client.left, y, nullptr);
        LineTo(dc, client.right, y);
    }
    // The stock pen and brush are swapped back, so the DC leaves with the objects it came with.
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);
}

LRESULT TIntroForm::WndProc(UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case WM_ERASEBKGND: {
        HDC dc = reinterpret_cast<HDC>(wp);
        RECT client = ClientRect();
        // The plain colour is filled first, so it stays if the wallpaper fails; returning 1
        // reports the background as erased.
        FillRect(dc, &client, ColorBrush());
        try {
            TCanvas canvas(dc);
            DrawWallpaper(canvas, client, BackgroundTile(), wdTile);
        } catch (...) {
            // The plain colour stays: a background that cannot be drawn is no error.
        }
        return 1;
    }
    case WM_PAINT: {
        PAINTSTRUCT ps;
        // Only the frame and band lines are drawn here; the child controls paint themselves.
        HDC dc = BeginPaint(Handle(), &ps);
        PaintLines(dc);
        EndPaint(Handle(), &ps);
        return 0;
    }
    default:
        return TForm::WndProc(msg, wp, lp);
    }
}

void ShowSplashWindow(bool animateWhenHidden) {
    TSplash &splash = Splash();
    // Only one splash form exists at a time: a second call does nothing.
    if (splash.Form) return;
    auto *form = new TIntroForm(Application);
    splash.Form = form;
    splash.Animate = animateWhenHidden;
    splash.Target = nullptr;
    try {
        form->FinishLoad();
        form->SetBorderStyle(bsNone);
        form->Label1->SetCaption(
            SubstituteS(GetLocalizedText(LoadingText), form->Label1->Caption()));
        form->Show();
        // Update paints the form at once, before any message loop runs.
        form->Update();
    } catch (...) {
        // On failure the record is cleared before the form is freed, so SplashWindow never returns
        // a deleted form.
        splash.Form = nullptr;
        delete form;
        throw;
    }
}

void HideSplashWindow(bool animate, HWND target) {
    TSplash &splash = Splash();
    if (!splash.Form) return;
    // A false Animate does not cancel the animation asked for in ShowSplashWindow; a true one also
    // sets the target.
    if (animate) {
        splash.Animate = true;
        splash.Target = target;
    }
    // The record lets go of the form before the animation, and the unique_ptr frees the form on
    // every way out, including when Hide throws.
    std::unique_ptr<TIntroForm> form(splash.Form);
    splash.Form = nullptr;
    if (splash.Animate && form->HandleAllocated())
        AnimateWindowRects(form->Handle(), splash.Target ? splash.Target : HWND(-1), true);
    form->Hide();
}

TIntroForm *SplashWindow() {
    return Splash().Form;
}
