// The "Shell" options page of orvix: the framework's shell page (start with Windows, desktop,
// Start menu and Quick Launch links) with the program's own settings: the tray icon, the splash
// screen, and, for a start with Windows, adjusting the clock and exiting, waiting for a
// successful adjustment first.
#pragma once

#include "framework/ShellOptionsPage.h"

class TCheckBoxEx;
class TGroupBox;

class TOrvShellOptionsPageFrame : public TShellOptionsPageFrame {
    DECLARE_CLASS_INFO
public:
    explicit TOrvShellOptionsPageFrame(TComponent *owner);

    void PageShown() override;
    void LoadOptions() override;
    // The shortcuts first, then the four settings as their boxes show, enabled or not.
    void SaveOptions() override;
    // "Adjust at startup and exit" follows "Run this program when Windows starts", and "Wait
    // for succesful adjust" follows an enabled and checked "Adjust at startup and exit"; their
    // check marks stay.
    void UpdateStartupControls();

    TGroupBox *GroupBox2;
    TCheckBoxEx *chkAdjust, *chkWait, *chkTrayIcon, *chkShowSplash;

private:
    void KeepTabOrder();
};
