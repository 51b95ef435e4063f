// The status bar: panels as a collection, or one simple text.
#pragma once

#include "classlib/Collection.h"
#include "classlib/Controls.h"
#include "classlib/ExtCtrls.h"

#include <string>
#include <vector>

class TStatusBar;
struct TStatusBarArgs;

// One part of the bar; the last one reaches to the bar's right end.
class TStatusPanel : public TCollectionItem {
public:
    explicit TStatusPanel(TCollection *collection);
    const std::wstring &Text() const { return FText; }
    void SetText(const std::wstring &value);
    int Width() const { return FWidth; }
    void SetWidth(int value);
    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment value);
    void Assign(const TPersistent *source) override;

private:
    std::wstring FText;
    int FWidth = 50;
    TAlignment FAlignment = taLeftJustify;
};

class TStatusPanels : public TCollection {
public:
    explicit TStatusPanels(TStatusBar *owner);
    TStatusPanel *Add();
    TStatusPanel *Items(int index) const;

protected:
    void Update(TCollectionItem *item) override;

private:
    TStatusBar *FOwner;
};

// The system status bar at the bottom of its form (aligned alBottom by default).
class TStatusBar : public TWinControl {
public:
    explicit TStatusBar(TComponent *owner);
    TStatusBar(TComponent *owner, const TStatusBarArgs &args);
    TStatusPanels &Panels() { return FPanels; }
    // One text over the whole bar instead of the panels.
    bool SimplePanel() const { return FSimplePanel; }
    void SetSimplePanel(bool value);
    const std::wstring &SimpleText() const { return FSimpleText; }
    void SetSimpleText(const std::wstring &value);
    bool SizeGrip() const { return FSizeGrip; }
    void SetSizeGrip(bool value);
    // The bar shows the application's hints (see the derived bars).
    bool AutoHint() const { return FAutoHint; }
    void SetAutoHint(bool value) { FAutoHint = value; }
    // Takes the application's hints instead of the bar.
    TNotifyHandler OnHint;

protected:
    void CreateParams(TCreateParams &params) override;
    void CreateWndDone() override;
    LRESULT WndProc(UINT msg, WPARAM wp, LPARAM lp) override;
    void ChangeScale(int m, int d) override;

private:
    friend class TStatusPanels;
    void UpdatePanels();
    void UpdatePanelText(int index);
    // Text as it fits the panel (SB_SIMPLEID: the simple text): a text wider than the room is
    // cut after its last whole word that fits, with an ellipsis.
    std::wstring Fitted(const std::wstring &text, int panel);
    // A fitted text as the bar gets it, and the style it is given with: right to left where the
    // bar reads so.
    std::wstring Shown(const std::wstring &fitted) const;
    WPARAM TextStyle() const;
    TStatusPanels FPanels;
    bool FSimplePanel = false;
    std::wstring FSimpleText;
    bool FSizeGrip = true;
    bool FAutoHint = false;
};

// A panel of the creation arguments.
struct TStatusPanelArgs {
    std::wstring Text{};
    int Width = 50;
    TAlignment Alignment = taLeftJustify;
};

// The creation arguments of a status bar (see ApplyControlArgs); aligned alBottom unless Align
// says otherwise.
struct TStatusBarArgs {
    TWinControl *Parent = nullptr;
    TBounds Bounds{};
    std::wstring Name{}, Hint{};
    TAlign Align = alNone;
    unsigned Anchors = akLeft | akTop;
    bool Enabled = true, Visible = true;
    std::vector<TStatusPanelArgs> Panels{};
    bool SimplePanel = false;
    std::wstring SimpleText{};
    bool SizeGrip = true;
    bool AutoHint = false;
    TNotifyHandler OnHint{};
};

// The status bar members of creation arguments, after ApplyControlArgs and before the parent
// is set.
template <class TArgs> void ApplyStatusBarArgs(TStatusBar &bar, const TArgs &args) {
    for (const TStatusPanelArgs &p : args.Panels) {
        TStatusPanel *panel = bar.Panels().Add();
        panel->SetText(p.Text);
        panel->SetWidth(p.Width);
        panel->SetAlignment(p.Alignment);
    }
    bar.SetSimplePanel(args.SimplePanel);
    bar.SetSimpleText(args.SimpleText);
    bar.SetSizeGrip(args.SizeGrip);
    bar.SetAutoHint(args.AutoHint);
    bar.OnHint = args.OnHint;
}
