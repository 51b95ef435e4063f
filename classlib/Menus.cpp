/*
 * Builds a tree of TMenuItem objects and mirrors it into system menus: each item with children has
 * an HMENU made on demand by Handle(), and that menu is rebuilt whole whenever a child is added or
 * removed, or Changed() reports that a child's look changed. TMenu holds the root item; TMainMenu
 * makes it a menu bar for a window, and TPopupMenu shows it with TrackPopupMenu while keeping a
 * stack of popups being shown. Commands, submenu openings, keys, help, hints and image drawing
 * arrive as window messages, are passed through MenuMessage (from a form's bar hooks or the hidden
 * popup owner window) and are resolved to items by FindItem. Free notifications clear pointers to
 * actions, image lists and components freed meanwhile.
 */
#include "Menus.h"

#include "classlib/Application.h"
#include "classlib/Canvas.h"
#include "classlib/CommandIds.h"
#include "classlib/HiddenWindow.h"
#include "classlib/SysUtils.h"

#include <algorithm>

namespace {

// Tells whether a component was freed while code that may free it ran.
class TFreeWatch : public TComponent {
public:
    // No owner; the watch lives on the stack and registers with watched, so its Notification hears
    // of the removal.
    explicit TFreeWatch(TComponent *watched) : TComponent(nullptr), FWatched(watched) {
        FreeNotification(watched);
    }
    bool Freed() const { return FFreed; }

protected:
    void Notification(TComponent *component, TOperation operation) override {
        TComponent::Notification(component, operation);
        // FWatched is only compared, never dereferenced, so a freed component is recognised
        // without being touched.
        if (operation == opRemove && component == FWatched) FFreed = true;
    }

private:
    TComponent *FWatched;
    bool FFreed = false;
};

// The popup menus being shown, innermost last.
std::vector<TPopupMenu *> &ShownPopups() {
    // Kept as a stack, since a popup can be shown while another one's loop runs.
    static std::vector<TPopupMenu *> shown;
    return shown;
}

const TEnumInfo &MenuBreakEnumInfo() {
    // The names follow the order of the enumerators they stand for.
    static const TEnumInfo info{{L"mbNone", L"mbBreak", L"mbBarBreak"}, 0};
    return info;
}

const TEnumInfo &MenuAutoFlagEnumInfo() {
    static const TEnumInfo info{{L"maAutomatic", L"maManual", L"maParent"}, 0};
    return info;
}

} // namespace

const TClassInfo &TMenuItem::StaticClassInfo() {
    static const TClassInfo info =
        TClassInfoBuilder<TMenuItem>(L"TMenuItem", TComponent::StaticClassInfo())
            .Object(L"Action", &TMenuItem::Action,
                    [](TMenuItem &item, TObject *value) {
                        // An object that is no action becomes nullptr.
                        item.SetAction(dynamic_cast<TBasicAction *>(value));
                    })
            .Enum(L"AutoHotkeys", MenuAutoFlagEnumInfo(), &TMenuItem::AutoHotkeys,
                  &TMenuItem::SetAutoHotkeys, maParent)
            .Enum(L"AutoLineReduction", MenuAutoFlagEnumInfo(), &TMenuItem::AutoLineReduction,
                  &TMenuItem::SetAutoLineReduction, maParent)
            .Enum(L"Break", MenuBreakEnumInfo(), &TMenuItem::Break, &TMenuItem::SetBreak, mbNone)
            .String(L"Caption", &TMenuItem::Caption, &TMenuItem::SetCaption)
            .Bool(L"Checked", &TMenuItem::Checked, &TMenuItem::SetChecked, false)
            .Bool(L"Default", &TMenuItem::Default, &TMenuItem::SetDefault, false)
            .Bool(L"Enabled", &TMenuItem::Enabled, &TMenuItem::SetEnabled, true)
            .Integer(L"GroupIndex", &TMenuItem::GroupIndex, &TMenuItem::SetGroupIndex, 0)
            .Integer(L"HelpContext", &TMenuItem::HelpContext, &TMenuItem::SetHelpContext, 0)
            .String(L"Hint", &TMenuItem::Hint, &TMenuItem::SetHint)
            .Integer(L"ImageIndex", &TMenuItem::ImageIndex, &TMenuItem::SetImageIndex, -1)
            .Bool(L"RadioItem", &TMenuItem::RadioItem, &TMenuItem::SetRadioItem, false)
            .Integer(L"ShortCut", &TMenuItem::ShortCut, &TMenuItem::SetShortCut, 0)
            .Bool(L"Visible", &TMenuItem::Visible, &TMenuItem::SetVisible, true)
            .Event(L"OnClick")
            .Build();
    return info;
}

// Each item gets its own command id, released in the destructor; FindItem looks items up by it.
TMenuItem::TMenuItem(TComponent *owner) : TComponent(owner), FCommand(AllocateCommandId()) {}

// The parent's system menu lets go of ours first, ours lets go of the submenus, then each
// item destroys its own: a system menu never destroys one that is still attached elsewhere.
TMenuItem::~TMenuItem() {
    // Makes RebuildHandle do nothing from here on, so children removing themselves during deletion
    // do not rebuild a menu being torn down.
    FDestroying = true;
    if (FParent) FParent->Remove(this);
    FActionLink.reset();
    DestroyHandle();
    // Each child's destructor removes it from FItems through Remove, so the loop shrinks and ends.
    while (!FItems.empty())
        delete FItems.back();
    ReleaseCommandId(FCommand);
}

int TMenuItem::IndexOf(const TMenuItem *item) const {
    auto it = std::find(FItems.begin(), FItems.end(), item);
    return it == FItems.end() ? -1 : static_cast<int>(it - FItems.begin());
}

void TMenuItem::Add(TMenuItem *item) {
    Insert(Count(), item);
}

// An item goes into one place only: not into a second parent, not as another menu's root, and not
// into itself or any item below it. Inserting A's grandparent into A walks A, its parent and the
// grandparent, and throws.
void TMenuItem::Insert(int index, TMenuItem *item) {
    if (!item || item->FParent || item->FMenu)
        throw EMenuError(L"A menu item can be inserted in one menu only");
    if (index < 0 || index > Count()) throw EMenuError(L"Menu index out of range");
    for (const TMenuItem *p = this; p; p = p->FParent)
        if (p == item) throw EMenuError(L"A menu item cannot be inserted into itself");
    FItems.insert(FItems.begin() + index, item);
    item->FParent = this;
    // The first child also needs the parent's entry for this item rebuilt, so that AppendTo
    // attaches a submenu.
    RebuildHandle();
    // The first item turns this entry of the parent into a submenu.
    if (FItems.size() == 1) Changed();
}

// An item that is not a child is ignored; a removed item is not deleted, and the caller keeps it.
void TMenuItem::Remove(TMenuItem *item) {
    int index = IndexOf(item);
    if (index < 0) return;
    FItems.erase(FItems.begin() + index);
    item->FParent = nullptr;
    RebuildHandle();
    if (FItems.empty()) Changed();
}

void TMenuItem::Delete(int index) {
    // at() throws on a bad index; the destructor takes the item out of FItems.
    delete FItems.at(static_cast<size_t>(index));
}

void TMenuItem::Clear() {
    while (!FItems.empty())
        delete FItems.back();
}

TMenuItem *TMenuItem::Root() {
    TMenuItem *item = this;
    while (item->FParent)
        item = item->FParent;
    return item;
}

TMenu *TMenuItem::GetParentMenu() const {
    // Only a root item has FMenu set (by TMenu's constructor), so the walk to the root finds the
    // menu.
    return const_cast<TMenuItem *>(this)->Root()->FMenu;
}

HMENU TMenuItem::Handle() {
    if (!FHandle) {
        // A root asks its menu (a bar for TMainMenu, a popup otherwise); other items make a popup.
        FHandle = FMenu ? FMenu->CreateRootHandle() : CreatePopupMenu();
        if (!FHandle) RaiseLastOSError();
        try {
            RebuildHandle();
        } catch (...) {
            // A handle that could not be filled is destroyed, so the next call starts over.
            DestroyHandle();
            throw;
        }
    }
    return FHandle;
}

// RemoveMenu detaches entries without destroying their submenus, which belong to the child items;
// DestroyMenu alone would take those along. Stops at the first failure rather than throwing.
void TMenuItem::DestroyHandle() noexcept {
    if (!FHandle) return;
    while (GetMenuItemCount(FHandle) > 0)
        if (!RemoveMenu(FHandle, 0, MF_BYPOSITION)) break;
    DestroyMenu(FHandle);
    FHandle = nullptr;
}

// The nearest item with its own setting decides; when all say maParent, the menu decides, and
// without a menu lines are reduced. An item with maParent under a parent with maManual keeps its
// lines.
bool TMenuItem::ReducesLines() const {
    for (const TMenuItem *item = this; item; item = item->FParent)
        if (item->FAutoLineReduction != maParent) return item->FAutoLineReduction == maAutomatic;
    TMenu *menu = GetParentMenu();
    return !menu || menu->AutoLineReduction() == maAutomatic;
}

// Nothing to do before Handle() has made a menu; every visible child is appended again in order.
void TMenuItem::RebuildHandle() {
    if (!FHandle || FDestroying) return;
    while (GetMenuItemCount(FHandle) > 0)
        if (!RemoveMenu(FHandle, 0, MF_BYPOSITION)) RaiseLastOSError();
    std::vector<TMenuItem *> shown;
    for (TMenuItem *item : FItems)
        if (item->FVisible) shown.push_back(item);
    // Drops leading, doubled and trailing lines: line, A, line, line, B, line gives A, line, B.
    if (ReducesLines()) {
        std::vector<TMenuItem *> reduced;
        for (TMenuItem *item : shown)
            if (!item->IsLine() || (!reduced.empty() && !reduced.back()->IsLine()))
                reduced.push_back(item);
        if (!reduced.empty() && reduced.back()->IsLine()) reduced.pop_back();
        shown.swap(reduced);
    }
    for (TMenuItem *item : shown)
        item->AppendTo(FHandle);
    // Tells the menu, so that a main menu can redraw its bar.
    if (TMenu *menu = GetParentMenu()) menu->MenuChanged(this);
}

void TMenuItem::AppendTo(HMENU menu) {
    MENUITEMINFOW mii{};
    mii.cbSize = sizeof(mii);
    mii.fMask = MIIM_ID | MIIM_FTYPE | MIIM_STATE;
    mii.wID = FCommand;
    // text must stay alive until InsertMenuItemW, as dwTypeData points into it.
    std::wstring text;
    if (IsLine())
        mii.fType = MFT_SEPARATOR;
    else {
        text = FCaption;
        // The bar of a main menu shows no shortcut texts.
        bool onBar = FParent && !FParent->FParent && dynamic_cast<TMainMenu *>(FParent->FMenu);
        if (FShortCut != scNone && !onBar)
            if (std::wstring keys = ShortCutToText(FShortCut); !keys.empty()) text += L'\t' + keys;
        mii.fMask |= MIIM_STRING;
        mii.dwTypeData = text.data();
        mii.fType = MFT_STRING | (FRadioItem ? MFT_RADIOCHECK : 0);
        mii.fState = (FChecked ? MFS_CHECKED : 0) | (FDefault ? MFS_DEFAULT : 0) |
                     (FEnabled ? 0 : MFS_GRAYED);
        if (!FItems.empty()) {
            mii.fMask |= MIIM_SUBMENU;
            // Handle() builds the child's submenu, and through its RebuildHandle those below it.
            mii.hSubMenu = Handle();
        }
        // The owner window draws the image (WM_MEASUREITEM, WM_DRAWITEM); the item data
        // names the item there.
        if (ImageSource()) {
            mii.fMask |= MIIM_BITMAP | MIIM_DATA;
            mii.hbmpItem = HBMMENU_CALLBACK;
            mii.dwItemData = FCommand;
        }
    }
    if (FBreak == mbBreak)
        mii.fType |= MFT_MENUBREAK;
    else if (FBreak == mbBarBreak)
        mii.fType |= MFT_MENUBARBREAK;
    if (!InsertMenuItemW(menu, static_cast<UINT>(GetMenuItemCount(menu)), TRUE, &mii))
        RaiseLastOSError();
}

void TMenuItem::Changed() {
    // An item's entry lives in its parent's menu, so the parent is rebuilt; a root has no parent
    // and no entry.
    if (FParent) FParent->RebuildHandle();
}

// Rebuilds a whole subtree, as after an image list change any item's image source may differ.
void TMenuItem::RebuildTree() {
    RebuildHandle();
    for (TMenuItem *child : FItems)
        child->RebuildTree();
}

TCustomImageList *TMenuItem::ImageSource() const {
    if (FImageIndex < 0 || IsLine()) return nullptr;
    // A parent's SubMenuImages take precedence over the menu's Images.
    if (FParent && FParent->FSubMenuImages) return FParent->FSubMenuImages;
    TMenu *menu = GetParentMenu();
    return menu ? menu->Images() : nullptr;
}

void TMenuItem::SetCaption(const std::wstring &value) {
    if (value == FCaption) return;
    FCaption = value;
    Changed();
}

void TMenuItem::SetShortCut(TShortCut value) {
    if (value == FShortCut) return;
    FShortCut = value;
    Changed();
}

void TMenuItem::SetChecked(bool value) {
    if (value == FChecked) return;
    FChecked = value;
    // Checking a radio item unchecks radio siblings with the same positive group index; their
    // fields are set directly, and the one Changed rebuilds the parent menu that shows them all.
    if (value && FRadioItem && FGroupIndex > 0 && FParent)
        for (TMenuItem *sibling : FParent->FItems)
            if (sibling != this && sibling->FRadioItem && sibling->FGroupIndex == FGroupIndex)
                sibling->FChecked = false;
    Changed();
}

void TMenuItem::SetRadioItem(bool value) {
    if (value == FRadioItem) return;
    FRadioItem = value;
    Changed();
}

void TMenuItem::SetGroupIndex(int value) {
    // Group index and AutoCheck show nowhere in the menu, so nothing is rebuilt.
    FGroupIndex = value;
}

void TMenuItem::SetAutoCheck(bool value) {
    FAutoCheck = value;
}

void TMenuItem::SetDefault(bool value) {
    if (value == FDefault) return;
    FDefault = value;
    // A submenu keeps one default item.
    if (value && FParent)
        for (TMenuItem *sibling : FParent->FItems)
            if (sibling != this) sibling->FDefault = false;
    Changed();
}

void TMenuItem::SetEnabled(bool value) {
    if (value == FEnabled) return;
    FEnabled = value;
    Changed();
}

void TMenuItem::SetVisible(bool value) {
    if (value == FVisible) return;
    FVisible = value;
    Changed();
}

void TMenuItem::SetBreak(TMenuBreak value) {
    if (value == FBreak) return;
    FBreak = value;
    Changed();
}

void TMenuItem::SetImageIndex(int value) {
    if (value == FImageIndex) return;
    FImageIndex = value;
    Changed();
}

// The free notification moves from the old list to the new one. The link is made once and rebuilds
// this submenu on changes; only direct children use these images, so RebuildTree is not needed.
void TMenuItem::SetSubMenuImages(TCustomImageList *value) {
    if (value == FSubMenuImages) return;
    if (FSubMenuImages) RemoveFreeNotification(FSubMenuImages);
    FSubMenuImages = value;
    if (value) {
        FreeNotification(value);
        if (!FSubMenuImagesLink) {
            FSubMenuImagesLink = std::make_unique<TChangeLink>();
            FSubMenuImagesLink->OnChange = [this](TObject *) { RebuildHandle(); };
        }
    }
    if (FSubMenuImagesLink) FSubMenuImagesLink->SetImages(value);
    RebuildHandle();
}

// Rebuilds the submenu and those below it that follow their parent's line reduction.
void TMenuItem::RebuildReduction() {
    RebuildHandle();
    for (TMenuItem *child : FItems)
        if (child->FAutoLineReduction == maParent) child->RebuildReduction();
}

void TMenuItem::SetAutoLineReduction(TMenuItemAutoFlag value) {
    if (value == FAutoLineReduction) return;
    FAutoLineReduction = value;
    RebuildReduction();
}

TBasicAction *TMenuItem::Action() const {
    return FActionLink ? FActionLink->Action() : nullptr;
}

void TMenuItem::SetAction(TBasicAction *value) {
    // ActionChange runs only when Attach reports a change; while loading, defaults are checked.
    if (TMenuActionLink::Attach(*this, FActionLink, value))
        ActionChange(value, (ComponentState() & csLoading) != 0);
}

void TMenuItem::ActionChange(TBasicAction *sender, bool checkDefaults) {
    TMenuActionLink::TakeValues(*this, sender, checkDefaults);
}

void TMenuItem::Notification(TComponent *component, TOperation operation) {
    TComponent::Notification(component, operation);
    if (operation != opRemove) return;
    TMenuActionLink::ActionFreed(FActionLink);
    // A freed image list has already left its link.
    if (FSubMenuImages && !FSubMenuImagesLink->Images()) {
        FSubMenuImages = nullptr;
        RebuildHandle();
    }
}

void TMenuItem::Click() {
    // AutoCheck toggles Checked unless the action link takes care of checking.
    if (FAutoCheck && !(FActionLink && FActionLink->IsAutoCheckLinked())) SetChecked(!FChecked);
    TMenuActionLink::Click(*this, OnClick, FActionLink.get());
}

void TMenuItem::InitiateActions() {
    // Walks a copy, since an action update may change the items; IndexOf skips those removed
    // meanwhile.
    for (TMenuItem *item : std::vector<TMenuItem *>(FItems))
        if (IndexOf(item) >= 0 && item->FActionLink) item->FActionLink->Update();
}

const TClassInfo &TMenu::StaticClassInfo() {
    static const TClassInfo info =
        TClassInfoBuilder<TMenu>(L"TMenu", TComponent::StaticClassInfo())
            .Enum(L"AutoHotkeys", MenuAutoFlagEnumInfo(), &TMenu::AutoHotkeys,
                  &TMenu::SetAutoHotkeys, maManual)
            .Enum(L"AutoLineReduction", MenuAutoFlagEnumInfo(), &TMenu::AutoLineReduction,
                  &TMenu::SetAutoLineReduction, maAutomatic)
            .Build();
    return info;
}

TMenu::TMenu(TComponent *owner) : TComponent(owner), FItems(new TMenuItem(this)) {
    // Marks the root, which GetParentMenu and AppendTo use.
    FItems->FMenu = this;
    FImagesLink.OnChange = [this](TObject *) { FItems->RebuildTree(); };
}

TMenu::~TMenu() {
    delete FItems;
}

void TMenu::SetImages(TCustomImageList *value) {
    if (value == FImages) return;
    if (FImages) RemoveFreeNotification(FImages);
    FImages = value;
    if (value) FreeNotification(value);
    FImagesLink.SetImages(value);
    // Every item's image source may have changed.
    FItems->RebuildTree();
}

void TMenu::Notification(TComponent *component, TOperation operation) {
    TComponent::Notification(component, operation);
    // A freed image list has already left its link.
    if (operation == opRemove && FImages && !FImagesLink.Images()) {
        FImages = nullptr;
        FItems->RebuildTree();
    }
}

void TMenu::ShortCutFilter(TObject *, MSG &msg, bool &handled) {
    // Leaves messages already handled by an earlier filter.
    if (!handled) handled = IsShortCut(ShortCutOfKeyMessage(msg));
}

void TMenu::SetAutoLineReduction(TMenuAutoFlag value) {
    if (value == FAutoLineReduction) return;
    FAutoLineReduction = value;
    FItems->RebuildReduction();
}

HMENU TMenu::CreateRootHandle() {
    // Popup menus; TMainMenu makes a bar instead.
    return CreatePopupMenu();
}

TMenuItem *TMenu::FindItem(UINT_PTR value, TFindItemKind kind) const {
    // Depth-first, in menu order, without the root: children are pushed reversed so the first pops
    // first. Root [A [A1], B] is searched A, A1, B.
    std::vector<TMenuItem *> pending(FItems->FItems.rbegin(), FItems->FItems.rend());
    while (!pending.empty()) {
        TMenuItem *item = pending.back();
        pending.pop_back();
        bool match = false;
        switch (kind) {
        case fkCommand:
            match = item->FCommand == value;
            break;
        case fkHandle:
            match = item->FHandle && reinterpret_cast<UINT_PTR>(item->FHandle) == value;
            break;
        case fkShortCut:
            // scNone never matches, so items without a shortcut do not answer for 0.
            match = value != scNone && item->FShortCut == value;
            break;
        }
        if (match) return item;
        pending.insert(pending.end(), item->FItems.rbegin(), item->FItems.rend());
    }
    return nullptr;
}

bool TMenu::IsShortCut(TShortCut shortCut) {
    TMenuItem *item = FindItem(shortCut, fkShortCut);
    if (!item) return false;
    std::vector<TMenuItem *> chain;
    // Collects the path from the top entry down to the item, without the root.
    for (TMenuItem *i = item; i && i != FItems; i = i->FParent)
        chain.insert(chain.begin(), i);
    // Outermost first: a disabled submenu disables its items' keys.
    for (TMenuItem *i : chain) {
        // Each action is updated before Enabled is read, so the test sees the current state.
        if (i->FActionLink) i->FActionLink->Update();
        if (!i->Enabled()) return false;
    }
    item->Click();
    return true;
}

bool TMenu::DispatchCommand(UINT command) {
    TMenuItem *item = FindItem(command, fkCommand);
    if (!item) return false;
    // A disabled item is not clicked, but the command still counts as handled.
    if (item->Enabled()) item->Click();
    return true;
}

bool TMenu::DispatchPopup(HMENU submenu) {
    // The root's own handle is tested first, because FindItem does not search the root.
    TMenuItem *item = submenu == FItems->FHandle
                          ? FItems
                          : FindItem(reinterpret_cast<UINT_PTR>(submenu), fkHandle);
    if (!item) return false;
    item->InitiateActions();
    return true;
}

const TClassInfo &TMainMenu::StaticClassInfo() {
    static const TClassInfo info =
        TClassInfoBuilder<TMainMenu>(L"TMainMenu", TMenu::StaticClassInfo()).Build();
    return info;
}

// A window destroys the menu it shows: the bar is taken off a window that outlives it.
TMainMenu::~TMainMenu() {
    // The bar is taken off only when the window still exists and still shows this bar.
    if (FWindowHandle && HandleAllocated() && IsWindow(FWindowHandle) &&
        GetMenu(FWindowHandle) == Handle())
        SetMenu(FWindowHandle, nullptr);
    FWindowHandle = nullptr;
}

HMENU TMainMenu::CreateRootHandle() {
    return CreateMenu();
}

void TMainMenu::MenuChanged(TMenuItem *source) {
    // Only a change of the root, whose entries make the bar, redraws it.
    if (FWindowHandle && source == Items()) DrawMenuBar(FWindowHandle);
}

const TClassInfo &TPopupMenu::StaticClassInfo() {
    static const TClassInfo info =
        TClassInfoBuilder<TPopupMenu>(L"TPopupMenu", TMenu::StaticClassInfo())
            .Bool(L"AutoPopup", &TPopupMenu::AutoPopup, &TPopupMenu::SetAutoPopup, true)
            .Event(L"OnPopup")
            .Build();
    return info;
}

TPopupMenu::TPopupMenu(TComponent *owner) : TMenu(owner) {}

// A menu freed while it shows (by a timer's handler) ends the menu loop first.
TPopupMenu::~TPopupMenu() {
    auto &shown = ShownPopups();
    if (std::find(shown.begin(), shown.end(), this) != shown.end()) {
        shown.erase(std::remove(shown.begin(), shown.end(), this), shown.end());
        // EndMenu ends the system menu loop; Popup sees its watch report the menu freed and
        // returns without touching it.
        EndMenu();
    }
}

TPopupMenu *TPopupMenu::Current() {
    return ShownPopups().empty() ? nullptr : ShownPopups().back();
}

void TPopupMenu::SetPopupComponent(TComponent *value) {
    if (value == FPopupComponent) return;
    if (FPopupComponent) RemoveFreeNotification(FPopupComponent);
    FPopupComponent = value;
    if (value) FreeNotification(value);
}

void TPopupMenu::Notification(TComponent *component, TOperation operation) {
    TMenu::Notification(component, operation);
    if (operation == opRemove && component == FPopupComponent) FPopupComponent = nullptr;
}

void TPopupMenu::DoPopup() {
    if (OnPopup) OnPopup(this);
}

TMenuItem *TPopupMenu::Popup(int x, int y) {
    // OnPopup runs before the actions are updated and the handle is built, so it can change the
    // items.
    FPopupPoint = {x, y};
    DoPopup();
    Items()->InitiateActions();
    HMENU menu = Handle();
    HWND owner = PopupListWindow();
    TFreeWatch self(this);
    ShownPopups().push_back(this);
    // TPM_RETURNCMD makes TrackPopupMenu return the chosen id, 0 for none, instead of posting
    // WM_COMMAND.
    UINT command = static_cast<UINT>(
        TrackPopupMenu(menu, TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RIGHTBUTTON | TPM_RETURNCMD, x, y,
                       0, owner, nullptr));
    // The menu was freed during the loop; nothing of it may be touched.
    if (self.Freed()) return nullptr;
    auto &shown = ShownPopups();
    shown.erase(std::remove(shown.begin(), shown.end(), this), shown.end());
    TMenuItem *item = command ? FindItem(command, fkCommand) : nullptr;
    if (!item) return nullptr;
    TFreeWatch chosen(item);
    // The item may free itself in its click, and then nullptr is returned.
    item->Click();
    return chosen.Freed() ? nullptr : item;
}

namespace {

TMenuHelpEvent &MenuHelpHandler() {
    static TMenuHelpEvent handler;
    return handler;
}

// F1 on an item of menu: the help code's handler, else the item's (or a parent's) context.
void MenuItemHelp(TMenu *menu, const HELPINFO *info) {
    // An entry with a command is found by id; a submenu entry by its handle.
    TMenuItem *item = menu->FindItem(static_cast<UINT>(info->iCtrlId), fkCommand);
    if (!item) item = menu->FindItem(reinterpret_cast<UINT_PTR>(info->hItemHandle), fkHandle);
    // A handler that returns true ends the help.
    if (const TMenuHelpEvent &handler = MenuHelpHandler(); handler && handler(menu, item)) return;
    for (TMenuItem *i = item; i; i = i->Parent())
        if (i->HelpContext() != 0) {
            Application->HelpContext(i->HelpContext());
            return;
        }
}

TMenuItem *ItemOfData(TMenu *menu, ULONG_PTR data) {
    // The data is the command id AppendTo placed in dwItemData.
    return menu ? menu->FindItem(static_cast<UINT>(data), fkCommand) : nullptr;
}

// The system draws menus at the screen's scale; the images follow it.
SIZE MenuImageSize(TCustomImageList *images) {
    return images->SizeAt(Screen->PixelsPerInch());
}

// The image in front of an item's caption, which the menu leaves to its owner window.
bool MeasureItemImage(TMenu *menu, MEASUREITEMSTRUCT *mis) {
    TMenuItem *item = ItemOfData(menu, mis->itemData);
    TCustomImageList *images = item ? item->ImageSource() : nullptr;
    if (!images) return false;
    const SIZE size = MenuImageSize(images);
    mis->itemWidth = static_cast<UINT>(size.cx);
    mis->itemHeight = static_cast<UINT>(size.cy);
    return true;
}

bool DrawItemImage(TMenu *menu, const DRAWITEMSTRUCT *dis) {
    TMenuItem *item = ItemOfData(menu, dis->itemData);
    TCustomImageList *images = item ? item->ImageSource() : nullptr;
    if (!images) return false;
    TCanvas canvas(dis->hDC);
    const SIZE size = MenuImageSize(images);
    const int left = dis->rcItem.left;
    // Centred vertically: a 16 pixel image in a row from 0 to 24 starts at 4.
    const int top = dis->rcItem.top + (dis->rcItem.bottom - dis->rcItem.top - size.cy) / 2;
    images->DrawSized(canvas, {left, top, left + size.cx, top + size.cy}, item->ImageIndex(),
                      item->Enabled() && !(dis->itemState & ODS_GRAYED));
    return true;
}

std::wstring SelectedItemHint(TMenu *menu, WPARAM wp, LPARAM lp) {
    const UINT flags = HIWORD(wp);
    const auto handle = reinterpret_cast<HMENU>(lp);
    if (flags == 0xFFFF && !handle) return {};
    TMenuItem *item = nullptr;
    // For a submenu entry LOWORD is its position in handle; otherwise it is the command id, and
    // separators have no hint.
    if (flags & MF_POPUP) {
        if (HMENU sub = GetSubMenu(handle, LOWORD(wp)))
            item = menu->FindItem(reinterpret_cast<UINT_PTR>(sub), fkHandle);
    } else if (!(flags & MF_SEPARATOR)) {
        item = menu->FindItem(LOWORD(wp), fkCommand);
    }
    return item ? item->Hint() : std::wstring();
}

// The menu messages of a menu's owner window, for the popup menu showing or a form's bar.
bool MenuMessage(TMenu *menu, UINT msg, WPARAM wp, LPARAM lp, LRESULT &result) {
    if (!menu) return false;
    switch (msg) {
    case WM_COMMAND:
        result = 0;
        // HIWORD 0 comes from menus and 1 from accelerators; other values are control
        // notifications.
        return HIWORD(wp) <= 1 && menu->DispatchCommand(LOWORD(wp));
    case WM_INITMENUPOPUP:
        result = 0;
        return menu->DispatchPopup(reinterpret_cast<HMENU>(wp));
    case WM_HELP:
        MenuItemHelp(menu, reinterpret_cast<const HELPINFO *>(lp));
        result = TRUE;
        return true;
    case WM_MENUSELECT:
        // The selected item's hint is the application's while the menu is open, for the
        // status bars that show it; a closed menu (0xFFFF without a menu) takes it away.
        Application->SetHint(LongHintOf(SelectedItemHint(menu, wp, lp)));
        result = 0;
        return true;
    case WM_MEASUREITEM:
        result = TRUE;
        // Handled only for items with an image source; others go on to the window.
        return MeasureItemImage(menu, reinterpret_cast<MEASUREITEMSTRUCT *>(lp));
    case WM_DRAWITEM:
        result = TRUE;
        return DrawItemImage(menu, reinterpret_cast<const DRAWITEMSTRUCT *>(lp));
    default:
        return false;
    }
}

// Lets the hidden window answer only menu messages; WM_COMMAND is not among them, since
// TPM_RETURNCMD delivers the choice as the return value.
bool IsMenuOwnerMessage(UINT msg, LPARAM lp) {
    switch (msg) {
    case WM_INITMENUPOPUP:
    case WM_MENUSELECT:
        return true;
    case WM_HELP:
        return reinterpret_cast<const HELPINFO *>(lp)->iContextType == HELPINFO_MENUITEM;
    case WM_MEASUREITEM:
        return reinterpret_cast<const MEASUREITEMSTRUCT *>(lp)->CtlType == ODT_MENU;
    case WM_DRAWITEM:
        return reinterpret_cast<const DRAWITEMSTRUCT *>(lp)->CtlType == ODT_MENU;
    default:
        return false;
    }
}

// The hooks through which controls show popup menus, hand them keys and pass on the menu
// messages of a form's bar.
[[maybe_unused]] const bool HooksInstalled = [] {
    // Runs once while the program starts, handing these lambdas to SetMenuHooks.
    TMenuHooks hooks;
    hooks.PopupMenuComponent = [](TPopupMenu *menu) -> TComponent * { return menu; };
    hooks.Popup = [](TPopupMenu *menu, TWinControl *control, POINT pos) {
        // With AutoPopup off the hook reports false and shows nothing.
        if (!menu->AutoPopup()) return false;
        menu->SetPopupComponent(control);
        menu->Popup(pos.x, pos.y);
        return true;
    };
    hooks.IsShortCut = [](TPopupMenu *menu, MSG &msg) {
        return menu->IsShortCut(ShortCutOfKeyMessage(msg));
    };
    hooks.MenuMessage = [](TWinControl *receiver, UINT msg, WPARAM wp, LPARAM lp, LRESULT &result) {
        // Only forms have a menu bar; for them, the messages go to the menu they show.
        auto *form = dynamic_cast<TCustomForm *>(receiver);
        return form && MenuMessage(form->Menu(), msg, wp, lp, result);
    };
    SetMenuHooks(hooks);
    return true;
}();

} // namespace

HWND PopupListWindow() {
    // Made once and never freed; it owns each popup's loop and passes menu messages to the
    // innermost popup shown.
    static THiddenWindow *window = new THiddenWindow(
        [](UINT msg, WPARAM wp, LPARAM lp, LRESULT &result) {
            return IsMenuOwnerMessage(msg, lp) &&
                   MenuMessage(TPopupMenu::Current(), msg, wp, lp, result);
        },
        // Top-level (not message-only): the system's menu loop needs a real owner window.
        THiddenWindowKind::TopLevel);
    return window->Handle();
}

void SetMenuHelpHandler(TMenuHelpEvent handler) {
    // Replaces the handler MenuItemHelp asks first; an empty one leaves help to the items'
    // contexts.
    MenuHelpHandler() = std::move(handler);
}
