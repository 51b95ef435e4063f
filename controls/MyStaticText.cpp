/*
 * Gives the static text a published Transparent switch and handles two messages in WndProc. The
 * reflected colour request picks the brush and the text colour, and the erase request paints the
 * parent's background under a transparent text. Every other message goes to the base class.
 */
#include "MyStaticText.h"

const TClassInfo &TMyStaticText::StaticClassInfo() {
    static const TClassInfo info =
        TClassInfoBuilder<TMyStaticText>(L"TMyStaticText", TStaticText::StaticClassInfo())
            .Bool(L"Transparent", &TMyStaticText::Transparent, &TMyStaticText::SetTransparent)
            .Build();
    return info;
}

TMyStaticText::TMyStaticText(TComponent *owner) : TStaticText(owner) {}

LRESULT TMyStaticText::WndProc(UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case CN_CTLCOLORSTATIC: {
        HDC dc = reinterpret_cast<HDC>(wp);
        LRESULT brush;
        if (Transparent()) {
            SetBkMode(dc, TRANSPARENT);
            brush = reinterpret_cast<LRESULT>(GetStockObject(HOLLOW_BRUSH));
        } else {
            brush = TStaticText::WndProc(msg, wp, lp);
        }
        // A font left at the window-text colour is not set here, so the colour already in the
        // device context stands.
        if (Font().Color() != clWindowText) SetTextColor(dc, ColorToRGB(Font().Color()));
        return brush;
    }
    case WM_ERASEBKGND:
        if (Transparent()) {
            PaintParentBackground(reinterpret_cast<HDC>(wp));
            return 1;
        }
        break;
    default:
        break;
    }
    return TStaticText::WndProc(msg, wp, lp);
}
