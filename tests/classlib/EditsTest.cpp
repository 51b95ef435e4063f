// Edits and memos: the text follows typing and every change is told, the settings survive a new
// window, the selection, the memo's lines, and which keys a memo keeps from the form.
#include "classlib/Application.h"
#include "classlib/Edits.h"
#include "support/FocusKeys.h"
#include "support/GuiInput.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// Test fixture: a 300 by 200 form that each test fills with controls it owns and parents, so they
// are freed with the form when the fixture goes out of scope.
struct TEditForm {
    TEditForm() {
        Form->SetClientWidth(300);
        Form->SetClientHeight(200);
    }
    void Show() {
        // FinishLoad runs before Show, and ProcessMessages lets the messages of showing be handled
        // before the test reads any state.
        Form->FinishLoad();
        Form->Show();
        Application->ProcessMessages();
    }
    std::unique_ptr<TForm> Form = std::make_unique<TForm>(nullptr);
};

// Change count traced: one for the text set before the window exists, one for clearing, three for
// typing "abc" (5 so far), one for "xyz" (6), and none for setting the same "xyz" again.
TEST(Edits, TextFollowsTypingAndEveryChangeIsToldOnce) {
    for (bool memo : {false, true}) {
        TEditForm f;
        int changes = 0;
        auto count = [&](TObject *) { ++changes; };
        // The static_cast gives both branches of the conditional the common type TCustomEdit *.
        TCustomEdit *edit =
            memo ? static_cast<TCustomEdit *>(
                       new TMemo(f.Form.get(), {.Parent = f.Form.get(), .OnChange = count}))
                 : new TEdit(f.Form.get(), {.Parent = f.Form.get(), .OnChange = count});
        edit->SetText(L"before the window");
        EXPECT_EQ(changes, 1) << memo;
        f.Show();
        edit->SetText(L"");
        SendChars(edit->Handle(), L"abc");
        EXPECT_EQ(edit->Text(), L"abc") << memo;
        EXPECT_EQ(changes, 5) << memo;
        edit->SetText(L"xyz");
        edit->SetText(L"xyz");
        EXPECT_EQ(changes, 6) << memo;
        // Reads the window's own text so the test checks what the control shows, and not only what
        // Text() returns.
        wchar_t shown[16] = {};
        GetWindowTextW(edit->Handle(), shown, 16);
        EXPECT_STREQ(shown, L"xyz") << memo;
    }
}

// Read-only is lifted just long enough to type "d" at the caret placed at 3, giving "abcd" within
// MaxLength 5. A new border style must produce a new window, and every setting and the typed text
// must carry over to it.
TEST(Edits, SettingsAndTypedTextSurviveANewWindow) {
    TEditForm f;
    auto *edit = new TEdit(f.Form.get(), {.Parent = f.Form.get(),
                                          .Text = L"abc",
                                          .ReadOnly = true,
                                          .MaxLength = 5,
                                          .PasswordChar = L'*'});
    f.Show();
    edit->SetReadOnly(false);
    edit->SetSelStart(3);
    SendChars(edit->Handle(), L"d");
    // Read-only is set again before the window is replaced, so the new window has to show
    // ES_READONLY.
    edit->SetReadOnly(true);
    HWND old = edit->Handle();
    edit->SetBorderStyle(bsNone);
    ASSERT_NE(edit->Handle(), old);
    const LONG style = GetWindowLongW(edit->Handle(), GWL_STYLE);
    EXPECT_TRUE(style & ES_READONLY);
    EXPECT_TRUE(style & ES_PASSWORD);
    EXPECT_FALSE(GetWindowLongW(edit->Handle(), GWL_EXSTYLE) & WS_EX_CLIENTEDGE);
    EXPECT_EQ(SendMessageW(edit->Handle(), EM_GETLIMITTEXT, 0, 0), 5);
    EXPECT_EQ(SendMessageW(edit->Handle(), EM_GETPASSWORDCHAR, 0, 0), L'*');
    EXPECT_EQ(edit->Text(), L"abcd");
}

// "hello worlds" has 12 characters, so MaxLength 11 drops the final "s". Selection 6 with length 5
// covers "world". The handler is attached after typing, so it counts only the replacement.
TEST(Edits, MaxLengthStopsTypingAndSelectionReplaces) {
    TEditForm f;
    auto *edit = new TEdit(f.Form.get(), {.Parent = f.Form.get(), .MaxLength = 11});
    f.Show();
    SendChars(edit->Handle(), L"hello worlds");
    EXPECT_EQ(edit->Text(), L"hello world");
    edit->SetSelStart(6);
    edit->SetSelLength(5);
    EXPECT_EQ(edit->SelStart(), 6);
    EXPECT_EQ(edit->SelText(), L"world");
    int changes = 0;
    edit->OnChange = [&](TObject *) { ++changes; };
    edit->SetSelText(L"there");
    EXPECT_EQ(edit->Text(), L"hello there");
    EXPECT_EQ(changes, 1);
}

// The box is 40 pixels wide, far too narrow for 60 digits. All 60 must still end up in Text().
TEST(Edits, TypedTextLongerThanTheBoxIsKeptWhole) {
    TEditForm f;
    auto *edit = new TEdit(f.Form.get(), {.Parent = f.Form.get(), .Bounds = {0, 0, 40, 21}});
    f.Show();
    const std::wstring text(60, L'9');
    SendChars(edit->Handle(), text);
    EXPECT_EQ(edit->Text(), text);
}

// With AutoSelect, entering by Tab selects all 6 characters of "second". Without it the selection
// stays empty. SetSelStart(0) clears any selection left from showing.
TEST(Edits, KeyboardEntrySelectsTheTextOnlyWithAutoSelect) {
    for (bool autoSelect : {true, false}) {
        TEditForm f;
        auto *first = new TEdit(f.Form.get(), {.Parent = f.Form.get(), .Text = L"one"});
        auto *second = new TEdit(
            f.Form.get(), {.Parent = f.Form.get(), .Bounds = {0, 30, 100, 21}, .Text = L"second"});
        second->SetAutoSelect(autoSelect);
        f.Show();
        second->SetSelStart(0);
        // ASSERT is used so that a focus move that failed is not read as a selection result.
        ASSERT_TRUE(TabMovesFocus(first, second));
        EXPECT_EQ(second->SelLength(), autoSelect ? 6 : 0);
    }
}

// Each case sets the memo text, changes Lines, and checks the text and line count. "a\r\nb\r\n"
// has 2 lines, because a final break adds no empty line. A bare "\n" also ends a line. An empty
// middle line does count, so "a\r\n\r\nb" has 3 lines.
TEST(Memo, LinesAreTheLinesOfTheText) {
    struct {
        const wchar_t *Before;
        void (*Change)(TStrings &);
        const wchar_t *After;
        int Count;
    } cases[] = {
        {L"", [](TStrings &l) { l.Add(L"a"); }, L"a", 1},
        {L"a", [](TStrings &l) { l.Add(L"b"); }, L"a\r\nb", 2},
        {L"a\r\nb\r\n", [](TStrings &l) { l.Add(L"c"); }, L"a\r\nb\r\nc", 3},
        {L"a\r\nb", [](TStrings &l) { l.Insert(0, L"z"); }, L"z\r\na\r\nb", 3},
        {L"a\r\nb\r\nc", [](TStrings &l) { l.Delete(1); }, L"a\r\nc", 2},
        {L"a\nb", [](TStrings &l) { l.Put(1, L"x"); }, L"a\r\nx", 2},
        {L"a\r\n\r\nb", [](TStrings &) {}, L"a\r\n\r\nb", 3},
        {L"a\r\nb", [](TStrings &l) { l.Clear(); }, L"", 0},
    };
    // Every case runs both with no window and with a shown window.
    for (bool window : {false, true})
        for (auto &c : cases) {
            TEditForm f;
            auto *memo = new TMemo(f.Form.get(), {.Parent = f.Form.get(), .Text = c.Before});
            if (window) f.Show();
            c.Change(memo->Lines());
            EXPECT_EQ(memo->Text(), c.After) << window;
            EXPECT_EQ(memo->Lines().Count(), c.Count) << window;
            // Index Count is one past the last line, so it must throw.
            EXPECT_THROW(memo->Lines().Get(c.Count), EStringListError);
        }
}

// Without WantTabs and WantReturns, Tab and Enter must leave the memo empty, and Enter must click
// the default button once. With them, the text becomes the 3 characters "\t\r\n" and the button is
// never clicked.
TEST(Memo, TabAndEnterStayOnlyWhenWanted) {
    for (bool want : {false, true}) {
        TEditForm f;
        auto *memo = new TMemo(f.Form.get(),
                               {.Parent = f.Form.get(), .WantReturns = want, .WantTabs = want});
        auto *next = new TEdit(f.Form.get(), {.Parent = f.Form.get(), .Bounds = {0, 100, 50, 21}});
        int defaults = 0;
        auto *ok = new TButton(f.Form.get(), {.Parent = f.Form.get(),
                                              .Bounds = {100, 100, 75, 25},
                                              .Caption = L"OK",
                                              .Default = true,
                                              .OnClick = [&](TObject *) { ++defaults; }});
        f.Show();
        memo->SetFocus();
        PostMessageW(memo->Handle(), WM_CHAR, L'\t', 1);
        PostMessageW(memo->Handle(), WM_KEYDOWN, VK_RETURN, 1);
        // The wait ends on either result, with a 5000 ms bound. The text size exceeds 2 only after
        // both keys are in. ProcessMessages then lets a late click still be counted.
        Application->WaitUntil([&] { return defaults > 0 || memo->Text().size() > 2; }, 5000);
        Application->ProcessMessages();
        EXPECT_EQ(memo->Text(), want ? L"\t\r\n" : L"") << want;
        EXPECT_EQ(defaults, want ? 0 : 1) << want;
        if (!want) {
            // A Tab the memo does not keep must move focus on to the next edit.
            EXPECT_TRUE(TabMovesFocus(memo, next));
        }
        (void)ok;
    }
}

} // namespace
