// The help component of forms and data modules: it holds help lines (topic blocks) and keeps
// them in the global topic store for as long as it exists. On a form it also answers F1: the
// topic of the control or menu item the user is on opens as a popup at the control, or (for
// menus, once the menu has closed) in the help window.
//
// Topics of controls come from their hints. A hint's short part is the text before its first
// "|", its long part the text after it (the whole hint without "|"). The long part is a topic
// reference ("!App...") or a help text shown as it is. A hint may hold a part for each child
// control after a line "[" + the child's name + "]".
#pragma once

#include "classlib/Component.h"
#include "classlib/Controls.h"
#include "classlib/StringList.h"

#include <memory>

class TCustomForm;
class TMenu;
class TMenuItem;
class TMyControlMessageInterceptor;

// Asked for the topic of a menu item when neither the item nor its menu gives one.
using TNeedMenuItemContextEvent =
    std::function<void(TObject *Sender, TMenuItem *MenuItem, TMenu *Menu, std::wstring &Context)>;

// The topic that the hint of component (or, when it has none that fits, of its parent control
// or owner, and so on up) gives for target: the long part of the hint, or of its part for
// target's name when component is not target. With requireRef only a part beginning with
// "!App" counts. Empty when none is found.
std::wstring GetHintTopic(TComponent *component, TComponent *target, bool requireRef);
// The topic of F1 on a control: from the nearest of it and its parents whose hint is not empty
// and does not begin with "|", for the control; "!App" when there is none; empty for a
// component that is no control.
std::wstring GetControlTopic(TComponent *control);

// The message that opens the topic a menu's F1 left waiting (posted to the owner form).
UINT OpenContextMessage();

class TContextHelpEx : public TComponent {
    DECLARE_CLASS_INFO
public:
    explicit TContextHelpEx(TComponent *owner);
    ~TContextHelpEx() override;

    // The component's help lines; every change outside loading updates its block in the store.
    TStringList &AppHelp() { return FAppHelp; }
    void SetAppHelp(TObject *lines); // copies the lines of a TStrings
    // F1 on the owner form is answered (taken when the component is loaded); without it the
    // component only adds its topics.
    bool ShowContextHelp() const { return FShowContextHelp; }
    void SetShowContextHelp(bool value) { FShowContextHelp = value; }

    // Replaces the first line equal to oldLine (ignoring case) by newLine; nothing when none.
    void ReplaceHelpLine(const std::wstring &oldLine, const std::wstring &newLine);

    // The help window on a topic (reference), not modal; nothing for an empty topic.
    void ShowTopic(const std::wstring &topic, bool windowMode, const std::wstring &context);
    void ShowMainHelp();    // "!App"
    void ShowOptionsHelp(); // "!App.Dialogs.Options"
    // Help on the owner form, as F1 on it at the centre of its client area.
    void ShowFormHelp();
    // The popup of a control's topic at a screen point.
    void ShowControlHelp(TWinControl *control, POINT point);
    // The topic reference for the context of component: its own or a parent's reference, else
    // the topic of the owner form.
    std::wstring GetContextTopic(TComponent *component);
    // Opens topic in the help window once the open menus have closed: they are cancelled and a
    // message to the owner form (OpenContextMessage) shows it, once; the topic waits until
    // then. Nothing without an owner form.
    void PostOpenContext(const std::wstring &topic, const std::wstring &context);
    const std::wstring &PendingTopic() const { return FPendingTopic; }
    const std::wstring &PendingContext() const { return FPendingContext; }

    // The topic of a menu item: the short part of the first hint beginning with "!" from the
    // item up its parents, else the help reference of its popup menu (TMyPopupMenu), else
    // OnNeedMenuItemContext; empty when none gives one.
    std::wstring GetMenuItemTopic(TMenuItem *item, TMenu *menu);
    // The topic of the item of menu with a command id (byCommand) or a submenu handle; a popup
    // menu's own handle stands for the control it was shown for.
    std::wstring GetMenuTopic(TMenu *menu, UINT_PTR id, bool byCommand);
    // F1 on an item of a popup menu shown for the owner form: its topic (else the form's)
    // opens once the menu has closed. False, and nothing happens, with ShowContextHelp off.
    bool MenuItemHelp(TMenuItem *item, TMenu *menu);

    // Raised before each F1 on the owner form is answered (the sender is nullptr).
    TNotifyHandler OnHelp;
    TNeedMenuItemContextEvent OnNeedMenuItemContext;

protected:
    void Loaded() override;

private:
    void AppHelpChanged(TObject *sender);
    void UpdateStore();
    int RemoveFromStore(); // the lowest index removed, -1 when the component had no lines
    TCustomForm *OwnerForm() const;
    void FormMessage(TObject *sender, TMessage &message, bool &handled, const TWndMethod &);
    void AnswerHelp(const HELPINFO &info);

    TStringList FAppHelp;
    bool FShowContextHelp = true;
    std::wstring FPendingTopic, FPendingContext;
    std::unique_ptr<TMyControlMessageInterceptor> FFormHook;
};
