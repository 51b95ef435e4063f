// Menus: the system menus built from item trees and kept in step with them, popup menus chosen
// by keys, the menu bar of a form, and the shortcut keys of a form's menus and action lists.
#include "classlib/Application.h"
#include "classlib/HiddenWindow.h"
#include "classlib/Menus.h"
#include "classlib/StdCtrls.h"
#include "support/GuiInput.h"
#include "support/GuiObjects.h"
#include "support/PretendResolution.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>

namespace {

// The item is made with the parent as its owner and then added to the parent's items; it is
// returned so that callers can chain setters onto it.
TMenuItem *AddItem(TMenuItem *parent, const std::wstring &caption) {
    auto *item = new TMenuItem(parent);
    item->SetCaption(caption);
    parent->Add(item);
    return item;
}

// A system menu as text: entries joined by "|", a separator as "-", states in braces, a
// submenu in parentheses after ">".
std::wstring Describe(HMENU menu) {
    // Flags are written in a fixed order, so a checked radio item reads "B{checked}{radio}".
    std::wstring text;
    int count = GetMenuItemCount(menu);
    for (int i = 0; i < count; ++i) {
        MENUITEMINFOW mii{};
        mii.cbSize = sizeof(mii);
        mii.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_SUBMENU | MIIM_STRING;
        // With no buffer given, the first call only fills cch with the caption's length.
        GetMenuItemInfoW(menu, static_cast<UINT>(i), TRUE, &mii);
        // The string holds cch characters, and cch+1 counts the terminator it already keeps after
        // them, so the second call can write the whole caption and its end.
        std::wstring caption(mii.cch, L'\0');
        mii.cch += 1;
        mii.dwTypeData = caption.data();
        GetMenuItemInfoW(menu, static_cast<UINT>(i), TRUE, &mii);
        if (i > 0) text += L"|";
        if (mii.fType & MFT_SEPARATOR)
            text += L"-";
        else
            text += caption.c_str();
        if (mii.fState & MFS_CHECKED) text += L"{checked}";
        if (mii.fType & MFT_RADIOCHECK) text += L"{radio}";
        if (mii.fState & MFS_GRAYED) text += L"{grayed}";
        if (mii.fState & MFS_DEFAULT) text += L"{default}";
        if (mii.fType & MFT_MENUBREAK) text += L"{break}";
        if (mii.fType & MFT_MENUBARBREAK) text += L"{barbreak}";
        // Submenus are described by recursion, nested inside parentheses.
        if (mii.hSubMenu) text += L">(" + Describe(mii.hSubMenu) + L")";
    }
    return text;
}

// The form has a button for focus, a bar with File and Open on F5, an action list whose action
// answers to Alt+X and to F6, and a popup menu on Ctrl+N attached to the button; several tests
// share it.
class TMenuForm : public TForm {
public:
    explicit TMenuForm(TComponent *owner) : TForm(owner) {
        SetClientWidth(300);
        SetClientHeight(120);
        Button = new TButton(this);
        Button->SetParent(this);
        Button->SetCaption(L"Focus");
        Button->SetBounds(10, 10, 75, 25);
        Bar = new TMainMenu(this);
        File = AddItem(Bar->Items(), L"&File");
        Open = AddItem(File, L"&Open");
        Open->SetShortCut(ShortCut(VK_F5, 0));
        SetMenu(Bar);
        Actions = new TActionList(this);
        Action = new TAction(Actions);
        Action->SetActionList(Actions);
        Action->SetCaption(L"&Run");
        Action->SetShortCut(ShortCut('X', ssAlt));
        Action->SecondaryShortCuts().push_back(ShortCut(VK_F6, 0));
        Context = new TPopupMenu(this);
        AddItem(Context->Items(), L"&New")->SetShortCut(ShortCut('N', ssCtrl));
        Button->SetPopupMenu(Context);
    }
    TButton *Button;
    TMainMenu *Bar;
    TMenuItem *File, *Open;
    TActionList *Actions;
    TAction *Action;
    TPopupMenu *Context;
};

// The form has finished loading but is not yet shown, so each test decides when its window comes.
std::unique_ptr<TMenuForm> NewMenuForm() {
    auto form = std::make_unique<TMenuForm>(nullptr);
    form->FinishLoad();
    return form;
}

} // namespace

// The root holds separators at the start, a pair around a hidden item and one at the end; the
// built menu keeps only Open, one separator, Check, Gray and More, while More is set to maManual
// and keeps its own leading separator.
TEST(Menus, SystemMenuShowsTheTree) {
    TPopupMenu menu(nullptr);
    TMenuItem *root = menu.Items();
    AddItem(root, L"-");
    TMenuItem *open = AddItem(root, L"&Open");
    open->SetShortCut(ShortCut('O', ssCtrl));
    open->SetDefault(true);
    AddItem(root, L"-");
    AddItem(root, L"Hidden")->SetVisible(false);
    AddItem(root, L"-");
    AddItem(root, L"&Check")->SetChecked(true);
    AddItem(root, L"&Gray")->SetEnabled(false);
    TMenuItem *more = AddItem(root, L"&More");
    more->SetBreak(mbBarBreak);
    more->SetAutoLineReduction(maManual);
    AddItem(more, L"-");
    for (const wchar_t *caption : {L"A", L"B", L"C"}) {
        TMenuItem *radio = AddItem(more, caption);
        radio->SetRadioItem(true);
        radio->SetGroupIndex(1);
    }
    // Index 0 of More is the separator, so index 2 is B, the only radio item left checked in group
    // 1.
    more->Items(2)->SetChecked(true);
    AddItem(root, L"-");

    EXPECT_EQ(Describe(menu.Handle()), L"&Open\tCtrl+O{default}|-|&Check{checked}|&Gray{grayed}|"
                                       L"&More{barbreak}>(-|A{radio}|B{checked}{radio}|C{radio})");
    // The same item is found by its submenu handle, by its command id and by its shortcut, and a
    // shortcut no item has finds nothing.
    EXPECT_EQ(menu.FindItem(reinterpret_cast<UINT_PTR>(more->Handle()), fkHandle), more);
    EXPECT_EQ(menu.FindItem(open->Command(), fkCommand), open);
    EXPECT_EQ(menu.FindItem(ShortCut('O', ssCtrl), fkShortCut), open);
    EXPECT_EQ(menu.FindItem(ShortCut('P', ssCtrl), fkShortCut), nullptr);
}

TEST(Menus, ChangesReachTheBuiltMenu) {
    TPopupMenu menu(nullptr);
    TMenuItem *root = menu.Items();
    TMenuItem *a = AddItem(root, L"A");
    TMenuItem *b = AddItem(root, L"B");
    TMenuItem *c = AddItem(root, L"C");
    for (TMenuItem *item : {a, b, c}) {
        item->SetRadioItem(true);
        item->SetGroupIndex(3);
    }
    // Every step must change this same handle in place, so the built menu is kept and never
    // rebuilt.
    HMENU handle = menu.Handle();
    // The steps run in order and each builds on the one before; sub is declared out here so that
    // later steps reach the item made in the submenu step.
    TMenuItem *sub = nullptr;
    struct Step {
        const char *What;
        std::function<void()> Change;
        const wchar_t *Expected;
    } steps[] = {
        {"caption", [&] { b->SetCaption(L"Bee"); }, L"A{radio}|Bee{radio}|C{radio}"},
        {"shortcut", [&] { b->SetShortCut(ShortCut(VK_DELETE, ssShift)); },
         L"A{radio}|Bee\tShift+Del{radio}|C{radio}"},
        {"radio group", [&] { a->SetChecked(true); },
         L"A{checked}{radio}|Bee\tShift+Del{radio}|C{radio}"},
        {"other of the group", [&] { c->SetChecked(true); },
         L"A{radio}|Bee\tShift+Del{radio}|C{checked}{radio}"},
        {"default moves",
         [&] {
             a->SetDefault(true);
             c->SetDefault(true);
         },
         L"A{radio}|Bee\tShift+Del{radio}|C{checked}{radio}{default}"},
        {"hidden", [&] { b->SetVisible(false); }, L"A{radio}|C{checked}{radio}{default}"},
        {"submenu",
         [&] {
             sub = AddItem(root, L"Sub");
             AddItem(sub, L"X");
         },
         L"A{radio}|C{checked}{radio}{default}|Sub>(X)"},
        {"disabled submenu", [&] { sub->SetEnabled(false); },
         L"A{radio}|C{checked}{radio}{default}|Sub{grayed}>(X)"},
        {"inserted", [&] { root->Insert(0, new TMenuItem(root)); },
         L"|A{radio}|C{checked}{radio}{default}|Sub{grayed}>(X)"},
        {"deleted", [&] { root->Delete(0); },
         L"A{radio}|C{checked}{radio}{default}|Sub{grayed}>(X)"},
        {"item freed", [&] { delete a; }, L"C{checked}{radio}{default}|Sub{grayed}>(X)"},
        {"last of a submenu gone", [&] { sub->Delete(0); },
         L"C{checked}{radio}{default}|Sub{grayed}"},
        {"submenu again", [&] { AddItem(sub, L"X"); },
         L"C{checked}{radio}{default}|Sub{grayed}>(X)"},
        {"moved out", [&] { root->Remove(sub); }, L"C{checked}{radio}{default}"},
    };
    // SCOPED_TRACE names the step in any failure, since all the steps share one menu.
    for (const Step &step : steps) {
        SCOPED_TRACE(step.What);
        step.Change();
        EXPECT_EQ(menu.Handle(), handle);
        EXPECT_EQ(Describe(handle), step.Expected);
    }
    // the moved item keeps its own submenu, ready to go elsewhere
    TPopupMenu other(nullptr);
    // The item taken out with Remove still owns its submenu, so another menu can show it as it is.
    other.Items()->Add(sub);
    EXPECT_EQ(Describe(other.Handle()), L"Sub{grayed}>(X)");
}

// Each of 300 items gets a different id from 10 to 0xFFFF; the command id travels in one 16-bit
// word of WM_COMMAND, and the ids below 10 include IDOK 1 and IDCANCEL 2.
TEST(Menus, CommandIdsAreUniqueAndNeverThoseOfTheDialogKeys) {
    TPopupMenu menu(nullptr);
    std::set<UINT> ids;
    for (int i = 0; i < 300; ++i) {
        UINT id = AddItem(menu.Items(), L"x")->Command();
        EXPECT_GE(id, 10u);
        EXPECT_LE(id, 0xFFFFu);
        ids.insert(id);
    }
    EXPECT_EQ(ids.size(), 300u);
}

// The flat list is One 0, Two 1, Sub 2, Sub one 3 and Sub two 4; in the submenu case, Up reaches
// Sub, Right opens it on Sub one, and Down moves to Sub two, which is 4.
TEST(PopupMenu, KeysChooseAnItemAndRunItsClick) {
    struct Case {
        const char *Name;
        std::vector<WORD> Keys;
        int Chosen; // index in the flat list below, -1 for none
    } cases[] = {
        {"second", {VK_DOWN, VK_DOWN, VK_RETURN}, 1},
        {"first", {VK_DOWN, VK_RETURN}, 0},
        {"in the submenu", {VK_UP, VK_RIGHT, VK_DOWN, VK_RETURN}, 4},
        {"escaped", {VK_ESCAPE}, -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        TPopupMenu menu(nullptr);
        std::vector<TMenuItem *> items;
        items.push_back(AddItem(menu.Items(), L"One"));
        items.push_back(AddItem(menu.Items(), L"Two"));
        TMenuItem *sub = AddItem(menu.Items(), L"Sub");
        items.push_back(sub);
        items.push_back(AddItem(sub, L"Sub one"));
        items.push_back(AddItem(sub, L"Sub two"));
        std::vector<TObject *> clicked;
        for (TMenuItem *item : items)
            item->OnClick = [&](TObject *sender) { clicked.push_back(sender); };
        // what the items show is brought up to date before the menu shows
        TAction action(nullptr);
        action.OnExecute = [](TObject *) {};
        // The caption is checked after every case, the escaped one too, so the action's update
        // runs before the menu is shown.
        action.OnUpdate = [&](TObject *) { action.SetCaption(L"Two updated"); };
        items[1]->SetAction(&action);
        items[1]->OnClick = [&](TObject *sender) { clicked.push_back(sender); };

        TMenuItem *chosen = nullptr;
        // clicked is cleared inside the lambda, just before Popup, so only clicks from this
        // showing count.
        EXPECT_TRUE(TypeIntoMenu(PopupListWindow(), c.Keys, [&] {
            clicked.clear();
            chosen = menu.Popup(100, 100);
        }));
        EXPECT_EQ(items[1]->Caption(), L"Two updated");
        if (c.Chosen < 0) {
            EXPECT_EQ(chosen, nullptr);
            EXPECT_TRUE(clicked.empty());
        } else {
            EXPECT_EQ(chosen, items[static_cast<size_t>(c.Chosen)]);
            ASSERT_EQ(clicked.size(), 1u);
            EXPECT_EQ(clicked[0], chosen);
        }
        // Once Popup has returned, no menu is left marked as the current one.
        EXPECT_EQ(TPopupMenu::Current(), nullptr);
    }
}

class TMenuHintWatch : public TObject {
public:
    // Each time the application's hint changes, the new value is recorded.
    void Changed(TObject *) { Seen.push_back(Application->Hint()); }
    std::vector<std::wstring> Seen;
};

// Status bars that show the application's hint show the selected item's while a menu is open:
// its long part, that of a submenu's item too, nothing for an item without one, and nothing
// once the menu is closed.
TEST(PopupMenu, TheSelectedItemsHintIsTheApplicationsWhileTheMenuIsOpen) {
    TPopupMenu menu(nullptr);
    AddItem(menu.Items(), L"One")->SetHint(L"One|The first item");
    AddItem(menu.Items(), L"Plain");
    TMenuItem *sub = AddItem(menu.Items(), L"Sub");
    sub->SetHint(L"Opens more");
    AddItem(sub, L"Inner")->SetHint(L"Inner|Deep inside");
    Application->SetHint(L"");
    TMenuHintWatch watch;
    // The handler is removed before watch goes out of scope at the end of the test.
    const TNotifyEvent handler(&watch, &TMenuHintWatch::Changed);
    Application->AddHintHandler(handler);
    // The keys step through One ("The first item"), Plain (no hint), Sub (the whole hint, since it
    // has no "|"), then Right onto Inner ("Deep inside"), and two Escapes close the submenu and
    // then the menu.
    EXPECT_TRUE(TypeIntoMenu(PopupListWindow(),
                             {VK_DOWN, VK_DOWN, VK_DOWN, VK_RIGHT, VK_ESCAPE, VK_ESCAPE},
                             [&] { menu.Popup(30, 30); }));
    Application->RemoveHintHandler(handler);
    // Stepping back out of the submenu may show its item's hint again before the menu closes.
    ASSERT_GE(watch.Seen.size(), 5u);
    EXPECT_EQ(std::vector<std::wstring>(watch.Seen.begin(), watch.Seen.begin() + 4),
              (std::vector<std::wstring>{L"The first item", L"", L"Opens more", L"Deep inside"}));
    // The last value recorded is the empty hint that comes once the menu is closed.
    EXPECT_EQ(watch.Seen.back(), L"");
    EXPECT_EQ(Application->Hint(), L"");
}

// chosen starts at a non-null value, so a nullptr result shows that Popup gave back no pointer to
// the freed item or menu.
TEST(PopupMenu, AHandlerMayFreeTheItemOrTheMenu) {
    auto *menu = new TPopupMenu(nullptr);
    TMenuItem *item = AddItem(menu->Items(), L"Free me");
    item->OnClick = [&](TObject *) { delete item; };
    TMenuItem *chosen = item;
    EXPECT_TRUE(TypeIntoMenu(PopupListWindow(), {VK_DOWN, VK_RETURN},
                             [&] { chosen = menu->Popup(10, 10); }));
    EXPECT_EQ(chosen, nullptr);
    EXPECT_EQ(menu->Items()->Count(), 0);
    // This handler frees the menu itself, so the test never touches menu again.
    AddItem(menu->Items(), L"Free the menu")->OnClick = [&](TObject *) { delete menu; };
    chosen = item;
    EXPECT_TRUE(TypeIntoMenu(PopupListWindow(), {VK_DOWN, VK_RETURN},
                             [&] { chosen = menu->Popup(10, 10); }));
    EXPECT_EQ(chosen, nullptr);
}

TEST(MainMenu, FormShowsTheBarAndSendsItTheCommands) {
    auto form = NewMenuForm();
    form->Show();
    HWND wnd = form->Handle();
    HMENU bar = form->Bar->Handle();
    EXPECT_EQ(GetMenu(wnd), bar);
    // no shortcut texts on the bar itself
    form->File->SetShortCut(ShortCut('F', ssCtrl));
    EXPECT_EQ(Describe(bar), L"&File>(&Open\tF5)");

    int opened = 0;
    form->Open->OnClick = [&](TObject *) { ++opened; };
    // A WM_COMMAND with Open's id runs its OnClick.
    SendMessageW(wnd, WM_COMMAND, MAKEWPARAM(form->Open->Command(), 0), 0);
    EXPECT_EQ(opened, 1);

    // a submenu about to open updates its items' actions
    TMenuItem *run = AddItem(form->File, L"");
    run->SetAction(form->Action);
    form->Action->OnUpdate = [&](TObject *) { form->Action->SetCaption(L"&Run now"); };
    SendMessageW(wnd, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(form->File->Handle()), 0);
    EXPECT_EQ(Describe(bar), L"&File>(&Open\tF5|&Run now\tAlt+X)");

    // The new window gets the same bar handle, and the menu stays alive.
    form->RecreateWnd();
    EXPECT_NE(form->Handle(), wnd);
    EXPECT_EQ(GetMenu(form->Handle()), bar);
    EXPECT_TRUE(IsMenu(bar));

    // a freed menu leaves the window without a bar
    delete form->Bar;
    EXPECT_EQ(form->Menu(), nullptr);
    EXPECT_EQ(GetMenu(form->Handle()), nullptr);
}

// The bar has no owner here, so freeing the form leaves its menu alive until the bar itself is
// freed.
TEST(MainMenu, FormGoesFirstAndLeavesTheMenuAlive) {
    auto form = NewMenuForm();
    form->Show();
    auto *bar = new TMainMenu(nullptr);
    AddItem(bar->Items(), L"&Kept");
    form->SetMenu(bar);
    HMENU handle = bar->Handle();
    EXPECT_EQ(GetMenu(form->Handle()), handle);
    form.reset();
    EXPECT_TRUE(IsMenu(handle));
    EXPECT_EQ(Describe(handle), L"&Kept");
    delete bar;
    EXPECT_FALSE(IsMenu(handle));
}

// The dialog has OK as its default button with mrOk and Cancel with mrCancel; a menu command taken
// for either would close it early, so only the abort at 400 ms may end it, with exactly one click.
TEST(MainMenu, MenuCommandDoesNotCloseADialog) {
    auto form = NewMenuForm();
    form->SetBorderStyle(bsDialog);
    auto *ok = new TButton(form.get());
    ok->SetParent(form.get());
    ok->SetBounds(100, 10, 75, 25);
    ok->SetDefault(true);
    ok->SetModalResult(mrOk);
    auto *cancel = new TButton(form.get());
    cancel->SetParent(form.get());
    cancel->SetBounds(180, 10, 75, 25);
    cancel->SetCancel(true);
    cancel->SetModalResult(mrCancel);
    // the form's first item: an id of 1 or 2 would be taken for Enter or Esc
    TMenuItem *first = form->File;
    int clicks = 0;
    first->OnClick = [&](TObject *) { ++clicks; };
    THiddenWindow timers(nullptr);
    form->OnShow = [&](TObject *) {
        // The command is posted 50 ms after showing, while ShowModal runs its own loop.
        timers.StartTimer(50, [&] {
            PostMessageW(form->Handle(), WM_COMMAND, MAKEWPARAM(first->Command(), 0), 0);
        });
        timers.StartTimer(400, [&] { form->SetModalResult(mrAbort); });
    };
    EXPECT_EQ(form->ShowModal(), mrAbort);
    EXPECT_EQ(clicks, 1);
}

TEST(ShortCuts, KeysOfTheFormsMenusAndActionListsRunTheirHandlers) {
    auto form = NewMenuForm();
    form->Show();
    form->Button->SetFocus();
    std::vector<std::string> ran;
    form->Open->OnClick = [&](TObject *) { ran.push_back("open"); };
    form->Action->OnExecute = [&](TObject *sender) {
        EXPECT_EQ(sender, form->Action);
        ran.push_back("action");
    };
    form->Context->Items()->Items(0)->OnClick = [&](TObject *) { ran.push_back("context"); };
    // a disabled item leaves its key to the action lists
    TMenuItem *gray = AddItem(form->File, L"Gray");
    gray->SetShortCut(ShortCut(VK_F7, 0));
    gray->SetEnabled(false);
    gray->OnClick = [&](TObject *) { ran.push_back("gray"); };
    auto *second = new TAction(form->Actions);
    second->SetActionList(form->Actions);
    second->SetShortCut(ShortCut(VK_F7, 0));
    second->OnExecute = [&](TObject *) { ran.push_back("second"); };
    // a hidden item still owns its key
    TMenuItem *hidden = AddItem(form->File, L"Hidden");
    hidden->SetShortCut(ShortCut(VK_F8, ssShift));
    hidden->SetVisible(false);
    hidden->OnClick = [&](TObject *) { ran.push_back("hidden"); };

    struct Case {
        const char *Name;
        UINT Message;
        WORD Key;
        bool Ctrl, Shift;
        LPARAM Data;
        const char *Expected;
    } cases[] = {
        {"menu item", WM_KEYDOWN, VK_F5, false, false, 1, "open"},
        {"action", WM_SYSKEYDOWN, 'X', false, false, 1 | (1 << 29), "action"},
        {"secondary key", WM_KEYDOWN, VK_F6, false, false, 1, "action"},
        {"popup of the focused control", WM_KEYDOWN, 'N', true, false, 1, "context"},
        {"disabled item", WM_KEYDOWN, VK_F7, false, false, 1, "second"},
        {"hidden item", WM_KEYDOWN, VK_F8, false, true, 1, "hidden"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        ran.clear();
        // WM_KEYDOWN does not carry Ctrl or Shift, so each case sets them in the thread's keyboard
        // state and restores the saved state afterwards.
        BYTE state[256];
        GetKeyboardState(state);
        BYTE saved[256];
        std::copy(std::begin(state), std::end(state), std::begin(saved));
        state[VK_CONTROL] = c.Ctrl ? 0x80 : 0;
        state[VK_SHIFT] = c.Shift ? 0x80 : 0;
        SetKeyboardState(state);
        // Data 1 is a repeat count of 1; bit 29 marks Alt as held, which makes WM_SYSKEYDOWN with
        // 'X' read as Alt+X.
        PostMessageW(form->Button->Handle(), c.Message, c.Key, c.Data);
        EXPECT_TRUE(PumpApplicationUntil([&] { return !ran.empty(); }, 5000));
        SetKeyboardState(saved);
        // Exactly one handler may run: the disabled item on F7 gives its key to the second action,
        // and the hidden item on Shift+F8 keeps its own.
        ASSERT_EQ(ran.size(), 1u);
        EXPECT_EQ(ran[0], c.Expected);
    }
    // a key without an owner goes on to the control
    ran.clear();
    std::vector<WORD> reached;
    form->Button->OnKeyDown = [&](TObject *, TKeyEventArgs &args) { reached.push_back(args.Key); };
    // No menu or action owns F9, so the key reaches the button's OnKeyDown and runs nothing else.
    PostMessageW(form->Button->Handle(), WM_KEYDOWN, VK_F9, 1);
    EXPECT_TRUE(PumpApplicationUntil([&] { return !reached.empty(); }, 5000));
    EXPECT_TRUE(ran.empty());
}

TEST(Menus, FormsWithMenusLeaveNoMenusOrObjectsBehind) {
    // Each build makes a form with submenus nested at several depths and with action links, then
    // frees it when the lambda returns.
    auto build = [](std::vector<HMENU> *handles) {
        auto form = NewMenuForm();
        form->HandleNeeded();
        AddItem(form->Open, L"Deep");
        form->Open->Handle();
        TMenuItem *run = AddItem(form->File, L"");
        run->SetAction(form->Action);
        form->Button->SetAction(form->Action);
        if (handles)
            for (HMENU h : {form->Bar->Handle(), form->File->Handle(), form->Open->Handle(),
                            form->Context->Handle()})
                handles->push_back(h);
    };
    // The first build is not counted, so objects that are made once and kept for the whole run are
    // already in the baseline.
    build(nullptr); // window classes, fonts and the system's caches stay for the run
    Application->ProcessMessages();
    TGuiObjectCounts before = GuiObjectCounts();
    std::vector<HMENU> handles;
    constexpr int rounds = 200;
    for (int i = 0; i < rounds; ++i)
        build(&handles);
    Application->ProcessMessages();
    ExpectNoGuiObjectLeft(before, GuiObjectCounts(), rounds);
    // Every menu handle collected over the 200 rounds must be destroyed.
    int alive = 0;
    for (HMENU h : handles)
        alive += IsMenu(h) ? 1 : 0;
    EXPECT_EQ(alive, 0);
}

TEST(PopupMenu, ControlShowsItsMenuOnAContextRequest) {
    auto form = NewMenuForm();
    form->Show();
    std::vector<TObject *> clicked;
    TMenuItem *item = form->Context->Items()->Items(0);
    item->OnClick = [&](TObject *sender) { clicked.push_back(sender); };
    POINT at{20, 20};
    ClientToScreen(form->Button->Handle(), &at);
    EXPECT_TRUE(TypeIntoMenu(PopupListWindow(), {VK_DOWN, VK_RETURN}, [&] {
        clicked.clear();
        // WM_CONTEXTMENU carries screen coordinates, which is why the point was converted with
        // ClientToScreen.
        SendMessageW(form->Button->Handle(), WM_CONTEXTMENU,
                     reinterpret_cast<WPARAM>(form->Button->Handle()), MAKELPARAM(at.x, at.y));
    }));
    ASSERT_EQ(clicked.size(), 1u);
    EXPECT_EQ(clicked[0], item);
    // The menu remembers which control asked for it and at which screen point.
    EXPECT_EQ(form->Context->PopupComponent(), form->Button);
    EXPECT_EQ(form->Context->PopupPoint().x, at.x);
    // a menu whose AutoPopup is off stays closed
    form->Context->SetAutoPopup(false);
    int popups = 0;
    form->Context->OnPopup = [&](TObject *) { ++popups; };
    // With AutoPopup off, the request neither shows the menu nor runs OnPopup.
    SendMessageW(form->Button->Handle(), WM_CONTEXTMENU,
                 reinterpret_cast<WPARAM>(form->Button->Handle()), MAKELPARAM(at.x, at.y));
    EXPECT_EQ(popups, 0);
}

namespace {

struct THelpSeen {
    std::vector<int> Contexts;
    TObject *Menu = nullptr;
    TMenuItem *Item = nullptr;
};

// The record installs both help hooks when it is made and removes them when it is freed; the menu
// hook records its arguments and returns Answer.
struct THelpRecord : THelpSeen {
    bool Answer = false;
    // Assigning a plain THelpSeen clears what was recorded but keeps Answer, which lets a test
    // reset the record before each showing.
    THelpRecord &operator=(const THelpSeen &seen) {
        THelpSeen::operator=(seen);
        return *this;
    }
    THelpRecord() {
        Application->OnHelp = [this](TObject *, int context) {
            Contexts.push_back(context);
            return true;
        };
        SetMenuHelpHandler([this](TObject *menu, TMenuItem *item) {
            Menu = menu;
            Item = item;
            return Answer;
        });
    }
    ~THelpRecord() {
        Application->OnHelp = nullptr;
        SetMenuHelpHandler(nullptr);
    }
};

} // namespace

// The keys go Down to Sub, Right into Inner, then F1, and two Escapes close everything without a
// choice; a menu hook that answers true keeps OnHelp from being called.
TEST(PopupMenu, F1OnAnItemAsksTheHelp) {
    for (bool answered : {true, false}) {
        SCOPED_TRACE(answered ? "help handler answers" : "help context");
        THelpRecord help;
        help.Answer = answered;
        TPopupMenu menu(nullptr);
        TMenuItem *sub = AddItem(menu.Items(), L"Sub");
        sub->SetHelpContext(31);
        TMenuItem *inner = AddItem(sub, L"Inner");
        AddItem(menu.Items(), L"Other")->SetHelpContext(5);
        TMenuItem *chosen = inner;
        EXPECT_TRUE(
            TypeIntoMenu(PopupListWindow(), {VK_DOWN, VK_RIGHT, VK_F1, VK_ESCAPE, VK_ESCAPE}, [&] {
                // The record is reset inside the lambda, so only what this showing reports counts.
                help = THelpSeen();
                chosen = menu.Popup(30, 30);
            }));
        EXPECT_EQ(chosen, nullptr);
        EXPECT_EQ(help.Menu, &menu);
        EXPECT_EQ(help.Item, inner);
        // the item has no context of its own: its parent's counts
        EXPECT_EQ(help.Contexts, answered ? std::vector<int>{} : std::vector<int>{31});
    }
}

TEST(MainMenu, F1OnAnItemOfTheBarAsksTheHelp) {
    THelpRecord help;
    auto form = NewMenuForm();
    form->Show();
    form->Open->SetHelpContext(44);
    // The message mimics F1 on a bar item: iCtrlId carries Open's command id and hItemHandle its
    // submenu; Answer stays false, so context 44 goes to OnHelp.
    HELPINFO info{};
    info.cbSize = sizeof(info);
    info.iContextType = HELPINFO_MENUITEM;
    info.iCtrlId = static_cast<int>(form->Open->Command());
    info.hItemHandle = form->File->Handle();
    SendMessageW(form->Handle(), WM_HELP, 0, reinterpret_cast<LPARAM>(&info));
    EXPECT_EQ(help.Menu, form->Bar);
    EXPECT_EQ(help.Item, form->Open);
    EXPECT_EQ(help.Contexts, std::vector<int>{44});
}

namespace {

// A list of one red image.
std::unique_ptr<TImageList> RedImages() {
    auto list = std::make_unique<TImageList>(nullptr);
    TBitmap image(16, 16);
    image.Canvas().Brush().SetColor(clRed);
    image.Canvas().FillRect({0, 0, 16, 16});
    // The image is added without a mask.
    list->Add(&image, nullptr);
    return list;
}

MENUITEMINFOW ItemInfo(HMENU menu, UINT command) {
    MENUITEMINFOW mii{};
    mii.cbSize = sizeof(mii);
    mii.fMask = MIIM_BITMAP | MIIM_DATA;
    // FALSE makes the command id, not a position, select the item.
    GetMenuItemInfoW(menu, command, FALSE, &mii);
    return mii;
}

} // namespace

TEST(MainMenu, ItemsDrawTheirImages) {
    auto form = NewMenuForm();
    form->Show();
    auto images = RedImages();
    form->Bar->SetImages(images.get());
    form->Open->SetImageIndex(0);
    TMenuItem *plain = AddItem(form->File, L"Plain");
    HMENU file = form->File->Handle();
    MENUITEMINFOW open = ItemInfo(file, form->Open->Command());
    // An item with an image gets HBMMENU_CALLBACK, so its picture is measured and drawn through
    // the form's messages, while an item without one gets none.
    EXPECT_EQ(open.hbmpItem, HBMMENU_CALLBACK);
    EXPECT_EQ(ItemInfo(file, plain->Command()).hbmpItem, nullptr);

    // The system draws the menu at the screen's scale, the image follows it.
    for (int ppi : {96, 192}) {
        TPretendResolution pretend(ppi);
        MEASUREITEMSTRUCT mis{};
        mis.CtlType = ODT_MENU;
        mis.itemID = form->Open->Command();
        mis.itemData = open.dwItemData;
        SendMessageW(form->Handle(), WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&mis));
        // At 192 pixels per inch the 16-pixel image measures 16 × 192 / 96 = 32.
        EXPECT_EQ(mis.itemWidth, 16u * ppi / 96);
        EXPECT_EQ(mis.itemHeight, 16u * ppi / 96);
    }

    // enabled in its colour, disabled not
    for (bool enabled : {true, false}) {
        form->Open->SetEnabled(enabled);
        TBitmap target(20, 20);
        target.Canvas().Brush().SetColor(clWhite);
        target.Canvas().FillRect({0, 0, 20, 20});
        DRAWITEMSTRUCT dis{};
        dis.CtlType = ODT_MENU;
        dis.itemID = form->Open->Command();
        dis.itemData = ItemInfo(file, form->Open->Command()).dwItemData;
        dis.itemState = enabled ? 0 : ODS_GRAYED;
        dis.hwndItem = reinterpret_cast<HWND>(file);
        dis.hDC = target.Canvas().Handle();
        // The item's rectangle spans 2 to 18 across the 20-pixel target, so pixel (10, 10) falls
        // inside the image.
        dis.rcItem = {2, 0, 18, 20};
        SendMessageW(form->Handle(), WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&dis));
        COLORREF pixel = target.Canvas().Pixel(10, 10);
        EXPECT_EQ(pixel == RGB(255, 0, 0), enabled) << std::hex << pixel;
    }

    // a freed list takes the images away
    images.reset();
    EXPECT_EQ(form->Bar->Images(), nullptr);
    EXPECT_EQ(ItemInfo(file, form->Open->Command()).hbmpItem, nullptr);
}
