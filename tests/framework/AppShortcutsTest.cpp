// System-wide keyboard shortcuts: the conversions, what is registered with the system and when,
// keys another program holds, the hot key running the action (also pressed on the X server),
// the user's choices across a restart and the translated descriptions.
#include "classlib/Application.h"
#include "classlib/Forms.h"
#include "classlib/Handles.h"
#include "classlib/SysUtils.h"
#include "foundation/AppIni.h"
#include "foundation/LanguageFile.h"
#include "foundation/Localizer.h"
#include "foundation/StrUtilsEx.h"
#include "framework/AppShortcuts.h"
#include "support/PostedMessages.h"
#include "support/RealInput.h"
#include "support/SettingsKey.h"
#include "support/TestUtils.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Keys nothing else on the test's desktop holds.
constexpr TShortCut CtrlAltShift = scCtrl | scAlt | scShift;

TEST(AppShortCuts, ShortCutsAndHotKeysConvertBothWays) {
    struct TCase {
        TShortCut ShortCut;
        UINT Key, Modifiers;
    } cases[] = {
        {scWin | '0', '0', MOD_WIN},
        {scCtrl | scShift | 'S', 'S', MOD_CONTROL | MOD_SHIFT},
        {scAlt | VK_F4, VK_F4, MOD_ALT},
        {CtrlAltShift | scWin | VK_HOME, VK_HOME, MOD_ALT | MOD_CONTROL | MOD_SHIFT | MOD_WIN},
        {VK_PAUSE, VK_PAUSE, 0},
    };
    for (const TCase &c : cases) {
        UINT key = 0, modifiers = 0;
        ShortCutToHotKey(c.ShortCut, key, modifiers);
        EXPECT_EQ(key, c.Key);
        EXPECT_EQ(modifiers, c.Modifiers);
        EXPECT_EQ(HotKeyToShortCut(c.Key, c.Modifiers), c.ShortCut);
    }
    TAppShortCuts copies;
    TAppShortCut *s = copies.Add();
    s->SetShortCut(scWin | '0');
    EXPECT_EQ(s->GetShortCutText(), L"Win+0");
}

// Whether the system would give these keys to someone else now (they are free).
bool KeysFree(TShortCut shortCut) {
    UINT key, modifiers;
    ShortCutToHotKey(shortCut, key, modifiers);
    HWND probe =
        CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    const bool free = RegisterHotKey(probe, 1, modifiers, key);
    if (free) UnregisterHotKey(probe, 1);
    DestroyWindow(probe);
    return free;
}

struct TShortCutFixture : testing::Test {
    TShortCutFixture() {
        AppShortCutsManager().OnRegisterFailed = [this](TAppShortCutsManager &, TAppShortCut *s,
                                                        DWORD error) {
            Failures.push_back({s, error});
        };
        Action.OnExecute = [this](TObject *) { ++Runs; };
    }
    ~TShortCutFixture() override {
        AppShortCutsManager().ShortCuts().Clear();
        AppShortCutsManager().OnRegisterFailed = nullptr;
    }
    TTestSettingsKey Settings{L"Keys"};
    TAction Action{nullptr};
    int Runs = 0;
    std::vector<std::pair<TAppShortCut *, DWORD>> Failures;
};

using AppShortCut = TShortCutFixture;

TEST_F(AppShortCut, OnlyEnabledLiveShortCutsHoldTheirKeys) {
    const TShortCut first = CtrlAltShift | VK_F9, second = CtrlAltShift | VK_F10;
    TAppShortCut *s = TAppShortCut::CreateForAction(L"TestKeys", false, &Action, first, L"Test");
    EXPECT_TRUE(s->Live());
    EXPECT_FALSE(s->Registered());
    EXPECT_TRUE(KeysFree(first)) << "a disabled shortcut is not registered";
    EXPECT_EQ(Action.ShortCut(), scNone) << "and its action shows no keys";

    std::vector<TCollectionItem *> updates;
    AppShortCutsManager().ShortCuts().OnUpdate = [&](TObject *, TCollectionItem *item) {
        updates.push_back(item);
    };
    s->SetEnabled(true);
    EXPECT_TRUE(s->Registered());
    EXPECT_FALSE(KeysFree(first));
    EXPECT_EQ(Action.ShortCut(), first);
    // a new key gives the old combination back
    s->SetShortCut(second);
    EXPECT_TRUE(KeysFree(first));
    EXPECT_FALSE(KeysFree(second));
    EXPECT_EQ(Action.ShortCut(), second);
    EXPECT_FALSE(s->SetEnabledAndShortCut(true, second)) << "nothing changed";
    EXPECT_TRUE(s->SetEnabledAndShortCut(false, first));
    EXPECT_TRUE(KeysFree(first));
    EXPECT_TRUE(KeysFree(second));
    EXPECT_EQ(Action.ShortCut(), scNone);
    EXPECT_EQ(updates, (std::vector<TCollectionItem *>{s, s, s}));
    AppShortCutsManager().ShortCuts().OnUpdate = nullptr;

    // copies, as the options page edits them, never touch the system
    AppShortCutsCfg().LoadFromManager();
    TAppShortCut *copy = AppShortCutsCfg().ShortCuts().FindByTitle(L"TestKeys");
    ASSERT_NE(copy, nullptr);
    EXPECT_FALSE(copy->Live());
    EXPECT_EQ(copy->Action(), &Action);
    copy->SetEnabled(true);
    EXPECT_TRUE(KeysFree(first));
    EXPECT_FALSE(s->Enabled());
    // freeing a live shortcut gives its keys back
    s->SetEnabled(true);
    delete s;
    EXPECT_TRUE(KeysFree(first));
    EXPECT_TRUE(Failures.empty());
}

TEST_F(AppShortCut, KeysAnotherProgramHoldsAreReported) {
    const TShortCut taken = CtrlAltShift | VK_F12;
    UINT key, modifiers;
    ShortCutToHotKey(taken, key, modifiers);
    HWND other =
        CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    ASSERT_TRUE(RegisterHotKey(other, 7, modifiers, key));
    TAppShortCut *s = TAppShortCut::CreateForAction(L"Taken", true, &Action, taken, L"Taken keys");
    EXPECT_FALSE(s->Registered());
    EXPECT_EQ(s->RegisterError(), DWORD(ERROR_HOTKEY_ALREADY_REGISTERED));
    ASSERT_EQ(Failures.size(), 1u);
    EXPECT_EQ(Failures[0].first, s);
    EXPECT_EQ(Action.ShortCut(), scNone) << "no menu shows keys that do nothing";
    // without a handler of its own the manager reports through the application
    AppShortCutsManager().OnRegisterFailed = nullptr;
    std::wstring reported;
    Application->OnException = [&](TObject *, const std::exception &e) {
        if (auto *x = dynamic_cast<const EAppShortCutError *>(&e)) reported = x->Message();
    };
    s->SetEnabled(false);
    s->SetEnabled(true);
    Application->OnException = nullptr;
    EXPECT_NE(reported.find(L"Shift+Ctrl+Alt+F12"), std::wstring::npos) << WideToUtf8(reported);
    EXPECT_NE(reported.find(L"Taken keys"), std::wstring::npos);
    // A description finished by its localize handler is reported finished from the start.
    AppShortCutsManager().OnRegisterFailed = [](TAppShortCutsManager &, TAppShortCut *failed,
                                                DWORD) {
        EXPECT_EQ(failed->Description(), L"Show the Orvix window");
    };
    TAppShortCut *named = TAppShortCut::CreateForAction(
        L"Named", true, &Action, taken, L"Show the %s window", [](TObject *sender) {
            auto *shortCut = static_cast<TAppShortCut *>(sender);
            shortCut->SetDescription(SubstituteS(shortCut->Description(), L"Orvix"));
        });
    EXPECT_FALSE(named->Registered());
    AppShortCutsManager().OnRegisterFailed = nullptr;
    // once the keys are free they can be had
    UnregisterHotKey(other, 7);
    DestroyWindow(other);
    s->SetEnabled(false);
    s->SetEnabled(true);
    EXPECT_TRUE(s->Registered());
    EXPECT_EQ(Action.ShortCut(), taken);
}

TEST_F(AppShortCut, TheHotKeyRunsTheBoundAction) {
    TAppShortCut *open = TAppShortCut::CreateForAction(L"AppOpen", true, &Action, scWin | '0',
                                                       L"Show the %s window");
    ASSERT_TRUE(open->Registered());
    int handled = 0;
    TAppShortCut *sync = TAppShortCut::CreateForHandler(
        L"SyncNow", true,
        [&](TObject *sender) {
            EXPECT_NE(dynamic_cast<TAppShortCut *>(sender), nullptr);
            ++handled;
        },
        CtrlAltShift | 'S', L"Synchronize now");
    ASSERT_TRUE(sync->Registered());
    // the hot keys as the system sends them, and one that is no shortcut's
    HWND window = AppShortCutsManager().Handle();
    for (int id = 1; id <= 3; ++id)
        PostAndHandle(window, WM_HOTKEY, id, 0);
    EXPECT_EQ(Runs, 1);
    EXPECT_EQ(handled, 1);
    // pressed on the X server: the keys reach the system through the window that has the focus
    TForm focus(nullptr);
    focus.FinishLoad();
    focus.Show();
    EXPECT_TRUE(PressHostKeys(focus.Handle(), L"super+0", [&] { return Runs > 1; }))
        << HeldKeysText({'0', 'S'});
    // a freed action leaves its shortcut, whose hot key then runs nothing
    auto *gone = new TAction(nullptr);
    TAppShortCut *s = TAppShortCut::CreateForAction(L"Gone", true, gone, CtrlAltShift | VK_F6, L"");
    ASSERT_TRUE(s->Registered());
    delete gone;
    EXPECT_EQ(s->Action(), nullptr);
    s->Execute();
}

TEST_F(AppShortCut, TheUsersChoicesSurviveARestart) {
    const TShortCut byDefault = CtrlAltShift | VK_F8, chosen = CtrlAltShift | VK_F7;
    auto start = [&] {
        return TAppShortCut::CreateForAction(L"SyncNow", true, &Action, byDefault,
                                             L"Synchronize now");
    };
    TAppShortCut *s = start();
    EXPECT_EQ(s->ShortCut(), byDefault);
    // the options page: a copy edited, then applied
    AppShortCutsCfg().LoadFromManager();
    AppShortCutsCfg().ShortCuts().FindByTitle(L"SyncNow")->SetShortCut(chosen);
    AppShortCutsCfg().Apply();
    EXPECT_EQ(s->ShortCut(), chosen);
    EXPECT_FALSE(KeysFree(chosen));
    EXPECT_EQ(AppIni->ReadInteger(AppShortCutsSection, L"SyncNow.ShortCut", 0), int(chosen));

    // the next run starts with the defaults of its forms, and the stored choice wins
    AppShortCutsManager().ShortCuts().Clear();
    EXPECT_TRUE(KeysFree(chosen));
    s = start();
    EXPECT_EQ(s->ShortCut(), chosen);
    EXPECT_TRUE(s->Registered());
    EXPECT_TRUE(KeysFree(byDefault));

    AppShortCutsCfg().LoadFromManager();
    AppShortCutsCfg().ShortCuts().FindByTitle(L"SyncNow")->SetEnabled(false);
    AppShortCutsCfg().Apply();
    AppShortCutsManager().ShortCuts().Clear();
    s = start();
    EXPECT_FALSE(s->Enabled());
    EXPECT_TRUE(KeysFree(chosen));
    // a damaged stored value keeps the default
    AppShortCutsManager().ShortCuts().Clear();
    AppIni->WriteInteger(AppShortCutsSection, L"SyncNow.ShortCut", 0x12345);
    AppIni->WriteBool(AppShortCutsSection, L"SyncNow.Enabled", true);
    s = start();
    EXPECT_EQ(s->ShortCut(), byDefault);
}

TEST_F(AppShortCut, DescriptionsFollowTheLanguage) {
    const std::wstring german = L"KeysDe" + IntToStr(GetCurrentProcessId());
    const std::wstring english = L"KeysEn" + IntToStr(GetCurrentProcessId());
    WriteFileBytes(GetLanguageFileName(german),
                   "[KeyboardShortcuts]\r\nAppOpen=\"Das %s-Fenster zeigen\"\r\n");
    WriteFileBytes(GetLanguageFileName(english), "[Other]\r\nx=y\r\n");
    ClearLanguageFileCache();
    TAppShortCut *s = TAppShortCut::CreateForHandler(L"AppOpen", false, nullptr, scWin | '0',
                                                     L"Show the %s window");
    s->SetOnLocalize([](TObject *sender) {
        auto *shortCut = static_cast<TAppShortCut *>(sender);
        shortCut->SetDescription(SubstituteS(shortCut->Description(), L"Orvix"));
    });
    TComponent module(nullptr);
    auto *global = new TGlobalLocalizer(&module);
    global->SetActiveLanguage(german);
    EXPECT_EQ(s->Description(), L"Das Orvix-Fenster zeigen");
    // a language without the text gives the built-in one
    global->SetActiveLanguage(english);
    EXPECT_EQ(s->Description(), L"Show the Orvix window");
    EXPECT_EQ(s->DefaultDescription(), L"Show the %s window");
    for (const std::wstring &name : {german, english})
        DeleteFileW(GetLanguageFileName(name).c_str());
    ClearLanguageFileCache();
}

} // namespace
