/*
 * Finds F1 help topics in the hints of controls and menu items, opens them through ShowHelpTopic,
 * and keeps each component's help lines as one block in the global topic store. Loaded registers
 * the component in a static list and hooks the owner form's window procedure. FormMessage passes
 * WM_HELP to AnswerHelp, which resolves either the control under the help info or an item of the
 * form's menu bar or popup menu. Menu topics are not shown at once: PostOpenContext cancels the
 * menu modes, parks the topic in FPendingTopic and FPendingContext, and posts the registered
 * message, whose handler takes the topic and shows it. F1 in a popup menu reaches the handler that
 * InstallMenuHelp sets up once, and that handler picks the registered component whose owner is the
 * menu's form.
 */
#include "ContextHelpEx.h"

#include "HelpRequest.h"
#include "HelpTopics.h"
#include "classlib/Application.h"
#include "classlib/Forms.h"
#include "controls/MenusEx.h"
#include "controls/MyControlMessageInterceptor.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace {

// The hint of a component, when it publishes one.
std::wstring HintOf(const TComponent *component) {
    // The hint is read through class info, not a typed property, so any class that registers a
    // string "Hint" with a getter works; a missing property, another kind or no getter gives an
    // empty hint.
    const TPropInfo *prop = component->ClassInfo().Find(L"Hint");
    if (!prop || prop->Kind != tkString || !prop->GetStr) return {};
    return prop->GetStr(*component);
}

std::wstring LongHint(const std::wstring &hint) {
    // For example, "Save|!App.File.Save" gives "!App.File.Save", and "Save" with no bar is
    // returned whole.
    size_t bar = hint.find(L'|');
    return bar == std::wstring::npos ? hint : hint.substr(bar + 1);
}

// The next component to ask: a control's parent, any other component's owner.
TComponent *HintParent(TComponent *component) {
    // Controls climb the visual parent chain, while menus, actions and other non-controls climb
    // their owners, so the form's hint is still reached.
    if (auto *control = dynamic_cast<TWinControl *>(component)) return control->Parent();
    return component->Owner();
}

// The screen point at the centre of a control's client area.
POINT ClientCentre(TWinControl *control) {
    RECT r = control->ClientRect();
    POINT p{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    // ClientToScreen needs a window, so without an allocated handle the point is returned in
    // client coordinates.
    if (control->HandleAllocated()) ClientToScreen(control->Handle(), &p);
    return p;
}

// The help components that answer F1 on their owner forms.
std::vector<TContextHelpEx *> &FormHelps() {
    // A function-local static, created on first use and shared by every instance. Loaded adds only
    // hooked components and the destructor removes them, so the menu handler never sees a
    // destroyed one.
    static std::vector<TContextHelpEx *> helps;
    return helps;
}

// The form a popup menu was shown for: its control's, else the one that owns it, else the
// active one.
TCustomForm *MenuForm(TMenu *menu) {
    if (auto *popup = dynamic_cast<TPopupMenu *>(menu))
        if (auto *control = dynamic_cast<TWinControl *>(popup->PopupComponent()))
            if (TCustomForm *form = GetParentForm(control)) return form;
    for (TComponent *c = menu ? menu->Owner() : nullptr; c; c = c->Owner())
        if (auto *form = dynamic_cast<TCustomForm *>(c)) return form;
    return Screen->ActiveForm();
}

// F1 in a popup menu reaches the menu unit's owner window, not a form: the help component of
// the menu's form answers it.
void InstallMenuHelp() {
    // The initialised static runs SetMenuHelpHandler only once per process, however many
    // components load. The handler returns the first matching component's answer, and false when
    // no registered component belongs to the form.
    static const bool installed = [] {
        SetMenuHelpHandler([](TObject *sender, TMenuItem *item) {
            auto *menu = dynamic_cast<TMenu *>(sender);
            TCustomForm *form = MenuForm(menu);
            for (TContextHelpEx *help : FormHelps())
                if (help->Owner() == form) return help->MenuItemHelp(item, menu);
            return false;
        });
        return true;
    }();
    (void)installed;
}

std::wstring ShortHint(const std::wstring &hint) {
    // When there is no "|", find returns npos and substr keeps the whole hint; "Open|!App.File"
    // gives "Open".
    return hint.substr(0, hint.find(L'|'));
}

} // namespace

std::wstring GetHintTopic(TComponent *component, TComponent *target, bool requireRef) {
    for (; component; component = HintParent(component)) {
        std::wstring hint = HintOf(component);
        // An empty hint does not end the search; the walk goes on to the parent or owner.
        if (hint.empty()) continue;
        // Example: for target "Edit1" and hint "Form|!App.Form\r\n[Edit1]\r\nName|!App.Form.Name",
        // everything up to and including the marker line is erased, leaving "Name|!App.Form.Name"
        // and the topic "!App.Form.Name". Without the marker, the whole hint applies to target.
        if (component != target && target && !target->Name().empty()) {
            const std::wstring line = L"\r\n[" + target->Name() + L"]\r\n";
            size_t at = hint.find(line);
            if (at != std::wstring::npos) hint.erase(0, at + line.size());
        }
        std::wstring topic = LongHint(hint);
        // With requireRef, a plain help text is passed over, and the next parent up may still give
        // a reference.
        if (!topic.empty() && (!requireRef || StartsWithHelpName(topic, L"!App"))) return topic;
    }
    return {};
}

std::wstring GetControlTopic(TComponent *component) {
    auto *control = dynamic_cast<TWinControl *>(component);
    if (!control) return {};
    for (TWinControl *c = control; c; c = c->Parent()) {
        const std::wstring &hint = c->Hint();
        // A hint that begins with "|" has an empty short part, so its control is skipped. The
        // search then restarts at c for control's part and can climb further, and it returns empty
        // rather than "!App" if nothing higher fits.
        if (!hint.empty() && hint[0] != L'|') return GetHintTopic(c, control, false);
    }
    return L"!App";
}

UINT OpenContextMessage() {
    // The message is registered once and cached. The same name gives the same id in every process,
    // which is why the handler in FormMessage must accept posts it did not make.
    static const UINT message = RegisterWindowMessageW(
        L"{E0050ACF-FF3F-43E7-8669-706AC8DDE923}.HelpUtilsEx.CM_OPENCONTEXT");
    return message;
}

const TClassInfo &TContextHelpEx::StaticClassInfo() {
    static const TClassInfo info =
        TClassInfoBuilder<TContextHelpEx>(L"TContextHelpEx", TComponent::StaticClassInfo())
            .Object(
                L"AppHelp",
                [](const TContextHelpEx &c) -> TObject * {
                    // AppHelp() is non-const, so the const getter casts the constness away to
                    // publish the list as an object property. The registered default for
                    // ShowContextHelp, true, matches the field's initialiser.
                    return &const_cast<TContextHelpEx &>(c).AppHelp();
                },
                &TContextHelpEx::SetAppHelp)
            .Bool(L"ShowContextHelp", &TContextHelpEx::ShowContextHelp,
                  &TContextHelpEx::SetShowContextHelp, true)
            .Build();
    return info;
}

TContextHelpEx::TContextHelpEx(TComponent *owner) : TComponent(owner) {
    // Every edit of FAppHelp reaches AppHelpChanged, which refreshes the store block unless the
    // component is still loading.
    FAppHelp.OnChange = [this](TObject *sender) { AppHelpChanged(sender); };
}

TContextHelpEx::~TContextHelpEx() {
    auto &helps = FormHelps();
    // The component leaves the menu-handler list first, and the form hook is dropped next, so
    // neither a menu F1 nor a form message can reach the object while it is being torn down.
    helps.erase(std::remove(helps.begin(), helps.end(), this), helps.end());
    FFormHook.reset();
    // Detaching the handler means no later change to FAppHelp calls UpdateStore; RemoveFromStore
    // then deletes every line that points at this component.
    FAppHelp.OnChange = nullptr;
    RemoveFromStore();
}

void TContextHelpEx::SetAppHelp(TObject *lines) {
    // Anything that is not a TStrings, nullptr included, is ignored. Assign goes through FAppHelp,
    // whose OnChange updates the store.
    if (auto *strings = dynamic_cast<TStrings *>(lines)) FAppHelp.Assign(strings);
}

void TContextHelpEx::ReplaceHelpLine(const std::wstring &oldLine, const std::wstring &newLine) {
    // Only the first line that matches, ignoring case, is replaced, and the search stops there.
    for (int i = 0; i < FAppHelp.Count(); ++i)
        if (SameText(FAppHelp.Get(i), oldLine)) {
            FAppHelp.Put(i, newLine);
            return;
        }
}

void TContextHelpEx::Loaded() {
    TComponent::Loaded();
    // Changes made during loading were skipped by AppHelpChanged, so the block is written here
    // once.
    UpdateStore();
    TCustomForm *form = OwnerForm();
    // F1 is hooked only when Loaded runs with an owner form and ShowContextHelp on; switching the
    // property on later adds no hook. The FFormHook check stops a second Loaded from hooking
    // twice.
    if (!form || !FShowContextHelp || FFormHook) return;
    FFormHook = std::make_unique<TMyControlMessageInterceptor>(nullptr);
    FFormHook->OnWindowProc = [this](TObject *sender, TMessage &message, bool &handled,
                                     const TWndMethod &original) {
        FormMessage(sender, message, handled, original);
    };
    FFormHook->SetTargetControl(form);
    // Only hooked components are listed, so the menu handler only finds components that answer F1.
    FormHelps().push_back(this);
    InstallMenuHelp();
}

TCustomForm *TContextHelpEx::OwnerForm() const {
    return dynamic_cast<TCustomForm *>(Owner());
}

void TContextHelpEx::ShowTopic(const std::wstring &topic, bool windowMode,
                               const std::wstring &context) {
    if (!topic.empty()) ShowHelpTopic(topic, NoHelpPoint, windowMode, context, false);
}

void TContextHelpEx::ShowMainHelp() {
    ShowTopic(L"!App", true, L"");
}

void TContextHelpEx::ShowOptionsHelp() {
    ShowTopic(L"!App.Dialogs.Options", true, L"");
}

void TContextHelpEx::ShowFormHelp() {
    // Acts as F1 on the form itself, with the popup placed at the centre of its client area.
    if (TCustomForm *form = OwnerForm()) ShowControlHelp(form, ClientCentre(form));
}

void TContextHelpEx::ShowControlHelp(TWinControl *control, POINT point) {
    std::wstring topic = GetControlTopic(control);
    // The topic opens as a popup at point (windowMode false), with the component's context
    // reference passed along.
    if (!topic.empty()) ShowHelpTopic(topic, point, false, GetContextTopic(control), false);
}

std::wstring TContextHelpEx::GetContextTopic(TComponent *component) {
    // requireRef skips plain help texts. Without a reference, the owner's control topic is used,
    // which is empty when the owner is not a control (a data module, for instance).
    std::wstring topic = GetHintTopic(component, component, true);
    return topic.empty() ? GetControlTopic(Owner()) : topic;
}

void TContextHelpEx::PostOpenContext(const std::wstring &topic, const std::wstring &context) {
    TCustomForm *form = OwnerForm();
    if (!form) return;
    HWND wnd = form->Handle();
    // The menu loop ends first, so that the help opens after the menu has closed.
    CancelMenuModes(wnd, false);
    // A later post overwrites a topic still waiting, so only the most recent menu F1 is shown.
    FPendingTopic = topic;
    FPendingContext = context;
    PostMessageW(wnd, OpenContextMessage(), 0, 0);
}

// F1 on the form never goes further (a held Shift, or ShowContextHelp off since, shows nothing).
void TContextHelpEx::FormMessage(TObject *, TMessage &message, bool &handled, const TWndMethod &) {
    if (message.Msg == WM_HELP) {
        // WM_HELP is always marked handled. Result becomes 1 only when help is actually answered,
        // that is, with ShowContextHelp on, Shift up and a HELPINFO present.
        handled = true;
        message.Result = 0;
        if (!FShowContextHelp || GetKeyState(VK_SHIFT) < 0 || !message.LParam) return;
        if (OnHelp) OnHelp(nullptr);
        AnswerHelp(*reinterpret_cast<const HELPINFO *>(message.LParam));
        message.Result = 1;
    } else if (message.Msg == OpenContextMessage()) {
        handled = true;
        message.Result = 0;
        // Registered messages reach any window, from any program: only the one that a menu's
        // F1 posted finds a topic waiting, and it takes the topic along.
        const std::wstring topic = std::exchange(FPendingTopic, std::wstring());
        const std::wstring context = std::exchange(FPendingContext, std::wstring());
        // A second delivery of the message finds both fields already emptied by exchange and shows
        // nothing.
        if (!topic.empty()) ShowHelpTopic(topic, NoHelpPoint, true, context, false);
    }
}

std::wstring TContextHelpEx::GetMenuItemTopic(TMenuItem *item, TMenu *menu) {
    for (TMenuItem *i = item; i; i = i->Parent())
        if (!i->Hint().empty() && i->Hint()[0] == L'!') return ShortHint(i->Hint());
    // A TMyPopupMenu answers even with an empty reference, so OnNeedMenuItemContext is never asked
    // for its items.
    if (auto *popup = dynamic_cast<TMyPopupMenu *>(menu)) return popup->HelpContextEx();
    std::wstring context;
    if (OnNeedMenuItemContext) OnNeedMenuItemContext(this, item, menu, context);
    return context;
}

std::wstring TContextHelpEx::GetMenuTopic(TMenu *menu, UINT_PTR id, bool byCommand) {
    if (!menu) return {};
    auto *popup = dynamic_cast<TPopupMenu *>(menu);
    // When the id is the popup's own handle rather than a submenu's, the control the popup was
    // shown for supplies the topic, read from its hint's part for the popup's name.
    if (!byCommand && popup && popup->HandleAllocated() &&
        id == reinterpret_cast<UINT_PTR>(popup->Handle()))
        return GetHintTopic(popup->PopupComponent(), popup, false);
    TMenuItem *item = menu->FindItem(id, byCommand ? fkCommand : fkHandle);
    return item ? GetMenuItemTopic(item, menu) : std::wstring();
}

bool TContextHelpEx::MenuItemHelp(TMenuItem *item, TMenu *menu) {
    if (!FShowContextHelp) return false;
    std::wstring topic = GetMenuItemTopic(item, menu);
    // The fallbacks are the owner's hint part for the item's name, then the owner's control topic.
    if (topic.empty()) topic = GetHintTopic(Owner(), item, false);
    if (topic.empty()) topic = GetControlTopic(Owner());
    PostOpenContext(topic, GetControlTopic(Owner()));
    // True even when every fallback is empty; the posted message then finds no topic and shows
    // nothing.
    return true;
}

void TContextHelpEx::AnswerHelp(const HELPINFO &info) {
    TCustomForm *form = OwnerForm();
    if (info.iContextType == HELPINFO_WINDOW) {
        TWinControl *control = nullptr;
        // A child window of no control of ours (the edit of a combo box) stands for its parent.
        for (auto wnd = static_cast<HWND>(info.hItemHandle); wnd && !control;
             wnd = (GetWindowLongW(wnd, GWL_STYLE) & WS_CHILD) ? GetParent(wnd) : nullptr)
            control = TWinControl::FindControl(wnd);
        // The loop stops at the first window that maps to a control, or at a top-level window;
        // with no control found, no help is shown.
        if (control) ShowControlHelp(control, ClientCentre(control));
        return;
    }
    // A menu of the form: its bar first, by command and by submenu, then its popup menu.
    TMenu *bar = form->Menu();
    TMenu *popup = form->PopupMenu();
    const auto command = static_cast<UINT_PTR>(info.iCtrlId);
    const auto handle = reinterpret_cast<UINT_PTR>(info.hItemHandle);
    std::wstring topic;
    // The search order is: bar by command, bar by submenu handle, popup by command, then popup by
    // handle. A null menu yields empty from GetMenuTopic.
    for (TMenu *menu : {bar, popup}) {
        if (topic.empty()) topic = GetMenuTopic(menu, command, true);
        if (topic.empty()) topic = GetMenuTopic(menu, handle, false);
    }
    if (topic.empty()) topic = GetControlTopic(form);
    if (!topic.empty()) PostOpenContext(topic, GetControlTopic(form));
}

void TContextHelpEx::AppHelpChanged(TObject *) {
    // While loading, updates are skipped, and Loaded writes the block once at the end.
    if (!(ComponentState() & csLoading)) UpdateStore();
}

int TContextHelpEx::RemoveFromStore() {
    TStringList &store = GlobalHelpTopics();
    int lowest = -1;
    // Walking downward keeps Delete from shifting indices not yet visited, and the last match
    // found is the lowest. For a block at 4..6, the result is 4.
    for (int i = store.Count() - 1; i >= 0; --i)
        if (store.GetObject(i) == this) {
            store.Delete(i);
            lowest = i;
        }
    return lowest;
}

void TContextHelpEx::UpdateStore() {
    TStringList &store = GlobalHelpTopics();
    store.BeginUpdate();
    int at = RemoveFromStore();
    // Re-inserting at the old index keeps the block in place; a component with no earlier lines
    // appends. For example, an old block at 4..6 replaced by two lines lands at 4 and 5.
    if (at < 0) at = store.Count();
    for (int i = 0; i < FAppHelp.Count(); ++i)
        store.InsertObject(at + i, FAppHelp.Get(i), this);
    store.EndUpdate();
}
