// Actions: what their clients (menu items, buttons) show and run, checks and groups, shortcuts,
// updates, and the ends of actions and clients in either order.
#include "classlib/ActnList.h"
#include "classlib/Application.h"
#include "classlib/Handles.h"
#include "classlib/Menus.h"
#include "classlib/StdCtrls.h"
#include "classlib/ToolBar.h"

#include <gtest/gtest.h>

#include <memory>
#include <thread>

namespace {

struct TActionFixture {
    TActionFixture() {
        Action->SetActionList(List.get());
        Action->SetCaption(L"&Go");
        Action->OnExecute = [this](TObject *) { ++Runs; };
        Item->SetAction(Action);
        Button->SetAction(Action);
    }
    std::unique_ptr<TActionList> List = std::make_unique<TActionList>(nullptr);
    TAction *Action = new TAction(List.get());
    std::unique_ptr<TPopupMenu> Menu = std::make_unique<TPopupMenu>(nullptr);
    TMenuItem *Item = [this] {
        auto *item = new TMenuItem(Menu.get());
        Menu->Items()->Add(item);
        return item;
    }();
    std::unique_ptr<TButton> Button = std::make_unique<TButton>(nullptr);
    int Runs = 0;
};

} // namespace

TEST(Actions, ClientsShowTheActionUntilGivenValuesOfTheirOwn) {
    TActionFixture f;
    TCustomAction *a = f.Action;
    EXPECT_EQ(f.Item->Caption(), L"&Go");
    EXPECT_EQ(f.Button->Caption(), L"&Go");
    a->SetHint(L"Go there");
    a->SetEnabled(false);
    a->SetShortCut(ShortCut(VK_F3, ssCtrl));
    a->SetHelpContext(12);
    a->SetChecked(true);
    a->SetImageIndex(4);
    EXPECT_EQ(f.Item->Hint(), L"Go there");
    EXPECT_EQ(f.Button->Hint(), L"Go there");
    EXPECT_FALSE(f.Item->Enabled());
    EXPECT_FALSE(f.Button->Enabled());
    EXPECT_EQ(f.Item->ShortCut(), ShortCut(VK_F3, ssCtrl));
    EXPECT_EQ(f.Button->HelpContext(), 12);
    EXPECT_TRUE(f.Item->Checked());
    EXPECT_EQ(f.Item->ImageIndex(), 4);
    a->SetVisible(false);
    EXPECT_FALSE(f.Item->Visible());
    EXPECT_FALSE(f.Button->Visible());

    // a client given its own caption keeps it; the other clients still follow
    f.Item->SetCaption(L"&Mine");
    a->SetCaption(L"&Went");
    EXPECT_EQ(f.Item->Caption(), L"&Mine");
    EXPECT_EQ(f.Button->Caption(), L"&Went");
    EXPECT_EQ(a->ClientCount(), 2);
}

// Each kind of client links every action property it has, both when it joins an action and
// when the action changes later; a tool button shows the check mark as Down.
TEST(Actions, ClientsTakeAndFollowEveryPropertyTheyHave) {
    TActionFixture f;
    TCustomAction *a = f.Action;
    a->SetAutoCheck(true);
    a->SetGroupIndex(2);
    a->SetImageIndex(3);
    a->SetChecked(true);
    a->SetHelpContext(8);
    TToolButton tool(nullptr);
    tool.SetAction(a);
    EXPECT_TRUE(f.Item->AutoCheck());
    EXPECT_EQ(f.Item->GroupIndex(), 2);
    EXPECT_EQ(f.Item->ImageIndex(), 3);
    EXPECT_EQ(tool.Caption(), L"&Go");
    EXPECT_TRUE(tool.Down());
    EXPECT_EQ(tool.ImageIndex(), 3);
    EXPECT_EQ(tool.HelpContext(), 8);

    a->SetChecked(false);
    a->SetImageIndex(4);
    a->SetAutoCheck(false);
    EXPECT_FALSE(tool.Down());
    EXPECT_EQ(tool.ImageIndex(), 4);
    EXPECT_FALSE(f.Item->AutoCheck());

    // values of their own stay
    tool.SetImageIndex(9);
    f.Item->SetGroupIndex(7);
    a->SetImageIndex(5);
    a->SetGroupIndex(1);
    EXPECT_EQ(tool.ImageIndex(), 9);
    EXPECT_EQ(f.Item->ImageIndex(), 5);
    EXPECT_EQ(f.Item->GroupIndex(), 7);
}

TEST(Actions, ClientsRunTheActionUnlessTheyHaveOwnHandlers) {
    TActionFixture f;
    TComponent *runner = nullptr;
    f.Action->OnExecute = [&](TObject *) {
        runner = f.Action->ActionComponent();
        ++f.Runs;
    };
    f.Item->Click();
    EXPECT_EQ(runner, f.Item);
    f.Button->Click();
    EXPECT_EQ(runner, f.Button.get());
    EXPECT_EQ(f.Runs, 2);
    EXPECT_EQ(f.Action->ActionComponent(), nullptr);
    int own = 0;
    f.Item->OnClick = [&](TObject *) { ++own; };
    f.Item->Click();
    EXPECT_EQ(own, 1);
    EXPECT_EQ(f.Runs, 2);
    // a disabled action does not run
    f.Action->SetEnabled(false);
    EXPECT_FALSE(f.Action->Execute());
    f.Button->Click();
    EXPECT_EQ(f.Runs, 2);
}

TEST(Actions, UpdateAndDisableIfNoHandler) {
    TActionList list(nullptr);
    TAction plain(nullptr);
    TCustomAction custom(nullptr);
    for (TCustomAction *a : {static_cast<TCustomAction *>(&plain), &custom})
        a->SetActionList(&list);
    list.UpdateActions();
    // only TAction is disabled without a handler
    EXPECT_FALSE(plain.Enabled());
    EXPECT_TRUE(custom.Enabled());
    plain.OnExecute = [](TObject *) {};
    list.UpdateActions();
    EXPECT_TRUE(plain.Enabled());
    // an action disabled by code stays disabled
    plain.SetEnabled(false);
    list.UpdateActions();
    EXPECT_FALSE(plain.Enabled());
    plain.SetEnabled(true);
    // an update handler decides alone
    plain.OnExecute = nullptr;
    plain.OnUpdate = [&](TObject *) { plain.SetCaption(L"updated"); };
    list.UpdateActions();
    EXPECT_TRUE(plain.Enabled());
    EXPECT_EQ(plain.Caption(), L"updated");
}

TEST(Actions, AutoCheckAndGroups) {
    TActionList list(nullptr);
    TAction a(nullptr), b(nullptr), c(nullptr), free(nullptr);
    for (TAction *x : {&a, &b, &c, &free}) {
        x->SetActionList(&list);
        x->SetAutoCheck(true);
        x->OnExecute = [](TObject *) {};
    }
    for (TAction *x : {&a, &b, &c})
        x->SetGroupIndex(1);
    TPopupMenu menu(nullptr);
    auto *item = new TMenuItem(&menu);
    menu.Items()->Add(item);
    item->SetAction(&b);

    EXPECT_TRUE(a.Execute());
    EXPECT_TRUE(a.Checked());
    item->Click();
    EXPECT_TRUE(b.Checked());
    EXPECT_TRUE(item->Checked());
    EXPECT_FALSE(a.Checked());
    // a checked action of a group stays checked; one outside a group toggles
    item->Click();
    EXPECT_TRUE(b.Checked());
    free.Execute();
    free.Execute();
    EXPECT_FALSE(free.Checked());
    c.SetChecked(true);
    EXPECT_FALSE(b.Checked());
    EXPECT_FALSE(item->Checked());
}

namespace {

class TVetoAction : public TAction {
public:
    using TAction::TAction;
    bool Allow = false;
    bool HandleShortCut() override { return Allow && TAction::HandleShortCut(); }
};

} // namespace

TEST(Actions, ShortCutsOfAList) {
    TActionList list(nullptr);
    TVetoAction vetoed(nullptr);
    TAction plain(nullptr);
    int runs[2] = {};
    vetoed.OnExecute = [&](TObject *) { ++runs[0]; };
    plain.OnExecute = [&](TObject *) { ++runs[1]; };
    for (TAction *a : {static_cast<TAction *>(&vetoed), &plain}) {
        a->SetActionList(&list);
        a->SetShortCut(ShortCut(VK_F2, 0));
    }
    plain.SecondaryShortCuts().push_back(ShortCut('E', ssCtrl));
    // the veto leaves the key to the next action
    EXPECT_TRUE(list.IsShortCut(ShortCut(VK_F2, 0)));
    EXPECT_EQ(runs[0], 0);
    EXPECT_EQ(runs[1], 1);
    vetoed.Allow = true;
    EXPECT_TRUE(list.IsShortCut(ShortCut(VK_F2, 0)));
    EXPECT_EQ(runs[0], 1);
    EXPECT_TRUE(list.IsShortCut(ShortCut('E', ssCtrl)));
    EXPECT_EQ(runs[1], 2);
    plain.SetEnabled(false);
    plain.OnUpdate = [](TObject *) {};
    EXPECT_FALSE(list.IsShortCut(ShortCut('E', ssCtrl)));
    EXPECT_FALSE(list.IsShortCut(ShortCut('E', 0)));
    EXPECT_FALSE(list.IsShortCut(scNone));
}

TEST(Actions, ActionsAndClientsMayGoInEitherOrder) {
    {
        TActionFixture f;
        delete f.Action;
        EXPECT_EQ(f.Item->Action(), nullptr);
        EXPECT_EQ(f.Button->Action(), nullptr);
        EXPECT_EQ(f.List->ActionCount(), 0);
        // the clients keep what they showed and no longer run anything
        EXPECT_EQ(f.Item->Caption(), L"&Go");
        f.Item->Click();
        f.Button->Click();
    }
    {
        TActionFixture f;
        delete f.Item;
        f.Button.reset();
        EXPECT_EQ(f.Action->ClientCount(), 0);
        f.Action->SetCaption(L"after");
        f.List.reset();
    }
    {
        // a list that goes first lets its actions go
        TAction action(nullptr);
        auto list = std::make_unique<TActionList>(nullptr);
        action.SetActionList(list.get());
        list.reset();
        EXPECT_EQ(action.ActionList(), nullptr);
    }
    {
        // so does an image list that goes before its action list
        TActionList list(nullptr);
        auto images = std::make_unique<TImageList>(nullptr);
        list.SetImages(images.get());
        images.reset();
        EXPECT_EQ(list.Images(), nullptr);
    }
}

TEST(Actions, IdleUpdateSkipsTheListsOfHiddenForms) {
    TForm form(nullptr);
    form.FinishLoad();
    auto *onForm = new TActionList(&form);
    TActionList loose(nullptr);
    int updates[2] = {};
    TAction a(nullptr), b(nullptr);
    a.SetActionList(onForm);
    b.SetActionList(&loose);
    a.OnUpdate = [&](TObject *) { ++updates[0]; };
    b.OnUpdate = [&](TObject *) { ++updates[1]; };
    EXPECT_EQ(onForm->Form(), &form);
    EXPECT_EQ(loose.Form(), nullptr);
    TCustomActionList::UpdateAll();
    EXPECT_EQ(updates[0], 0);
    EXPECT_EQ(updates[1], 1);
    form.Show();
    TCustomActionList::UpdateAll();
    EXPECT_EQ(updates[0], 1);
    EXPECT_EQ(updates[1], 2);
}

TEST(Actions, TheLoopUpdatesActionListsWhenIdle) {
    TForm form(nullptr);
    form.FinishLoad();
    form.Show();
    auto *list = new TActionList(&form);
    TAction action(nullptr);
    action.SetActionList(list);
    int updates = 0;
    THandle updated(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    action.OnUpdate = [&](TObject *) {
        ++updates;
        SetEvent(updated.Get());
    };
    Application->ProcessMessages();
    updates = 0;
    ResetEvent(updated.Get());
    HWND target = Application->Handle();
    // Wakes the loop once the update ran; a loop that never updates is woken after 5 s.
    std::thread waker([target, &updated] {
        WaitForSingleObject(updated.Get(), 5000);
        PostMessageW(target, WM_NULL, 0, 0);
    });
    Application->HandleMessage(); // the queue is empty: idle work, then sleep until the waker
    waker.join();
    Application->ProcessMessages();
    EXPECT_GE(updates, 1);
}
