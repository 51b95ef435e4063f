// The generic forms: the taskbar rule read from the windows' styles and owners (Wine's own
// taskbar treats tool windows the other way round, so no picture can show it), the stock
// actions, and the page-control dialog growing with its frame.
#include "classlib/ActnList.h"
#include "classlib/Application.h"
#include "classlib/PageControl.h"
#include "classlib/StdCtrls.h"
#include "classlib/Timer.h"
#include "framework/ClockGenForm.h"
#include "framework/HelpRequest.h"
#include "framework/MyGenericDialog.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

template <class TBase> class TTimeDialog : public TBase {
public:
    TTimeDialog(bool needsButton) : TBase(nullptr), FNeedsButton(needsButton) {
        this->FinishLoad();
    }

protected:
    bool NeedsTaskbarButton() override { return FNeedsButton; }

private:
    bool FNeedsButton;
};

DWORD ExStyle(HWND wnd) {
    return static_cast<DWORD>(GetWindowLongPtrW(wnd, GWL_EXSTYLE));
}

// What the taskbar goes by: its own button (WS_EX_APPWINDOW), a tool window, and the owner.
struct TTaskbarLook {
    bool AppWindow, ToolWindow;
    HWND Owner;
};

TTaskbarLook Look(TCustomForm &form) {
    HWND wnd = form.Handle();
    return {(ExStyle(wnd) & WS_EX_APPWINDOW) != 0, (ExStyle(wnd) & WS_EX_TOOLWINDOW) != 0,
            GetWindow(wnd, GW_OWNER)};
}

} // namespace

TEST(GenericForms, TaskbarRuleAddsTheButtonStyleAndDropsTheToolStyle) {
    EXPECT_EQ(TaskbarExStyle(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, true),
              DWORD(WS_EX_APPWINDOW | WS_EX_TOPMOST));
    EXPECT_EQ(TaskbarExStyle(WS_EX_TOOLWINDOW, false), DWORD(WS_EX_TOOLWINDOW));
    EXPECT_EQ(TaskbarExStyle(0, false), 0u);
}

// Checked when the window is made, again once it is shown (the owner is named anew then), and
// after the window is made again (a change of border style).
TEST(GenericForms, TimeDialogsDecideTheirTaskbarButtonAndOwner) {
    auto check = [](TCustomForm &form, bool needsButton, const char *what) {
        SCOPED_TRACE(what);
        for (int round = 0; round < 3; ++round) {
            if (round == 1) form.Show();
            if (round == 2)
                form.SetBorderStyle(form.BorderStyle() == bsDialog ? bsSingle : bsDialog);
            TTaskbarLook look = Look(form);
            EXPECT_EQ(look.AppWindow, needsButton) << round;
            EXPECT_FALSE(look.ToolWindow) << round;
            EXPECT_EQ(look.Owner, needsButton ? nullptr : Application->Handle()) << round;
        }
    };
    for (bool needsButton : {false, true}) {
        {
            TTimeDialog<TClockGenForm> form(needsButton);
            check(form, needsButton, "form");
            EXPECT_EQ(form.ShowOnTaskbar(), needsButton);
        }
        TTimeDialog<TClockGenPageControlDialog> dialog(needsButton);
        check(dialog, needsButton, "page dialog");
    }
}

TEST(GenericForms, ShowOnTaskbarChangesAShownWindowAtOnceAndAnEqualValueNothing) {
    TMyGenericForm form(nullptr);
    form.FinishLoad();
    form.Show();
    ASSERT_FALSE(Look(form).AppWindow);
    ASSERT_EQ(Look(form).Owner, Application->Handle()); // an owned window: no button

    // The current value leaves a style set by other code alone.
    SetWindowLongPtrW(form.Handle(), GWL_EXSTYLE, ExStyle(form.Handle()) | WS_EX_TOOLWINDOW);
    form.SetShowOnTaskbar(false);
    EXPECT_TRUE(Look(form).ToolWindow);

    form.SetShowOnTaskbar(true);
    EXPECT_TRUE(Look(form).AppWindow);
    EXPECT_FALSE(Look(form).ToolWindow);
    form.SetShowOnTaskbar(false);
    EXPECT_FALSE(Look(form).AppWindow);
    EXPECT_FALSE(Look(form).ToolWindow); // shown: no tool style

    form.Hide();
    form.SetShowOnTaskbar(true);
    form.SetShowOnTaskbar(false);
    EXPECT_TRUE(Look(form).ToolWindow); // hidden: the tool style keeps it off the taskbar
}

TEST(GenericForms, CancelAndAcceptEndAModalFormAndOnlySetTheResultOfAShownOne) {
    for (bool accept : {false, true}) {
        TMyGenericForm form(nullptr);
        form.FinishLoad();
        TTimer timer(nullptr);
        timer.SetInterval(20);
        timer.OnTimer = [&](TObject *) {
            timer.SetEnabled(false);
            (accept ? form.AcceptForm : form.CancelForm)->Execute();
        };
        EXPECT_EQ(form.ShowModal(), accept ? mrOk : mrCancel);
        EXPECT_FALSE(IsWindowVisible(form.Handle()));

        form.Show();
        (accept ? form.AcceptForm : form.CancelForm)->Execute();
        Application->ProcessMessages();
        EXPECT_TRUE(IsWindowVisible(form.Handle())) << accept;
        EXPECT_EQ(form.ModalResult(), accept ? mrOk : mrCancel);
    }
}

TEST(GenericForms, StockActionsHaveTheirTextsAndCloseHidesTheForm) {
    TMyGenericForm form(nullptr);
    form.FinishLoad();
    struct Case {
        TAction *action;
        const wchar_t *caption, *hint;
    } cases[] = {
        {form.FormHelp, L"&Help", L"Show help on this window."},
        {form.CancelForm, L"Cancel", L"Abandon changes and close this window."},
        {form.CloseForm, L"&Close", L"Close this window."},
        {form.AcceptForm, L"OK", L"Accept changes and close this window."},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(c.action->Caption(), c.caption);
        EXPECT_EQ(c.action->Hint(), c.hint);
        EXPECT_EQ(c.action->ActionList(), form.FormActionList);
    }
    EXPECT_TRUE(form.ShowActivated() == (GetForegroundWindow() == form.Handle()));
    EXPECT_TRUE(IsWindowVisible(form.Handle()));

    // Help asks for the form's own topic.
    std::vector<THelpRequest> requests;
    THelpRequestHandler saved =
        SetHelpRequestHandler([&](const THelpRequest &request) { requests.push_back(request); });
    form.SetHint(L"!App.Dialogs.Options");
    form.FormHelp->Execute();
    SetHelpRequestHandler(saved);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].Reference, L"!App.Dialogs.Options");

    form.CloseForm->Execute();
    EXPECT_FALSE(IsWindowVisible(form.Handle()));
}

TEST(GenericForms, PageControlDialogGrowsWithItsFrame) {
    TMyGenericPageControlDialog dialog(nullptr);
    dialog.FinishLoad();
    dialog.Show();
    EXPECT_TRUE(ExStyle(dialog.Handle()) & WS_EX_CONTEXTHELP);
    EXPECT_EQ(dialog.MainSheet->PageControl(), dialog.PageControl1);
    EXPECT_FALSE(dialog.PageControl1->TabStop());
    EXPECT_EQ(dialog.btnHelp->Caption(), L"&Help");
    const int clientWidth = dialog.ClientWidth(), clientHeight = dialog.ClientHeight();
    const RECT pages = dialog.PageControl1->BoundsRect(), help = dialog.btnHelp->BoundsRect();
    // The button sits at the bottom right, below the pages, inside the client area.
    EXPECT_LT(pages.bottom, help.top);
    EXPECT_LE(help.bottom, clientHeight);
    EXPECT_LE(help.right, clientWidth);
    EXPECT_EQ(clientWidth - help.right, pages.left);

    dialog.SetBounds(dialog.Left(), dialog.Top(), dialog.Width() + 60, dialog.Height() + 40);
    RECT grown = dialog.PageControl1->BoundsRect(), moved = dialog.btnHelp->BoundsRect();
    EXPECT_EQ(grown.right - grown.left, pages.right - pages.left + 60);
    EXPECT_EQ(grown.bottom - grown.top, pages.bottom - pages.top + 40);
    EXPECT_EQ(moved.left, help.left + 60);
    EXPECT_EQ(moved.top, help.top + 40);
}
