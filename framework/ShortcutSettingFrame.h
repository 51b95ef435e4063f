// The keys of a keyboard shortcut as the user sets them: four boxes for the modifiers (Shift,
// Ctrl, Alt, Win) and a box that takes the key alone.
#pragma once

#include "classlib/Forms.h"
#include "classlib/ShortCuts.h"

class TCheckBox;
class THotKey;
class TNewLocalizer;

class TShortcutSettingFrame : public TFrame {
    DECLARE_CLASS_INFO
public:
    explicit TShortcutSettingFrame(TComponent *owner);

    TCheckBox *chkShift;
    TCheckBox *chkCtrl;
    TCheckBox *chkAlt;
    TCheckBox *chkWin;
    THotKey *HotKey1;
    TNewLocalizer *NewLocalizer1;

    // The four boxes side by side, each at least as wide as its caption needs, and the key box
    // after them to the frame's right edge; the width the frame needs for that with a key box
    // of its least width.
    int Arrange();

    // The key of the key box with the modifiers of the four boxes; setting it fills the boxes
    // without OnChange.
    TShortCut ShortCut();
    void SetShortCut(TShortCut value);

    // A box was clicked or the key changed (not when ShortCut is set).
    TNotifyHandler OnChange;

protected:
    void CreateWndDone() override;
    LRESULT WndProc(UINT msg, WPARAM wp, LPARAM lp) override;
    void ChangeScale(int m, int d) override;

private:
    void Changed();
    int FBoxWidth = 0, FLeastKeyWidth = 0; // as designed
    // Every control follows the frame's enabled state; the key box shows it in its colour.
    void ChildrenFollow(bool enabled);
    bool FUpdating = false;
};
