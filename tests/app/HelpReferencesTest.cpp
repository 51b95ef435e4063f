// Every help reference of the program's windows leads to a topic of its own help. The windows are
// built as the program builds them and walked: every component, control, menu item and option
// page, with what their hints, help contexts and menus point at. A reference without a topic
// lands the user on the welcome page instead of help on what they asked about.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/ActiveServerLists.h"
#include "app/AdjustResultsDialog.h"
#include "app/DialupSetupDialog.h"
#include "app/OrvForm.h"
#include "app/OrvHelp.h"
#include "app/ProgramSettings.h"
#include "app/ProxySetupDialog.h"
#include "app/ServerEditDialog.h"
#include "app/SyncBalloonSetupDialog.h"
#include "app/SyncDialog.h"
#include "app/SyncImagesDataModule.h"
#include "classlib/Application.h"
#include "classlib/Forms.h"
#include "classlib/Menus.h"
#include "controls/MenusEx.h"
#include "controls/MyActions.h"
#include "controls/MyButtons.h"
#include "foundation/AppIni.h"
#include "framework/AboutBox.h"
#include "framework/AskForUpdate.h"
#include "framework/BasicAppHelp.h"
#include "framework/EditShortCutDialog.h"
#include "framework/HelpRequest.h"
#include "framework/HelpTopics.h"
#include "framework/OptionsDialog.h"
#include "framework/OptionsDialogForm.h"
#include "framework/OptionsPage.h"
#include "framework/TipOfTheDay.h"
#include "support/SettingsKey.h"
#include "timesync/OrvCfg.h"
#include "timesync/TimeServers.h"

namespace {

struct TReference {
    std::wstring Name; // the topic's name, without "!"
    std::wstring Where;
};

// A hint's help references: the short or long part of the whole hint and of each part that it
// holds for a child ("\r\n[Name]\r\n" before the part) that begins with "!".
void HintReferences(const std::wstring &hint, const std::wstring &where,
                    std::vector<TReference> &found) {
    std::vector<std::wstring> parts;
    size_t from = 0;
    for (size_t at = hint.find(L"\r\n["); at != std::wstring::npos;
         at = hint.find(L"\r\n[", from)) {
        parts.push_back(hint.substr(from, at - from));
        size_t end = hint.find(L"]\r\n", at);
        if (end == std::wstring::npos) break;
        from = end + 3;
    }
    parts.push_back(hint.substr(from));
    for (const std::wstring &part : parts) {
        const size_t bar = part.find(L'|');
        for (std::wstring piece :
             {part.substr(0, bar),
              bar == std::wstring::npos ? std::wstring() : part.substr(bar + 1)}) {
            if (!piece.empty() && piece[0] == L'!') found.push_back({piece.substr(1), where});
        }
    }
}

std::wstring PublishedHint(const TComponent &component) {
    const TPropInfo *prop = component.ClassInfo().Find(L"Hint");
    if (!prop || prop->Kind != tkString || !prop->GetStr) return {};
    return prop->GetStr(component);
}

// Walks what a window holds and collects the help references on the way.
class TReferenceWalk {
public:
    std::vector<TReference> Found;
    std::vector<std::wstring> NumberedContexts; // the program's help has no numbered topics

    void Walk(TComponent *component, const std::wstring &window) {
        if (!component || !FSeen.insert(component).second) return;
        const std::wstring where =
            window + L"/" + component->Name() + L" (" + component->ClassInfo().Name() + L")";
        HintReferences(PublishedHint(*component), where, Found);
        if (auto *popup = dynamic_cast<TMyPopupMenu *>(component))
            if (!popup->HelpContextEx().empty())
                HintReferences(popup->HelpContextEx(), where + L" menu", Found);
        if (auto *frame = dynamic_cast<TOptionsPageFrame *>(component))
            HintReferences(frame->GetHelpTopic(), where + L" page", Found);
        if (auto *control = dynamic_cast<TControl *>(component)) {
            if (control->HelpContext() != 0) NumberedContexts.push_back(where);
        }
        if (auto *item = dynamic_cast<TMenuItem *>(component)) {
            if (item->HelpContext() != 0) NumberedContexts.push_back(where);
            for (int i = 0; i < item->Count(); ++i)
                Walk(item->Items(i), window);
        }
        if (auto *menu = dynamic_cast<TMenu *>(component)) Walk(menu->Items(), window);
        if (auto *parent = dynamic_cast<TWinControl *>(component))
            for (int i = 0; i < parent->ControlCount(); ++i)
                Walk(parent->Controls(i), window);
        for (int i = 0; i < component->ComponentCount(); ++i)
            Walk(component->Components(i), window);
    }

    // The references of one window, counted.
    size_t WalkWindow(TComponent *window, const std::wstring &name) {
        const size_t before = Found.size();
        // A window freed before may have left its address to this one.
        FSeen.clear();
        Walk(window, name);
        return Found.size() - before;
    }

private:
    std::set<TComponent *> FSeen;
};

// The plain caption of a button or menu item: no accelerator mark.
std::wstring Plain(std::wstring caption) {
    std::erase(caption, L'&');
    return caption;
}

struct HelpReferences : testing::Test {
    TTestSettingsKey Key{L"HelpReferences"};
    void SetUp() override {
        AppIni->SetAppKey(Key.Key());
        // Other test programs make main windows at the same time: their system-wide keys would
        // be taken, and a taken key is reported in a box.
        for (const wchar_t *key : {L"AppOpen.Enabled", L"SyncNow.Enabled"})
            AppIni->WriteBool(L"KeyboardShortcuts", key, false);
        AppIni->WriteBool(L"Config", L"IntroShown", true);
        Application->SetTitle(L"Orvix");
        CreateProgramSettings([] {
            TTimeServer *server = MasterTimeServers().Add();
            server->SetHost(L"a.example");
            server->SetSupportSNTP(true);
        });
        SyncCfg->ActiveSntpServers.Clear();
        SyncCfg->ActiveSntpServers.Add()->SetHost(L"a.example");
        // The program's forms and help modules, in the program's order.
        Images = std::make_unique<TSyncImagesDataModule>(nullptr);
        Dialog = std::make_unique<TSyncDialog>(nullptr);
        Dialog->FinishLoad();
        Main = std::make_unique<TOrvForm>(nullptr);
        Main->FinishLoad();
        Help = std::make_unique<TAppHelp>(nullptr);
        Basic = std::make_unique<TBasicAppHelp>(nullptr);
    }
    void TearDown() override {
        Basic.reset();
        Help.reset();
        Main.reset();
        Dialog.reset();
        Images.reset();
        FreeProgramSettings();
        MasterTimeServers().Clear();
    }

    template <class T> size_t WalkDialog(TReferenceWalk &walk, const wchar_t *name) {
        auto dialog = std::make_unique<T>(nullptr);
        dialog->FinishLoad();
        return walk.WalkWindow(dialog.get(), name);
    }

    std::unique_ptr<TSyncImagesDataModule> Images;
    std::unique_ptr<TSyncDialog> Dialog;
    std::unique_ptr<TOrvForm> Main;
    std::unique_ptr<TAppHelp> Help;
    std::unique_ptr<TBasicAppHelp> Basic;
};

} // namespace

TEST_F(HelpReferences, EveryReferenceOfTheProgramsWindowsAndMenusHasItsTopic) {
    TReferenceWalk walk;
    EXPECT_GT(walk.WalkWindow(Main.get(), L"main window"), 0u);
    EXPECT_GT(walk.WalkWindow(Dialog.get(), L"synchronization"), 0u);

    // The options with every page made, as the main window opens them.
    TOptionsDialog2 *options = Main->AppOptionsDialog;
    options->SetPreCreateAllFrames(true);
    options->SetModal(false);
    options->Execute();
    ASSERT_NE(options->Form(), nullptr);
    EXPECT_EQ(options->Form()->Frames().size(), static_cast<size_t>(options->Pages().Count()));
    EXPECT_GT(walk.WalkWindow(options->Form(), L"options"), 0u);

    // The dialogs that the windows and pages open.
    struct {
        const wchar_t *Name;
        size_t References;
    } dialogs[] = {
        {L"adjustment", WalkDialog<TAdjustResultsDialog>(walk, L"adjustment")},
        {L"server editor", WalkDialog<TServerEditDialog>(walk, L"server editor")},
        {L"server lists", WalkDialog<TCustomizeActiveTimeServerListDialog>(walk, L"server lists")},
        {L"proxy", WalkDialog<TProxySetupDialog>(walk, L"proxy")},
        {L"dial-up", WalkDialog<TTimeSyncDialupSetupDialog>(walk, L"dial-up")},
        {L"balloons", WalkDialog<TSyncBalloonSetupDialog>(walk, L"balloons")},
        {L"shortcut", WalkDialog<TEditShortCutDialog>(walk, L"shortcut")},
    };
    for (const auto &d : dialogs)
        EXPECT_GT(d.References, 0u) << d.Name;
    // Dialogs without references of their own: F1 in them goes to the welcome page.
    WalkDialog<TAboutForm>(walk, L"about");
    WalkDialog<TTipOfTheDayDialog>(walk, L"tip of the day");
    WalkDialog<TAskForUpdateDialog>(walk, L"update prompt");
    options->Form()->Close();

    std::vector<std::wstring> missing;
    for (const TReference &r : walk.Found)
        if (ResolveHelpTopic(FindHelpTopic(r.Name)) < 0)
            missing.push_back(r.Name + L" in " + r.Where);
    EXPECT_EQ(missing, std::vector<std::wstring>());
    EXPECT_EQ(walk.NumberedContexts, std::vector<std::wstring>());

    // The main window and its tray menu point at the page that explains them.
    std::set<std::wstring> names;
    for (const TReference &r : walk.Found)
        names.insert(r.Name);
    EXPECT_EQ(names.count(L"App.Main"), 1u);
}

// The main window's page names each of its buttons, and the tray menu's page each command of
// the menu, by the caption the user sees.
TEST_F(HelpReferences, TheMainWindowsPagesNameItsButtonsAndTrayCommands) {
    const std::wstring window = GetHelpTopicText(L"App.Main");
    int buttons = 0;
    for (int i = 0; i < Main->ComponentCount(); ++i) {
        auto *button = dynamic_cast<TMyActionBitBtn *>(Main->Components(i));
        if (!button) continue;
        EXPECT_NE(window.find(L"{\\b " + Plain(button->Caption()) + L"}"), std::wstring::npos)
            << Plain(button->Caption());
        ++buttons;
    }
    EXPECT_EQ(buttons, 8);

    const std::wstring tray = GetHelpTopicText(L"App.Main.Tray");
    TMenuItem *items = Main->PopupMenu1->Items();
    int named = 0;
    for (int i = 0; i < items->Count(); ++i) {
        TMenuItem *item = items->Items(i);
        if (item->IsLine() || !item->Visible()) continue;
        EXPECT_NE(tray.find(L"{\\b " + Plain(item->Caption()) + L"}"), std::wstring::npos)
            << Plain(item->Caption());
        ++named;
    }
    EXPECT_GE(named, 5);
}

// The tray menu's Help opens the page of the window and its menu in the help window.
TEST_F(HelpReferences, TheTrayMenusHelpOpensTheMainWindowsPage) {
    std::vector<THelpRequest> requests;
    THelpRequestHandler old =
        SetHelpRequestHandler([&](const THelpRequest &r) { requests.push_back(r); });
    TMenuItem *items = Main->PopupMenu1->Items();
    for (int i = 0; i < items->Count(); ++i)
        if (items->Items(i)->Action() == Main->AppHelp) items->Items(i)->Click();
    SetHelpRequestHandler(old);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].Reference, L"!App.Main");
    EXPECT_TRUE(requests[0].WindowMode);
}
