// Forms: a menu command is never taken for Enter or Esc, forms with timers and controls give
// back every window and GDI object, a form freed while shown runs none of its handlers, the
// size a form gets before its window exists, and the program's icon in every title bar.
#include "classlib/Application.h"
#include "classlib/ExtCtrls.h"
#include "classlib/Timer.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

class TDialog : public TForm {
public:
    explicit TDialog(TComponent *owner) : TForm(owner) {
        SetBorderStyle(bsDialog);
        Ok = new TButton(this, {.Parent = this, .Default = true, .ModalResult = mrOk});
        Cancel = new TButton(
            this, {.Parent = this, .Bounds = {80, 0}, .Cancel = true, .ModalResult = mrCancel});
        Ticker = new TTimer(this);
        Ticker->SetInterval(30);
        auto *panel = new TPanel(this, {.Parent = this, .Bounds = {0, 40, 200, 60}});
        new TLabel(this, {.Parent = panel, .Caption = L"Label"});
        FinishLoad();
    }
    TButton *Ok;
    TButton *Cancel;
    TTimer *Ticker;
};

TEST(Forms, MenuCommandWithTheIdOfOkOrCancelDoesNotEndTheDialog) {
    for (WORD id : {IDOK, IDCANCEL}) {
        TDialog dialog(nullptr);
        int ticks = 0;
        int resultAfterCommand = -1;
        dialog.Ticker->OnTimer = [&](TObject *) {
            if (++ticks == 1) {
                // What a menu item with that id sends: notification code 0, no control.
                PostMessageW(dialog.Handle(), WM_COMMAND, MAKEWPARAM(id, 0), 0);
            } else if (ticks == 3) {
                resultAfterCommand = dialog.ModalResult();
                dialog.SetModalResult(mrAbort);
            }
        };
        EXPECT_EQ(dialog.ShowModal(), mrAbort) << id;
        EXPECT_EQ(resultAfterCommand, mrNone) << id;
    }
}

TEST(Forms, EnterAndEscStillClickTheirButtons) {
    for (WPARAM key : {VK_RETURN, VK_ESCAPE}) {
        TDialog dialog(nullptr);
        int ticks = 0;
        HWND focus = nullptr;
        dialog.Ticker->OnTimer = [&](TObject *) {
            if (++ticks == 1) {
                focus = GetFocus(); // where the keyboard sends the key
                PostMessageW(focus, WM_KEYDOWN, key, 1);
            } else if (ticks > 100) {
                dialog.SetModalResult(mrAbort); // the key did nothing: fail, do not hang
            }
        };
        EXPECT_EQ(dialog.ShowModal(), key == VK_RETURN ? mrOk : mrCancel);
        EXPECT_TRUE(focus && (focus == dialog.Handle() || IsChild(dialog.Handle(), focus)));
    }
}

BOOL CALLBACK CountWindow(HWND wnd, LPARAM lp) {
    ++*reinterpret_cast<int *>(lp);
    EnumChildWindows(wnd, CountWindow, lp);
    return TRUE;
}

// The thread's windows, children and message-only ones included.
int CountThreadWindows() {
    int count = 0;
    EnumThreadWindows(GetCurrentThreadId(), CountWindow, reinterpret_cast<LPARAM>(&count));
    for (HWND wnd = nullptr; (wnd = FindWindowExW(HWND_MESSAGE, wnd, nullptr, nullptr));)
        if (GetWindowThreadProcessId(wnd, nullptr) == GetCurrentThreadId()) ++count;
    return count;
}

TEST(Forms, ManyFormsWithTimersAndControlsLeaveNothingBehind) {
    auto cycle = [] {
        auto dialog = std::make_unique<TDialog>(nullptr);
        int ticks = 0;
        dialog->Ticker->SetInterval(1);
        dialog->Ticker->OnTimer = [&](TObject *) { ++ticks; };
        dialog->Show();
        Application->WaitUntil([&] { return ticks > 0; }, 5000);
    };
    cycle(); // window classes, fonts and caches of the first form stay for the run
    Application->ProcessMessages();
    const HANDLE self = GetCurrentProcess();
    const DWORD gdi = GetGuiResources(self, GR_GDIOBJECTS);
    const DWORD user = GetGuiResources(self, GR_USEROBJECTS);
    const int windows = CountThreadWindows();
    for (int i = 0; i < 40; ++i) // a form that leaves a window behind leaves 40
        cycle();
    Application->ProcessMessages();
    EXPECT_EQ(GetGuiResources(self, GR_GDIOBJECTS), gdi);
    EXPECT_EQ(GetGuiResources(self, GR_USEROBJECTS), user);
    EXPECT_EQ(CountThreadWindows(), windows);
}

// A form freed while it is shown and active: its window takes its controls' windows along, and
// none of its own handlers runs on the way out (what they reach of a derived form is gone).
TEST(Forms, AFormFreedWhileShownRunsNoHandlerOfItsOwn) {
    auto dialog = std::make_unique<TDialog>(nullptr);
    int handlers = 0;
    dialog->OnActivate = dialog->OnDeactivate = [&](TObject *) { ++handlers; };
    dialog->Show();
    SetForegroundWindow(dialog->Handle());
    dialog->Cancel->SetFocus();
    Application->ProcessMessages();
    ASSERT_TRUE(dialog->Active());
    handlers = 0;
    const std::vector<HWND> windows = {dialog->Handle(), dialog->Ok->Handle(),
                                       dialog->Cancel->Handle()};
    dialog.reset();
    EXPECT_EQ(handlers, 0);
    for (HWND window : windows) {
        EXPECT_FALSE(IsWindow(window));
        EXPECT_EQ(TWinControl::FindControl(window), nullptr);
    }
}

// A form sized by its content (client size) and then given a window size before its window
// exists (a stored or initial size) is made with the window size; a move alone keeps the
// client size.
TEST(Forms, TheLastSizeGivenBeforeTheWindowExistsHolds) {
    TForm sized(nullptr);
    sized.SetClientWidth(300);
    sized.SetClientHeight(200);
    sized.SetBounds(10, 10, 500, 400);
    sized.FinishLoad();
    sized.Show();
    EXPECT_EQ(sized.Width(), 500);
    EXPECT_EQ(sized.Height(), 400);

    TForm moved(nullptr);
    moved.SetClientWidth(300);
    moved.SetClientHeight(200);
    moved.SetBounds(10, 10, moved.Width(), moved.Height());
    moved.FinishLoad();
    moved.Show();
    EXPECT_EQ(moved.ClientWidth(), 300);
    EXPECT_EQ(moved.ClientHeight(), 200);
}

// Every form shows the program's icon in both sizes, whatever its border, also once its window
// is made again; the hidden application window carries it for the task switcher.
TEST(Forms, EveryFormShowsTheProgramIcon) {
    const HICON big = Application->Icon(ICON_BIG), small = Application->Icon(ICON_SMALL);
    ASSERT_TRUE(big && small) << "the test program carries MAINICON";
    ICONINFO info{};
    ASSERT_TRUE(GetIconInfo(small, &info));
    BITMAP bitmap{};
    GetObjectW(info.hbmColor ? info.hbmColor : info.hbmMask, sizeof(bitmap), &bitmap);
    EXPECT_EQ(bitmap.bmWidth, GetSystemMetrics(SM_CXSMICON));
    if (info.hbmColor) DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);

    auto shows = [&](HWND window) {
        return reinterpret_cast<HICON>(SendMessageW(window, WM_GETICON, ICON_BIG, 0)) == big &&
               reinterpret_cast<HICON>(SendMessageW(window, WM_GETICON, ICON_SMALL, 0)) == small;
    };
    EXPECT_TRUE(shows(Application->Handle()));
    for (TFormBorderStyle border : {bsDialog, bsSingle, bsSizeable, bsToolWindow}) {
        TForm form(nullptr);
        form.SetBorderStyle(border);
        form.FinishLoad();
        form.Show();
        EXPECT_TRUE(shows(form.Handle())) << border;
        form.SetBorderStyle(border == bsDialog ? bsSizeable : bsDialog); // a new window
        EXPECT_TRUE(shows(form.Handle())) << border;
    }
}

} // namespace
