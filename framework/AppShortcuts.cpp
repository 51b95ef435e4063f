/*
 * Turns the program's keyboard shortcuts into system-wide hot keys. CreateForAction and
 * CreateForHandler add each shortcut to the manager's collection, read the user's stored choice
 * from AppIni and register its keys. The manager owns a hidden window that receives WM_HOTKEY,
 * maps the hot key id back to its shortcut and runs that shortcut's action or handler.
 * TAppShortCutsCfg holds an edited copy, and Apply pushes each changed entry onto the live
 * shortcut with the same title and stores it. The configuration, the manager and a language
 * listener all live in one function-local static that is created on first use.
 */
#include "AppShortcuts.h"

#include "classlib/Application.h"
#include "foundation/AppIni.h"
#include "foundation/LanguageConsts.h"
#include "foundation/Localizer.h"
#include "foundation/StrUtilsEx.h"

#include <array>

const wchar_t *const AppShortCutsRegisterFailed =
    L"AppShortCuts.RegisterFailed=The keyboard shortcut %s (%s) could not be set up. Another "
    L"program may use these keys: choose other keys on the Keyboard page of the options.";
const wchar_t *const AppShortCutsSection = L"KeyboardShortcuts";

namespace {

// Runs during static initialization, so the failure message can be translated before any shortcut
// registers.
const bool ConstantsRegistered = [] {
    RegisterLanguageConstants({AppShortCutsRegisterFailed});
    return true;
}();

// Ids of hot keys an application may choose.
constexpr int MaxHotKeyId = 0xBFFF;

// Pairs a RegisterHotKey modifier flag with the matching shortcut bit; the table below serves both
// conversion directions.
struct TModifierBit {
    UINT Modifier;
    TShortCut Bit;
};
constexpr std::array<TModifierBit, 4> ModifierBits{
    {{MOD_ALT, scAlt}, {MOD_CONTROL, scCtrl}, {MOD_SHIFT, scShift}, {MOD_WIN, scWin}}};

// The key is the title after the section name, and the default description follows "=". Example:
// title "Open" with default "Open file" gives "KeyboardShortcuts.Open=Open file".
std::wstring LanguageConstant(const TAppShortCut &s) {
    return L"KeyboardShortcuts." + s.Title() + L"=" + s.DefaultDescription();
}

// Re-translates the live shortcuts' descriptions after every switch of the language.
class TAppShortCutsLocalizer : public TObject {
public:
    // The same handler is added here and removed in the destructor, so the listener lives exactly
    // as long as this object.
    TAppShortCutsLocalizer() { AddLanguageChangeListener(TNotifyEvent(this, &Self::Localize)); }
    ~TAppShortCutsLocalizer() override {
        RemoveLanguageChangeListener(TNotifyEvent(this, &Self::Localize));
    }

private:
    using Self = TAppShortCutsLocalizer;
    void Localize(TObject *) {
        TAppShortCuts &list = AppShortCutsManager().ShortCuts();
        for (int i = 0; i < list.Count(); ++i) {
            TAppShortCut *s = list.Items(i);
            s->SetDescription(GetLocalizedText(LanguageConstant(*s)));
            // The shortcut's own OnLocalize runs after the new description is set, so it sees the
            // translated text.
            if (s->OnLocalize()) s->OnLocalize()(s);
        }
    }
};

// Members are built in declaration order and destroyed in reverse, so the localizer stops
// listening before the manager's shortcuts go.
struct TAppShortCutsGlobals {
    TAppShortCutsCfg Cfg;
    TAppShortCutsManager Manager;
    TAppShortCutsLocalizer Localizer;
};

TAppShortCutsGlobals &Globals() {
    static TAppShortCutsGlobals globals;
    return globals;
}

} // namespace

TShortCut HotKeyToShortCut(UINT key, UINT modifiers) {
    // The low byte holds the key. Example: key 0x41 with MOD_CONTROL | MOD_SHIFT gives 0x41 |
    // scCtrl | scShift.
    TShortCut result = static_cast<TShortCut>(key & 0xFF);
    for (const TModifierBit &m : ModifierBits)
        if (modifiers & m.Modifier) result |= m.Bit;
    return result;
}

void ShortCutToHotKey(TShortCut shortCut, UINT &key, UINT &modifiers) {
    // The inverse conversion: bits outside the low byte and the four modifier bits are dropped.
    key = shortCut & 0xFF;
    modifiers = 0;
    for (const TModifierBit &m : ModifierBits)
        if (shortCut & m.Bit) modifiers |= m.Modifier;
}

TAppShortCutsCfg &AppShortCutsCfg() {
    return Globals().Cfg;
}

TAppShortCutsManager &AppShortCutsManager() {
    return Globals().Manager;
}

// TAppShortCut

const TClassInfo &TAppShortCut::StaticClassInfo() {
    // The streamed properties; Enabled defaults to true and ShortCut to 0.
    static const TClassInfo info =
        TClassInfoBuilder<TAppShortCut>(L"TAppShortCut", TCollectionItem::StaticClassInfo())
            .String(L"Title", &TAppShortCut::Title, &TAppShortCut::SetTitle)
            .String(L"Description", &TAppShortCut::Description, &TAppShortCut::SetDescription)
            .Bool(L"Enabled", &TAppShortCut::Enabled, &TAppShortCut::SetEnabled, true)
            .Integer(
                L"ShortCut", [](const TAppShortCut &s) { return int(s.ShortCut()); },
                [](TAppShortCut &s, int v) { s.SetShortCut(static_cast<TShortCut>(v)); }, 0)
            .Build();
    return info;
}

TAppShortCut::TAppShortCut(TCollection *collection) : TCollectionItem(collection) {}

TAppShortCut::~TAppShortCut() {
    // Set first, so that Unregister leaves the action's shortcut as it is.
    FDestroying = true;
    Unregister();
}

TAppShortCut *TAppShortCut::CreateForAction(const std::wstring &title, bool enabled,
                                            TCustomAction *action, TShortCut shortCut,
                                            const std::wstring &description,
                                            TNotifyHandler onLocalize) {
    // The manager's collection holds the new item. Fields are written directly, not through the
    // setters, so nothing registers before Init.
    TAppShortCut *s = AppShortCutsManager().ShortCuts().Add();
    s->FTitle = title;
    s->FEnabled = enabled;
    s->FActionLink->SetAction(action);
    s->FShortCut = shortCut;
    s->FDescription = s->FDefaultDescription = description;
    s->FOnLocalize = std::move(onLocalize);
    s->Init();
    return s;
}

TAppShortCut *TAppShortCut::CreateForHandler(const std::wstring &title, bool enabled,
                                             TNotifyHandler handler, TShortCut shortCut,
                                             const std::wstring &description,
                                             TNotifyHandler onLocalize) {
    TAppShortCut *s = AppShortCutsManager().ShortCuts().Add();
    s->FTitle = title;
    s->FEnabled = enabled;
    s->FHandler = std::move(handler);
    s->FShortCut = shortCut;
    s->FDescription = s->FDefaultDescription = description;
    s->FOnLocalize = std::move(onLocalize);
    s->Init();
    return s;
}

// The user's choice from an earlier run wins over the defaults.
void TAppShortCut::Init() {
    // Register and Unregister do nothing until this flag is set.
    FLive = true;
    FEnabled = AppIni->ReadBool(AppShortCutsSection, FTitle + L".Enabled", FEnabled);
    const int stored = AppIni->ReadInteger(AppShortCutsSection, FTitle + L".ShortCut", FShortCut);
    // A stored value outside 0..0xFFFF keeps the default keys.
    if (stored >= 0 && stored <= 0xFFFF) FShortCut = static_cast<TShortCut>(stored);
    // The description is localized before registering because a registration failure message shows
    // it.
    if (FOnLocalize) FOnLocalize(this);
    Register();
    const std::wstring constant = LanguageConstant(*this);
    RegisterLanguageConstants({constant.c_str()});
}

void TAppShortCut::Assign(const TPersistent *source) {
    const auto *s = dynamic_cast<const TAppShortCut *>(source);
    if (!s) {
        TCollectionItem::Assign(source);
        return;
    }
    // A copy whose Init never ran has FLive unset, so the call below changes only its fields and
    // registers nothing.
    FHandler = s->FHandler;
    FActionLink->SetAction(s->Action());
    FTitle = s->FTitle;
    FDescription = s->FDescription;
    SetEnabledAndShortCut(s->FEnabled, s->FShortCut);
}

void TAppShortCut::SetEnabled(bool value) {
    SetEnabledAndShortCut(value, FShortCut);
}

void TAppShortCut::SetShortCut(TShortCut value) {
    SetEnabledAndShortCut(FEnabled, value);
}

bool TAppShortCut::SetEnabledAndShortCut(bool enabled, TShortCut shortCut) {
    // Returns false and notifies no one when nothing changes; Apply uses this to skip unchanged
    // entries.
    if (enabled == FEnabled && shortCut == FShortCut) return false;
    // The old combination is given back before the new one is asked for.
    Unregister();
    FEnabled = enabled;
    FShortCut = shortCut;
    Register();
    // Changed reaches the collection's Update, and through OnUpdate a view showing it.
    Changed(false);
    return true;
}

std::wstring TAppShortCut::GetShortCutText() const {
    return ShortCutToText(FShortCut);
}

void TAppShortCut::Register() {
    // Register acts only on shortcuts set up through Init.
    if (!FLive) return;
    AppShortCutsManager().RegisterShortCut(this);
    // A menu shows the keys only while they work.
    if (Action() && FRegistered) Action()->SetShortCut(FShortCut);
}

void TAppShortCut::Unregister() {
    if (!FLive) return;
    AppShortCutsManager().UnregisterShortCut(this);
    if (Action() && !FDestroying) Action()->SetShortCut(scNone);
}

// An action takes precedence over a handler when both are set.
void TAppShortCut::Execute() {
    if (Action())
        FActionLink->Execute();
    else if (FHandler)
        FHandler(this);
}

// TAppShortCuts

TAppShortCuts::TAppShortCuts(TPersistent *owner)
    : TCollection(TCollection::ItemFactory<TAppShortCut>(), owner) {}

TAppShortCut *TAppShortCuts::FindByTitle(const std::wstring &title) const {
    // A linear search; the first shortcut with the title wins.
    for (int i = 0; i < Count(); ++i)
        if (Items(i)->Title() == title) return Items(i);
    return nullptr;
}

void TAppShortCuts::Update(TCollectionItem *item) {
    if (OnUpdate) OnUpdate(this, item);
}

// TAppShortCutsManager

TAppShortCutsManager::TAppShortCutsManager() = default;

// FLive is cleared on each item after its hot key is freed, so the items' own Unregister does
// nothing while Clear destroys them.
TAppShortCutsManager::~TAppShortCutsManager() {
    // The shortcuts go with the manager: their keys are given back here, not by them.
    for (int i = 0; i < FShortCuts.Count(); ++i) {
        UnregisterShortCut(FShortCuts.Items(i));
        FShortCuts.Items(i)->FLive = false;
    }
    FShortCuts.Clear();
}

HWND TAppShortCutsManager::Handle() {
    // The hidden window is created on first use, and every hot key is bound to it.
    if (!FWindow)
        FWindow = std::make_unique<THiddenWindow>(
            [this](UINT msg, WPARAM wp, LPARAM lp, LRESULT &result) {
                return HandleMessage(msg, wp, lp, result);
            });
    return FWindow->Handle();
}

// Returns the lowest free id from 1 up; 0 means none is left, and 0 is also the "no hot key" value
// of FHotKeyId.
int TAppShortCutsManager::NewHotKeyId() const {
    for (int id = 1; id <= MaxHotKeyId; ++id)
        if (!FHotKeys.count(id)) return id;
    return 0;
}

bool TAppShortCutsManager::RegisterShortCut(TAppShortCut *shortCut) {
    // Earlier results are cleared first. A disabled shortcut, or one with no key, counts as a
    // success without registering anything.
    shortCut->FRegistered = false;
    shortCut->FRegisterError = 0;
    UINT key, modifiers;
    ShortCutToHotKey(shortCut->FShortCut, key, modifiers);
    if (!shortCut->FEnabled || !key) return true;
    const int id = NewHotKeyId();
    if (id && RegisterHotKey(Handle(), id, modifiers, key)) {
        FHotKeys[id] = shortCut;
        shortCut->FHotKeyId = id;
        shortCut->FRegistered = true;
        return true;
    }
    shortCut->FRegisterError = GetLastError();
    // A failure that leaves no system error code is still recorded as the keys being in use.
    if (!shortCut->FRegisterError) shortCut->FRegisterError = ERROR_HOTKEY_ALREADY_REGISTERED;
    if (OnRegisterFailed) {
        OnRegisterFailed(*this, shortCut, shortCut->FRegisterError);
    } else {
        // Without a handler, the message is thrown and caught at once so that the application's
        // exception handler shows it; nothing leaves this method.
        try {
            throw EAppShortCutError(SubstituteSList(
                GetLocalizedText(AppShortCutsRegisterFailed),
                std::array<std::wstring, 2>{shortCut->GetShortCutText(), shortCut->Description()}));
        } catch (const EAppShortCutError &) {
            Application->HandleException(nullptr);
        }
    }
    return false;
}

void TAppShortCutsManager::UnregisterShortCut(TAppShortCut *shortCut) {
    // Only a shortcut holding an id has a hot key to give back; the registered flag is cleared
    // either way.
    if (shortCut->FHotKeyId) {
        UnregisterHotKey(Handle(), shortCut->FHotKeyId);
        FHotKeys.erase(shortCut->FHotKeyId);
        shortCut->FHotKeyId = 0;
    }
    shortCut->FRegistered = false;
}

bool TAppShortCutsManager::HandleMessage(UINT msg, WPARAM wp, LPARAM, LRESULT &result) {
    // Returns false for other messages, so the hidden window deals with them.
    if (msg != WM_HOTKEY) return false;
    result = 0;
    // For WM_HOTKEY, wParam carries the id given to RegisterHotKey.
    auto it = FHotKeys.find(static_cast<int>(wp));
    if (it != FHotKeys.end()) it->second->Execute();
    return true;
}

// TAppShortCutsCfg

void TAppShortCutsCfg::LoadFromManager() {
    SetShortCuts(AppShortCutsManager().ShortCuts());
}

void TAppShortCutsCfg::SetShortCuts(const TAppShortCuts &shortCuts) {
    // The collection's Assign copies each item through TAppShortCut::Assign.
    FShortCuts.Assign(&shortCuts);
}

void TAppShortCutsCfg::Apply() {
    TAppShortCuts &live = AppShortCutsManager().ShortCuts();
    for (int i = 0; i < FShortCuts.Count(); ++i) {
        const TAppShortCut *edited = FShortCuts.Items(i);
        TAppShortCut *s = live.FindByTitle(edited->Title());
        // Edited entries are matched to live ones by title; an entry with no live match, or with
        // nothing changed, is skipped.
        if (!s || !s->SetEnabledAndShortCut(edited->Enabled(), edited->ShortCut())) continue;
        // Only the entries that changed are written back to AppIni.
        AppIni->WriteBool(AppShortCutsSection, s->Title() + L".Enabled", s->Enabled());
        AppIni->WriteInteger(AppShortCutsSection, s->Title() + L".ShortCut", s->ShortCut());
    }
}
