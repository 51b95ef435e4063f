// The window layer's input and plumbing on TWinControl: key, mouse and focus events, size
// constraints, cursors, the context-menu and help seams, the want-keys hook, reflection to
// the child, and the message hook chain.
#include "classlib/Application.h"
#include "classlib/ExtCtrls.h"
#include "support/FocusKeys.h"
#include "support/RealInput.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

// A private message in the WM_APP range: TProbeForm answers it with 100, and the hooks and
// subclasses below count it or answer it themselves.
constexpr UINT WM_PROBE = WM_APP + 3;

// A system window class (edit, scroll bar, list box) over the layer; it writes down the
// reflected messages it gets and may keep keys from the dialog manager.
class TSystemControl : public TWinControl {
public:
    // A tab stop lets the dialog manager give it the focus; the fixed 120 by 24 bounds let tests
    // place siblings by setting only the top.
    TSystemControl(TComponent *owner, const wchar_t *winClass, DWORD style = 0)
        : TWinControl(owner), FWinClass(winClass), FStyle(style) {
        SetTabStop(true);
        SetBounds(0, 0, 120, 24);
    }
    // Reads at most 63 characters plus the terminator, enough for the short texts typed here.
    std::wstring WindowText() {
        wchar_t text[64] = {};
        GetWindowTextW(Handle(), text, 64);
        return text;
    }
    // Reflected holds every message strictly between CN_BASE and CN_BASE + 0x400, logged before it
    // is answered, so measure and compare requests show up too.
    std::vector<UINT> Reflected;
    // ORed into the dialog code that WantKeys returns; DLGC_WANTTAB makes the control keep Tab
    // instead of the dialog manager moving the focus.
    UINT ExtraDlgCode = 0;

protected:
    // OwnClass false makes the layer use the existing system class named in FWinClass instead of
    // one of its own; the extra style bits are added to the base style.
    void CreateParams(TCreateParams &params) override {
        TWinControl::CreateParams(params);
        params.WinClassName = FWinClass;
        params.OwnClass = false;
        params.Style |= FStyle;
    }
    LRESULT WndProc(UINT msg, WPARAM wp, LPARAM lp) override {
        if (msg > CN_BASE && msg < CN_BASE + 0x400) Reflected.push_back(msg);
        if (msg == CN_MEASUREITEM) {
            // A fixed height of 21, which the owner-drawn list reports afterwards through
            // LB_GETITEMHEIGHT.
            reinterpret_cast<MEASUREITEMSTRUCT *>(lp)->itemHeight = 21;
            return TRUE;
        }
        if (msg == CN_COMPAREITEM) {
            auto *c = reinterpret_cast<COMPAREITEMSTRUCT *>(lp);
            // Compares item data as numbers and returns -1, 0 or 1, so a sorted list given 30, 10
            // and 20 ends up 10, 20, 30.
            return c->itemData1 < c->itemData2 ? -1 : c->itemData1 > c->itemData2 ? 1 : 0;
        }
        return TWinControl::WndProc(msg, wp, lp);
    }
    void WantKeys(UINT &code, const MSG *) override { code |= ExtraDlgCode; }

private:
    std::wstring FWinClass;
    DWORD FStyle;
};

// A form that answers WM_PROBE itself (its "original behaviour").
class TProbeForm : public TForm {
public:
    using TForm::TForm;
    // Counts WM_PROBE messages that reach the form's own procedure, that is, past every message
    // hook.
    int Probes = 0;

protected:
    LRESULT WndProc(UINT msg, WPARAM wp, LPARAM lp) override {
        if (msg == WM_PROBE) {
            ++Probes;
            // 100 tells the form's own answer apart from a hook's 7 and from 101, the form's
            // answer after a hook changed it.
            return 100;
        }
        return TForm::WndProc(msg, wp, lp);
    }
};

// The form owns every control made with it as owner, so they go when the unique_ptr frees it at
// the end of each test.
std::unique_ptr<TProbeForm> NewForm() {
    auto form = std::make_unique<TProbeForm>(nullptr);
    form->SetBounds(100, 100, 400, 300);
    return form;
}

TEST(ControlInput, KeyEventsChangeOrSwallowKeysAndTheFormMayPreviewThem) {
    // The edit holds the focus and counts every key.
    auto form = NewForm();
    auto *edit = new TSystemControl(form.get(), L"EDIT", ES_AUTOHSCROLL);
    edit->SetParent(form.get());
    form->FinishLoad();
    form->Show();
    std::vector<WORD> downs;
    edit->OnKeyDown = [&](TObject *sender, TKeyEventArgs &e) {
        EXPECT_EQ(sender, edit);
        downs.push_back(e.Key);
        // Setting Key to 0 swallows the key, so the edit never sees Delete.
        if (e.Key == VK_DELETE) e.Key = 0;
    };
    edit->OnKeyPress = [&](TObject *, TKeyPressEventArgs &e) {
        // Typing "axc" becomes "bc": a turns into b, x is dropped and c passes.
        if (e.Key == L'a') e.Key = L'b';
        if (e.Key == L'x') e.Key = 0;
    };
    // Posted rather than sent, so the characters wait in the queue until ProcessMessages
    // dispatches them.
    for (wchar_t c : std::wstring(L"axc"))
        PostMessageW(edit->Handle(), WM_CHAR, c, 1);
    Application->ProcessMessages();
    EXPECT_EQ(edit->WindowText(), L"bc");
    // The caret goes to the start, where an unswallowed Delete would have removed the b.
    SendMessageW(edit->Handle(), EM_SETSEL, 0, 0);
    PostMessageW(edit->Handle(), WM_KEYDOWN, VK_DELETE, 1);
    Application->ProcessMessages();
    EXPECT_EQ(edit->WindowText(), L"bc"); // swallowed: the edit never deleted
    EXPECT_EQ(downs, std::vector<WORD>{VK_DELETE});

    // Key preview: the form's handlers come first and may keep the key from the control.
    std::vector<std::string> order;
    // With preview on, the form's key handlers run before the control's.
    form->SetKeyPreview(true);
    form->OnKeyDown = [&](TObject *sender, TKeyEventArgs &e) {
        EXPECT_EQ(sender, form.get());
        order.push_back("form");
        if (e.Key == VK_END) e.Key = 0;
    };
    edit->OnKeyDown = [&](TObject *, TKeyEventArgs &) { order.push_back("edit"); };
    // Every character becomes Q before the edit gets it.
    form->OnKeyPress = [&](TObject *, TKeyPressEventArgs &e) { e.Key = L'Q'; };
    PostMessageW(edit->Handle(), WM_KEYDOWN, VK_HOME, 1);
    PostMessageW(edit->Handle(), WM_KEYDOWN, VK_END, 1);
    PostMessageW(edit->Handle(), WM_CHAR, L'q', 1);
    Application->ProcessMessages();
    // Home goes to the form and then the edit; End stops at the form; WM_CHAR calls only
    // OnKeyPress, so it adds a third form entry and no edit entry.
    EXPECT_EQ(order, (std::vector<std::string>{"form", "edit", "form"}));
    EXPECT_EQ(edit->WindowText(), L"Qbc"); // typed at Home: End never reached the edit
}

TEST(ControlInput, WantKeysDecidesWhetherTabMovesTheFocus) {
    // Two passes: first with no extra dialog code, then with DLGC_WANTTAB.
    for (UINT extra : {0u, static_cast<UINT>(DLGC_WANTTAB)}) {
        auto form = NewForm();
        auto *first = new TSystemControl(form.get(), L"EDIT");
        first->SetParent(form.get());
        auto *second = new TSystemControl(form.get(), L"EDIT");
        second->SetParent(form.get());
        second->SetTop(40);
        first->ExtraDlgCode = extra;
        int tabs = 0;
        // Counts the Tabs that reach the first edit's own key handler.
        first->OnKeyDown = [&](TObject *, TKeyEventArgs &e) { tabs += e.Key == VK_TAB; };
        form->FinishLoad();
        form->Show();
        if (extra) {
            // The dialog manager asks the key's own window: it keeps the Tab.
            PostMessageW(first->Handle(), WM_KEYDOWN, VK_TAB, 1);
            Application->ProcessMessages();
            EXPECT_NE(GetFocus(), second->Handle());
            EXPECT_EQ(tabs, 1);
        } else {
            // Without the extra code the dialog manager takes the Tab and moves the focus, and the
            // edit's OnKeyDown never sees it.
            EXPECT_TRUE(TabMovesFocus(first, second));
            EXPECT_EQ(tabs, 0);
        }
    }
}

TEST(ControlInput, MouseEventsCarryButtonShiftAndPosition) {
    auto form = NewForm();
    auto *panel = new TPanel(form.get());
    panel->SetParent(form.get());
    panel->SetBounds(10, 10, 200, 100);
    form->FinishLoad();
    form->Show();
    std::vector<std::string> log;
    // Move events carry no button, so their lines are written with mbLeft.
    auto text = [](const char *what, TMouseButton b, TShiftState s, int x, int y) {
        return std::string(what) + " " + std::to_string(b) + " " + std::to_string(s) + " " +
               std::to_string(x) + "," + std::to_string(y);
    };
    panel->OnMouseDown = [&](TObject *, const TMouseEventArgs &e) {
        log.push_back(text("down", e.Button, e.Shift, e.X, e.Y));
    };
    panel->OnMouseUp = [&](TObject *, const TMouseEventArgs &e) {
        log.push_back(text("up", e.Button, e.Shift, e.X, e.Y));
    };
    panel->OnMouseMove = [&](TObject *, const TMouseMoveEventArgs &e) {
        log.push_back(text("move", mbLeft, e.Shift, e.X, e.Y));
    };
    panel->OnDblClick = [&](TObject *) { log.push_back("dblclick"); };
    panel->OnMouseEnter = [&](TObject *) { log.push_back("enter"); };
    HWND wnd = panel->Handle();
    // The shift state comes from wParam: MK_RBUTTON with MK_SHIFT gives ssRight plus ssShift; the
    // up message carries only MK_SHIFT.
    SendMessageW(wnd, WM_RBUTTONDOWN, MK_RBUTTON | MK_SHIFT, MAKELPARAM(5, 7));
    SendMessageW(wnd, WM_RBUTTONUP, MK_SHIFT, MAKELPARAM(5, 7));
    // A double click is expected to give OnDblClick first and then a down event marked ssDouble.
    SendMessageW(wnd, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(6, 8));
    // The first move reports the mouse entering before the move itself; the second move adds no
    // enter.
    SendMessageW(wnd, WM_MOUSEMOVE, 0, MAKELPARAM(9, 9));
    SendMessageW(wnd, WM_MOUSEMOVE, MK_CONTROL, MAKELPARAM(10, 9));
    EXPECT_EQ(log, (std::vector<std::string>{
                       text("down", mbRight, ssRight | ssShift, 5, 7),
                       text("up", mbRight, ssShift, 5, 7),
                       "dblclick",
                       text("down", mbLeft, ssLeft | ssDouble, 6, 8),
                       "enter",
                       text("move", mbLeft, 0, 9, 9),
                       text("move", mbLeft, ssCtrl, 10, 9),
                   }));
}

TEST(ControlInput, MouseLeaveFollowsTheMouseOutOfTheWindow) {
    auto form = NewForm();
    auto *panel = new TPanel(form.get());
    panel->SetParent(form.get());
    panel->SetBounds(10, 10, 200, 100);
    form->FinishLoad();
    form->Show();
    int enters = 0, leaves = 0;
    panel->OnMouseEnter = [&](TObject *) { ++enters; };
    panel->OnMouseLeave = [&](TObject *) { ++leaves; };
    POINT inside{50, 50};
    ClientToScreen(panel->Handle(), &inside);
    // The real cursor is put over the panel as well, since leaving is found from where the cursor
    // actually is, not from the sent moves.
    SetCursorPos(inside.x, inside.y);
    SendMessageW(panel->Handle(), WM_MOUSEMOVE, 0, MAKELPARAM(50, 50));
    SendMessageW(panel->Handle(), WM_MOUSEMOVE, 0, MAKELPARAM(51, 50));
    EXPECT_EQ(enters, 1);
    // 400 and 300 pixels further on lie outside the 200 by 100 panel; the leave comes through the
    // queue, so WaitUntil pumps messages for up to 5000 ms.
    SetCursorPos(inside.x + 400, inside.y + 300);
    Application->WaitUntil([&] { return leaves > 0; }, 5000);
    EXPECT_EQ(leaves, 1);
    // After a leave, the next move inside counts as a new enter.
    SendMessageW(panel->Handle(), WM_MOUSEMOVE, 0, MAKELPARAM(50, 50));
    EXPECT_EQ(enters, 2); // back in: a new enter
}

TEST(ControlInput, EnterAndExitFollowTheFocusThroughContainers) {
    auto form = NewForm();
    auto *a = new TSystemControl(form.get(), L"EDIT");
    a->SetName(L"A");
    a->SetParent(form.get());
    auto *panel = new TPanel(form.get());
    panel->SetName(L"P");
    panel->SetParent(form.get());
    panel->SetBounds(0, 40, 300, 100);
    auto *b = new TSystemControl(form.get(), L"EDIT");
    b->SetName(L"B");
    b->SetParent(panel);
    auto *c = new TSystemControl(form.get(), L"EDIT");
    c->SetName(L"C");
    c->SetParent(panel);
    c->SetTop(40);
    form->FinishLoad();
    form->Show();
    // The focus is placed before the handlers are set, so this first move is not logged.
    a->SetFocus();
    std::vector<std::wstring> log;
    for (TWinControl *control : std::vector<TWinControl *>{a, panel, b, c}) {
        // The control is captured by value, since the loop variable changes on each pass.
        control->OnEnter = [&, control](TObject *) { log.push_back(L"+" + control->Name()); };
        control->OnExit = [&, control](TObject *) { log.push_back(L"-" + control->Name()); };
    }
    // A to B leaves A, enters the panel and then B; B to C stays inside the panel, so the panel
    // gets no events; C to A also leaves the panel; A to A changes nothing.
    struct {
        TWinControl *to;
        std::vector<std::wstring> events;
    } moves[] = {
        {b, {L"-A", L"+P", L"+B"}},
        {c, {L"-B", L"+C"}},
        {a, {L"-C", L"-P", L"+A"}},
        {a, {}},
    };
    for (const auto &m : moves) {
        log.clear();
        m.to->SetFocus();
        EXPECT_EQ(log, m.events) << m.to->Name();
    }
    // Focus away from the program and back to the same control is no move.
    log.clear();
    // Takes the focus away from every window of the program.
    SetFocus(nullptr);
    a->SetFocus();
    EXPECT_TRUE(log.empty());
}

TEST(ControlInput, ConstraintsBoundTheSize) {
    auto form = NewForm();
    auto *panel = new TPanel(form.get());
    panel->SetParent(form.get());
    form->FinishLoad();
    form->Show();
    // The limits are set once the window exists, so each case also checks the real window's width.
    panel->Constraints().SetMinWidth(50);
    panel->Constraints().SetMaxWidth(150);
    panel->Constraints().SetMinHeight(20);
    // Width is held between 50 and 150 and height above 20 with no maximum: 10 by 5 gives 50 by
    // 20, 400 by 1000 gives 150 by 1000, and -5 by 0 gives 50 by 20.
    struct {
        int width, height, wantWidth, wantHeight;
    } cases[] = {{100, 30, 100, 30}, {10, 5, 50, 20}, {400, 1000, 150, 1000}, {-5, 0, 50, 20}};
    for (const auto &c : cases) {
        panel->SetBounds(0, 0, c.width, c.height);
        EXPECT_EQ(panel->Width(), c.wantWidth) << c.width;
        EXPECT_EQ(panel->Height(), c.wantHeight) << c.height;
        RECT r;
        GetWindowRect(panel->Handle(), &r);
        EXPECT_EQ(r.right - r.left, c.wantWidth);
    }
    // A new limit applies at once; a minimum above the maximum moves the maximum along.
    panel->Constraints().SetMinWidth(200);
    EXPECT_EQ(panel->Width(), 200);
    EXPECT_EQ(panel->Constraints().MaxWidth(), 200);

    // A form tells the system how far its frame may be dragged.
    form->Constraints().SetMinWidth(300);
    form->Constraints().SetMaxHeight(500);
    // A zeroed MINMAXINFO sent by hand; the form fills in the track limits, and the maximized
    // height is held to 500 as well.
    MINMAXINFO info{};
    SendMessageW(form->Handle(), WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
    EXPECT_EQ(info.ptMinTrackSize.x, 300);
    EXPECT_EQ(info.ptMaxTrackSize.y, 500);
    EXPECT_EQ(info.ptMaxSize.y, 500);
}

TEST(ControlInput, CursorOfTheControlTheTableAndTheScreen) {
    auto form = NewForm();
    auto *panel = new TPanel(form.get());
    panel->SetParent(form.get());
    auto *edit = new TSystemControl(form.get(), L"EDIT");
    edit->SetParent(panel);
    form->FinishLoad();
    form->Show();
    // A cursor of its own in slot 256, beyond the cursors the table already names.
    HCURSOR own = LoadCursorW(nullptr, IDC_CROSS);
    Screen->SetCursors(256, own);
    auto cursorOver = [](TWinControl *control) {
        // Clearing the cursor first ensures GetCursor reports what WM_SETCURSOR set, not a
        // leftover.
        SetCursor(nullptr);
        HWND wnd = control->Handle();
        SendMessageW(wnd, WM_SETCURSOR, reinterpret_cast<WPARAM>(wnd),
                     MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
        return GetCursor();
    };
    // A screen cursor other than crDefault wins over both windows; otherwise the panel shows its
    // own cursor, while the edit keeps its class's I-beam whatever the panel has.
    struct {
        TCursor screen, control;
        HCURSOR panel, edit;
    } cases[] = {
        {crDefault, crDefault, LoadCursorW(nullptr, IDC_ARROW), LoadCursorW(nullptr, IDC_IBEAM)},
        {crDefault, crHandPoint, LoadCursorW(nullptr, IDC_HAND), LoadCursorW(nullptr, IDC_IBEAM)},
        {crDefault, 256, own, LoadCursorW(nullptr, IDC_IBEAM)},
        {crHourGlass, 256, LoadCursorW(nullptr, IDC_WAIT), LoadCursorW(nullptr, IDC_WAIT)},
    };
    for (const auto &c : cases) {
        Screen->SetCursor(c.screen);
        panel->SetCursor(c.control);
        EXPECT_EQ(cursorOver(panel), c.panel) << c.screen << " " << c.control;
        EXPECT_EQ(cursorOver(edit), c.edit) << c.screen << " " << c.control;
    }
    Screen->SetCursor(crDefault);
    // Clearing slot 256 makes the table fall back to the arrow; crNone has no cursor.
    Screen->SetCursors(256, nullptr);
    EXPECT_EQ(Screen->Cursors(256), LoadCursorW(nullptr, IDC_ARROW));
    EXPECT_EQ(Screen->Cursors(crNone), nullptr);
}

// A stand-in for the menu unit: popup menus are components of the test.
std::vector<std::string> PopupLog;
// The menus here are TComponent objects passed as TPopupMenu pointers, so this hook casts the
// pointer back.
TComponent *FakeComponent(TPopupMenu *menu) {
    return reinterpret_cast<TComponent *>(menu);
}
// Logs the screen point the menu would open at and reports it as shown.
bool FakePopup(TPopupMenu *, TWinControl *, POINT p) {
    PopupLog.push_back("popup " + std::to_string(p.x) + "," + std::to_string(p.y));
    return true;
}

TEST(ControlInput, ContextMenuGoesToTheHandlerThenToThePopupMenu) {
    // The previous hooks come back and are put back at the end; the two nullptr slots are left
    // empty.
    TMenuHooks previous = SetMenuHooks({FakeComponent, FakePopup, nullptr, nullptr});
    auto form = NewForm();
    auto *panel = new TPanel(form.get());
    panel->SetParent(form.get());
    panel->SetBounds(10, 20, 200, 100);
    form->FinishLoad();
    form->Show();
    auto *menu = new TComponent(nullptr);
    panel->SetPopupMenu(reinterpret_cast<TPopupMenu *>(menu));
    POINT origin{0, 0};
    ClientToScreen(panel->Handle(), &origin);
    // Each case sets whether the handler marks the request as handled.
    bool handle = false;
    panel->OnContextPopup = [&](TObject *, TContextPopupEventArgs &e) {
        PopupLog.push_back("event " + std::to_string(e.MousePos.x) + "," +
                           std::to_string(e.MousePos.y));
        e.Handled = handle;
    };
    // Unhandled with a mouse position: the event gets client coordinates 3,4 and the menu opens at
    // the screen point; handled: no menu; from the keyboard (-1): the event gets -1,-1 and the
    // menu opens at the panel's client origin on screen.
    struct {
        bool handled;
        LPARAM pos;
        std::vector<std::string> log;
    } cases[] = {
        {false,
         MAKELPARAM(origin.x + 3, origin.y + 4),
         {"event 3,4",
          "popup " + std::to_string(origin.x + 3) + "," + std::to_string(origin.y + 4)}},
        {true, MAKELPARAM(origin.x + 3, origin.y + 4), {"event 3,4"}},
        // From the keyboard: no mouse position; the menu opens at the control's corner.
        {false,
         -1,
         {"event -1,-1", "popup " + std::to_string(origin.x) + "," + std::to_string(origin.y)}},
    };
    for (const auto &c : cases) {
        PopupLog.clear();
        handle = c.handled;
        SendMessageW(panel->Handle(), WM_CONTEXTMENU, reinterpret_cast<WPARAM>(panel->Handle()),
                     c.pos);
        EXPECT_EQ(PopupLog, c.log);
    }
    // A freed menu is dropped.
    delete menu;
    // Freeing the menu clears the panel's reference to it, so the request below finds nothing to
    // open.
    EXPECT_EQ(panel->PopupMenu(), nullptr);
    PopupLog.clear();
    panel->OnContextPopup = nullptr;
    SendMessageW(panel->Handle(), WM_CONTEXTMENU, reinterpret_cast<WPARAM>(panel->Handle()), -1);
    EXPECT_TRUE(PopupLog.empty());
    SetMenuHooks(previous);
}

TEST(ControlInput, HelpGoesToTheNearestHelpContextOnce) {
    auto form = NewForm();
    auto *panel = new TPanel(form.get());
    panel->SetParent(form.get());
    auto *edit = new TSystemControl(form.get(), L"EDIT");
    edit->SetParent(panel);
    form->FinishLoad();
    form->Show();
    std::vector<int> shown;
    // Records each context asked for and reports it as shown.
    Application->OnHelp = [&](TObject *, int context) {
        shown.push_back(context);
        return true;
    };
    // Help goes to the nearest nonzero context from the edit up: 3, then the panel's 2, then the
    // form's 1, and nothing when all are 0; each case expects exactly one entry at most.
    struct {
        int formContext, panelContext, editContext;
        std::vector<int> shown;
    } cases[] = {{1, 2, 3, {3}}, {1, 2, 0, {2}}, {1, 0, 0, {1}}, {0, 0, 0, {}}};
    for (const auto &c : cases) {
        form->SetHelpContext(c.formContext);
        panel->SetHelpContext(c.panelContext);
        edit->SetHelpContext(c.editContext);
        shown.clear();
        HELPINFO info{};
        info.cbSize = sizeof(info);
        info.iContextType = HELPINFO_WINDOW;
        // The help request names the edit as the window it came from.
        info.hItemHandle = edit->Handle();
        // The system sends WM_HELP to the focused window and passes it up the parents.
        SendMessageW(edit->Handle(), WM_HELP, 0, reinterpret_cast<LPARAM>(&info));
        EXPECT_EQ(shown, c.shown);
    }
    Application->OnHelp = nullptr;
}

TEST(ControlInput, ParentsHandItemAndScrollMessagesBackToTheirChild) {
    auto form = NewForm();
    auto *bar = new TSystemControl(form.get(), L"SCROLLBAR", SBS_HORZ);
    bar->SetParent(form.get());
    // An owner-drawn list without LBS_HASSTRINGS keeps the LPARAM of LB_ADDSTRING as item data,
    // and with LBS_SORT it asks its parent to compare items.
    auto *list = new TSystemControl(form.get(), L"LISTBOX",
                                    LBS_OWNERDRAWFIXED | LBS_SORT | LBS_NOTIFY | WS_VSCROLL);
    list->SetParent(form.get());
    list->SetBounds(0, 40, 120, 100);
    form->FinishLoad();
    form->Show();
    // The list asks for its item height while its window is being made.
    EXPECT_EQ(SendMessageW(list->Handle(), LB_GETITEMHEIGHT, 0, 0), 21);
    // Sorting an owner-drawn list without strings asks the parent to compare.
    for (LPARAM data : {30, 10, 20})
        SendMessageW(list->Handle(), LB_ADDSTRING, 0, data);
    // Sorted by data: index 0 holds 10 and index 2 holds 30.
    EXPECT_EQ(SendMessageW(list->Handle(), LB_GETITEMDATA, 0, 0), 10);
    EXPECT_EQ(SendMessageW(list->Handle(), LB_GETITEMDATA, 2, 0), 30);
    // The scroll message goes to the form with the bar's handle in lParam; the form is expected to
    // pass it on to the bar as CN_HSCROLL.
    SendMessageW(form->Handle(), WM_HSCROLL, SB_LINERIGHT, reinterpret_cast<LPARAM>(bar->Handle()));
    auto has = [](const std::vector<UINT> &v, UINT m) {
        return std::find(v.begin(), v.end(), m) != v.end();
    };
    EXPECT_TRUE(has(list->Reflected, CN_MEASUREITEM));
    EXPECT_TRUE(has(list->Reflected, CN_COMPAREITEM));
    EXPECT_TRUE(has(bar->Reflected, CN_HSCROLL));
}

TEST(ControlWindows, EachWindowLeadsToItsControlOnlyWhileItLives) {
    auto form = NewForm();
    auto *edit = new TSystemControl(form.get(), L"EDIT");
    edit->SetParent(form.get());
    form->FinishLoad();
    form->Show();
    // The old handles are kept to check that they stop leading to a control once their windows are
    // replaced or destroyed.
    HWND oldForm = form->Handle(), oldEdit = edit->Handle();
    EXPECT_EQ(TWinControl::FindControl(oldForm), form.get());
    EXPECT_EQ(TWinControl::FindControl(oldEdit), edit);

    // Windows the layer did not make have no control; their parent's control owns them.
    HWND foreign = CreateWindowExW(0, L"STATIC", L"", WS_CHILD, 0, 0, 10, 10, oldForm, nullptr,
                                   GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(foreign, nullptr);
    EXPECT_EQ(TWinControl::FindControl(foreign), nullptr);
    // A foreign window has no control of its own; the walk up its parents reaches the form.
    EXPECT_EQ(TWinControl::FindOwningControl(foreign), form.get());
    EXPECT_EQ(TWinControl::FindControl(GetDesktopWindow()), nullptr);
    EXPECT_EQ(TWinControl::FindControl(nullptr), nullptr);

    // New windows replace the old ones, for the own class and for a subclassed system class.
    edit->RecreateWnd();
    EXPECT_EQ(TWinControl::FindControl(oldEdit), nullptr);
    EXPECT_EQ(TWinControl::FindControl(edit->Handle()), edit);
    oldEdit = edit->Handle();
    // Making the form's window again also makes new windows for its children, so the edit's and
    // the static's old handles lead nowhere.
    form->RecreateWnd();
    EXPECT_NE(form->Handle(), oldForm);
    for (HWND gone : {oldForm, oldEdit, foreign})
        EXPECT_EQ(TWinControl::FindControl(gone), nullptr);
    EXPECT_EQ(TWinControl::FindControl(form->Handle()), form.get());
    EXPECT_EQ(TWinControl::FindControl(edit->Handle()), edit);

    // A freed control leaves nothing behind, whether its window goes with it or before it.
    oldEdit = edit->Handle();
    delete edit;
    EXPECT_EQ(TWinControl::FindControl(oldEdit), nullptr);
    oldForm = form->Handle();
    // The window is destroyed behind the form's back; the form is expected to notice and drop the
    // handle.
    DestroyWindow(oldForm);
    EXPECT_FALSE(form->HandleAllocated());
    EXPECT_EQ(TWinControl::FindControl(oldForm), nullptr);
}

// The tab order follows the order of the windows: a window made again keeps its place.
TEST(ControlWindows, AWindowMadeAgainKeepsItsPlaceInTheTabOrder) {
    auto form = NewForm();
    std::vector<TSystemControl *> edits;
    for (int i = 0; i < 3; ++i) {
        edits.push_back(new TSystemControl(form.get(), L"EDIT"));
        edits.back()->SetTop(30 * i);
        edits.back()->SetParent(form.get());
    }
    form->FinishLoad();
    form->Show();
    // Walks the dialog tab order from its first item, stops when it wraps round, and stops after
    // four entries at most so a loop cannot run on; each window is mapped back to its control.
    auto tabOrder = [&] {
        std::vector<TWinControl *> order;
        HWND first = GetNextDlgTabItem(form->Handle(), nullptr, FALSE);
        for (HWND w = first; w && order.size() < 4;
             w = GetNextDlgTabItem(form->Handle(), w, FALSE)) {
            order.push_back(TWinControl::FindControl(w));
            if (GetNextDlgTabItem(form->Handle(), w, FALSE) == first) break;
        }
        return order;
    };
    const std::vector<TWinControl *> expected(edits.begin(), edits.end());
    ASSERT_EQ(tabOrder(), expected);
    // The first and the middle window are made again; the order must stay the same.
    edits[0]->RecreateWnd();
    EXPECT_EQ(tabOrder(), expected);
    edits[1]->RecreateWnd();
    EXPECT_EQ(tabOrder(), expected);
}

// Another party's subclass over a control's window (a tool tip, an accessibility helper).
struct TForeignSubclass {
    // Probes counts WM_PROBE; LastMessages counts WM_NCDESTROY, the window's last message.
    int Probes = 0, LastMessages = 0;
    static LRESULT CALLBACK Proc(HWND wnd, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR id,
                                 DWORD_PTR data) {
        auto *self = reinterpret_cast<TForeignSubclass *>(data);
        if (msg == WM_PROBE) ++self->Probes;
        if (msg == WM_NCDESTROY) {
            ++self->LastMessages;
            // The subclass takes itself off at the window's last message, and then still passes
            // that message on.
            RemoveWindowSubclass(wnd, &Proc, id);
        }
        return DefSubclassProc(wnd, msg, wp, lp);
    }
};

TEST(ControlWindows, ASubclassOverTheControlSeesEveryMessageToTheEnd) {
    auto form = NewForm();
    auto *edit = new TSystemControl(form.get(), L"EDIT");
    edit->SetParent(form.get());
    form->FinishLoad();
    TForeignSubclass foreign;
    HWND wnd = edit->Handle();
    // Id 1, with the counters passed as the subclass's data.
    ASSERT_TRUE(
        SetWindowSubclass(wnd, &TForeignSubclass::Proc, 1, reinterpret_cast<DWORD_PTR>(&foreign)));
    // Both see a message, and the edit class still answers it.
    SendMessageW(wnd, WM_PROBE, 0, 0);
    // The text change goes through the subclass as well; the edit class still sets the text.
    SetWindowTextW(wnd, L"typed");
    EXPECT_EQ(foreign.Probes, 1);
    EXPECT_EQ(edit->WindowText(), L"typed");

    // The control lets go of its window before the window goes: the subclass over it still
    // gets the window's last message, and nothing of the control is left behind.
    delete edit;
    EXPECT_FALSE(IsWindow(wnd));
    EXPECT_EQ(foreign.LastMessages, 1);
    EXPECT_EQ(TWinControl::FindControl(wnd), nullptr);

    // A control re-created under a subclass gets a window of its own without it.
    auto *list = new TSystemControl(form.get(), L"LISTBOX");
    list->SetParent(form.get());
    TForeignSubclass other;
    ASSERT_TRUE(SetWindowSubclass(list->Handle(), &TForeignSubclass::Proc, 1,
                                  reinterpret_cast<DWORD_PTR>(&other)));
    // Making the window again destroys the old one, so the subclass sees its last message; the new
    // window has none, so WM_PROBE is not counted, and the list answers normally, putting its
    // first item at index 0.
    list->RecreateWnd();
    EXPECT_EQ(other.LastMessages, 1);
    SendMessageW(list->Handle(), WM_PROBE, 0, 0);
    EXPECT_EQ(other.Probes, 0);
    EXPECT_EQ(SendMessageW(list->Handle(), LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(L"x")), 0);
}

// Hooks that write down what they saw; one may take the message.
struct THookLog : TObject {
    // Shared by both hooks of a test, so their entries come out in calling order.
    std::vector<std::string> *Log = nullptr;
    std::string Name;
    bool Take = false;
    bool AskFirst = false; // lets the rest of the chain answer first
    // Another hook to remove while this one is running.
    THookLog *Remove = nullptr;
    TWinControl *Control = nullptr;
    void Hook(TObject *sender, TMessage &m, bool &handled) {
        // Other messages pass untouched, so ordinary window traffic leaves the log alone.
        if (m.Msg != WM_PROBE) return;
        EXPECT_EQ(sender, Control);
        Log->push_back(Name);
        if (Remove) Control->RemoveMessageHook(TMessageHook(Remove, &THookLog::Hook));
        if (AskFirst) {
            // CallNextHook runs the rest of the chain and the form's own answer into m.Result;
            // adding 1 turns the form's 100 into 101.
            Control->CallNextHook(TMessageHook(this, &THookLog::Hook), m);
            m.Result += 1;
            handled = true;
        } else if (Take) {
            // Taking the message with 7 stops the chain: older hooks and the form never see it.
            m.Result = 7;
            handled = true;
        }
    }
};

TEST(MessageHooks, NewestFirstHandledStopsAndTheChainSurvivesRecreation) {
    auto form = NewForm();
    form->FinishLoad();
    form->Show();
    std::vector<std::string> log;
    THookLog older, newer;
    for (THookLog *h : {&older, &newer}) {
        h->Log = &log;
        h->Control = form.get();
    }
    older.Name = "older";
    newer.Name = "newer";
    // The window procedure is read first, to show that adding hooks does not replace it.
    const LONG_PTR proc = GetWindowLongPtrW(form->Handle(), GWLP_WNDPROC);
    form->AddMessageHook(TMessageHook(&older, &THookLog::Hook));
    form->AddMessageHook(TMessageHook(&newer, &THookLog::Hook));
    EXPECT_EQ(GetWindowLongPtrW(form->Handle(), GWLP_WNDPROC), proc); // never swapped

    // Newest first: with neither flag both hooks log and the form answers 100; when newer takes
    // it, only newer logs and the result is 7; when newer asks first, older and the form run
    // inside it and the result is 101.
    struct {
        bool newerTakes, newerAsksFirst;
        LRESULT result;
        std::vector<std::string> log;
        int probes;
    } cases[] = {
        {false, false, 100, {"newer", "older"}, 1},
        {true, false, 7, {"newer"}, 0},
        {false, true, 101, {"newer", "older"}, 1}, // the form's answer, then changed
    };
    for (const auto &c : cases) {
        newer.Take = c.newerTakes;
        newer.AskFirst = c.newerAsksFirst;
        log.clear();
        form->Probes = 0;
        EXPECT_EQ(SendMessageW(form->Handle(), WM_PROBE, 0, 0), c.result);
        EXPECT_EQ(log, c.log);
        EXPECT_EQ(form->Probes, c.probes);
    }
    // Perform goes through the chain too, and a new window keeps it.
    newer.Take = true;
    newer.AskFirst = false;
    // The change of border style is expected to make a new window, and the hook still takes the
    // message there, as it does for Perform.
    form->SetBorderStyle(bsDialog);
    EXPECT_EQ(SendMessageW(form->Handle(), WM_PROBE, 0, 0), 7);
    EXPECT_EQ(form->Perform(WM_PROBE), 7);

    // A hook that removes an older one during a message: that one is not called any more,
    // the message still reaches the form.
    newer.Take = false;
    // Newer removes older while the message is being passed along: older is not called, and the
    // form still answers 100.
    newer.Remove = &older;
    log.clear();
    form->Probes = 0;
    EXPECT_EQ(SendMessageW(form->Handle(), WM_PROBE, 0, 0), 100);
    EXPECT_EQ(log, std::vector<std::string>{"newer"});
    EXPECT_EQ(form->Probes, 1);
    form->RemoveMessageHook(TMessageHook(&newer, &THookLog::Hook));
    form->RemoveMessageHook(TMessageHook(&newer, &THookLog::Hook)); // not there: nothing
    log.clear();
    // With both hooks gone, the message goes straight to the form.
    EXPECT_EQ(SendMessageW(form->Handle(), WM_PROBE, 0, 0), 100);
    EXPECT_TRUE(log.empty());
}

} // namespace
