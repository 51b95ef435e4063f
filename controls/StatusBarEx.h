// The status bar that shows the application's hint in one of its panels while its form is
// active, with a prefix, a text of its own when there is no hint, and never for hints that
// name a help topic.
#pragma once

#include "classlib/StatusBar.h"

struct TStatusBarExArgs;

class TStatusBarEx : public TStatusBar {
public:
    explicit TStatusBarEx(TComponent *owner);
    TStatusBarEx(TComponent *owner, const TStatusBarExArgs &args);
    ~TStatusBarEx() override;

    // The panel of the hint; a number past the last panel means panel 0.
    unsigned AutoHintPanelNumber() const { return FAutoHintPanelNumber; }
    void SetAutoHintPanelNumber(unsigned value) { FAutoHintPanelNumber = value; }
    const std::wstring &AutoHintPrefix() const { return FAutoHintPrefix; }
    void SetAutoHintPrefix(const std::wstring &value) { FAutoHintPrefix = value; }
    bool UseAutoHintPrefix() const { return FUseAutoHintPrefix; }
    void SetUseAutoHintPrefix(bool value) { FUseAutoHintPrefix = value; }
    // Shown while there is no hint.
    const std::wstring &NoHintText() const { return FNoHintText; }
    void SetNoHintText(const std::wstring &value);

    // Shows a hint as the automatic hint does: help topic references and mark-up left out,
    // one line, the prefix in front.
    void ShowAutoHint(const std::wstring &hint);

protected:
    void FontChanged() override;

private:
    void ApplicationHint(TObject *sender);
    bool FormActive();
    unsigned FAutoHintPanelNumber = 0;
    std::wstring FAutoHintPrefix = L" ";
    bool FUseAutoHintPrefix = true;
    std::wstring FNoHintText;
    bool FNoHintShown = true;
};

// The creation arguments of the program's status bars (see ApplyControlArgs).
struct TStatusBarExArgs {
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
    unsigned AutoHintPanelNumber = 0;
    std::wstring AutoHintPrefix = L" ";
    bool UseAutoHintPrefix = true;
    std::wstring NoHintText{};
    TNotifyHandler OnHint{};
};
