// System-wide keyboard shortcuts (hot keys) that work while the program is hidden: each runs
// an action or a handler. The manager registers the enabled ones with the system and keeps the
// user's choices in the settings store; the configuration holds the copy the options page
// edits; the localizer translates their descriptions on every language switch.
#pragma once

#include "classlib/ActnList.h"
#include "classlib/Collection.h"
#include "classlib/HiddenWindow.h"
#include "classlib/ShortCuts.h"

#include <functional>
#include <map>
#include <memory>
#include <string>

// A shortcut the system would not register (another program holds the keys).
class EAppShortCutError : public Exception {
public:
    using Exception::Exception;
};

// "AppShortCuts.RegisterFailed=...": the message of EAppShortCutError, with the keys and the
// description for its two "%s".
extern const wchar_t *const AppShortCutsRegisterFailed;

// The system's hot-key modifiers (MOD_ALT 1, MOD_CONTROL 2, MOD_SHIFT 4, MOD_WIN 8) and the
// shortcut bits (scAlt, scCtrl, scShift, scWin); the key is the low byte.
TShortCut HotKeyToShortCut(UINT key, UINT modifiers);
void ShortCutToHotKey(TShortCut shortCut, UINT &key, UINT &modifiers);

// Where the user's choices are kept: "<Title>.Enabled" and "<Title>.ShortCut" of this section.
extern const wchar_t *const AppShortCutsSection;

class TAppShortCuts;

// One shortcut. Live ones (made with CreateForAction or CreateForHandler) belong to the
// manager and touch the system; copies (the options page's list) never do. Published: Title,
// Description, Enabled, ShortCut.
class TAppShortCut : public TCollectionItem {
    DECLARE_CLASS_INFO
public:
    explicit TAppShortCut(TCollection *collection);
    ~TAppShortCut() override;

    // A live shortcut in the manager's collection: the user's stored choice of Enabled and
    // ShortCut wins over the defaults given here; registered when enabled.
    // onLocalize (see SetOnLocalize) runs before the keys are registered, so that a report of
    // taken keys already shows the finished description.
    static TAppShortCut *CreateForAction(const std::wstring &title, bool enabled,
                                         TCustomAction *action, TShortCut shortCut,
                                         const std::wstring &description,
                                         TNotifyHandler onLocalize = nullptr);
    static TAppShortCut *CreateForHandler(const std::wstring &title, bool enabled,
                                          TNotifyHandler handler, TShortCut shortCut,
                                          const std::wstring &description,
                                          TNotifyHandler onLocalize = nullptr);

    // Handler, action, Enabled, Title, Description and ShortCut of another shortcut.
    void Assign(const TPersistent *source) override;

    // The identity ("AppOpen", "SyncNow") and the language key.
    const std::wstring &Title() const { return FTitle; }
    void SetTitle(const std::wstring &value) { FTitle = value; }
    // The shown text; "%s" stands for the product name until the localize handler puts it in.
    const std::wstring &Description() const { return FDescription; }
    void SetDescription(const std::wstring &value) { FDescription = value; }
    const std::wstring &DefaultDescription() const { return FDefaultDescription; }
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool value);
    TShortCut ShortCut() const { return FShortCut; }
    void SetShortCut(TShortCut value);
    // Stores both and registers again once; false when neither changed.
    bool SetEnabledAndShortCut(bool enabled, TShortCut shortCut);
    // The bound action; none once it was freed.
    TCustomAction *Action() const { return static_cast<TCustomAction *>(FActionLink->Action()); }
    const TNotifyHandler &Handler() const { return FHandler; }
    // Called after each translation of the description.
    void SetOnLocalize(TNotifyHandler handler) { FOnLocalize = std::move(handler); }
    const TNotifyHandler &OnLocalize() const { return FOnLocalize; }
    // "Win+0", "Ctrl+Shift+S".
    std::wstring GetShortCutText() const;

    bool Live() const { return FLive; }
    // Enabled and held by the system for this shortcut; an enabled live one that is not has
    // RegisterError (the system's error code) and was reported.
    bool Registered() const { return FRegistered; }
    DWORD RegisterError() const { return FRegisterError; }

    // Runs the action, else the handler (the hot key).
    void Execute();

protected:
    virtual void Register();
    virtual void Unregister();

private:
    friend class TAppShortCutsManager;
    void Init();
    void Reregister();

    std::wstring FTitle;
    std::wstring FDescription;
    std::wstring FDefaultDescription;
    bool FEnabled = true;
    TShortCut FShortCut = scNone;
    // The shortcut is a client of its action, so a freed action leaves it.
    std::unique_ptr<TBasicActionLink> FActionLink = std::make_unique<TBasicActionLink>();
    TNotifyHandler FHandler;
    TNotifyHandler FOnLocalize;
    bool FLive = false;
    bool FDestroying = false;
    bool FRegistered = false;
    DWORD FRegisterError = 0;
    int FHotKeyId = 0;
};

// The shortcuts of the manager or of an edited copy. OnUpdate runs after every change of an
// item (Item: that item) or of the whole list (Item: none).
class TAppShortCuts : public TCollection {
public:
    explicit TAppShortCuts(TPersistent *owner = nullptr);
    TAppShortCut *Items(int index) const {
        return static_cast<TAppShortCut *>(TCollection::Items(index));
    }
    TAppShortCut *Add() { return static_cast<TAppShortCut *>(TCollection::Add()); }
    // The shortcut of that title (letter case counts), none when there is none.
    TAppShortCut *FindByTitle(const std::wstring &title) const;

    std::function<void(TObject *Sender, TCollectionItem *Item)> OnUpdate;

protected:
    void Update(TCollectionItem *item) override;
};

// The live shortcuts, their registration with the system and their WM_HOTKEY.
class TAppShortCutsManager {
public:
    TAppShortCutsManager();
    ~TAppShortCutsManager();
    TAppShortCutsManager(const TAppShortCutsManager &) = delete;
    TAppShortCutsManager &operator=(const TAppShortCutsManager &) = delete;

    TAppShortCuts &ShortCuts() { return FShortCuts; }
    // The window that receives the hot keys (made on first use).
    HWND Handle();
    // Registers an enabled live shortcut (false when the system refused; it is reported);
    // unregisters one.
    bool RegisterShortCut(TAppShortCut *shortCut);
    void UnregisterShortCut(TAppShortCut *shortCut);

    // A shortcut the system refused. Unset, the refusal goes to the application's exception
    // handler as EAppShortCutError.
    std::function<void(TAppShortCutsManager &Sender, TAppShortCut *ShortCut, DWORD Error)>
        OnRegisterFailed;

private:
    bool HandleMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT &result);
    int NewHotKeyId() const;

    TAppShortCuts FShortCuts;
    std::unique_ptr<THiddenWindow> FWindow;
    std::map<int, TAppShortCut *> FHotKeys;
};

// The copy of the shortcuts that the options page edits.
class TAppShortCutsCfg {
public:
    TAppShortCuts &ShortCuts() { return FShortCuts; }
    // The copy := the live shortcuts.
    void LoadFromManager();
    void SetShortCuts(const TAppShortCuts &shortCuts);
    // Gives each live shortcut the copy's Enabled and ShortCut (by Title) and stores the
    // changed ones in the settings store.
    void Apply();

private:
    TAppShortCuts FShortCuts;
};

// The program's shortcuts objects, made on first use: configuration, manager, localizer (and
// freed in the reverse order at the end).
TAppShortCutsCfg &AppShortCutsCfg();
TAppShortCutsManager &AppShortCutsManager();
