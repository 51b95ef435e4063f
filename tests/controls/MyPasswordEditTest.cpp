// The password edit: the prompt while a saved password is held, whole in its italics, an empty
// masked box once the user enters it, what Password answers in each state, and that no message
// gives the typed text away, neither in this process nor to another one.
#include "support/EditorTestForm.h"

#include "classlib/Themes.h"
#include "controls/MyPasswordEdit.h"
#include "support/CaptionInk.h"
#include "support/InkCanvas.h"
#include "support/RunProgram.h"
#include "support/TestUtils.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// What the system's edit itself holds, past every subclass of the window.
std::wstring TextInTheEdit(HWND edit) {
    WNDCLASSEXW info{};
    info.cbSize = sizeof(info);
    GetClassInfoExW(nullptr, L"EDIT", &info);
    wchar_t text[256] = {};
    CallWindowProcW(info.lpfnWndProc, edit, WM_GETTEXT, 256, reinterpret_cast<LPARAM>(text));
    return text;
}

// The number of characters the second program got from the window (see windowtext); the
// test's loop keeps running meanwhile, so that the window can answer.
DWORD CharactersReadFromOutside(HWND window) {
    return RunServingMessages(L"\"" + BuildPath("tests/programs/windowtext.exe") + L"\" " +
                                  std::to_wstring(reinterpret_cast<INT_PTR>(window)),
                              30000);
}

// Every way of reading the text from this process.
std::wstring ReadFromInside(HWND window) {
    std::wstring seen;
    wchar_t text[256] = {};
    SendMessageW(window, WM_GETTEXT, 256, reinterpret_cast<LPARAM>(text));
    seen += text;
    seen += std::to_wstring(SendMessageW(window, WM_GETTEXTLENGTH, 0, 0));
    wchar_t line[256] = {255};
    const auto copied = SendMessageW(window, EM_GETLINE, 0, reinterpret_cast<LPARAM>(line));
    seen += std::wstring(line, static_cast<size_t>(copied));
    seen += std::to_wstring(SendMessageW(window, EM_GETHANDLE, 0, 0));
    return seen;
}

// The pixels of the edit's text, drawn whole in its font from where the edit starts it, that the
// edit shows lighter than half of InkLevel; -1 when there is no bitmap to compare.
int LettersLost(HWND edit) {
    RedrawWindow(edit, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    RECT client{};
    GetClientRect(edit, &client);
    TInkCanvas shown(client.right, client.bottom), whole(client.right, client.bottom);
    if (!shown.DC() || !whole.DC()) return -1; // nothing to look at
    shown.CopyClientArea(edit);
    const std::wstring text = TextInTheEdit(edit);
    const LRESULT start = SendMessageW(edit, EM_POSFROMCHAR, 0, 0);
    {
        const TSelectedFont font(whole.DC(),
                                 reinterpret_cast<HFONT>(SendMessageW(edit, WM_GETFONT, 0, 0)));
        SetBkMode(whole.DC(), TRANSPARENT);
        TextOutW(whole.DC(), static_cast<short>(LOWORD(start)), static_cast<short>(HIWORD(start)),
                 text.c_str(), static_cast<int>(text.size()));
        GdiFlush();
    }
    int lost = 0;
    for (int y = 0; y < client.bottom; ++y)
        for (int x = 0; x < client.right; ++x)
            if (whole.Ink(x, y) >= InkLevel && shown.Ink(x, y) < InkLevel / 2) ++lost;
    return lost;
}

struct TPasswordForm : TEditorTestForm {
    TPasswordForm() {
        Box = new TMyPasswordEdit(Form.get(), {.Parent = Form.get(), .Bounds = {10, 10, 250, 21}});
        Show();
    }
    void Enter() {
        Box->SetFocus();
        Application->ProcessMessages();
    }
    wchar_t MaskChar() {
        return static_cast<wchar_t>(SendMessageW(Box->Handle(), EM_GETPASSWORDCHAR, 0, 0));
    }
    TMyPasswordEdit *Box;
};

TEST(MyPasswordEdit, SavedPasswordShowsThePromptUntilTheUserEnters) {
    for (bool themed : {true, false}) {
        ThemeServices::SetClassicLook(!themed);
        TPasswordForm f;
        // Nothing saved: plain until entered.
        EXPECT_EQ(f.Box->PasswordState(), psNoPassword);
        EXPECT_EQ(f.MaskChar(), 0);
        f.Box->SetPassword(L"saved secret");
        EXPECT_EQ(f.Box->PasswordState(), psHasPassword);
        EXPECT_EQ(TextInTheEdit(f.Box->Handle()), L"[To change the saved password, click here]");
        EXPECT_TRUE(f.Box->Font().Style() & fsItalic);
        EXPECT_EQ(f.MaskChar(), 0);
        EXPECT_EQ(f.Box->Password(), L"saved secret");

        const HWND before = f.Box->Handle();
        f.Enter();
        EXPECT_EQ(f.Box->PasswordState(), psUserEntry);
        // With visual styles a new window shows the system's own masking character.
        EXPECT_EQ(f.Box->Handle() != before, themed);
        EXPECT_EQ(TextInTheEdit(f.Box->Handle()), L"");
        EXPECT_FALSE(f.Box->Font().Style() & fsItalic);
        EXPECT_TRUE(GetWindowLongW(f.Box->Handle(), GWL_STYLE) & ES_PASSWORD) << themed;
        EXPECT_NE(f.MaskChar(), 0) << themed;
        if (!themed) {
            EXPECT_EQ(f.MaskChar(), L'*');
        }
        EXPECT_TRUE(f.Box->Focused()) << themed; // also in a new window
        EXPECT_EQ(f.Box->Password(), L"");       // entered and typed nothing
        SendChars(f.Box->Handle(), L"new one");
        EXPECT_EQ(f.Box->Password(), L"new one");
        EXPECT_EQ(f.Box->Text(), L"");
        // A new window keeps what was typed.
        f.Box->SetBorderStyle(bsNone);
        EXPECT_EQ(f.Box->Password(), L"new one") << themed;

        // Saved again: the prompt is back, the typed text gone.
        f.Box->SetPassword(L"");
        EXPECT_EQ(f.Box->PasswordState(), psHasPassword);
        EXPECT_EQ(f.Box->Password(), L"");
        EXPECT_EQ(TextInTheEdit(f.Box->Handle()), L"[To change the saved password, click here]");
        // A click on the focused box enters it too.
        SendMessageW(f.Box->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
        SendMessageW(f.Box->Handle(), WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
        EXPECT_EQ(f.Box->PasswordState(), psUserEntry);
        Application->ProcessMessages();
        EXPECT_EQ(TextInTheEdit(f.Box->Handle()), L"");
    }
    ThemeServices::SetClassicLook(false);
}

// Its italic "d" leans into the comma after it. Wine's edit draws its line in runs, the comma one
// of them, each on a background of its own: the prompt read "passwora,".
TEST(MyPasswordEdit, ThePromptShowsEveryLetterWhole) {
    for (int height : {11, 14, 17, 22}) {
        TPasswordForm f;
        f.Box->Font().SetName(L"Tahoma");
        f.Box->Font().SetHeight(-height);
        f.Box->SetPassword(L"saved secret");
        // Below the form's other edit, and whole on the form.
        f.Box->SetBounds(10, 40, f.Box->PromptWidth(), 2 * height);
        f.Form->SetClientWidth(f.Box->Width() + 20);
        Application->ProcessMessages();
        EXPECT_EQ(LettersLost(f.Box->Handle()), 0) << height << " pixels";
    }
}

TEST(MyPasswordEdit, NoMessageGivesTheTextAway) {
    TPasswordForm f;
    // The second program does read an ordinary password box.
    auto *plain = new TEdit(f.Form.get(), {.Parent = f.Form.get(),
                                           .Bounds = {10, 40, 100, 21},
                                           .Text = L"secret",
                                           .PasswordChar = L'*'});
    EXPECT_EQ(CharactersReadFromOutside(plain->Handle()), 18u);

    f.Box->SetPassword(L"saved secret");
    EXPECT_EQ(CharactersReadFromOutside(f.Box->Handle()), 0u);
    EXPECT_EQ(ReadFromInside(f.Box->Handle()), L"00");
    f.Enter();
    SendChars(f.Box->Handle(), L"typed secret");
    ASSERT_EQ(f.Box->Password(), L"typed secret");
    EXPECT_EQ(CharactersReadFromOutside(f.Box->Handle()), 0u);
    EXPECT_EQ(ReadFromInside(f.Box->Handle()), L"00");
    wchar_t text[64] = {};
    EXPECT_EQ(GetWindowTextW(f.Box->Handle(), text, 64), 0);
    // The masking character stays the control's.
    SendMessageW(f.Box->Handle(), EM_SETPASSWORDCHAR, 0, 0);
    EXPECT_NE(SendMessageW(f.Box->Handle(), EM_GETPASSWORDCHAR, 0, 0), 0);
}

} // namespace
