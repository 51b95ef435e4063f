#include "BalloonWindow.h"

#include "controls/AppIniFormFont.h"
#include "controls/IconMetrics.h"
#include "foundation/WindowUtils.h"

namespace {

constexpr UINT TitleFormat = DT_SINGLELINE | DT_NOPREFIX;
constexpr UINT TextFormat = DT_WORDBREAK | DT_CENTER | DT_NOPREFIX;

SIZE MeasureText(HDC dc, HFONT font, const std::wstring &text, int wrapWidth, UINT format) {
    HGDIOBJ old = SelectObject(dc, font);
    RECT r{0, 0, wrapWidth, 0};
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &r, format | DT_CALCRECT);
    SelectObject(dc, old);
    return {r.right - r.left, r.bottom - r.top};
}

// The title's width, and never less than its width at 96 pixels per inch scaled: hinting makes a
// bold title relatively narrower at some resolutions, and the text wrapped at it would take a line
// more than at 96.
int TitleWrapWidth(HDC dc, TFont &titleFont, const std::wstring &title, int ppi) {
    const int here = MeasureText(dc, titleFont.Handle(), title, 0, TitleFormat).cx;
    TFont at96;
    at96.Assign(titleFont);
    at96.SetHeight(-MulDiv(std::abs(titleFont.Height()), 96, ppi));
    const int scaled = MulDiv(MeasureText(dc, at96.Handle(), title, 0, TitleFormat).cx, ppi, 96);
    return std::max(here, scaled);
}

} // namespace

LPCWSTR BalloonIconId(TMsgDlgType kind) {
    const LPCWSTR icon = MessageTypeIcon(kind);
    return icon ? icon : IDI_APPLICATION;
}

TBalloonWindow::TBalloonWindow(TComponent *owner) : TForm(owner) {
    SetBorderStyle(bsNone);
    SetFormStyle(fsStayOnTop);
    SetColor(clInfoBk);
    SetParentWindow(nullptr);
    Font().SetColor(SysColor(COLOR_INFOTEXT));
    auto *font = new TAppIniFormFont(this);
    font->SetName(L"AppIniFormFont1");
    font->SetFontList(L"Tahoma,Arial");
    FTimer = new TTimer(this);
    FTimer->SetEnabled(false);
    FTimer->SetInterval(2000);
    FTimer->OnTimer = [this](TObject *) {
        FTimer->SetEnabled(false);
        Hide();
    };
}

TBalloonWindow::~TBalloonWindow() {
    Destroying();
}

void TBalloonWindow::CreateParams(TCreateParams &params) {
    TForm::CreateParams(params);
    params.WndParent = nullptr;
    params.ExStyle |= WS_EX_TOOLWINDOW;
    params.ExStyle &= ~WS_EX_APPWINDOW;
}

void TBalloonWindow::ShowNoActivate() {
    if (Visible()) return;
    HandleNeeded();
    DoShow();
    ShowWindow(Handle(), SW_SHOWNOACTIVATE);
    TWinControl::SetVisible(true);
}

void TBalloonWindow::DoShow() {
    Layout();
    FTimer->SetInterval(static_cast<UINT>(std::max(TimeOut, 0)) * 1000);
    FTimer->SetEnabled(true);
    TForm::DoShow();
}

void TBalloonWindow::DoHide() {
    FTimer->SetEnabled(false);
    FOutline.Reset();
    TForm::DoHide();
}

void TBalloonWindow::MouseUp(const TMouseEventArgs &args) {
    TForm::MouseUp(args);
    Hide();
}

void TBalloonWindow::Layout() {
    // Designed at 96 pixels per inch, as its font: both at the resolution the form was scaled to.
    const int ppi = PixelsPerInch();
    const TBalloonMetrics metrics = BalloonMetrics(ppi);
    const int offsetX = MulDiv(OffsetX, ppi, 96), offsetY = MulDiv(OffsetY, ppi, 96);
    RECT target{};
    GetWindowRect(TargetWindow, &target);
    TBalloonAnchor anchor{ShowAtRight ? target.right : target.left, target.top, target.bottom};
    RECT work{};
    GetMonitorWorkArea(
        MonitorFromPoint({anchor.X + offsetX, anchor.Top + offsetY}, MONITOR_DEFAULTTONEAREST),
        work);

    FTitleFont.Assign(Font());
    FTitleFont.SetStyle(fsBold);
    TScreenDC dc;
    // The title takes the room the text wraps at, so that the text is drawn in the width it was
    // measured in.
    const SIZE title{TitleWrapWidth(dc.Get(), FTitleFont, Title, ppi),
                     MeasureText(dc.Get(), FTitleFont.Handle(), Title, 0, TitleFormat).cy};
    const SIZE text = MeasureText(dc.Get(), Font().Handle(), Text,
                                  BalloonWrapWidth(title.cx, metrics), TextFormat);
    FContent = BalloonContent(title, text, metrics);
    FPlacement = LayoutBalloon(FContent, anchor, offsetX, offsetY, ShowAtBottom, work, metrics);
    FPaintRects = BalloonPaintRects(FContent, title, text, FPlacement, metrics);
    FIcon = LoadSystemIconForSlot(BalloonIconId(IconKind), metrics.IconSize);
    const RECT &b = FPlacement.Bounds;
    SetBounds(b.left, b.top, b.right - b.left, b.bottom - b.top);

    const RECT &body = FPlacement.Body;
    TRegionHandle shape(CreateRoundRectRgn(body.left, body.top, body.right, body.bottom,
                                           metrics.Corner, metrics.Corner));
    TRegionHandle stem(CreatePolygonRgn(FPlacement.Stem, 3, WINDING));
    CombineRgn(shape.Get(), shape.Get(), stem.Get(), RGN_OR);
    // The window's region belongs to the system once set: painting keeps a copy of its own.
    FOutline.Reset(CreateRectRgn(0, 0, 0, 0));
    CombineRgn(FOutline.Get(), shape.Get(), nullptr, RGN_COPY);
    if (SetWindowRgn(Handle(), shape.Get(), TRUE)) shape.Release();
}

void TBalloonWindow::Paint(HDC dc) {
    if (FOutline) {
        HBRUSH black = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
        FrameRgn(dc, FOutline.Get(), black, 1, 1);
    }
    DrawIconCentred(dc, FIcon.Get(), FPaintRects.Icon);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, ColorToRGB(Font().Color()));
    HGDIOBJ old = SelectObject(dc, FTitleFont.Handle());
    RECT r = FPaintRects.Title;
    DrawTextW(dc, Title.c_str(), static_cast<int>(Title.size()), &r, TitleFormat);
    SelectObject(dc, Font().Handle());
    r = FPaintRects.Text;
    DrawTextW(dc, Text.c_str(), static_cast<int>(Text.size()), &r, TextFormat);
    SelectObject(dc, old);
}

LRESULT TBalloonWindow::WndProc(UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(Handle(), &ps);
        Paint(dc);
        EndPaint(Handle(), &ps);
        return 0;
    }
    case WM_PRINTCLIENT:
        // A picture of the window (PrintWindow, WM_PRINT) shows what the screen shows.
        Paint(reinterpret_cast<HDC>(wp));
        return 0;
    case WM_ENABLE:
        // A modal dialog disables the program's windows; the balloon stays clickable.
        if (!wp && !FEnabling) {
            FEnabling = true;
            EnableWindow(Handle(), TRUE);
            FEnabling = false;
        }
        break;
    default:
        break;
    }
    return TForm::WndProc(msg, wp, lp);
}
