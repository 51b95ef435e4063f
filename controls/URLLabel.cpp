/*
 * Implements the hyperlink label. The font colour follows its state: ShowRestColor picks the
 * visited or normal colour, MouseEnter shows the hover colour, and leaving or pressing restores
 * the rest colour. Click runs OnClick and then opens the URL, but only when GetLinkKind recognises
 * its kind. Success marks the label visited; failure goes to OnOpenFailed or raises EURLError. The
 * label's own context menu is built on first use.
 */
#include "URLLabel.h"

#include "classlib/Clipboard.h"
#include "controls/LinkKinds.h"
#include "controls/NamedCursors.h"
#include "foundation/LanguageConsts.h"

const TClassInfo &TURLLabel::StaticClassInfo() {
    // Built once, on the first call. The defaults listed match the field initialisers.
    static const TClassInfo info =
        TClassInfoBuilder<TURLLabel>(L"TURLLabel", TLabel::StaticClassInfo())
            .String(L"URL", &TURLLabel::URL, &TURLLabel::SetURL)
            .Integer(L"NormalColor", &TURLLabel::NormalColor, &TURLLabel::SetNormalColor, clBlue)
            .Integer(L"HoverColor", &TURLLabel::HoverColor, &TURLLabel::SetHoverColor, clRed)
            .Integer(L"VisitColor", &TURLLabel::VisitColor, &TURLLabel::SetVisitColor, 0x800080)
            .Bool(L"ShowHover", &TURLLabel::ShowHover, &TURLLabel::SetShowHover, true)
            .Bool(L"AutoPopup", &TURLLabel::AutoPopup, &TURLLabel::SetAutoPopup, true)
            .Event(L"OnOpenFailed")
            .Build();
    return info;
}

TURLLabel::TURLLabel(TComponent *owner) : TLabel(owner) {
    // Underline is added to the inherited style. The colour starts as the normal one because a new
    // label is not visited.
    Font().SetStyle(Font().Style() | fsUnderline);
    Font().SetColor(FNormalColor);
    SetCursor(URLHandCursor());
}

TURLLabel::TURLLabel(TComponent *owner, const TURLLabelArgs &args) : TURLLabel(owner) {
    ApplyControlArgs(*this, args);
    FURL = args.URL;
    OnClick = args.OnClick;
    OnOpenFailed = args.OnOpenFailed;
    if (args.Parent) SetParent(args.Parent);
}

void TURLLabel::SetNormalColor(TColor value) {
    // Colour setters repaint at once through ShowRestColor, even while the mouse is over the
    // label.
    FNormalColor = value;
    ShowRestColor();
}

void TURLLabel::SetVisitColor(TColor value) {
    FVisitColor = value;
    ShowRestColor();
}

void TURLLabel::ShowRestColor() {
    Font().SetColor(FVisited ? FVisitColor : FNormalColor);
}

void TURLLabel::Click() {
    // TLabel::Click runs OnClick first; with an empty URL that is all that happens. After a
    // successful open, the visit colour shows at the next MouseLeave or MouseDown.
    TLabel::Click();
    if (FURL.empty()) return;
    std::wstring target;
    // A link says what it is; anything else would run whatever program the text names.
    if (GetLinkKind(FURL, target) != lkNone && OpenLink(FURL, SW_SHOWNORMAL)) {
        FVisited = true;
        return;
    }
    // Without an OnOpenFailed handler, the failure reaches Click's caller as an exception.
    if (OnOpenFailed)
        OnOpenFailed(this);
    else
        throw EURLError(GetLocalizedText(URLFailedLaunch));
}

void TURLLabel::CopyURL() {
    Clipboard().SetAsText(FURL);
}

void TURLLabel::MouseEnter() {
    if (FShowHover) Font().SetColor(FHoverColor);
    TLabel::MouseEnter();
}

void TURLLabel::MouseLeave() {
    ShowRestColor();
    TLabel::MouseLeave();
}

void TURLLabel::MouseDown(const TMouseEventArgs &args) {
    // Pressing the mouse drops the hover colour.
    ShowRestColor();
    TLabel::MouseDown(args);
}

void TURLLabel::DoContextPopup(POINT mousePos, bool &handled) {
    TLabel::DoContextPopup(mousePos, handled);
    // The menu is skipped when the base handler handled the event, when a PopupMenu is assigned,
    // or when AutoPopup is off.
    if (handled || PopupMenu() || !FAutoPopup) return;
    // The menu is built only once, so whether it has "Copy URL" depends on the URL at that moment.
    if (!FOwnMenu) {
        FOwnMenu = new TPopupMenu(this);
        auto *open = new TMenuItem(FOwnMenu);
        open->SetCaption(L"Open...");
        open->SetDefault(true);
        // "Open..." goes through Click, so OnClick runs too.
        open->OnClick = [this](TObject *) { OpenURL(); };
        FOwnMenu->Items()->Add(open);
        if (!FURL.empty()) {
            auto *copy = new TMenuItem(FOwnMenu);
            copy->SetCaption(L"Copy URL");
            copy->OnClick = [this](TObject *) { CopyURL(); };
            FOwnMenu->Items()->Add(copy);
        }
    }
    POINT at = mousePos;
    // (-1, -1) marks a request without a mouse position; the menu then drops from the label's
    // bottom-left corner.
    if (at.x == -1 && at.y == -1) at = {0, Height()};
    ClientToScreen(Handle(), &at);
    FOwnMenu->SetPopupComponent(this);
    FOwnMenu->Popup(at.x, at.y);
    handled = true;
}
