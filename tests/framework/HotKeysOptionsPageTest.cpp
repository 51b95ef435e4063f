// The options page "Keyboard": the list of shortcuts with its columns fitted, edits made on a
// copy, the edit dialog, and the live shortcuts changed only when the options are accepted
// (pressed on the X server).
#include "classlib/ActnList.h"
#include "classlib/Graphics.h"
#include "classlib/Application.h"
#include "classlib/HiddenWindow.h"
#include "classlib/HotKey.h"
#include "classlib/StdCtrls.h"
#include "controls/ListViewEx.h"
#include "controls/MyActions.h"
#include "framework/AppShortCutsView.h"
#include "framework/AppShortcuts.h"
#include "framework/EditShortCutDialog.h"
#include "framework/HotKeysOptionsPage.h"
#include "framework/OptionsDialog.h"
#include "framework/OptionsDialogForm.h"
#include "framework/ShortcutSettingFrame.h"
#include "OptionsTestSupport.h"
#include "support/ButtonClicks.h"
#include "support/KeyInput.h"
#include "support/RealInput.h"

#include <gtest/gtest.h>

#include <deque>
#include <memory>

namespace {

// Keys nothing else on the test's desktop holds.
constexpr TShortCut CtrlAltShift = scCtrl | scAlt | scShift;
constexpr TShortCut ListKeys = CtrlAltShift | VK_F3;
constexpr TShortCut OldKeys = CtrlAltShift | VK_F4, NewKeys = CtrlAltShift | VK_F5;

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

std::deque<std::function<void()>> Steps;
void RunStep() {
    if (Steps.empty()) return;
    auto step = Steps.front();
    Steps.pop_front();
    step();
}

template <class T> T *ShownForm() {
    for (int i = 0; i < Screen->FormCount(); ++i)
        if (auto *form = dynamic_cast<T *>(Screen->Forms(i)); form && form->Visible()) return form;
    return nullptr;
}

struct KeyboardPage : testing::Test {
    KeyboardPage() {
        AppShortCutsManager().OnRegisterFailed = [](TAppShortCutsManager &, TAppShortCut *, DWORD) {
        };
        Action.OnExecute = [this](TObject *) { ++Runs; };
        Steps.clear();
        Timers.StartRepeatingTimer(30, RunStep);
    }
    ~KeyboardPage() override {
        AppShortCutsManager().ShortCuts().OnUpdate = nullptr;
        AppShortCutsManager().ShortCuts().Clear();
        AppShortCutsManager().OnRegisterFailed = nullptr;
    }
    // The live shortcut of the test, on keys of its own.
    void MakeLive(TShortCut keys) {
        Live = TAppShortCut::CreateForAction(L"TestOpen", true, &Action, keys,
                                             L"Show the test window");
    }
    // A page on a shown form, as the dialog shows it.
    THotKeysOptionsPageFrame *ShowPage() {
        Host = std::make_unique<TForm>(nullptr);
        Host->SetName(L"PageHost");
        Host->SetClientWidth(420);
        Host->SetClientHeight(300);
        auto *page = new THotKeysOptionsPageFrame(Host.get());
        page->SetName(L"HotKeysOptionsPageFrame");
        page->SetAlign(alClient);
        page->SetParent(Host.get());
        page->FinishLoad();
        Host->FinishLoad();
        Host->Show();
        page->LoadOptions();
        page->PageShown();
        return page;
    }
    TTestSettings Settings;
    TAction Action{nullptr};
    int Runs = 0;
    TAppShortCut *Live = nullptr;
    std::unique_ptr<TForm> Host;
    THiddenWindow Timers{nullptr}; // declared last, so gone first
};

TEST_F(KeyboardPage, EditsGoToACopyAndOnlyAChangeReachesTheLiveShortcuts) {
    MakeLive(ListKeys);
    ASSERT_TRUE(Live->Registered());
    int liveUpdates = 0;
    AppShortCutsManager().ShortCuts().OnUpdate = [&](TObject *, TCollectionItem *) {
        ++liveUpdates;
    };
    THotKeysOptionsPageFrame *page = ShowPage();
    TListViewEx *list = page->AppShortCutsView1->ListViewEx1;
    ASSERT_EQ(list->Items().Count(), 1);
    TListItem *row = list->Items().Item(0);
    EXPECT_EQ(row->Caption(), L"Show the test window");
    EXPECT_EQ(row->SubItem(0), L"Shift+Ctrl+Alt+F3");
    EXPECT_TRUE(list->GetItemChecked(0));
    EXPECT_EQ(page->AppShortCutsView1->SelectedShortCut(),
              page->WorkingCopy().FindByTitle(L"TestOpen"));

    // accepted without a change: the live shortcuts are left alone
    page->SaveOptions();
    EXPECT_EQ(liveUpdates, 0);

    // unticked, then Cancel: still registered
    page->LoadOptions();
    list->ToggleItem(list->Items().Item(0));
    EXPECT_FALSE(page->WorkingCopy().FindByTitle(L"TestOpen")->Enabled());
    EXPECT_TRUE(page->Changed());
    page->RestoreOptions();
    EXPECT_TRUE(Live->Registered());
    EXPECT_FALSE(KeysFree(ListKeys));

    // new keys in the copy show in the list; accepted, they replace the old ones
    page->LoadOptions();
    EXPECT_TRUE(list->GetItemChecked(0)) << "a new showing starts from the live shortcuts";
    page->WorkingCopy().FindByTitle(L"TestOpen")->SetShortCut(scShift | scCtrl | 'A');
    EXPECT_EQ(list->Items().Item(0)->SubItem(0), L"Shift+Ctrl+A");
    list->ToggleItem(list->Items().Item(0));
    EXPECT_FALSE(list->GetItemChecked(0));
    list->ToggleItem(list->Items().Item(0));
    EXPECT_TRUE(list->GetItemChecked(0));
    EXPECT_TRUE(page->WorkingCopy().FindByTitle(L"TestOpen")->Enabled());
    page->SaveOptions();
    EXPECT_EQ(Live->ShortCut(), scShift | scCtrl | 'A');
    EXPECT_TRUE(Live->Registered());
    EXPECT_TRUE(KeysFree(ListKeys));
    EXPECT_EQ(Action.ShortCut(), scShift | scCtrl | 'A');
    UINT key = 0, modifiers = 0;
    ShortCutToHotKey(Live->ShortCut(), key, modifiers);
    EXPECT_EQ(modifiers, static_cast<UINT>(MOD_SHIFT | MOD_CONTROL));
    EXPECT_EQ(key, static_cast<UINT>('A'));
}

TEST_F(KeyboardPage, TheEditDialogSetsStateAndKeysOnOkOnly) {
    TAppShortCuts copies;
    TAppShortCut *s = copies.Add();
    s->SetDescription(L"Synchronize now");
    s->SetShortCut(CtrlAltShift | 'S');
    bool frameEnabled = true, labelEnabled = true;
    Steps = {[&] {
                 TEditShortCutDialog *dialog = ShownForm<TEditShortCutDialog>();
                 EXPECT_EQ(dialog->DescriptionLabel->Caption(), L"Synchronize now");
                 EXPECT_TRUE(dialog->CheckBox1->Checked());
                 EXPECT_EQ(LOBYTE(dialog->ShortcutSettingFrame1->HotKey1->HotKey()), 'S');
                 EXPECT_TRUE(dialog->ShortcutSettingFrame1->chkAlt->Checked());
                 EXPECT_FALSE(dialog->ShortcutSettingFrame1->chkWin->Checked());
                 PostButtonClick(dialog->CheckBox1);
             },
             [&] {
                 TEditShortCutDialog *dialog = ShownForm<TEditShortCutDialog>();
                 frameEnabled = IsWindowEnabled(dialog->ShortcutSettingFrame1->HotKey1->Handle());
                 labelEnabled = dialog->Label3->Enabled();
                 dialog->ShortcutSettingFrame1->chkWin->SetChecked(true);
                 dialog->ShortcutSettingFrame1->HotKey1->SetHotKey('5');
                 PostButtonClick(dialog->btnCancel);
             }};
    EXPECT_FALSE(EditShortCut(s));
    EXPECT_FALSE(frameEnabled) << "the keys follow the box";
    EXPECT_FALSE(labelEnabled);
    EXPECT_TRUE(s->Enabled());
    EXPECT_EQ(s->ShortCut(), CtrlAltShift | 'S');

    Steps = {[&] {
        TEditShortCutDialog *dialog = ShownForm<TEditShortCutDialog>();
        TShortcutSettingFrame *keys = dialog->ShortcutSettingFrame1;
        keys->chkAlt->SetChecked(false);
        keys->chkShift->SetChecked(false);
        keys->chkWin->SetChecked(true);
        keys->HotKey1->SetHotKey('5');
        PostButtonClick(dialog->btnOk);
    }};
    EXPECT_TRUE(EditShortCut(s));
    EXPECT_EQ(s->ShortCut(), scWin | scCtrl | '5');
    EXPECT_TRUE(s->Enabled());
}

TEST_F(KeyboardPage, ANewShortcutTakesEffectOnOkOnly) {
    MakeLive(OldKeys);
    ASSERT_TRUE(Live->Registered());
    // The window the keys reach: Alt+F4 pressed on it when they are no hot key must not close it.
    TForm focus(nullptr);
    focus.OnCloseQuery = [](TObject *, bool &canClose) { canClose = false; };
    focus.FinishLoad();
    focus.Show();
    EXPECT_TRUE(PressHostKeys(focus.Handle(), L"ctrl+alt+shift+F4", [&] { return Runs == 1; }));

    TOptionsDialog2 dialog(nullptr);
    dialog.SetName(L"AppOptionsDialog");
    dialog.Pages().Add(L"Keyboard", L"THotKeysOptionsPageFrame", L"keys");
    auto edit = [&](TButton *(*answer)(TOptionsDlgNew3 *)) {
        Steps = {[&] {
                     auto *page = dynamic_cast<THotKeysOptionsPageFrame *>(
                         ShownForm<TOptionsDlgNew3>()->ActiveFrame());
                     page->CmdEdit->Execute(); // the edit dialog, modal
                 },
                 [&] {
                     TEditShortCutDialog *editor = ShownForm<TEditShortCutDialog>();
                     editor->ShortcutSettingFrame1->SetShortCut(NewKeys);
                     PostButtonClick(editor->btnOk);
                 },
                 [&, answer] { PostButtonClick(answer(ShownForm<TOptionsDlgNew3>())); }};
        return dialog.Execute();
    };
    // new keys chosen, then Cancel: the old keys still work, the new ones were never taken
    EXPECT_FALSE(edit([](TOptionsDlgNew3 *f) { return f->btnCancel; }));
    EXPECT_EQ(Live->ShortCut(), OldKeys);
    EXPECT_TRUE(KeysFree(NewKeys));
    EXPECT_TRUE(PressHostKeys(focus.Handle(), L"ctrl+alt+shift+F4", [&] { return Runs == 2; }));

    // and OK: the new keys run the action, the old ones no longer do
    EXPECT_TRUE(edit([](TOptionsDlgNew3 *f) { return f->btnOk; }));
    EXPECT_EQ(Live->ShortCut(), NewKeys);
    EXPECT_TRUE(KeysFree(OldKeys));
    EXPECT_TRUE(Live->Registered());
    // A hot key's keys never reach the focused window: the old ones now do, and run nothing.
    TKeyWatch keys(&focus);
    EXPECT_TRUE(PressHostKeys(focus.Handle(), L"ctrl+alt+shift+F4", [&] {
        return keys.WentUp(VK_F4);
    })) << HeldKeysText({VK_F4});
    EXPECT_EQ(Runs, 2);
    EXPECT_TRUE(PressHostKeys(focus.Handle(), L"ctrl+alt+shift+F5", [&] { return Runs == 3; }))
        << HeldKeysText({VK_F4, VK_F5});
    EXPECT_EQ(Runs, 3);
    EXPECT_FALSE(keys.WentDown(VK_F5));
}

// The shortcuts' list fits its columns as every list of columns does: the headers show whole,
// the sorted one with its glyph, also grown in translation, and the columns fill the list.
TEST_F(KeyboardPage, TheListsColumnsShowTheirHeadersWholeAndFillIt) {
    MakeLive(ListKeys);
    THotKeysOptionsPageFrame *page = ShowPage();
    TListViewEx *list = page->AppShortCutsView1->ListViewEx1;
    for (const std::wstring &title : {std::wstring(L"Title"), std::wstring(L"[Tíťĺé шмыж щюфм]")}) {
        list->SetColumnCaption(0, title);
        list->SetColumnCaption(1, L"[Śhóŕťćúť шмыж щюфм]");
        Application->ProcessMessages();
        RECT client;
        GetClientRect(list->Handle(), &client);
        int total = 0;
        for (int i = 0; i < 2; ++i) {
            const TListColumn *column = list->Columns().Items(i);
            EXPECT_GE(column->Width(), TextExtent(list->Font().Handle(), column->Caption()).cx +
                                           list->HeaderCaptionRoom(i))
                << "column " << i;
            total += column->Width();
        }
        EXPECT_EQ(total, client.right - GetSystemMetrics(SM_CXVSCROLL)) << "the list is filled";
    }
}

} // namespace
