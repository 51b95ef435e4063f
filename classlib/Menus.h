// Menus: trees of menu items, a form's menu bar and popup menus. The system's menus (HMENU)
// are built from the trees when first needed and rebuilt whenever an item changes.
#pragma once

#include "classlib/ActnList.h"
#include "classlib/Controls.h"
#include "classlib/ImageList.h"
#include "classlib/ShortCuts.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class TMenu;
class TMenuActionLink;

// An item put where it cannot go: into a second menu, into itself, or at an index outside
// the submenu.
class EMenuError : public Exception {
public:
    using Exception::Exception;
};

enum TMenuBreak { mbNone, mbBreak, mbBarBreak };
// Automatic hot keys and line reduction of one item's submenu: on, off, or as its parent has it.
enum TMenuItemAutoFlag { maAutomatic, maManual, maParent };
using TMenuAutoFlag = TMenuItemAutoFlag; // a whole menu takes maAutomatic or maManual
enum TFindItemKind { fkCommand, fkHandle, fkShortCut };

// One menu entry and, with items of its own, its submenu. An item frees the items of its
// submenu; its owner (a form, a menu or another item) frees it otherwise. A caption of "-"
// makes a separator line. Each item has a command id of its own from the program's pool
// (CommandIds.h), never one the dialog manager sends for Enter or Esc.
class TMenuItem : public TComponent {
    DECLARE_CLASS_INFO
public:
    explicit TMenuItem(TComponent *owner);
    ~TMenuItem() override;

    int Count() const { return static_cast<int>(FItems.size()); }
    TMenuItem *Items(int index) const { return FItems.at(static_cast<size_t>(index)); }
    TMenuItem *Parent() const { return FParent; }
    int IndexOf(const TMenuItem *item) const;
    int MenuIndex() const { return FParent ? FParent->IndexOf(this) : -1; }
    // Appends or inserts an item that has no parent yet.
    void Add(TMenuItem *item);
    void Insert(int index, TMenuItem *item);
    // Takes an item out of the submenu without freeing it.
    void Remove(TMenuItem *item);
    // Frees one item or all items of the submenu.
    void Delete(int index);
    void Clear();
    // The menu the tree belongs to (nullptr while the item hangs in no menu).
    TMenu *GetParentMenu() const;

    UINT Command() const { return FCommand; }
    // The submenu's system menu, made (with its items) on first use.
    HMENU Handle();
    bool HandleAllocated() const { return FHandle != nullptr; }
    bool IsLine() const { return FCaption == L"-"; }

    const std::wstring &Caption() const { return FCaption; }
    void SetCaption(const std::wstring &value);
    TShortCut ShortCut() const { return FShortCut; }
    void SetShortCut(TShortCut value);
    bool Checked() const { return FChecked; }
    // Checking a radio item of a group (GroupIndex above 0) unchecks the others of the group.
    void SetChecked(bool value);
    bool RadioItem() const { return FRadioItem; }
    void SetRadioItem(bool value);
    int GroupIndex() const { return FGroupIndex; }
    void SetGroupIndex(int value);
    bool AutoCheck() const { return FAutoCheck; }
    void SetAutoCheck(bool value);
    // The item that a double click on the owner of the menu stands for; one per submenu.
    bool Default() const { return FDefault; }
    void SetDefault(bool value);
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool value);
    bool Visible() const { return FVisible; }
    void SetVisible(bool value);
    TMenuBreak Break() const { return FBreak; }
    void SetBreak(TMenuBreak value);
    int ImageIndex() const { return FImageIndex; }
    void SetImageIndex(int value);
    // The images of the submenu's items (the menu's Images when none); an item shows the image
    // of its ImageIndex in front of its caption.
    TCustomImageList *SubMenuImages() const { return FSubMenuImages; }
    void SetSubMenuImages(TCustomImageList *value);
    // The image list the item's image comes from (nullptr when it shows none).
    TCustomImageList *ImageSource() const;
    const std::wstring &Hint() const { return FHint; }
    void SetHint(const std::wstring &value) { FHint = value; }
    int HelpContext() const { return FHelpContext; }
    void SetHelpContext(int value) { FHelpContext = value; }
    // Kept and copied; the layer adds no hot keys to captions by itself.
    TMenuItemAutoFlag AutoHotkeys() const { return FAutoHotkeys; }
    void SetAutoHotkeys(TMenuItemAutoFlag value) { FAutoHotkeys = value; }
    // Whether separators that would stand first, last or twice in a row in the submenu are
    // left out.
    TMenuItemAutoFlag AutoLineReduction() const { return FAutoLineReduction; }
    void SetAutoLineReduction(TMenuItemAutoFlag value);

    // The action whose caption, states and shortcut the item shows and which its click runs.
    TBasicAction *Action() const;
    void SetAction(TBasicAction *value);
    TMenuActionLink *ActionLink() const { return FActionLink.get(); }

    // What choosing the item does: AutoCheck toggles the check mark; then OnClick runs, or
    // the action when there is no OnClick.
    virtual void Click();
    // Updates the actions of the submenu's items (before the submenu shows).
    void InitiateActions();

    TNotifyHandler OnClick;

protected:
    // Takes the action's values; with checkDefaults only where the item has its defaults.
    virtual void ActionChange(TBasicAction *sender, bool checkDefaults);
    void Notification(TComponent *component, TOperation operation) override;

private:
    friend class TMenu;
    void Changed();
    void RebuildHandle();
    void RebuildTree();
    void AppendTo(HMENU menu);
    void DestroyHandle() noexcept;
    bool ReducesLines() const;
    void RebuildReduction();
    TMenuItem *Root();

    std::vector<TMenuItem *> FItems;
    TMenuItem *FParent = nullptr;
    TMenu *FMenu = nullptr; // set on the root item of a menu only
    HMENU FHandle = nullptr;
    UINT FCommand;
    std::wstring FCaption;
    TShortCut FShortCut = scNone;
    bool FChecked = false;
    bool FRadioItem = false;
    int FGroupIndex = 0;
    bool FAutoCheck = false;
    bool FDefault = false;
    bool FEnabled = true;
    bool FVisible = true;
    TMenuBreak FBreak = mbNone;
    int FImageIndex = -1;
    TCustomImageList *FSubMenuImages = nullptr;
    std::unique_ptr<TChangeLink> FSubMenuImagesLink;
    std::wstring FHint;
    int FHelpContext = 0;
    TMenuItemAutoFlag FAutoHotkeys = maParent;
    TMenuItemAutoFlag FAutoLineReduction = maParent;
    std::unique_ptr<TMenuActionLink> FActionLink;
    bool FDestroying = false;
};

// The link between a menu item and its action: every property of the action.
class TMenuActionLink : public TClientActionLink<TMenuItem> {
public:
    using TClientActionLink::TClientActionLink;
};

// A tree of items under one root item (Items) with its system menu.
class TMenu : public TComponent {
    DECLARE_CLASS_INFO
public:
    explicit TMenu(TComponent *owner);
    ~TMenu() override;

    TMenuItem *Items() const { return FItems; }
    HMENU Handle() { return FItems->Handle(); }
    bool HandleAllocated() const { return FItems->HandleAllocated(); }
    // The images of the items (ImageIndex); a change of the list redraws the menu.
    TCustomImageList *Images() const { return FImages; }
    void SetImages(TCustomImageList *value);
    TMenuAutoFlag AutoHotkeys() const { return FAutoHotkeys; }
    void SetAutoHotkeys(TMenuAutoFlag value) { FAutoHotkeys = value; }
    TMenuAutoFlag AutoLineReduction() const { return FAutoLineReduction; }
    void SetAutoLineReduction(TMenuAutoFlag value);

    // The item with that command id, submenu handle or shortcut; nullptr when none.
    TMenuItem *FindItem(UINT_PTR value, TFindItemKind kind) const;
    // Clicks the enabled item with that shortcut (after updating its action); false when the
    // menu has none, so the key goes on.
    virtual bool IsShortCut(TShortCut shortCut);
    // Clicks the item of a WM_COMMAND; false when the id is not this menu's.
    bool DispatchCommand(UINT command);
    // Updates the actions of a submenu about to open (WM_INITMENUPOPUP); false when the
    // handle is not this menu's.
    bool DispatchPopup(HMENU submenu);
    // A shortcut handler of a form (TCustomForm::AddShortCutHandler) for a key-down message.
    void ShortCutFilter(TObject *sender, MSG &msg, bool &handled);

protected:
    // The system menu of the root item (a popup menu by default).
    virtual HMENU CreateRootHandle();
    // After the system menu of an item was rebuilt.
    virtual void MenuChanged(TMenuItem *) {}

    void Notification(TComponent *component, TOperation operation) override;

private:
    friend class TMenuItem;
    TMenuItem *FItems;
    TCustomImageList *FImages = nullptr;
    TChangeLink FImagesLink;
    TMenuAutoFlag FAutoHotkeys = maManual;
    TMenuAutoFlag FAutoLineReduction = maAutomatic;
};

// A form's menu bar; the form shows it (TCustomForm::SetMenu) and sends it the commands.
class TMainMenu : public TMenu {
    DECLARE_CLASS_INFO
public:
    using TMenu::TMenu;
    ~TMainMenu() override;
    // The window that shows the bar (set by the form).
    HWND WindowHandle() const { return FWindowHandle; }
    void SetWindowHandle(HWND value) { FWindowHandle = value; }

protected:
    HMENU CreateRootHandle() override;
    void MenuChanged(TMenuItem *source) override;

private:
    HWND FWindowHandle = nullptr;
};

// A menu that pops up at a point: the context menu of a control, the menu of a tray icon or of
// a drop-down button. Its owner window is one hidden window of the program (PopupListWindow).
class TPopupMenu : public TMenu {
    DECLARE_CLASS_INFO
public:
    explicit TPopupMenu(TComponent *owner);
    ~TPopupMenu() override;

    // Fires OnPopup, updates the items' actions, shows the menu with its top-left corner at
    // the screen point and waits for the user; then clicks the chosen item. Returns that item,
    // nullptr when none was chosen or its click freed it.
    TMenuItem *Popup(int x, int y);
    // Whether a right click on the owner of the menu shows it.
    bool AutoPopup() const { return FAutoPopup; }
    void SetAutoPopup(bool value) { FAutoPopup = value; }
    // What the menu was popped up for (a control, a tray icon); set by the caller of Popup.
    TComponent *PopupComponent() const { return FPopupComponent; }
    void SetPopupComponent(TComponent *value);
    POINT PopupPoint() const { return FPopupPoint; }
    // The popup menu being shown now, nullptr when none.
    static TPopupMenu *Current();

    TNotifyHandler OnPopup;

protected:
    virtual void DoPopup();
    void Notification(TComponent *component, TOperation operation) override;

private:
    bool FAutoPopup = true;
    TComponent *FPopupComponent = nullptr;
    POINT FPopupPoint{-1, -1};
};

// The hidden top-level window that owns every popup menu while it shows; made on first use.
HWND PopupListWindow();

// F1 on a menu item (Item; nullptr on the menu itself) of a popup menu or a form's menu bar
// (Sender): the help code answers it with its own topics and says true. When there is no
// handler or it says false, the first HelpContext from the item up its parents goes to
// Application->HelpContext.
using TMenuHelpEvent = std::function<bool(TObject *Sender, TMenuItem *Item)>;
void SetMenuHelpHandler(TMenuHelpEvent handler);
