// A label that behaves like a hyperlink: underlined, blue, a hand over it, red under the mouse,
// purple once visited; a click opens its link, and its context menu opens or copies it.
#pragma once

#include "classlib/Menus.h"
#include "classlib/StdCtrls.h"
#include "controls/WebLinks.h"

struct TURLLabelArgs;

// The link opens through OpenLink, which hands each kind of link to its own program. A URL
// without a kind (no scheme: a bare path or name) is not opened: that counts as a failure.
// A failure goes to OnOpenFailed, or raises EURLError with "URL.FailedLaunch" without it.
class TURLLabel : public TLabel {
    DECLARE_CLASS_INFO
public:
    explicit TURLLabel(TComponent *owner);
    TURLLabel(TComponent *owner, const TURLLabelArgs &args);

    const std::wstring &URL() const { return FURL; }
    void SetURL(const std::wstring &value) { FURL = value; }
    TColor NormalColor() const { return FNormalColor; }
    void SetNormalColor(TColor value);
    TColor HoverColor() const { return FHoverColor; }
    void SetHoverColor(TColor value) { FHoverColor = value; }
    TColor VisitColor() const { return FVisitColor; }
    void SetVisitColor(TColor value);
    bool ShowHover() const { return FShowHover; }
    void SetShowHover(bool value) { FShowHover = value; }
    // Off, or with a PopupMenu of its own, the label shows no menu of its own.
    bool AutoPopup() const { return FAutoPopup; }
    void SetAutoPopup(bool value) { FAutoPopup = value; }
    // A link was opened from the label.
    bool Visited() const { return FVisited; }

    // Clicks the label (OnClick, then the link).
    void OpenURL() { Click(); }
    // Puts URL on the clipboard as text.
    void CopyURL();

    TNotifyHandler OnOpenFailed;

protected:
    void Click() override;
    void MouseEnter() override;
    void MouseLeave() override;
    void MouseDown(const TMouseEventArgs &args) override;
    // Its own menu: "Open..." (the default item) and, when the label has a URL the first time
    // the menu is shown, "Copy URL".
    void DoContextPopup(POINT mousePos, bool &handled) override;

private:
    void ShowRestColor();
    std::wstring FURL;
    TColor FNormalColor = clBlue;
    TColor FHoverColor = clRed;
    TColor FVisitColor = 0x800080;
    bool FShowHover = true;
    bool FAutoPopup = true;
    bool FVisited = false;
    TPopupMenu *FOwnMenu = nullptr;
};

struct TURLLabelArgs {
    TWinControl *Parent = nullptr;
    TBounds Bounds{}; // the size follows the caption
    std::wstring Caption{};
    std::wstring Name{}, Hint{};
    TAlign Align = alNone;
    unsigned Anchors = akLeft | akTop;
    bool Enabled = true, Visible = true;
    std::wstring URL{};
    TNotifyHandler OnClick{};
    TNotifyHandler OnOpenFailed{};
};
