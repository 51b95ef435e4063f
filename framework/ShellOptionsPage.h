// The options page "Shell": links of the program in the Startup folder (it then starts hidden
// in the tray), on the desktop, in the Start menu and in the Quick Launch bar.
#pragma once

#include "framework/OptionsPage.h"

#include <array>
#include <string>

class TCheckBoxEx;
class TGroupBox;
class TLabel;

// "ShellOptions.LinkNotCreated=...", "ShellOptions.LinkNotDeleted=...": the lines of the warning
// that names a link the page could not make or remove ("%s": the link file).
extern const wchar_t *const ShellOptionsLinkNotCreated;
extern const wchar_t *const ShellOptionsLinkNotDeleted;

class TShellOptionsPageFrame : public TOptionsPageFrame {
    DECLARE_CLASS_INFO
public:
    explicit TShellOptionsPageFrame(TComponent *owner);

    // A box and the link kinds it stands for: the user's folder and the common one (-1: none).
    struct TLinkBox {
        TCheckBoxEx *CheckBox;
        int UserKind;
        int CommonKind;
    };
    const std::array<TLinkBox, 4> &LinkBoxes() const { return FBoxes; }

    TLabel *TitleLabel;
    TGroupBox *GroupBox1;
    TCheckBoxEx *chkRunAtStartup;
    TCheckBoxEx *chkDesktopIcon;
    TCheckBoxEx *chkStartMenuIcon;
    TCheckBoxEx *chkQuickLaunchIcon;

    void PageShown() override;
    void LoadOptions() override;
    void SaveOptions() override;

private:
    std::array<TLinkBox, 4> FBoxes;
    bool FLinksRead = false;
};
