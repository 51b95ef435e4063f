// Actions: commands that menu items, buttons and shortcuts share, so that a caption, an enabled
// state or a check mark is set once and every control that runs the command follows it.
#pragma once

#include "classlib/Controls.h"
#include "classlib/ImageList.h"
#include "classlib/ShortCuts.h"

#include <functional>
#include <string>
#include <vector>

class TBasicAction;
class TCustomAction;
class TCustomActionList;
class TCustomForm;

enum THelpType { htKeyword, htContext };

// The client's side of an action: a menu item, a button or another action follows its action
// through a link and runs it. The client owns the link.
class TBasicActionLink {
public:
    TBasicActionLink() = default;
    virtual ~TBasicActionLink();
    TBasicActionLink(const TBasicActionLink &) = delete;
    TBasicActionLink &operator=(const TBasicActionLink &) = delete;

    TBasicAction *Action() const { return FAction; }
    virtual void SetAction(TBasicAction *value);
    // Runs the action with component as its ActionComponent; false when nothing ran.
    virtual bool Execute(TComponent *component = nullptr);
    virtual bool Update();

protected:
    // After every change of the action.
    virtual void Change() {}

private:
    friend class TBasicAction;
    TBasicAction *FAction = nullptr;
};

// A command with an execute and an update handler, and the links of its clients.
class TBasicAction : public TComponent {
    DECLARE_CLASS_INFO
public:
    explicit TBasicAction(TComponent *owner);
    ~TBasicAction() override;

    // Runs OnExecute; false when there is none.
    virtual bool Execute();
    // Runs OnUpdate; false when there is none.
    virtual bool Update();
    // The client that runs the action now (nullptr outside Execute or when run directly).
    TComponent *ActionComponent() const { return FActionComponent; }
    void SetActionComponent(TComponent *value) { FActionComponent = value; }
    int ClientCount() const { return static_cast<int>(FClients.size()); }

    TNotifyHandler OnExecute, OnUpdate;

protected:
    // Tells every client link that the action changed.
    virtual void Change();
    // The links present now (a client may leave while they are told).
    std::vector<TBasicActionLink *> Clients() const { return FClients; }
    bool HasClient(const TBasicActionLink *link) const;

private:
    friend class TBasicActionLink;
    std::vector<TBasicActionLink *> FClients;
    TComponent *FActionComponent = nullptr;
};

// An action with the texts and states that its clients show: caption, hint, enabled, checked,
// visible, image, shortcuts and help. Each setter passes the new value to every client link
// (through the link's setter of that property) before it takes it.
class TCustomAction : public TBasicAction {
    DECLARE_CLASS_INFO
public:
    explicit TCustomAction(TComponent *owner);
    ~TCustomAction() override;

    TCustomActionList *ActionList() const { return FActionList; }
    // Joins the list (leaves the one before); none leaves it.
    virtual void SetActionList(TCustomActionList *value);
    // Position in the action list, -1 without one.
    int Index() const;

    bool AutoCheck() const { return FAutoCheck; }
    void SetAutoCheck(bool value);
    const std::wstring &Caption() const { return FCaption; }
    virtual void SetCaption(const std::wstring &value);
    bool Checked() const { return FChecked; }
    // Checking an action of a group (GroupIndex above 0) unchecks the others of its list.
    void SetChecked(bool value);
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool value);
    int GroupIndex() const { return FGroupIndex; }
    void SetGroupIndex(int value);
    int HelpContext() const { return FHelpContext; }
    void SetHelpContext(int value);
    const std::wstring &HelpKeyword() const { return FHelpKeyword; }
    void SetHelpKeyword(const std::wstring &value);
    THelpType HelpType() const { return FHelpType; }
    void SetHelpType(THelpType value);
    const std::wstring &Hint() const { return FHint; }
    virtual void SetHint(const std::wstring &value);
    int ImageIndex() const { return FImageIndex; }
    void SetImageIndex(int value);
    TShortCut ShortCut() const { return FShortCut; }
    void SetShortCut(TShortCut value);
    bool Visible() const { return FVisible; }
    void SetVisible(bool value);
    // Further keys that run the action; clients show only ShortCut.
    std::vector<TShortCut> &SecondaryShortCuts() { return FSecondaryShortCuts; }
    // Without OnExecute (and OnUpdate) the action is disabled at each update, and enabled again
    // once it has a handler.
    bool DisableIfNoHandler() const { return FDisableIfNoHandler; }
    void SetDisableIfNoHandler(bool value) { FDisableIfNoHandler = value; }

    // Updates, then runs OnExecute when enabled (toggling Checked first with AutoCheck; a
    // checked action of a group stays checked). False when it did not run.
    bool Execute() override;
    // OnUpdate; without one, DisableIfNoHandler applies.
    bool Update() override;
    // Runs the action for its shortcut; false leaves the key to others.
    virtual bool HandleShortCut();
    bool IsShortCut(TShortCut value) const;
    // OnHint may change the hint shown for the action or hide it; true when it may show.
    bool DoHint(std::wstring &hint);

    std::function<void(TObject *sender, std::wstring &hint, bool &canShow)> OnHint;

protected:
    // Passes value to every client link through setter, then stores it and tells Change.
    template <class T, class S> void SetLinked(T &field, const T &value, S setter);

private:
    TCustomActionList *FActionList = nullptr;
    bool FAutoCheck = false;
    std::wstring FCaption;
    bool FChecked = false;
    bool FEnabled = true;
    int FGroupIndex = 0;
    int FHelpContext = 0;
    std::wstring FHelpKeyword;
    THelpType FHelpType = htKeyword;
    std::wstring FHint;
    int FImageIndex = -1;
    TShortCut FShortCut = scNone;
    bool FVisible = true;
    std::vector<TShortCut> FSecondaryShortCuts;
    bool FDisableIfNoHandler = false;
    bool FDisabledForNoHandler = false;
    bool FChecking = false;
};

// The action class that forms create: disabled while it has no OnExecute.
class TAction : public TCustomAction {
public:
    explicit TAction(TComponent *owner) : TCustomAction(owner) { SetDisableIfNoHandler(true); }
};

// The link of a client that shows a TCustomAction: one setter per action property, each
// called with the action's new value before the action takes it. A client property counts as
// linked while it still equals the action's value, so a client that was given its own value
// keeps it.
class TActionLink : public TBasicActionLink {
public:
    virtual bool IsAutoCheckLinked() const { return CustomAction() != nullptr; }
    virtual bool IsCaptionLinked() const { return CustomAction() != nullptr; }
    virtual bool IsCheckedLinked() const { return CustomAction() != nullptr; }
    virtual bool IsEnabledLinked() const { return CustomAction() != nullptr; }
    virtual bool IsGroupIndexLinked() const { return CustomAction() != nullptr; }
    virtual bool IsHelpLinked() const { return CustomAction() != nullptr; }
    virtual bool IsHintLinked() const { return CustomAction() != nullptr; }
    virtual bool IsImageIndexLinked() const { return CustomAction() != nullptr; }
    virtual bool IsShortCutLinked() const { return CustomAction() != nullptr; }
    virtual bool IsVisibleLinked() const { return CustomAction() != nullptr; }

    virtual void SetAutoCheck(bool) {}
    virtual void SetCaption(const std::wstring &) {}
    virtual void SetChecked(bool) {}
    virtual void SetEnabled(bool) {}
    virtual void SetGroupIndex(int) {}
    virtual void SetHelpContext(int) {}
    virtual void SetHelpKeyword(const std::wstring &) {}
    virtual void SetHelpType(THelpType) {}
    virtual void SetHint(const std::wstring &) {}
    virtual void SetImageIndex(int) {}
    virtual void SetShortCut(TShortCut) {}
    virtual void SetVisible(bool) {}

protected:
    TCustomAction *CustomAction() const { return dynamic_cast<TCustomAction *>(Action()); }
};

// The link of a client with a caption, an enabled state, a help context, a hint and a
// visibility, read and written by getters and setters of those names; a client with more of
// the action's properties links them in a class derived from this one.
template <class TClient> class TClientActionLink : public TActionLink {
public:
    explicit TClientActionLink(TClient *client) : FClient(client) {}
    bool IsCaptionLinked() const override {
        return TActionLink::IsCaptionLinked() && FClient->Caption() == CustomAction()->Caption();
    }
    bool IsEnabledLinked() const override {
        return TActionLink::IsEnabledLinked() && FClient->Enabled() == CustomAction()->Enabled();
    }
    bool IsHelpLinked() const override {
        return TActionLink::IsHelpLinked() &&
               FClient->HelpContext() == CustomAction()->HelpContext();
    }
    bool IsHintLinked() const override {
        return TActionLink::IsHintLinked() && FClient->Hint() == CustomAction()->Hint();
    }
    bool IsVisibleLinked() const override {
        return TActionLink::IsVisibleLinked() && FClient->Visible() == CustomAction()->Visible();
    }
    void SetCaption(const std::wstring &value) override {
        if (IsCaptionLinked()) FClient->SetCaption(value);
    }
    void SetEnabled(bool value) override {
        if (IsEnabledLinked()) FClient->SetEnabled(value);
    }
    void SetHelpContext(int value) override {
        if (IsHelpLinked()) FClient->SetHelpContext(value);
    }
    void SetHint(const std::wstring &value) override {
        if (IsHintLinked()) FClient->SetHint(value);
    }
    void SetVisible(bool value) override {
        if (IsVisibleLinked()) FClient->SetVisible(value);
    }

protected:
    TClient *Client() const { return FClient; }

private:
    TClient *FClient;
};

// A list of actions with one image list. A list belongs to the form of its owner (the owner
// itself, or the form a control owner sits on): the shortcut keys of that form's controls
// reach it (in the loop's TFilterStage::ShortCut, after the form's menus), and it is updated
// when the program is idle while that form is visible (always when it has no form). Nothing
// needs registering. The actions' owners free them; a list that goes away lets them go.
class TCustomActionList : public TComponent {
    DECLARE_CLASS_INFO
public:
    explicit TCustomActionList(TComponent *owner);
    ~TCustomActionList() override;

    int ActionCount() const { return static_cast<int>(FActions.size()); }
    TCustomAction *Actions(int index) const { return FActions.at(static_cast<size_t>(index)); }
    TCustomImageList *Images() const { return FImages; }
    void SetImages(TCustomImageList *value);

    // Hands the key to the first action that owns it (first or secondary shortcut) and
    // agrees to run; true when one did.
    bool IsShortCut(TShortCut shortCut);
    void UpdateActions();
    // The form whose keys reach the list (nullptr when its owner is not on a form).
    TCustomForm *Form() const;

    // Every list of the program, in the order they were made.
    static const std::vector<TCustomActionList *> &All();
    // Updates the lists of visible forms and those without a form (the idle handler).
    static void UpdateAll();

protected:
    void Notification(TComponent *component, TOperation operation) override;

private:
    friend class TCustomAction;
    bool Contains(const TCustomAction *action) const;
    std::vector<TCustomAction *> FActions;
    TCustomImageList *FImages = nullptr;
    TChangeLink FImagesLink;
};

class TActionList : public TCustomActionList {
public:
    using TCustomActionList::TCustomActionList;
};
