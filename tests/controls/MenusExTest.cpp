// The program's menu functions: shortcut values and texts with the Win key, copies of menu
// trees, popup menus chosen by keys, and closing open menus.
#include "controls/MenusEx.h"
#include "foundation/FileUtils.h"
#include "support/GuiInput.h"
#include "support/RunProgram.h"
#include "support/TestUtils.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

TMenuItem *AddItem(TMenuItem *parent, const std::wstring &caption) {
    auto *item = new TMenuItem(parent);
    item->SetCaption(caption);
    parent->Add(item);
    return item;
}

} // namespace

// Each modifier adds its own high bit to the key code in the low byte. Shift is 0x2000, Ctrl
// 0x4000, Alt 0x8000 and Win 0x1000, so Ctrl+Alt+Win+F5 gives 0x8000+0x4000+0x1000+0x74 = 0xD074.
// The texts list the modifiers as Shift, Ctrl, Alt, Win, whatever order the flags were given in.
TEST(ShortCutWithWin, ValuesAndTexts) {
    struct Case {
        WORD Key;
        TShiftState Shift;
        TShortCut Value;
        const wchar_t *Text;
    } cases[] = {
        {'0', ssWin, 0x1030, L"Win+0"},
        {VK_F5, ssCtrl | ssAlt | ssWin, 0xD074, L"Ctrl+Alt+Win+F5"},
        {VK_F5, ssWin | ssAlt | ssCtrl | ssShift, 0xF074, L"Shift+Ctrl+Alt+Win+F5"},
        {'A', ssCtrl | ssWin, 0x5041, L"Ctrl+Win+A"},
        {'Z', ssShift, 0x205A, L"Shift+Z"},
        {VK_NUMPAD5, 0, 0x0065, L"5"},
        {'5', 0, 0x0035, L"5"},
        {VK_NUMPAD0, ssAlt, 0x8060, L"Alt+0"},
        {VK_NUMPAD9, 0, 0x0069, L"9"},
        {VK_F1, 0, 0x0070, L"F1"},
        {VK_F13, ssShift, 0x207C, L"Shift+F13"},
        {VK_F24, 0, 0x0087, L"F24"},
        {VK_BACK, ssAlt, 0x8008, L"Alt+BkSp"},
        {VK_TAB, 0, 0x0009, L"Tab"},
        {VK_RETURN, ssCtrl, 0x400D, L"Ctrl+Enter"},
        {VK_PAUSE, 0, 0x0013, L"Pause"},
        {VK_ESCAPE, 0, 0x001B, L"Esc"},
        {VK_SPACE, ssCtrl, 0x4020, L"Ctrl+Space"},
        {VK_PRIOR, 0, 0x0021, L"PgUp"},
        {VK_NEXT, 0, 0x0022, L"PgDn"},
        {VK_END, 0, 0x0023, L"End"},
        {VK_HOME, 0, 0x0024, L"Home"},
        {VK_LEFT, 0, 0x0025, L"Left"},
        {VK_UP, 0, 0x0026, L"Up"},
        {VK_RIGHT, 0, 0x0027, L"Right"},
        {VK_DOWN, ssWin, 0x1028, L"Win+Down"},
        {VK_INSERT, 0, 0x002D, L"Ins"},
        {VK_DELETE, ssShift | ssCtrl, 0x602E, L"Shift+Ctrl+Del"},
        // keys above 255 make no shortcut
        {0x100, ssCtrl, 0, L""},
        {0x130, ssWin, 0, L""},
    };
    // Each case is checked three ways: the value built from key and shift, its text, and, for a
    // nonzero value, the key and shift read back from it.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Text);
        TShortCut value = ShortCutWithWin(c.Key, c.Shift);
        EXPECT_EQ(value, c.Value);
        EXPECT_EQ(ShortCutToTextWithWin(value), c.Text);
        // A zero value stands for no shortcut and holds no key, so there is nothing to read back.
        if (value == 0) continue;
        WORD key = 0;
        TShiftState shift = 0;
        ShortCutToKeyWithWin(value, key, shift);
        EXPECT_EQ(key, c.Key);
        EXPECT_EQ(shift, c.Shift);
    }
}

TEST(ShortCutWithWin, TextsParseBack) {
    struct Case {
        const wchar_t *Text;
        TShortCut Value;
    } cases[] = {
        // prefixes in any order and letter case
        {L"win+ctrl+a", ShortCutWithWin('A', ssCtrl | ssWin)},
        {L"Ctrl+Win+A", ShortCutWithWin('A', ssCtrl | ssWin)},
        {L"WIN+0", 0x1030},
        {L"alt+shift+alt+f5", ShortCutWithWin(VK_F5, ssShift | ssAlt)},
        {L"^X", ShortCutWithWin('X', ssCtrl)},
        {L"pgdn", VK_NEXT},
        // both the digit key and keypad 5 read "5": the text gives the digit key
        {L"5", '5'},
        {L"Shift+Ctrl+Alt+Win+Del", 0xF02E},
        // texts that name no key
        {L"", 0},
        {L"Ctrl+", 0},
        {L"Win+", 0},
        {L"Ctrl+NoSuchKey", 0},
        {L"Ctrl Win A", 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Text);
        EXPECT_EQ(TextToShortCutWithWin(c.Text), c.Value);
    }
}

// Every key with every mix of the four modifiers must come back unchanged from value to text and
// back to value.
TEST(ShortCutWithWin, EveryNamedKeyWithEveryModifierRoundTrips) {
    std::vector<WORD> keys{VK_BACK, VK_TAB, VK_RETURN, VK_PAUSE, VK_ESCAPE, VK_INSERT, VK_DELETE,
                           '0',     '9',    'A',       'Z',      VK_F1,     VK_F24};
    for (WORD key = VK_SPACE; key <= VK_DOWN; ++key)
        keys.push_back(key);
    for (WORD key : keys)
        for (TShiftState shift = 0; shift < 16; ++shift) {
            // The low three bits of the counter are used as the shift state as they stand, and bit
            // 3 is replaced by ssWin.
            TShiftState state = (shift & 7) | (shift & 8 ? TShiftState(ssWin) : 0u);
            TShortCut value = ShortCutWithWin(key, state);
            // The text goes into the failure message, so a broken round trip names the key and
            // modifiers that failed.
            EXPECT_EQ(TextToShortCutWithWin(ShortCutToTextWithWin(value)), value)
                << ShortCutToTextWithWin(value).c_str();
        }
}

// The source tree covers plain properties, a hidden separator, a submenu with its own line
// reduction, a radio item and an item bound to an action. Each of these must appear on the copy.
TEST(CopyMenuItems, CopiesPropertiesHandlersAndSubmenus) {
    TPopupMenu source(nullptr);
    TAction action(nullptr);
    action.SetCaption(L"&Act");
    action.OnExecute = [](TObject *) {};
    TMenuItem *open = AddItem(source.Items(), L"&Open");
    open->SetShortCut(ShortCutWithWin('O', ssCtrl));
    open->SetHint(L"Opens|Opens a file");
    open->SetDefault(true);
    open->SetHelpContext(7);
    open->SetImageIndex(3);
    open->SetTag(42);
    open->SetBreak(mbBarBreak);
    // The hidden separator checks that Visible is copied; it is read back as root->Items(2).
    AddItem(source.Items(), L"-")->SetVisible(false);
    TMenuItem *sub = AddItem(source.Items(), L"&More");
    sub->SetAutoLineReduction(maManual);
    TMenuItem *radio = AddItem(sub, L"&Radio");
    radio->SetRadioItem(true);
    radio->SetGroupIndex(2);
    radio->SetChecked(true);
    radio->SetEnabled(false);
    AddItem(sub, L"Acting")->SetAction(&action);
    std::vector<TObject *> clicked;
    open->OnClick = [&](TObject *sender) { clicked.push_back(sender); };

    // The target already holds an item, so this test also checks that the copies are appended
    // after it rather than replacing it.
    TMyPopupMenu target(nullptr);
    AddItem(target.Items(), L"Kept");
    CopyMenuItems(target.Items(), source.Items());

    TMenuItem *root = target.Items();
    ASSERT_EQ(root->Count(), 4);
    EXPECT_EQ(root->Items(0)->Caption(), L"Kept");
    TMenuItem *copy = root->Items(1);
    // A copy is owned by the item it was added under in the target, not by the source menu.
    EXPECT_EQ(copy->Owner(), root);
    EXPECT_EQ(copy->Caption(), L"&Open");
    EXPECT_EQ(copy->ShortCut(), open->ShortCut());
    EXPECT_EQ(copy->Hint(), L"Opens|Opens a file");
    EXPECT_TRUE(copy->Default());
    EXPECT_EQ(copy->HelpContext(), 7);
    EXPECT_EQ(copy->ImageIndex(), 3);
    EXPECT_EQ(copy->Tag(), 42);
    EXPECT_EQ(copy->Break(), mbBarBreak);
    EXPECT_FALSE(root->Items(2)->Visible());
    TMenuItem *subCopy = root->Items(3);
    EXPECT_EQ(subCopy->AutoLineReduction(), maManual);
    ASSERT_EQ(subCopy->Count(), 2);
    TMenuItem *radioCopy = subCopy->Items(0);
    EXPECT_TRUE(radioCopy->RadioItem());
    EXPECT_EQ(radioCopy->GroupIndex(), 2);
    EXPECT_TRUE(radioCopy->Checked());
    EXPECT_FALSE(radioCopy->Enabled());
    // the copy follows the same action
    EXPECT_EQ(subCopy->Items(1)->Action(), &action);
    action.SetCaption(L"&Changed");
    // The copy's caption comes from the action, so changing the action's caption after copying
    // shows on the copy.
    EXPECT_EQ(subCopy->Items(1)->Caption(), L"&Changed");
    // every copy is a new item with its own command id
    EXPECT_NE(copy, open);
    EXPECT_NE(copy->Command(), open->Command());

    // the copy runs the source's handler
    copy->Click();
    ASSERT_EQ(clicked.size(), 1u);
    // The handler is shared, but the sender it receives is the copy that was clicked, not the
    // source item.
    EXPECT_EQ(clicked[0], copy);

    // a copy into the source tree itself ends
    CopyMenuItems(sub, source.Items());
    // sub held 2 items and gets the 3 top-level source items, making 5. The copy stops there and
    // does not keep copying the items it adds under sub.
    EXPECT_EQ(sub->Count(), 5);
}

TEST(MyPopupMenu, CopiedItemChosenByKeysRunsItsHandler) {
    TMyPopupMenu source(nullptr);
    int clicks[3] = {};
    for (int i = 0; i < 3; ++i)
        AddItem(source.Items(), L"Item " + std::to_wstring(i))->OnClick = [&clicks, i](TObject *) {
            ++clicks[i];
        };
    TMyPopupMenu menu(nullptr);
    // Set before copying, so the last check shows that neither copying nor popping up changes it.
    menu.SetHelpContextEx(L"!App.Dialogs.Options.Keys");
    CopyMenuItems(menu.Items(), source.Items());
    int popups = 0;
    menu.OnPopup = [&](TObject *sender) {
        EXPECT_EQ(sender, &menu);
        ++popups;
    };

    TMenuItem *chosen = nullptr;
    // The keys go into the popup's list window while Popup runs inside the lambda. Two Down
    // presses reach the second item, index 1, and Return chooses it.
    EXPECT_TRUE(TypeIntoMenu(PopupListWindow(), {VK_DOWN, VK_DOWN, VK_RETURN}, [&] {
        // Reset inside the lambda so that only the OnPopup calls made by this Popup are counted.
        popups = 0;
        chosen = menu.Popup(100, 100);
    }));
    EXPECT_EQ(popups, 1);
    EXPECT_EQ(chosen, menu.Items()->Items(1));
    EXPECT_EQ(clicks[0], 0);
    // Only the chosen copy runs the handler it shares with its source item, so only clicks[1]
    // changes.
    EXPECT_EQ(clicks[1], 1);
    EXPECT_EQ(clicks[2], 0);
    EXPECT_EQ(menu.HelpContextEx(), L"!App.Dialogs.Options.Keys");
}

TEST(CancelMenuModes, ClosesAnOpenPopupMenu) {
    // The menu must close both when the cancel message is sent and when it is posted.
    for (bool send : {true, false}) {
        SCOPED_TRACE(send ? "sent" : "posted");
        TMyPopupMenu menu(nullptr);
        int clicks = 0;
        AddItem(menu.Items(), L"One")->OnClick = [&](TObject *) { ++clicks; };
        // chosen starts as a real item, so a nullptr afterwards shows that Popup returned no item.
        TMenuItem *chosen = menu.Items()->Items(0);
        EXPECT_TRUE(PostWhileMenuOpen(
            [&] {
                // Runs while the popup is open. The menu closes without a choice, so no click
                // handler runs.
                CancelMenuModes(nullptr, send);
                return true;
            },
            [&] { chosen = menu.Popup(50, 50); }));
        EXPECT_EQ(chosen, nullptr);
        EXPECT_EQ(clicks, 0);
    }
}

// A copy of the test program runs in a fresh folder with a filter that matches no test. The
// -dumpconstants switch makes it write its texts to Default.lng next to the copy, and the reopen
// question must be among them.
TEST(MenusEx, RemoveReopenItemGoesIntoTheTemplateInDumpMode) {
    TTempDir dir;
    std::wstring exe = dir.File(L"controls_tests.exe");
    wchar_t self[MAX_PATH];
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    // TRUE makes CopyFileW fail if the file already exists, so the program that runs is always the
    // copy just made.
    ASSERT_TRUE(CopyFileW(self, exe.c_str(), TRUE));
    ASSERT_EQ(RunProgram(exe, L"--gtest_filter=NoTest -dumpconstants"), 0u);
    std::string lng = ReadFileBytes(dir.File(L"Default.lng"));
    EXPECT_NE(lng.find("RemoveReopenItem=\"File %s does not exist. Remove it from the reopen "
                       "list?\""),
              std::string::npos)
        << lng;
}
