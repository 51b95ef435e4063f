// Actions: commands that menu items, buttons and shortcuts share, so that a caption, an enabled
// state or a check mark is set once and every control that runs the command follows it.
#pragma once

#include "classlib/Controls.h"
#include "classlib/ImageList.h"
#include "classlib/ShortCuts.h"

#include <functional>
#include <memory>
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

// The properties a client may have beyond caption, enabled, help context, hint and visible.
namespace ActionClientDetail {
template <class C>
concept HasAutoCheck = requires(C &c) {
    c.SetAutoCheck(c.AutoCheck());
};
template <class C>
concept HasChecked = requires(C &c) {
    c.SetChecked(c.Checked());
};
template <class C>
concept HasDown = requires(C &c) {
    c.SetDown(c.Down());
};
// A client that shows the check mark pressed in has Down instead of Checked (a tool button).
template <class C>
concept HasCheckMark = HasChecked<C> || HasDown<C>;
template <class C>
concept HasGroupIndex = requires(C &c) {
    c.SetGroupIndex(c.GroupIndex());
};
template <class C>
concept HasImageIndex = requires(C &c) {
    c.SetImageIndex(c.ImageIndex());
};
template <class C>
concept HasShortCut = requires(C &c) {
    c.SetShortCut(c.ShortCut());
};
} // namespace ActionClientDetail

// The link of a client component (a menu item, a tool button, a button): it passes every
// property the client has on while linked, and does for the client what every client does with
// its action (SetAction, ActionChange, the end of the action, Click). Caption, Enabled,
// HelpContext, Hint and Visible every client has; AutoCheck, Checked (or Down), GroupIndex,
// ImageIndex and ShortCut are linked where it has them.
template <class TClient> class TClientActionLink : public TActionLink {
public:
    explicit TClientActionLink(TClient *client) : FClient(client) {}

    bool IsAutoCheckLinked() const override {
        if constexpr (ActionClientDetail::HasAutoCheck<TClient>)
            return TActionLink::IsAutoCheckLinked() &&
                   FClient->AutoCheck() == CustomAction()->AutoCheck();
        return TActionLink::IsAutoCheckLinked();
    }
    bool IsCaptionLinked() const override {
        return TActionLink::IsCaptionLinked() && FClient->Caption() == CustomAction()->Caption();
    }
    bool IsCheckedLinked() const override {
        if constexpr (ActionClientDetail::HasCheckMark<TClient>)
            return TActionLink::IsCheckedLinked() && ClientChecked() == CustomAction()->Checked();
        return TActionLink::IsCheckedLinked();
    }
    bool IsEnabledLinked() const override {
        return TActionLink::IsEnabledLinked() && FClient->Enabled() == CustomAction()->Enabled();
    }
    bool IsGroupIndexLinked() const override {
        if constexpr (ActionClientDetail::HasGroupIndex<TClient>)
            return TActionLink::IsGroupIndexLinked() &&
                   FClient->GroupIndex() == CustomAction()->GroupIndex();
        return TActionLink::IsGroupIndexLinked();
    }
    bool IsHelpLinked() const override {
        return TActionLink::IsHelpLinked() &&
               FClient->HelpContext() == CustomAction()->HelpContext();
    }
    bool IsHintLinked() const override {
        return TActionLink::IsHintLinked() && FClient->Hint() == CustomAction()->Hint();
    }
    bool IsImageIndexLinked() const override {
        if constexpr (ActionClientDetail::HasImageIndex<TClient>)
            return TActionLink::IsImageIndexLinked() &&
                   FClient->ImageIndex() == CustomAction()->ImageIndex();
        return TActionLink::IsImageIndexLinked();
    }
    bool IsShortCutLinked() const override {
        if constexpr (ActionClientDetail::HasShortCut<TClient>)
            return TActionLink::IsShortCutLinked() &&
                   FClient->ShortCut() == CustomAction()->ShortCut();
        return TActionLink::IsShortCutLinked();
    }
    bool IsVisibleLinked() const override {
        return TActionLink::IsVisibleLinked() && FClient->Visible() == CustomAction()->Visible();
    }

    void SetAutoCheck(bool value) override {
        if constexpr (ActionClientDetail::HasAutoCheck<TClient>)
            if (IsAutoCheckLinked()) FClient->SetAutoCheck(value);
    }
    void SetCaption(const std::wstring &value) override {
        if (IsCaptionLinked()) FClient->SetCaption(value);
    }
    void SetChecked(bool value) override {
        if constexpr (ActionClientDetail::HasCheckMark<TClient>)
            if (IsCheckedLinked()) SetClientChecked(*FClient, value);
    }
    void SetEnabled(bool value) override {
        if (IsEnabledLinked()) FClient->SetEnabled(value);
    }
    void SetGroupIndex(int value) override {
        if constexpr (ActionClientDetail::HasGroupIndex<TClient>)
            if (IsGroupIndexLinked()) FClient->SetGroupIndex(value);
    }
    void SetHelpContext(int value) override {
        if (IsHelpLinked()) FClient->SetHelpContext(value);
    }
    void SetHint(const std::wstring &value) override {
        if (IsHintLinked()) FClient->SetHint(value);
    }
    void SetImageIndex(int value) override {
        if constexpr (ActionClientDetail::HasImageIndex<TClient>)
            if (IsImageIndexLinked()) FClient->SetImageIndex(value);
    }
    void SetShortCut(TShortCut value) override {
        if constexpr (ActionClientDetail::HasShortCut<TClient>)
            if (IsShortCutLinked()) FClient->SetShortCut(value);
    }
    void SetVisible(bool value) override {
        if (IsVisibleLinked()) FClient->SetVisible(value);
    }

    // The client's SetAction: points its link at value (made by make when it has none; none
    // drops the link) and watches for the action's end. True when the client is to take the
    // new action's values (its ActionChange).
    template <class TLink, class TMake>
    static bool Attach(TClient &client, std::unique_ptr<TLink> &link, TBasicAction *value,
                       TMake make) {
        TBasicAction *old = link ? link->Action() : nullptr;
        if (value == old) return false;
        if (old) client.RemoveFreeNotification(old);
        if (!value) {
            link.reset();
            return false;
        }
        if (!link) link = make();
        link->SetAction(value);
        client.FreeNotification(value);
        return true;
    }
    template <class TLink>
    static bool Attach(TClient &client, std::unique_ptr<TLink> &link, TBasicAction *value) {
        return Attach(client, link, value, [&client] { return std::make_unique<TLink>(&client); });
    }

    // The client's ActionChange: takes the action's values, with checkDefaults only where the
    // client still has its defaults (which are also an action's).
    static void TakeValues(TClient &client, TBasicAction *sender, bool checkDefaults) {
        auto *action = dynamic_cast<TCustomAction *>(sender);
        if (!action) return;
        if constexpr (ActionClientDetail::HasAutoCheck<TClient>)
            if (!checkDefaults || !client.AutoCheck()) client.SetAutoCheck(action->AutoCheck());
        if (!checkDefaults || client.Caption().empty()) client.SetCaption(action->Caption());
        if constexpr (ActionClientDetail::HasCheckMark<TClient>)
            if (!checkDefaults || !ClientChecked(client))
                SetClientChecked(client, action->Checked());
        if (!checkDefaults || client.Enabled()) client.SetEnabled(action->Enabled());
        if constexpr (ActionClientDetail::HasGroupIndex<TClient>)
            if (!checkDefaults || client.GroupIndex() == 0)
                client.SetGroupIndex(action->GroupIndex());
        if (!checkDefaults || client.HelpContext() == 0)
            client.SetHelpContext(action->HelpContext());
        if (!checkDefaults || client.Hint().empty()) client.SetHint(action->Hint());
        if constexpr (ActionClientDetail::HasImageIndex<TClient>)
            if (!checkDefaults || client.ImageIndex() == -1)
                client.SetImageIndex(action->ImageIndex());
        if constexpr (ActionClientDetail::HasShortCut<TClient>)
            if (!checkDefaults || client.ShortCut() == scNone)
                client.SetShortCut(action->ShortCut());
        if (!checkDefaults || client.Visible()) client.SetVisible(action->Visible());
    }

    // The client's Notification: a freed action has already cut its links loose; the client
    // then drops its link.
    template <class TLink> static void ActionFreed(std::unique_ptr<TLink> &link) {
        if (link && !link->Action()) link.reset();
    }

    // The client's Click: its own OnClick, or else its action with the client as the
    // ActionComponent.
    static void Click(TClient &client, const TNotifyHandler &onClick, TClientActionLink *link) {
        if (onClick)
            onClick(&client);
        else if (link)
            link->Execute(&client);
    }

protected:
    TClient *Client() const { return FClient; }

private:
    static bool ClientChecked(const TClient &client) {
        if constexpr (ActionClientDetail::HasChecked<TClient>)
            return client.Checked();
        else
            return client.Down();
    }
    static void SetClientChecked(TClient &client, bool value) {
        if constexpr (ActionClientDetail::HasChecked<TClient>)
            client.SetChecked(value);
        else
            client.SetDown(value);
    }
    bool ClientChecked() const { return ClientChecked(*FClient); }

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
