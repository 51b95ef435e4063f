// The small dialog in which the user edits one keyboard shortcut: switched on or off, and its
// keys.
#pragma once

#include "framework/MyGenericForm.h"

class TAppShortCut;
class TButton;
class TCheckBox;
class TGroupBox;
class TLabel;
class TPageControl;
class TShortcutSettingFrame;
class TTabSheet;

class TEditShortCutDialog : public TMyGenericForm {
    DECLARE_CLASS_INFO
public:
    explicit TEditShortCutDialog(TComponent *owner);

    TPageControl *PageControl1;
    TTabSheet *TabSheet1;
    TLabel *Label1;
    TLabel *DescriptionLabel;
    TGroupBox *GroupBox1;
    TCheckBox *CheckBox1;
    TLabel *Label3;
    TShortcutSettingFrame *ShortcutSettingFrame1;
    TButton *btnOk;
    TButton *btnCancel;
    TButton *btnHelp;

protected:
    // The captions come with the language and the font: the boxes take the room they need,
    // and the dialog widens when the keys' row needs more than it has.
    void DoShow() override;

private:
    void EnabledClicked();
};

// Shows the dialog for a shortcut and, on OK, gives the shortcut the chosen state and keys;
// true on OK.
bool EditShortCut(TAppShortCut *shortCut);
