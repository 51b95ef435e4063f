// The options page "Keyboard": the program's system-wide shortcuts, switched on or off and
// given other keys on a copy that is applied only when the options are accepted.
#pragma once

#include "framework/AppShortcuts.h"
#include "framework/OptionsPage.h"

class TActionList;
class TAppShortCutsView;
class TButton;
class TLabel;
class TMyAction;
class TMyPopupMenu;

class THotKeysOptionsPageFrame : public TOptionsPageFrame {
    DECLARE_CLASS_INFO
public:
    explicit THotKeysOptionsPageFrame(TComponent *owner);
    ~THotKeysOptionsPageFrame() override;

    TLabel *TitleLabel;
    TLabel *Label2;
    TAppShortCutsView *AppShortCutsView1;
    TButton *Button1;
    TMyPopupMenu *PopupMenu1;
    TActionList *ActionList1;
    TMyAction *CmdEdit; // edits the selected shortcut (F2, a double-click)

    // The copy being edited, and whether it differs from the live shortcuts.
    TAppShortCuts &WorkingCopy() { return FShortCuts; }
    bool Changed() const { return FChanged; }

    void LoadOptions() override;
    void SaveOptions() override;

private:
    TAppShortCuts FShortCuts;
    bool FChanged = false;
};
