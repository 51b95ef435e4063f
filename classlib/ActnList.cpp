/*
 * Ties actions to the links that show them and to the action lists that hold them, and keeps each
 * pointer pair matched on both sides: links sit in their action's FClients, actions in their
 * list's FActions, and every setter and destructor removes its side. A custom action's property
 * change goes first to each TActionLink client, then into the field, then to every client through
 * Change. Lists register in a process-wide registry. The first list creates a loop object that
 * updates the lists on idle and offers shortcut keys to the lists of the form that owns the
 * message's window. The loops walk copies of the vectors and look each entry up again, because
 * handlers may free actions or lists part way through.
 */
#include "ActnList.h"

#include "classlib/Application.h"

#include <algorithm>

namespace {

// Registry of every live list, in order of construction; constructors add to it and destructors
// erase from it.
std::vector<TCustomActionList *> &ActionLists() {
    static std::vector<TCustomActionList *> lists;
    return lists;
}

// Erase-remove drops every copy of item; nothing happens when it is absent.
template <class T> void Erase(std::vector<T *> &list, const T *item) {
    list.erase(std::remove(list.begin(), list.end(), item), list.end());
}

} // namespace

TBasicActionLink::~TBasicActionLink() {
    if (FAction) Erase(FAction->FClients, this);
}

// Returning on the same action keeps a link from being listed twice in FClients.
void TBasicActionLink::SetAction(TBasicAction *value) {
    if (value == FAction) return;
    if (FAction) Erase(FAction->FClients, this);
    FAction = value;
    if (FAction) FAction->FClients.push_back(this);
}

// The action sees the firing component only while Execute runs. FAction is checked again
// afterwards, and also before rethrowing, because a handler may free the action, and its
// destructor nulls FAction.
bool TBasicActionLink::Execute(TComponent *component) {
    if (!FAction) return false;
    FAction->SetActionComponent(component);
    bool result;
    try {
        result = FAction->Execute();
    } catch (...) {
        if (FAction) FAction->SetActionComponent(nullptr);
        throw;
    }
    if (FAction) FAction->SetActionComponent(nullptr);
    return result;
}

bool TBasicActionLink::Update() {
    return FAction && FAction->Update();
}

const TClassInfo &TBasicAction::StaticClassInfo() {
    static const TClassInfo info =
        TClassInfoBuilder<TBasicAction>(L"TBasicAction", TComponent::StaticClassInfo())
            .Event(L"OnExecute")
            .Event(L"OnUpdate")
            .Build();
    return info;
}

TBasicAction::TBasicAction(TComponent *owner) : TComponent(owner) {}

// The clients hear of the end through free notification; their links must not call back.
TBasicAction::~TBasicAction() {
    for (TBasicActionLink *link : FClients)
        link->FAction = nullptr;
    FClients.clear();
}

// True means a handler ran, not that it succeeded; without OnExecute the action counts as
// unhandled.
bool TBasicAction::Execute() {
    if (!OnExecute) return false;
    OnExecute(this);
    return true;
}

bool TBasicAction::Update() {
    if (!OnUpdate) return false;
    OnUpdate(this);
    return true;
}

// Each link is looked up again before it is told, since an earlier link's Change may have removed
// it.
void TBasicAction::Change() {
    for (TBasicActionLink *link : Clients())
        if (HasClient(link)) link->Change();
}

bool TBasicAction::HasClient(const TBasicActionLink *link) const {
    return std::find(FClients.begin(), FClients.end(), link) != FClients.end();
}

namespace {

const TEnumInfo &HelpTypeEnumInfo() {
    static const TEnumInfo info{{L"htKeyword", L"htContext"}, 0};
    return info;
}

} // namespace

// The last argument of each property is the default it is registered with: Enabled and Visible are
// true and ImageIndex is -1.
const TClassInfo &TCustomAction::StaticClassInfo() {
    static const TClassInfo info =
        TClassInfoBuilder<TCustomAction>(L"TCustomAction", TBasicAction::StaticClassInfo())
            .Bool(L"AutoCheck", &TCustomAction::AutoCheck, &TCustomAction::SetAutoCheck, false)
            .String(L"Caption", &TCustomAction::Caption, &TCustomAction::SetCaption)
            .Bool(L"Checked", &TCustomAction::Checked, &TCustomAction::SetChecked, false)
            .Bool(L"Enabled", &TCustomAction::Enabled, &TCustomAction::SetEnabled, true)
            .Integer(L"GroupIndex", &TCustomAction::GroupIndex, &TCustomAction::SetGroupIndex, 0)
            .Integer(L"HelpContext", &TCustomAction::HelpContext, &TCustomAction::SetHelpContext, 0)
            .String(L"HelpKeyword", &TCustomAction::HelpKeyword, &TCustomAction::SetHelpKeyword)
            .Enum(L"HelpType", HelpTypeEnumInfo(), &TCustomAction::HelpType,
                  &TCustomAction::SetHelpType, htKeyword)
            .String(L"Hint", &TCustomAction::Hint, &TCustomAction::SetHint)
            .Integer(L"ImageIndex", &TCustomAction::ImageIndex, &TCustomAction::SetImageIndex, -1)
            .Integer(L"ShortCut", &TCustomAction::ShortCut, &TCustomAction::SetShortCut, 0)
            .Bool(L"Visible", &TCustomAction::Visible, &TCustomAction::SetVisible, true)
            .Event(L"OnHint")
            .Build();
    return info;
}

TCustomAction::TCustomAction(TComponent *owner) : TBasicAction(owner) {}

TCustomAction::~TCustomAction() {
    SetActionList(nullptr);
}

// The same two-sided bookkeeping as SetAction, between action and list.
void TCustomAction::SetActionList(TCustomActionList *value) {
    if (value == FActionList) return;
    if (FActionList) Erase(FActionList->FActions, this);
    FActionList = value;
    if (FActionList) FActionList->FActions.push_back(this);
}

// SetActionList keeps the action in its list's FActions, so the search finds it.
int TCustomAction::Index() const {
    if (!FActionList) return -1;
    auto &list = FActionList->FActions;
    return static_cast<int>(std::find(list.begin(), list.end(), this) - list.begin());
}

// Equal values notify no one. Only TActionLink clients get the new value, through their own setter
// and before the field changes; other link kinds only hear Change afterwards.
template <class T, class S> void TCustomAction::SetLinked(T &field, const T &value, S setter) {
    if (field == value) return;
    for (TBasicActionLink *client : Clients())
        if (HasClient(client))
            if (auto *link = dynamic_cast<TActionLink *>(client)) (link->*setter)(value);
    field = value;
    Change();
}

void TCustomAction::SetAutoCheck(bool value) {
    SetLinked(FAutoCheck, value, &TActionLink::SetAutoCheck);
}

void TCustomAction::SetCaption(const std::wstring &value) {
    SetLinked(FCaption, value, &TActionLink::SetCaption);
}

// Checking an action whose GroupIndex is above 0 unchecks the others of that group in the same
// list. For example, with A checked in group 1, B.SetChecked(true) first sets A false and then
// sets B true. FChecking drops any nested call on this action and is reset even on an exception.
void TCustomAction::SetChecked(bool value) {
    if (FChecking || value == FChecked) return;
    FChecking = true;
    try {
        if (value && FGroupIndex > 0 && FActionList)
            for (TCustomAction *other : std::vector<TCustomAction *>(FActionList->FActions))
                if (other != this && other->FGroupIndex == FGroupIndex) other->SetChecked(false);
        SetLinked(FChecked, value, &TActionLink::SetChecked);
    } catch (...) {
        FChecking = false;
        throw;
    }
    FChecking = false;
}

void TCustomAction::SetEnabled(bool value) {
    SetLinked(FEnabled, value, &TActionLink::SetEnabled);
}

void TCustomAction::SetGroupIndex(int value) {
    SetLinked(FGroupIndex, value, &TActionLink::SetGroupIndex);
}

void TCustomAction::SetHelpContext(int value) {
    SetLinked(FHelpContext, value, &TActionLink::SetHelpContext);
}

void TCustomAction::SetHelpKeyword(const std::wstring &value) {
    SetLinked(FHelpKeyword, value, &TActionLink::SetHelpKeyword);
}

void TCustomAction::SetHelpType(THelpType value) {
    SetLinked(FHelpType, value, &TActionLink::SetHelpType);
}

void TCustomAction::SetHint(const std::wstring &value) {
    SetLinked(FHint, value, &TActionLink::SetHint);
}

void TCustomAction::SetImageIndex(int value) {
    SetLinked(FImageIndex, value, &TActionLink::SetImageIndex);
}

void TCustomAction::SetShortCut(TShortCut value) {
    SetLinked(FShortCut, value, &TActionLink::SetShortCut);
}

void TCustomAction::SetVisible(bool value) {
    SetLinked(FVisible, value, &TActionLink::SetVisible);
}

// Only the disabling done here is undone here: an action disabled by code stays disabled.
bool TCustomAction::Update() {
    // When no OnUpdate handled it and FDisableIfNoHandler is set, a missing OnExecute disables the
    // action. The flag records whether it was enabled then, so only that disabling is undone once
    // OnExecute is assigned.
    bool handled = TBasicAction::Update();
    if (!handled && FDisableIfNoHandler) {
        if (!OnExecute) {
            if (FEnabled) FDisabledForNoHandler = true;
            SetEnabled(false);
        } else if (FDisabledForNoHandler) {
            FDisabledForNoHandler = false;
            SetEnabled(true);
        }
    }
    return handled;
}

// Update runs first so that Enabled is current. AutoCheck toggles Checked, except that a checked
// action in a group stays checked. Returns false when the action is disabled or has no OnExecute.
bool TCustomAction::Execute() {
    Update();
    if (!FEnabled) return false;
    if (FAutoCheck && (!FChecked || FGroupIndex == 0)) SetChecked(!FChecked);
    return TBasicAction::Execute();
}

bool TCustomAction::HandleShortCut() {
    return Execute();
}

// scNone never matches, even against an action whose shortcut is scNone; the secondary shortcuts
// count as well as the main one.
bool TCustomAction::IsShortCut(TShortCut value) const {
    if (value == scNone) return false;
    return value == FShortCut || std::find(FSecondaryShortCuts.begin(), FSecondaryShortCuts.end(),
                                           value) != FSecondaryShortCuts.end();
}

bool TCustomAction::DoHint(std::wstring &hint) {
    bool canShow = true;
    if (OnHint) OnHint(this, hint, canShow);
    return canShow;
}

const TClassInfo &TCustomActionList::StaticClassInfo() {
    static const TClassInfo info =
        TClassInfoBuilder<TCustomActionList>(L"TCustomActionList", TComponent::StaticClassInfo())
            .Build();
    return info;
}

namespace {

// The loop's side of the action lists: updates when idle, shortcuts of a form's controls.
class TActionListsInLoop {
public:
    // Both hooks stay registered for good, since this object is never freed.
    TActionListsInLoop() {
        Application->AddIdleHandler(TIdleEvent(this, &TActionListsInLoop::Idle));
        Application->AddMessageFilter(TFilterStage::ShortCut,
                                      TMessageFilter(this, &TActionListsInLoop::ShortCut));
    }

private:
    void Idle(TObject *, bool &) { TCustomActionList::UpdateAll(); }
    // Does nothing when the window has no form or the key is not a shortcut. Otherwise the lists
    // of that form are asked in registry order until one handles the key; a handled flag already
    // set by an earlier filter skips them all.
    void ShortCut(TObject *, MSG &msg, bool &handled) {
        TCustomForm *form = GetParentForm(TWinControl::FindOwningControl(msg.hwnd));
        TShortCut shortCut = ShortCutOfKeyMessage(msg);
        if (!form || shortCut == scNone) return;
        const auto &lists = ActionLists();
        for (TCustomActionList *list : std::vector<TCustomActionList *>(lists))
            if (!handled && std::find(lists.begin(), lists.end(), list) != lists.end() &&
                list->Form() == form)
                handled = list->IsShortCut(shortCut);
    }
};

} // namespace

// The static's initializer runs only on the first construction, so exactly one loop object exists.
TCustomActionList::TCustomActionList(TComponent *owner) : TComponent(owner) {
    // Made with the first list and kept for the program's life, like the application.
    static TActionListsInLoop *inLoop = new TActionListsInLoop;
    (void)inLoop;
    ActionLists().push_back(this);
}

// SetActionList(nullptr) erases the action from FActions, so the loop shrinks the vector and ends.
// The actions are unhooked, not freed.
TCustomActionList::~TCustomActionList() {
    Erase(ActionLists(), this);
    while (!FActions.empty())
        FActions.back()->SetActionList(nullptr);
}

// Free notification lets Notification learn when the image list is destroyed.
void TCustomActionList::SetImages(TCustomImageList *value) {
    if (value == FImages) return;
    if (FImages) RemoveFreeNotification(FImages);
    FImages = value;
    if (value) FreeNotification(value);
    FImagesLink.SetImages(value);
}

// A freed image list has already left its link.
void TCustomActionList::Notification(TComponent *component, TOperation operation) {
    TComponent::Notification(component, operation);
    // Every removal arrives here; a link that has already lost its images shows that the component
    // removed was FImages, so other removals leave it set.
    if (operation == opRemove && FImages && !FImagesLink.Images()) FImages = nullptr;
}

// Goes in list order. An action that matches but does not execute, for example because it is
// disabled, does not stop the search; the next matching action is tried.
bool TCustomActionList::IsShortCut(TShortCut shortCut) {
    for (TCustomAction *action : std::vector<TCustomAction *>(FActions))
        if (Contains(action) && action->IsShortCut(shortCut) && action->HandleShortCut())
            return true;
    return false;
}

// A handler may free other actions of the list: each is looked up before it runs.
void TCustomActionList::UpdateActions() {
    for (TCustomAction *action : std::vector<TCustomAction *>(FActions))
        if (Contains(action)) action->Update();
}

bool TCustomActionList::Contains(const TCustomAction *action) const {
    return std::find(FActions.begin(), FActions.end(), action) != FActions.end();
}

// The owner itself when it is a form, otherwise the form of the owning windowed control, otherwise
// null.
TCustomForm *TCustomActionList::Form() const {
    TComponent *owner = Owner();
    if (auto *form = dynamic_cast<TCustomForm *>(owner)) return form;
    if (auto *control = dynamic_cast<TWinControl *>(owner)) return GetParentForm(control);
    return nullptr;
}

const std::vector<TCustomActionList *> &TCustomActionList::All() {
    return ActionLists();
}

// Lists without a form are always updated; the lists of hidden forms are skipped. Each list is
// looked up again in case an earlier handler freed it.
void TCustomActionList::UpdateAll() {
    for (TCustomActionList *list : std::vector<TCustomActionList *>(ActionLists())) {
        if (std::find(ActionLists().begin(), ActionLists().end(), list) == ActionLists().end())
            continue;
        TCustomForm *form = list->Form();
        if (!form || form->Visible()) list->UpdateActions();
    }
}
