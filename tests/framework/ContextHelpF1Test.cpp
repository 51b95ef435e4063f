// F1 on a form with a help component: the topic of the control under the focus reaches the help
// request, found in its own hint or a parent's; nothing with Shift held; the form's own help
// commands; and help for menus that opens only once the menu loop is over.
#include "HelpFixture.h"

#include "classlib/Application.h"
#include "classlib/ExtCtrls.h"
#include "controls/MenusEx.h"
#include "framework/HelpRequest.h"
#include "support/GuiInput.h"
#include "support/KeyInput.h"
#include "support/PostedMessages.h"
#include "support/Pump.h"

#include <memory>
#include <vector>

namespace {

// The system EDIT class wrapped as a TWinControl with a tab stop, so it can take the focus.
class TEdit : public TWinControl {
public:
    explicit TEdit(TComponent *owner) : TWinControl(owner) {
        SetTabStop(true);
        SetBounds(0, 0, 120, 22);
    }

protected:
    // The window is made from the system EDIT class with a sunken client edge.
    void CreateParams(TCreateParams &params) override {
        TWinControl::CreateParams(params);
        params.WinClassName = L"EDIT";
        params.OwnClass = false;
        params.ExStyle |= WS_EX_CLIENTEDGE;
    }
};

// Edit1 and Edit2 sit in Panel while Outside sits directly on the form. This gives the parent
// chain that the hint lookup walks.
class THelpForm : public TForm {
public:
    explicit THelpForm(TComponent *owner) : TForm(owner) {
        SetName(L"HelpForm");
        SetBounds(200, 150, 360, 220);
        Help = new TContextHelpEx(this);
        Help->SetName(L"ContextHelpEx1");
        Panel = new TPanel(this);
        Panel->SetName(L"Panel1");
        Panel->SetParent(this);
        Panel->SetBounds(10, 10, 330, 100);
        Edit1 = NewEdit(L"Edit1", Panel, 10, 10);
        Edit2 = NewEdit(L"Edit2", Panel, 10, 50);
        Outside = NewEdit(L"Outside", this, 10, 130);
        // FinishLoad runs only after every child exists.
        FinishLoad();
    }
    // The owner is always the form, whatever the parent, so the form destroys every edit.
    TEdit *NewEdit(const wchar_t *name, TWinControl *parent, int x, int y) {
        auto *edit = new TEdit(this);
        edit->SetName(name);
        edit->SetParent(parent);
        edit->SetLeft(x);
        edit->SetTop(y);
        return edit;
    }
    TContextHelpEx *Help;
    TPanel *Panel;
    TEdit *Edit1, *Edit2, *Outside;
};

// Keeps the help requests made while it lives, and whether a popup menu was showing then.
class TRequests {
public:
    // Installs its handler and keeps the one it replaced. MenuShowing gets one entry per request,
    // at the same index as in List.
    TRequests()
        : FPrevious(SetHelpRequestHandler([this](const THelpRequest &r) {
              List.push_back(r);
              MenuShowing.push_back(TPopupMenu::Current() != nullptr);
          })) {}
    // The earlier handler is restored rather than cleared, so nested instances unwind in order.
    ~TRequests() { SetHelpRequestHandler(FPrevious); }
    std::vector<THelpRequest> List;
    std::vector<bool> MenuShowing;

private:
    THelpRequestHandler FPrevious;
};

// Counts the help requests of the system (WM_HELP) that reach a form.
class THelpAsked : public TObject {
public:
    // The hook is added here and removed in the destructor, so the form must outlive this object.
    explicit THelpAsked(TWinControl *form) : FForm(form) {
        FForm->AddMessageHook(TMessageHook(this, &THelpAsked::Hook));
    }
    ~THelpAsked() override { FForm->RemoveMessageHook(TMessageHook(this, &THelpAsked::Hook)); }
    int Count = 0;

private:
    // The bool adds one per WM_HELP. The handled flag is left alone, so the form still processes
    // the message.
    void Hook(TObject *, TMessage &message, bool &) { Count += message.Msg == WM_HELP; }
    TWinControl *FForm;
};

// What the system sends to the focused window on F1.
LRESULT SendF1(TWinControl *control) {
    // MousePos is the cursor, yet the request's point is expected at the control's centre. The
    // message is sent, so the request arrives before SendF1 returns.
    HELPINFO info{};
    info.cbSize = sizeof(info);
    info.iContextType = HELPINFO_WINDOW;
    info.iCtrlId = control->ControlId();
    info.hItemHandle = control->Handle();
    GetCursorPos(&info.MousePos);
    return SendMessageW(control->Handle(), WM_HELP, 0, reinterpret_cast<LPARAM>(&info));
}

// The client centre in screen coordinates. For example, a 100 by 20 client area gives (50,10)
// before ClientToScreen.
POINT Centre(TWinControl *control) {
    RECT r;
    GetClientRect(control->Handle(), &r);
    POINT p{r.right / 2, r.bottom / 2};
    ClientToScreen(control->Handle(), &p);
    return p;
}

class ContextHelpF1 : public THelpFixture {};

} // namespace

TEST_F(ContextHelpF1, F1OnAControlAsksForTheTopicOfItsHint) {
    THelpForm form(nullptr);
    form.Show();
    int helps = 0;
    // OnHelp runs for every F1, with a null sender.
    form.Help->OnHelp = [&](TObject *sender) {
        EXPECT_EQ(sender, nullptr);
        ++helps;
    };
    // Each case gives the hints for the form, the panel and the edits, the control that gets F1,
    // and the expected reference and context. A null topic means no request.
    struct {
        const wchar_t *formHint, *panelHint, *editHint;
        TEdit *THelpForm::*control;
        const wchar_t *topic, *context;
    } cases[] = {
        // the control's own hint
        {L"", L"Panel|!App.Panel", L"Edit two|!App.Edit2", &THelpForm::Edit2, L"!App.Edit2",
         L"!App.Edit2"},
        // no hint of its own: the nearest parent's
        {L"", L"Panel|!App.Panel", L"", &THelpForm::Edit1, L"!App.Panel", L"!App.Panel"},
        // a parent's part for the control's name; the context is a reference further up
        {L"Form|!App.Form", L"Panel|General text\r\n[Edit1]\r\nEdit one text", L"",
         &THelpForm::Edit1, L"Edit one text", L"!App.Form"},
        // no hint up to the form: the root topic
        {L"", L"Panel|!App.Panel", L"", &THelpForm::Outside, L"!App", L"!App"},
        // hints of only a short part give no topic: nothing opens
        {L"", L"|", L"Tip only|", &THelpForm::Edit1, nullptr, nullptr},
        // help text instead of a reference; the context of a text is the form's topic
        {L"Form|!App.Form", L"", L"Short|Type the name of a server.", &THelpForm::Edit2,
         L"Type the name of a server.", L"!App.Form"},
    };
    for (const auto &c : cases) {
        form.SetHint(c.formHint);
        form.Panel->SetHint(c.panelHint);
        // Both edits get the same hint, so the chosen one has it.
        form.Edit1->SetHint(c.editHint);
        form.Edit2->SetHint(c.editHint);
        TEdit *control = form.*c.control;
        // Made per case, so each case starts empty and the handler is restored at the end of the
        // case.
        TRequests requests;
        SendF1(control);
        if (!c.topic) {
            EXPECT_TRUE(requests.List.empty());
            continue;
        }
        ASSERT_EQ(requests.List.size(), 1u) << c.topic;
        const THelpRequest &r = requests.List[0];
        EXPECT_EQ(r.Reference, c.topic);
        EXPECT_EQ(r.Context, c.context) << c.topic;
        POINT centre = Centre(control);
        EXPECT_EQ(r.Point.x, centre.x);
        EXPECT_EQ(r.Point.y, centre.y);
        // F1 on a control asks for a popup that is neither in window mode nor modal.
        EXPECT_FALSE(r.WindowMode);
        EXPECT_FALSE(r.Modal);
    }
    // OnHelp also ran for the case that opened nothing, so it counts all six cases, not five.
    EXPECT_EQ(helps, static_cast<int>(std::size(cases)));
}

TEST_F(ContextHelpF1, TheF1KeyReachesTheTopicAndShiftKeepsItShut) {
    THelpForm form(nullptr);
    form.Edit2->SetHint(L"Edit two|!App.Edit2");
    form.Show();
    TRequests requests;
    ASSERT_TRUE(PressKeyOn(form.Edit2, VK_F1));
    // The real key press goes through the message queue, so the request is awaited by pumping.
    EXPECT_TRUE(PumpUntil([&] { return !requests.List.empty(); }));
    ASSERT_EQ(requests.List.size(), 1u);
    EXPECT_EQ(requests.List[0].Reference, L"!App.Edit2");

    // Shift held: the system still asks the form for help, and the form answers nothing.
    requests.List.clear();
    // Counting WM_HELP lets the Shift case wait until the system's request arrived before checking
    // that nothing opened.
    THelpAsked asked(&form);
    ASSERT_TRUE(PressKeyOn(form.Edit2, VK_F1, true));
    EXPECT_TRUE(PumpUntil([&] { return asked.Count > 0; }));
    EXPECT_TRUE(requests.List.empty());
    // With context help off, a direct WM_HELP returns 0 and opens nothing.
    form.Help->SetShowContextHelp(false);
    EXPECT_EQ(SendF1(form.Edit2), 0);
    EXPECT_TRUE(requests.List.empty());
}

TEST_F(ContextHelpF1, TheFormsHelpCommandsAskForTheirTopics) {
    THelpForm form(nullptr);
    form.SetHint(L"Form|!App.Dialogs.Sample");
    form.Show();
    TRequests requests;
    form.Help->ShowMainHelp();
    form.Help->ShowOptionsHelp();
    form.Help->ShowTopic(L"!App.Tips", true, L"!App");
    form.Help->ShowTopic(L"", true, L"!App");
    form.Help->ShowFormHelp();
    // Five calls give four requests: ShowTopic with an empty reference asks for nothing.
    ASSERT_EQ(requests.List.size(), 4u);
    struct {
        const wchar_t *reference;
        bool windowMode;
        const wchar_t *context;
    } want[] = {{L"!App", true, L""},
                {L"!App.Dialogs.Options", true, L""},
                {L"!App.Tips", true, L"!App"},
                {L"!App.Dialogs.Sample", false, L"!App.Dialogs.Sample"}};
    for (size_t i = 0; i < std::size(want); ++i) {
        EXPECT_EQ(requests.List[i].Reference, want[i].reference);
        EXPECT_EQ(requests.List[i].WindowMode, want[i].windowMode) << i;
        EXPECT_EQ(requests.List[i].Context, want[i].context) << i;
        EXPECT_FALSE(requests.List[i].Modal);
    }
    // The first three carry NoHelpPoint. Only the form's help points at the form's centre.
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(requests.List[i].Point.x, NoHelpPoint.x);
        EXPECT_EQ(requests.List[i].Point.y, NoHelpPoint.y);
    }
    POINT centre = Centre(&form);
    EXPECT_EQ(requests.List[3].Point.x, centre.x);
    EXPECT_EQ(requests.List[3].Point.y, centre.y);
}

TEST_F(ContextHelpF1, AWaitingContextOpensOnlyThroughTheFormsQueue) {
    THelpForm form(nullptr);
    form.Show();
    TRequests requests;
    // The topic and context are stored and a message is posted; nothing opens until the queue is
    // pumped.
    form.Help->PostOpenContext(L"!App.Menu", L"!App.Form");
    EXPECT_TRUE(requests.List.empty());
    EXPECT_EQ(form.Help->PendingTopic(), L"!App.Menu");
    EXPECT_TRUE(PumpUntil([&] { return !requests.List.empty(); }));
    ASSERT_EQ(requests.List.size(), 1u);
    EXPECT_EQ(requests.List[0].Reference, L"!App.Menu");
    EXPECT_EQ(requests.List[0].Context, L"!App.Form");
    EXPECT_TRUE(requests.List[0].WindowMode);
    EXPECT_EQ(requests.List[0].Point.x, NoHelpPoint.x);
    // The topic went with its message: the same message again, as any program may post it,
    // opens nothing.
    EXPECT_EQ(form.Help->PendingTopic(), L"");
    EXPECT_EQ(form.Help->PendingContext(), L"");
    PostAndHandle(form.Handle(), OpenContextMessage());
    EXPECT_EQ(requests.List.size(), 1u);
}

namespace {

// The item is owned by its parent and added to it. It is returned, so submenus can be built on it.
TMenuItem *AddItem(TMenuItem *parent, const wchar_t *caption, const wchar_t *hint = L"") {
    auto *item = new TMenuItem(parent);
    item->SetCaption(caption);
    item->SetHint(hint);
    parent->Add(item);
    return item;
}

} // namespace

TEST_F(ContextHelpF1, F1InAPopupMenuOpensTheMenusTopicAfterTheMenuHasClosed) {
    THelpForm form(nullptr);
    form.SetHint(L"Form|!App.Form");
    form.Show();
    auto *menu = new TMyPopupMenu(&form);
    // The menu's own context is used when the highlighted item has no topic of its own.
    menu->SetHelpContextEx(L"!App.Menu");
    AddItem(menu->Items(), L"Open");
    AddItem(menu->Items(), L"Special", L"!App.Special|Does the special thing.");
    TMenuItem *more = AddItem(menu->Items(), L"More", L"!App.More");
    AddItem(more, L"Inner", L"Inner item.");
    auto *plain = new TPopupMenu(&form);
    AddItem(plain->Items(), L"Plain");
    form.Edit2->SetPopupMenu(menu);
    // Asked only for the plain TPopupMenu, which has no context of its own. For example, the
    // caption "Plain" gives "!App.Asked.Plain".
    form.Help->OnNeedMenuItemContext = [&](TObject *, TMenuItem *item, TMenu *m,
                                           std::wstring &context) {
        EXPECT_EQ(m, plain);
        context = L"!App.Asked." + item->Caption();
    };
    // The keys are typed into the popup list. For example, DOWN three times and RIGHT highlight
    // More and open its submenu, so F1 on Inner falls back to the parent item's topic.
    struct {
        TPopupMenu *menu;
        std::vector<WORD> keys;
        const wchar_t *topic;
    } cases[] = {
        {menu, {VK_DOWN, VK_F1}, L"!App.Menu"},                             // the menu's context
        {menu, {VK_DOWN, VK_DOWN, VK_F1}, L"!App.Special"},                 // the item's hint
        {menu, {VK_DOWN, VK_DOWN, VK_DOWN, VK_RIGHT, VK_F1}, L"!App.More"}, // a parent item's
        {plain, {VK_DOWN, VK_F1}, L"!App.Asked.Plain"},                     // the help component's
    };
    for (const auto &c : cases) {
        TRequests requests;
        TMenuItem *chosen = nullptr;
        // Both lists are cleared inside the callback, just before the popup, so anything earlier
        // is discarded.
        ASSERT_TRUE(TypeIntoMenu(PopupListWindow(), c.keys, [&] {
            requests.List.clear();
            requests.MenuShowing.clear();
            c.menu->SetPopupComponent(form.Edit2);
            chosen = c.menu->Popup(40, 40);
        })) << c.topic;
        // F1 picks no item, so Popup returns null.
        EXPECT_EQ(chosen, nullptr);
        EXPECT_TRUE(PumpUntil([&] { return !requests.List.empty(); })) << c.topic;
        ASSERT_EQ(requests.List.size(), 1u) << c.topic;
        // The request arrives only after the menu has closed.
        EXPECT_FALSE(requests.MenuShowing[0]) << c.topic;
        EXPECT_EQ(requests.List[0].Reference, c.topic);
        // The context is the form's hint reference in every case.
        EXPECT_EQ(requests.List[0].Context, L"!App.Form");
        EXPECT_TRUE(requests.List[0].WindowMode);
    }
}

TEST_F(ContextHelpF1, F1OnTheMenuBarOpensTheItemsTopic) {
    THelpForm form(nullptr);
    auto *bar = new TMainMenu(&form);
    TMenuItem *file = AddItem(bar->Items(), L"&File", L"!App.File|The file menu.");
    TMenuItem *open = AddItem(file, L"&Open", L"!App.File.Open|Opens a file.");
    TMenuItem *close = AddItem(file, L"&Close");
    form.SetMenu(bar);
    form.Show();
    struct {
        TMenuItem *item;
        bool shift;
        const wchar_t *topic;
    } cases[] = {
        {open, false, L"!App.File.Open"},
        {close, false, L"!App.File"}, // the parent item's topic
        {open, true, nullptr},        // Shift held: nothing
    };
    for (const auto &c : cases) {
        TRequests requests;
        HELPINFO info{};
        info.cbSize = sizeof(info);
        info.iContextType = HELPINFO_MENUITEM;
        // The item is found by its command id within the File submenu's handle.
        info.iCtrlId = static_cast<int>(c.item->Command());
        info.hItemHandle = file->Handle();
        // The keyboard state is saved and restored around the send, so Shift (the high bit 0x80,
        // meaning down) is seen only during this WM_HELP.
        BYTE keys[256], saved[256];
        GetKeyboardState(saved);
        std::copy(std::begin(saved), std::end(saved), keys);
        if (c.shift) keys[VK_SHIFT] = 0x80;
        SetKeyboardState(keys);
        SendMessageW(form.Handle(), WM_HELP, 0, reinterpret_cast<LPARAM>(&info));
        SetKeyboardState(saved);
        if (!c.topic) {
            Application->ProcessMessages(); // a request would be posted
            EXPECT_TRUE(requests.List.empty());
            continue;
        }
        // The request is posted, not made during the send.
        EXPECT_TRUE(requests.List.empty()); // not before the menu loop is over
        EXPECT_TRUE(PumpUntil([&] { return !requests.List.empty(); }));
        ASSERT_EQ(requests.List.size(), 1u);
        EXPECT_EQ(requests.List[0].Reference, c.topic);
        // The form has no hint here, so the context is the root topic.
        EXPECT_EQ(requests.List[0].Context, L"!App");
    }
}
