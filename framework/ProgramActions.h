// Ready-made actions that forms drop into their action lists (category "SWUtils"): one opens the
// product's web site, one opens an options dialog and tells the program when the options were
// accepted.
#pragma once

#include "controls/MyActions.h"

#include <string>

class TOptionsDialog2;

// An action that opens a web or mail address. It is enabled only while the address is one
// (http, https or mailto), so an empty address disables it.
class TCustomVisitUrlAction : public TMyCustomAction {
    DECLARE_CLASS_INFO
public:
    explicit TCustomVisitUrlAction(TComponent *owner);

    const std::wstring &URL() const { return FURL; }
    // Enables the action as Update does, so that it shows its state before the first idle update.
    void SetURL(const std::wstring &value);

    bool Update() override;
    // Updates first; opens the address when enabled. False when it opened nothing.
    bool Execute() override;

protected:
    // Opens the address (the default browser or mail client).
    virtual void OpenURL(const std::wstring &url);

private:
    std::wstring FURL;
};

// "Visit Orvix Web site": the product's web site (none yet, so disabled).
class TVisitHomePageAction : public TCustomVisitUrlAction {
    DECLARE_CLASS_INFO
public:
    explicit TVisitHomePageAction(TComponent *owner);

protected:
    void FormatCaption(const std::wstring &templ, std::wstring &caption) override;
    void FormatHint(const std::wstring &templ, std::wstring &hint) override;
};

// "Options...": shows its options dialog (Dialog, or the one a form up the owners of the
// running client owns) and, when the dialog is accepted, fires OnApplyOptions.
class TMyOptionsDialogAction : public TMyAction {
    DECLARE_CLASS_INFO
public:
    explicit TMyOptionsDialogAction(TComponent *owner);
    ~TMyOptionsDialogAction() override;

    // Dropped when the dialog component is freed.
    TOptionsDialog2 *Dialog() const { return FDialog; }
    void SetDialog(TOptionsDialog2 *value);

    bool Update() override;
    bool Execute() override;
    // The dialog of the first component from Target up its owners that owns one; nullptr when
    // none does.
    static TOptionsDialog2 *FindDialog(TComponent *target);

    TNotifyHandler OnBeforeOptions;
    TNotifyHandler OnApplyOptions;

protected:
    virtual void DoBeforeOptions();
    virtual void DoApplyOptions();
    void FormatHint(const std::wstring &templ, std::wstring &hint) override;
    void Notification(TComponent *component, TOperation operation) override;

private:
    // Shows the dialog; true when it was accepted.
    bool ShowDialog(TOptionsDialog2 *dialog);
    // The dialog the action works with now.
    TOptionsDialog2 *TargetDialog();
    TOptionsDialog2 *FDialog = nullptr;
};
