// The base of every page of the options dialog: a frame that the dialog makes when its page is
// first needed and drives through a fixed life cycle within each showing (back up and load,
// show, may-close question, then save on OK or restore on Cancel).
#pragma once

#include "classlib/Forms.h"

#include <string>

class TNewLocalizer;
class TOptionsPage2;

// The topic the Help button opens when a page names none.
extern const wchar_t *const OptionsDialogHelpTopic; // "!App.Dialogs.Options"

// A page frame. Page classes register themselves by name at start-up
// (RegisterComponentClass<T>(), ClassRegistry.h) so that the dialog's page list can name them;
// the dialog names, places and finishes each frame it makes. The hint holds a short text and,
// after "|", the page's help topic.
class TOptionsPageFrame : public TFrame {
    DECLARE_CLASS_INFO
public:
    explicit TOptionsPageFrame(TComponent *owner);

    // The dialog's page entry of this frame (set by the dialog).
    TOptionsPage2 *OptionsPage() const { return FOptionsPage; }
    void SetOptionsPage(TOptionsPage2 *value) { FOptionsPage = value; }
    // The frame's own localizer (section: its DesignOwnerName).
    TNewLocalizer *Localizer() const { return FLocalizer; }

    // The hooks, in the order of their slots; the base does nothing (see each).
    // The dialog's window was hidden (every made frame).
    virtual void DialogHidden() {}
    // The page became the active page.
    virtual void PageShown() {}
    // Once per showing, right after BackupOptions: the settings into the controls.
    virtual void LoadOptions() {}
    // Closing with OK: the controls into the settings.
    virtual void SaveOptions() {}
    // Once per showing, before LoadOptions: keep what Cancel must restore.
    virtual void BackupOptions() {}
    // Closing with Cancel.
    virtual void RestoreOptions() {}
    // The hint's text after its first "|", else OptionsDialogHelpTopic.
    virtual std::wstring GetHelpTopic();
    // Asked on every close request with the dialog's modal result; false keeps the dialog
    // open, and setting showThisPage makes this page the active one.
    virtual bool CanCloseDialog(int modalResult, bool &showThisPage);

protected:
    void Loaded() override;

private:
    TOptionsPage2 *FOptionsPage = nullptr;
    TNewLocalizer *FLocalizer;
};

// The short part of a hint: the text before the first "|" (all of it when there is none).
std::wstring ShortHintOf(const std::wstring &hint);
