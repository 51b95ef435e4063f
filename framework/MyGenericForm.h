// The base of every dialog of the program: its font, translation, context help, the stock
// Help, Cancel, Close and OK actions, and whether its window has a taskbar button of its own.
//
// The main form carries the program's taskbar button; no separate application window is ever
// shown. Other forms are owned (by the form their popup mode names, else by the hidden
// application window) and so have no button, unless they ask for one: ShowOnTaskbar gives the
// window WS_EX_APPWINDOW (and takes WS_EX_TOOLWINDOW away), and NeedsTaskbarButton makes it
// unowned, so that it keeps its button while the main form hides in the notification area.
#pragma once

#include "classlib/Forms.h"

class TAction;
class TActionList;
class TAppIniFormFont;
class TContextHelpEx;
class TNewLocalizer;

// The extended style of a form's window by the taskbar rule: with showOnTaskbar it gains
// WS_EX_APPWINDOW and loses WS_EX_TOOLWINDOW; otherwise it stays as it is.
DWORD TaskbarExStyle(DWORD exStyle, bool showOnTaskbar);

class TMyGenericForm : public TForm {
public:
    explicit TMyGenericForm(TComponent *owner);

    bool ShowOnTaskbar() const { return FShowOnTaskbar; }
    // Applied at once to an existing window (ShowInTaskbar or HideFromTaskbar), else when it is
    // made.
    void SetShowOnTaskbar(bool value);
    // Shows the form (not modal) and brings it to the foreground, restoring it when minimized;
    // true when it became the foreground window.
    bool ShowActivated();

    TAppIniFormFont *AppIniFormFont1;
    TContextHelpEx *FormContextHelpEx;
    TActionList *FormActionList;
    TAction *FormHelp;   // help on this window
    TAction *CancelForm; // modal result Cancel
    TAction *CloseForm;  // closes the form
    TAction *AcceptForm; // modal result OK
    TNewLocalizer *FormLocalizer;

protected:
    void CreateParams(TCreateParams &params) override;
    HWND OwnerWindow() override;
    // Runs first thing each time the window's parameters are taken.
    virtual void BeforeCreateParams() {}
    // True: the window has no owner (and, in the time dialogs, its own taskbar button).
    virtual bool NeedsTaskbarButton() { return false; }

private:
    TAction *NewAction(const wchar_t *name, const wchar_t *caption, const wchar_t *hint,
                       TNotifyHandler onExecute);
    bool FShowOnTaskbar = false;
};
