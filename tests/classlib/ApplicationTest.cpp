// The application's message loop: the order of its filters, idle handlers, and the wait that
// keeps windows alive while code waits.
#include "classlib/Application.h"
#include "classlib/ExtCtrls.h"
#include "classlib/Handles.h"
#include "classlib/HiddenWindow.h"
#include "classlib/StdCtrls.h"
#include "support/FocusKeys.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

// A message number of the test's own; the filters and windows below react only to it, so other
// messages that ProcessMessages pumps leave the logs and counts alone.
constexpr UINT WM_PROBE = WM_APP + 7;

// Filters that write down what they saw; one may take the message.
struct TFilterLog : TObject {
    std::vector<std::string> Seen;
    std::string Taker;
    // Records each filter's name in call order and marks the message handled when Taker names that
    // filter; an empty Taker matches neither name, so nothing is taken.
    void Log(const char *name, MSG &msg, bool &handled) {
        if (msg.message != WM_PROBE) return;
        Seen.push_back(name);
        if (Taker == name) handled = true;
    }
    void First(TObject *, MSG &msg, bool &handled) { Log("first", msg, handled); }
    void Second(TObject *, MSG &msg, bool &handled) { Log("second", msg, handled); }
};

// A take by the first filter hides the message from the second and from the window; a take by the
// second still lets the first see it; with no taker the window gets it once.
TEST(MessageLoop, FiltersRunInOrderAndAHandledMessageGoesNoFurther) {
    struct {
        std::string taker;
        std::vector<std::string> seen;
        int dispatched;
    } cases[] = {
        {"", {"first", "second"}, 1},
        {"first", {"first"}, 0},
        {"second", {"first", "second"}, 0},
    };
    int dispatched = 0;
    THiddenWindow window([&](UINT msg, WPARAM, LPARAM, LRESULT &) {
        if (msg == WM_PROBE) ++dispatched;
        return msg == WM_PROBE;
    });
    for (const auto &c : cases) {
        SCOPED_TRACE(c.taker);
        TFilterLog log;
        log.Taker = c.taker;
        dispatched = 0;
        // Both filters are added fresh for each case and removed after it by equal filters built
        // from the same object and method, so no case's filters outlive its TFilterLog.
        Application->AddMessageFilter(TFilterStage::Message,
                                      TMessageFilter(&log, &TFilterLog::First));
        Application->AddMessageFilter(TFilterStage::Message,
                                      TMessageFilter(&log, &TFilterLog::Second));
        PostMessageW(window.Handle(), WM_PROBE, 0, 0);
        Application->ProcessMessages();
        Application->RemoveMessageFilter(TFilterStage::Message,
                                         TMessageFilter(&log, &TFilterLog::First));
        Application->RemoveMessageFilter(TFilterStage::Message,
                                         TMessageFilter(&log, &TFilterLog::Second));
        EXPECT_EQ(log.Seen, c.seen);
        EXPECT_EQ(dispatched, c.dispatched);
    }
}

// Who took a key-down in the shortcut step: a stand-in for the menu unit's popup menus, the
// form and the application.
std::vector<std::string> Takers;
// Turns the menu pointer back into the object it really is: the test hands the panel a plain
// TComponent cast to TPopupMenu.
TComponent *MenuComponent(TPopupMenu *menu) {
    return reinterpret_cast<TComponent *>(menu);
}
// Only F2 counts as a popup-menu shortcut; every other key falls through to the later steps.
bool MenuShortCut(TPopupMenu *, MSG &msg) {
    if (msg.wParam != VK_F2) return false;
    Takers.push_back("popup menu");
    return true;
}
struct TShortCutTakers : TObject {
    void FormHandler(TObject *, MSG &msg, bool &handled) {
        if (msg.wParam == VK_F4) Takers.push_back("form handler"), handled = true;
    }
    void Application(TObject *, MSG &msg, bool &handled) {
        if (msg.wParam == VK_F5) Takers.push_back("application"), handled = true;
    }
};

TEST(MessageLoop, ShortCutsGoToThePopupMenusTheFormThenTheApplication) {
    // The hooks in place before are kept and put back at the end, so later tests run with them.
    TMenuHooks previous = SetMenuHooks({MenuComponent, nullptr, MenuShortCut, nullptr});
    auto form = std::make_unique<TForm>(nullptr);
    auto *panel = new TPanel(form.get());
    panel->SetParent(form.get());
    auto *button = new TButton(form.get());
    button->SetParent(panel);
    form->FinishLoad();
    form->Show();
    TComponent menu(nullptr);
    // The popup menu sits on the panel, yet F2 posted to the button, the panel's child, still
    // reaches it.
    panel->SetPopupMenu(reinterpret_cast<TPopupMenu *>(&menu));
    TShortCutTakers takers;
    form->OnShortCut = [&](TObject *sender, MSG &msg, bool &handled) {
        EXPECT_EQ(sender, form.get());
        if (msg.wParam == VK_F3) Takers.push_back("form"), handled = true;
    };
    form->AddShortCutHandler(TMessageFilter(&takers, &TShortCutTakers::FormHandler));
    Application->AddMessageFilter(TFilterStage::ShortCut,
                                  TMessageFilter(&takers, &TShortCutTakers::Application));
    button->OnKeyDown = [&](TObject *, TKeyEventArgs &) { Takers.push_back("button"); };
    // F2 to F5 are each taken by the one step that wants them, and F6, wanted by none, reaches the
    // button's OnKeyDown; the expected list also follows the order of posting. The lParam of 1 is
    // a repeat count of one.
    for (WPARAM key : {VK_F2, VK_F3, VK_F4, VK_F5, VK_F6})
        PostMessageW(button->Handle(), WM_KEYDOWN, key, 1);
    Application->ProcessMessages();
    Application->RemoveMessageFilter(TFilterStage::ShortCut,
                                     TMessageFilter(&takers, &TShortCutTakers::Application));
    SetMenuHooks(previous);
    EXPECT_EQ(Takers, (std::vector<std::string>{"popup menu", "form", "form handler", "application",
                                                "button"}));
}

TEST(MessageLoop, MouseMessagesAreRelayedToToolTips) {
    std::vector<UINT> relayed;
    // TTM_RELAYEVENT carries a pointer to the relayed MSG in lParam; the tip logs only its message
    // number.
    THiddenWindow tip([&](UINT msg, WPARAM, LPARAM lp, LRESULT &) {
        if (msg == TTM_RELAYEVENT) relayed.push_back(reinterpret_cast<const MSG *>(lp)->message);
        return msg == TTM_RELAYEVENT;
    });
    THiddenWindow target([](UINT, WPARAM, LPARAM, LRESULT &) { return false; });
    Application->AddTooltipRelay(tip.Handle());
    // Of these four only the two mouse messages are expected to be relayed, and the move posted
    // after RemoveTooltipRelay must not be.
    for (UINT msg : {UINT(WM_MOUSEMOVE), UINT(WM_KEYDOWN), UINT(WM_LBUTTONDOWN), WM_PROBE})
        PostMessageW(target.Handle(), msg, 0, 0);
    Application->ProcessMessages();
    Application->RemoveTooltipRelay(tip.Handle());
    PostMessageW(target.Handle(), WM_MOUSEMOVE, 0, 0);
    Application->ProcessMessages();
    EXPECT_EQ(relayed, (std::vector<UINT>{WM_MOUSEMOVE, WM_LBUTTONDOWN}));
}

struct TIdleCounter : TObject {
    int Calls = 0;
    int DoneAfter = 1;
    // ++Calls runs first, so every call counts; the handler reports done once called DoneAfter
    // times, and the trailing && done keeps a false that came in.
    void Idle(TObject *, bool &done) { done = ++Calls >= DoneAfter && done; }
};

TEST(MessageLoop, IdleHandlersRunUntilAllAreDoneThenTheLoopSleeps) {
    TIdleCounter quick, slow;
    slow.DoneAfter = 3;
    Application->AddIdleHandler(TIdleEvent(&quick, &TIdleCounter::Idle));
    Application->AddIdleHandler(TIdleEvent(&slow, &TIdleCounter::Idle));
    // A message posted from another thread wakes the sleeping loop; its lateness shows that the
    // loop slept, so it is a time and not an event.
    HWND target = Application->Handle();
    std::thread waker([target] {
        Sleep(300);
        PostMessageW(target, WM_NULL, 0, 0);
    });
    const DWORD start = GetTickCount();
    // slow reports not done on calls 1 and 2, so the first two HandleMessage calls return after an
    // idle round; on the third all are done and the loop waits for the waker's WM_NULL about 300
    // ms later.
    for (int i = 0; i < 3; ++i)
        Application->HandleMessage(); // idle twice, then idle and sleep until the message
    waker.join();
    Application->RemoveIdleHandler(TIdleEvent(&quick, &TIdleCounter::Idle));
    Application->RemoveIdleHandler(TIdleEvent(&slow, &TIdleCounter::Idle));
    EXPECT_EQ(slow.Calls, 3);
    EXPECT_EQ(quick.Calls, 3);               // every round asks every handler
    // 250 rather than 300 leaves room for the tick count's coarse resolution.
    EXPECT_GE(GetTickCount() - start, 250u); // it slept once all were done
    // Drains whatever is still queued so nothing from this test reaches the next.
    Application->ProcessMessages();
}

// Tab moves the focus and Esc clicks the cancel button while code waits in a form's handler,
// in the wait that the time clients call below the window floor.
TEST(MessageLoop, DialogKeysWorkInsideAWait) {
    auto form = std::make_unique<TForm>(nullptr);
    auto *first = new TButton(form.get());
    first->SetParent(form.get());
    auto *second = new TButton(form.get());
    second->SetParent(form.get());
    second->SetTop(40);
    auto *cancel = new TButton(form.get());
    cancel->SetParent(form.get());
    cancel->SetTop(80);
    cancel->SetCancel(true);
    bool cancelled = false;
    cancel->OnClick = [&](TObject *) { cancelled = true; };
    form->FinishLoad();
    form->Show();

    EXPECT_TRUE(TabMovesFocus(first, second));
    // Esc goes to the second button, which has the focus after Tab, not to the cancel button;
    // SetCancel alone decides which button it clicks.
    PostMessageW(second->Handle(), WM_KEYDOWN, VK_ESCAPE, 1);
    // Pumps messages until the click lands or 5000 ms pass; the outcome is checked on cancelled,
    // not on the wait.
    WaitForMessagesUntil([&] { return cancelled; }, 5000);
    EXPECT_TRUE(cancelled);
}

TEST(MessageLoop, ProcessMessagesOfOneWindowLeavesTheOthers) {
    std::vector<int> got;
    THiddenWindow one([&](UINT msg, WPARAM wp, LPARAM, LRESULT &) {
        if (msg == WM_PROBE) got.push_back(static_cast<int>(wp));
        return msg == WM_PROBE;
    });
    THiddenWindow other([&](UINT msg, WPARAM wp, LPARAM, LRESULT &) {
        if (msg == WM_PROBE) got.push_back(static_cast<int>(wp));
        return msg == WM_PROBE;
    });
    PostMessageW(other.Handle(), WM_PROBE, 2, 0);
    PostMessageW(one.Handle(), WM_PROBE, 1, 0);
    // The WM_QUIT this produces belongs to no window, so neither per-window call below is expected
    // to take it.
    PostQuitMessage(3);
    Application->ProcessMessages(one.Handle());
    EXPECT_EQ(got, std::vector<int>{1});
    Application->ProcessMessages(other.Handle());
    EXPECT_EQ(got, (std::vector<int>{1, 2}));
    MSG msg;
    // The quit message is still queued and is removed here so it cannot end a later message loop.
    EXPECT_TRUE(PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
}

} // namespace
