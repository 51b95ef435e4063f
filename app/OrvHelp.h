// The program's help module: the general help topics of Orvix (welcome, the main window and its
// tray menu, what's new, how to use, dialogs, tips of the day), the help variables, and the
// program's language switch.
#pragma once

#include "classlib/Component.h"

class TContextHelpEx;
class TNewLocalizer;
class TGlobalLocalizer;

class TAppHelp : public TComponent {
    DECLARE_CLASS_INFO
public:
    explicit TAppHelp(TComponent *owner);

    TContextHelpEx *ContextHelpEx1; // welcome, the main window and its tray menu, what's new
    TContextHelpEx *ContextHelpEx2; // how to use
    TContextHelpEx *ContextHelpEx3; // dialogs and option pages
    TContextHelpEx *ContextHelpEx4; // tips of the day
    TGlobalLocalizer *GlobalLocalizer1;
    TNewLocalizer *NewLocalizer1; // translates the help lines ("+AppHelp")

private:
    void DataModuleCreate();
};

// The help lines of the four help components, each one text with LF between the lines.
extern const wchar_t *const AppHelpWelcomeText;
extern const wchar_t *const AppHelpHowToUseText;
extern const wchar_t *const AppHelpDialogsText;
extern const wchar_t *const AppHelpTipsText;
