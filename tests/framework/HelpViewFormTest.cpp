// The help window and the help popup: opened on the program's main topic, sized and placed, its
// place kept in the settings, the search, the popup's place and its F1, the history, and forms
// that are never freed while their own code runs.
#include "HelpFixture.h"

#include "app/OrvHelp.h"
#include "classlib/Application.h"
#include "classlib/Clipboard.h"
#include "classlib/Edits.h"
#include "classlib/ExtCtrls.h"
#include "classlib/Lists.h"
#include "classlib/PageControl.h"
#include "classlib/StdCtrls.h"
#include "classlib/SysUtils.h"
#include "classlib/Timer.h"
#include "controls/AppIniFormFont.h"
#include "controls/DialogsEx.h"
#include "controls/MyActions.h"
#include "controls/SplitterPopup.h"
#include "controls/ToolBarEx.h"
#include "controls/TreeViewEx.h"
#include "foundation/AppIni.h"
#include "foundation/WindowUtils.h"
#include "framework/HelpViewForm.h"
#include "framework/HelpViewRules.h"
#include "framework/HintHelpView.h"
#include "framework/Progress/GenericProgressForm.h"
#include "framework/Progress/ProgressUtils.h"
#include "framework/RichEditEx.h"
#include "support/GuiInput.h"
#include "support/PostedMessages.h"
#include "support/PretendResolution.h"
#include "support/Screenshot.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Help requests answered by the help form, settings under a key of this process, and no help
// form left behind.
class HelpView : public THelpFixture {
protected:
    HelpView() : FKey(L"\\OrvixTests\\HelpView" + IntToStr(GetCurrentProcessId())) {
        AppIni->SetAppKey(FKey);
        FSavedHandler = SetHelpRequestHandler(ShowHelpViewForm);
    }
    ~HelpView() override {
        delete HelpViewForm();
        Application->ProcessMessages(); // forms released before
        SetHelpRequestHandler(FSavedHandler);
        AppIni->SetAppKey(L"");
        RegDeleteTreeW(HKEY_CURRENT_USER, (L"Software" + FKey).c_str());
    }

    // The help window on a topic, shown (not modal).
    THelpViewForm *OpenWindow(const std::wstring &topic) {
        ShowHelpTopic(topic, NoHelpPoint, true, L"", false);
        return HelpViewForm();
    }
    // Closes the help form and lets it go.
    void CloseHelp() {
        THelpViewForm *form = HelpViewForm();
        form->Close();
        ASSERT_TRUE(PumpApplicationUntil([] { return HelpViewForm() == nullptr; }));
    }
    int Setting(const wchar_t *name) { return AppIni->ReadInteger(L"AppHelp", name, -100); }

private:
    std::wstring FKey;
    THelpRequestHandler FSavedHandler;
};

std::wstring ShownText(THelpViewForm *form) {
    return form->HintHelpView1->RichEdit1->ShownText();
}

const wchar_t *const SearchTopicsText = L"[App]\n"
                                        L"Search help\n"
                                        L"Start here.\n"
                                        L"[App.A]\n"
                                        L"Tray icon\n"
                                        L"The tray icon shows the time.\n"
                                        L"[App.B]\n"
                                        L"Tray alone\n"
                                        L"Only the tray is here.\n"
                                        L"[App.C]\n"
                                        L"Icon alone\n"
                                        L"Only an icon is here.\n"
                                        L"[App.D]\n"
                                        L"Both words\n"
                                        L"ICON and TRAY, in capitals and far apart.";

// The message box of the window that is shown now, nullptr when there is none.
TMessageForm *OpenMessageForm() {
    for (int i = 0; i < Screen->FormCount(); ++i)
        if (auto *form = dynamic_cast<TMessageForm *>(Screen->Forms(i)))
            if (form->Visible()) return form;
    return nullptr;
}

} // namespace

TEST_F(HelpView, MainTopicShowsCaptionContentsAndText) {
    TAppHelp help(nullptr);
    THelpViewForm *form = OpenWindow(L"!App");
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->HelpWindowMode());
    EXPECT_EQ(form->Caption(), L"Orvix Help");
    TTreeNode *root = form->TreeViewEx1->Items().GetFirstNode();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->Text(), L"Welcome to Orvix!");
    EXPECT_GT(root->Count(), 0);
    EXPECT_TRUE(root->Expanded());
    EXPECT_EQ(form->HintHelpView1->CurrentContext(), L"App");
    EXPECT_EQ(Trim(ShownText(form)).rfind(L"Welcome to Orvix!", 0), 0u);
    // Its own taskbar button and no owner, and not on top of the others once shown.
    const auto ex = GetWindowLongPtrW(form->Handle(), GWL_EXSTYLE);
    EXPECT_TRUE(ex & WS_EX_APPWINDOW);
    EXPECT_FALSE(ex & WS_EX_TOPMOST);
    EXPECT_EQ(GetWindow(form->Handle(), GW_OWNER), nullptr);
    // Nothing to go back to, no support address and no web site: those commands are off.
    TCustomActionList::UpdateAll();
    for (int i : {0, 1, 6, 7}) {
        TToolButton *button = form->ToolBarEx1->Buttons(i);
        EXPECT_FALSE(
            SendMessageW(form->ToolBarEx1->Handle(), TB_ISBUTTONENABLED, button->Command(), 0))
            << i;
    }
    EXPECT_TRUE(SendMessageW(form->ToolBarEx1->Handle(), TB_ISBUTTONENABLED,
                             form->ToolBarEx1->Buttons(4)->Command(), 0));
    RedrawWindow(form->Handle(), nullptr, nullptr,
                 RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    SaveWindowScreenshot(form->Handle(), L"help-window");
}

TEST_F(HelpView, FirstWindowCoversThreeQuartersOfTheWorkAreaAndTheNextComesBackAsLeft) {
    AddTopics(SearchTopicsText);
    THelpViewForm *form = OpenWindow(L"!App.A");
    RECT area;
    GetDesktopWorkArea(false, area);
    EXPECT_EQ(form->Width(), MulDiv(area.right - area.left, 75, 100));
    EXPECT_EQ(form->TreePanel->Width(), form->ClientWidth() / 2 - 20);

    form->SetBounds(100, 80, 500, 400);
    form->TreePanel->SetWidth(150);
    CloseHelp();
    EXPECT_EQ(Setting(L"LastX"), 100);
    EXPECT_EQ(Setting(L"LastY"), 80);
    EXPECT_EQ(Setting(L"LastW"), 500);
    EXPECT_EQ(Setting(L"LastH"), 400);
    EXPECT_EQ(Setting(L"TreeWidth"), 150);

    form = OpenWindow(L"!App.B");
    EXPECT_EQ(form->Left(), 100);
    EXPECT_EQ(form->Top(), 80);
    EXPECT_EQ(form->Width(), 500);
    EXPECT_EQ(form->Height(), 400);
    EXPECT_EQ(form->TreePanel->Width(), 150);
}

// Closed while minimized or maximized, the window keeps the place it comes back to; a stored
// tree wider than the window is cut to leave the text its room, and stored so.
TEST_F(HelpView, TheWindowKeepsItsNormalPlaceAndATreeThatLeavesRoomForTheText) {
    AddTopics(SearchTopicsText);
    for (int show : {SW_MINIMIZE, SW_MAXIMIZE}) {
        SCOPED_TRACE(show);
        THelpViewForm *form = OpenWindow(L"!App.A");
        form->SetBounds(100, 80, 500, 400);
        ShowWindow(form->Handle(), show);
        Application->ProcessMessages();
        ASSERT_TRUE(show == SW_MINIMIZE ? IsIconic(form->Handle()) : IsZoomed(form->Handle()));
        CloseHelp();
        EXPECT_EQ(Setting(L"LastX"), 100);
        EXPECT_EQ(Setting(L"LastY"), 80);
        EXPECT_EQ(Setting(L"LastW"), 500);
        EXPECT_EQ(Setting(L"LastH"), 400);
    }

    AppIni->WriteInteger(L"AppHelp", L"TreeWidth", 5000);
    THelpViewForm *form = OpenWindow(L"!App.A");
    EXPECT_EQ(form->Width(), 500);
    const int widest = form->ClientWidth() - form->Splitter->Width() - HelpTextMinWidth;
    EXPECT_EQ(form->TreePanel->Width(), widest);
    EXPECT_GE(form->HintPanel->Width(), HelpTextMinWidth);
    CloseHelp();
    EXPECT_EQ(Setting(L"TreeWidth"), widest);
}

// The stored size and tree width are pixels of the resolution that stored them, noted beside
// them; a store without the note is from 96 pixels per inch. The smallest window is in
// proportion to the screen as well.
TEST_F(HelpView, TheStoredSizeAndTreeFollowTheResolution) {
    AddTopics(SearchTopicsText);
    struct {
        const char *Name;
        int Stored, Read; // pixels per inch; 0: none noted
        SIZE Size;
        int Tree;
        SIZE Expected;
        int ExpectedTree;
    } cases[] = {
        {"96, read at 144", 96, 144, {500, 400}, 150, {750, 600}, 225},
        {"144, read at 96", 144, 96, {750, 600}, 225, {500, 400}, 150},
        {"none noted, read at 144", 0, 144, {500, 400}, 150, {750, 600}, 225},
        {"120, read at 120", 120, 120, {625, 500}, 188, {625, 500}, 188},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        {
            TPretendResolution stored(c.Stored ? c.Stored : 96);
            THelpViewForm *form = OpenWindow(L"!App.A");
            form->SetBounds(50, 40, c.Size.cx, c.Size.cy);
            form->TreePanel->SetWidth(c.Tree);
            CloseHelp();
        }
        EXPECT_EQ(Setting(L"HelpViewForm.PixelsPerInch"), c.Stored ? c.Stored : 96);
        EXPECT_EQ(Setting(L"LastW"), c.Size.cx);
        EXPECT_EQ(Setting(L"TreeWidth"), c.Tree);
        if (!c.Stored) AppIni->DeleteKey(L"AppHelp", L"HelpViewForm.PixelsPerInch");

        TPretendResolution read(c.Read);
        THelpViewForm *form = OpenWindow(L"!App.B");
        EXPECT_EQ(form->Left(), 50) << "the place stays as stored";
        EXPECT_EQ(form->Top(), 40);
        EXPECT_EQ(form->Width(), c.Expected.cx);
        EXPECT_EQ(form->Height(), c.Expected.cy);
        EXPECT_EQ(form->TreePanel->Width(), c.ExpectedTree);
        EXPECT_EQ(form->Constraints().MinWidth(), MulDiv(HelpWindowMinSize.cx, c.Read, 96));
        EXPECT_EQ(form->Constraints().MinHeight(), MulDiv(HelpWindowMinSize.cy, c.Read, 96));
        CloseHelp();
    }
}

TEST_F(HelpView, UnknownTopicsShowTheMainTopic) {
    AddTopics(SearchTopicsText);
    // A window request with a text that is no reference: the text less its first character.
    ShowHelpTopic(L"xApp.C", NoHelpPoint, false, L"", false);
    EXPECT_EQ(HelpViewForm()->HintHelpView1->CurrentContext(), L"App.C");
    // A topic reference asks for the window even at a point.
    ShowHelpTopic(L"!App.Nowhere", {300, 300}, false, L"", false);
    EXPECT_TRUE(HelpViewForm()->HelpWindowMode());
    EXPECT_EQ(HelpViewForm()->HintHelpView1->CurrentContext(), L"App");
}

TEST_F(HelpView, SearchForTwoWordsListsOnlyTopicsHoldingBoth) {
    AddTopics(SearchTopicsText);
    THelpViewForm *form = OpenWindow(L"!App");
    form->SearchKeywordsEdit->SetText(L"  tray   ICON ");
    form->FindTopics();
    const TStrings &found = form->ListBox1->Items();
    ASSERT_EQ(found.Count(), 2);
    EXPECT_EQ(found.Get(0), L"Tray icon");
    EXPECT_EQ(found.Get(1), L"Both words");
    EXPECT_EQ(form->ListBox1->ItemIndex(), 0);
    EXPECT_TRUE(form->SelectLabel->Enabled());
    EXPECT_EQ(form->SearchWords(), (std::vector<std::wstring>{L"TRAY", L"ICON"}));

    form->ListBox1->SetItemIndex(1);
    form->ShowFoundTopic();
    EXPECT_EQ(form->HintHelpView1->CurrentContext(), L"App.D");
    EXPECT_TRUE(form->HintHelpView1->Highlighted());
    EXPECT_EQ(form->TreeViewEx1->Selected()->Text(), L"Both words");
}

// Nothing found, and a text of blanks only: the message, and the list as it was.
TEST_F(HelpView, SearchThatFindsNothingSaysSo) {
    AddTopics(SearchTopicsText);
    THelpViewForm *form = OpenWindow(L"!App");
    form->SearchKeywordsEdit->SetText(L"icon");
    form->FindTopics();
    ASSERT_EQ(form->ListBox1->Items().Count(), 3);

    for (const wchar_t *text : {L"   ", L"clock tray"}) {
        std::wstring message;
        bool windowEnabled = true;
        TTimer timer(nullptr);
        timer.SetInterval(20);
        timer.OnTimer = [&](TObject *) {
            TMessageForm *box = OpenMessageForm();
            if (!box) return;
            timer.SetEnabled(false);
            windowEnabled = IsWindowEnabled(form->Handle());
            message = dynamic_cast<TWinControl *>(box->FindComponent(L"Message"))->Caption();
            box->SetModalResult(mrOk);
        };
        form->SearchKeywordsEdit->SetText(text);
        form->FindTopics();
        EXPECT_EQ(message, L"No topics found for this keyword(s).") << text;
        EXPECT_FALSE(windowEnabled) << text; // its own message box keeps it disabled
        EXPECT_TRUE(IsWindowEnabled(form->Handle()));
        EXPECT_EQ(form->ListBox1->Items().Count(), *text == L' ' ? 3 : 0) << text;
    }
}

TEST_F(HelpView, CancelStopsTheSearchWhileTheOtherWindowsAreDisabled) {
    std::wstring topics = L"[App]\nMany topics\nStart here.\n";
    constexpr int count = 400;
    for (int i = 0; i < count; ++i)
        topics += L"[App.T" + IntToStr(i) + L"]\nTopic " + IntToStr(i) + L"\nThe tray icon.\n";
    AddTopics(topics);
    TForm other(nullptr);
    other.FinishLoad();
    other.Show();
    THelpViewForm *form = OpenWindow(L"!App");

    bool helpEnabled = true, otherEnabled = true, progressShown = false;
    TTimer timer(nullptr);
    timer.SetInterval(1);
    timer.OnTimer = [&](TObject *) {
        TGenericProgressForm *progress = form->ProgressDialog1->Form();
        if (!progress) return;
        timer.SetEnabled(false);
        helpEnabled = IsWindowEnabled(form->Handle());
        otherEnabled = IsWindowEnabled(other.Handle());
        progressShown = IsWindowVisible(progress->Handle());
        progress->Button1->Click();
    };
    form->SearchKeywordsEdit->SetText(L"tray icon");
    form->FindTopics();
    EXPECT_TRUE(progressShown);
    EXPECT_FALSE(helpEnabled);
    EXPECT_FALSE(otherEnabled);
    EXPECT_TRUE(form->ProgressDialog1->Cancelled());
    EXPECT_LT(form->ListBox1->Items().Count(), count);
    EXPECT_EQ(form->ProgressDialog1->Form(), nullptr);
    EXPECT_TRUE(IsWindowEnabled(form->Handle()));
    EXPECT_TRUE(IsWindowEnabled(other.Handle()));
}

// A new request while the search runs discards the form only once the search is over.
TEST_F(HelpView, RequestDuringASearchFreesTheOldFormWhenTheSearchIsOver) {
    std::wstring topics = L"[App]\nMany topics\nStart here.\n";
    for (int i = 0; i < 100; ++i)
        topics += L"[App.T" + IntToStr(i) + L"]\nTopic " + IntToStr(i) + L"\nThe tray icon.\n";
    AddTopics(topics);
    THelpViewForm *old = OpenWindow(L"!App");
    HWND oldWindow = old->Handle();
    TTimer timer(nullptr);
    timer.SetInterval(1);
    timer.OnTimer = [&](TObject *) {
        if (!old->ProgressDialog1->Form()) return;
        timer.SetEnabled(false);
        ShowHelpTopic(L"!App.T5", NoHelpPoint, true, L"", false);
    };
    old->SearchKeywordsEdit->SetText(L"tray");
    old->FindTopics(); // returns into a form that was discarded meanwhile
    ASSERT_NE(HelpViewForm(), old);
    ASSERT_TRUE(PumpApplicationUntil([&] { return !IsWindow(oldWindow); }));
    EXPECT_EQ(HelpViewForm()->HintHelpView1->CurrentContext(), L"App.T5");
}

TEST_F(HelpView, PopupNearTheBottomOpensAboveThePoint) {
    RECT area;
    GetWorkArea(area);
    struct Case {
        int y;
        bool above;
    } cases[] = {{area.top + 100, false}, {area.bottom - 10, true}};
    for (const auto &c : cases) {
        const POINT point{400, c.y};
        ShowHelpTopic(L"A short help text about the clock.", point, false, L"", false);
        THelpViewForm *form = HelpViewForm();
        ASSERT_FALSE(form->HelpWindowMode());
        EXPECT_FALSE(GetWindowLongW(form->Handle(), GWL_STYLE) & WS_CAPTION);
        EXPECT_GT(form->Height(), 20);
        if (c.above) {
            EXPECT_EQ(form->Top() + form->Height(), point.y);
        } else {
            EXPECT_EQ(form->Top(), point.y);
        }
        EXPECT_LE(form->Top() + form->Height(), area.bottom);
        // Centred on the point, with the invitation to press F1 under the text.
        EXPECT_NEAR(form->Left() + form->Width() / 2, point.x, 2);
        EXPECT_NE(ShownText(form).find(L"Press F1 or click Help button"), std::wstring::npos);
        RedrawWindow(form->Handle(), nullptr, nullptr,
                     RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        SaveWindowScreenshot(form->Handle(), c.above ? L"help-popup-above" : L"help-popup");
    }
}

// F1 in the popup: the window on the popup's context takes its place, and the popup goes once
// its own message is done.
TEST_F(HelpView, F1InThePopupOpensTheWindow) {
    AddTopics(SearchTopicsText);
    ShowHelpTopic(L"Popup text.", {400, 300}, false, L"!App.B", false);
    THelpViewForm *popup = HelpViewForm();
    HWND popupWindow = popup->Handle();
    PostMessageW(popup->HintHelpView1->RichEdit1->Handle(), WM_KEYDOWN, VK_F1, 0x003B0001);
    ASSERT_TRUE(
        PumpApplicationUntil([&] { return HelpViewForm() != popup || !IsWindow(popupWindow); }));
    THelpViewForm *window = HelpViewForm();
    ASSERT_NE(window, nullptr);
    ASSERT_NE(window, popup);
    EXPECT_TRUE(window->HelpWindowMode());
    EXPECT_EQ(window->HintHelpView1->CurrentContext(), L"App.B");
    EXPECT_TRUE(PumpApplicationUntil([&] { return !IsWindow(popupWindow); }));
}

TEST_F(HelpView, BackReturnsToThePreviousTopicAtItsFirstVisibleLine) {
    std::wstring topics = L"[App]\nHistory\nStart.\n[App.Long]\nLong topic\n";
    for (int i = 0; i < 120; ++i)
        topics += L"Line " + IntToStr(i) + L" of the long topic.\n";
    topics += L"[App.B]\nSecond\nText B.\n[App.C]\nThird\nText C.\n[App.D]\nFourth\nText D.\n";
    AddTopics(topics);
    THelpViewForm *form = OpenWindow(L"!App.Long");
    THintHelpView *view = form->HintHelpView1;
    const std::wstring text = ShownText(form);
    view->ScrollTo(static_cast<int>(text.find(L"Line 60 ")));
    const int firstVisible = view->GetScrollPos();
    ASSERT_GT(firstVisible, 0);

    view->OpenLink(L"help:App.B");
    view->OpenLink(L"help:App.C");
    EXPECT_EQ(view->CurrentContext(), L"App.C");
    form->GoBack->Execute();
    EXPECT_EQ(view->CurrentContext(), L"App.B");
    form->GoBack->Execute();
    EXPECT_EQ(view->CurrentContext(), L"App.Long");
    EXPECT_EQ(view->GetScrollPos(), firstVisible);
    EXPECT_EQ(form->TreeViewEx1->Selected()->Text(), L"Long topic");
    EXPECT_FALSE(form->History().CanBack());

    // A new link after going back drops the topics ahead.
    form->GoForward->Execute();
    EXPECT_EQ(view->CurrentContext(), L"App.B");
    view->OpenLink(L"help:App.D");
    EXPECT_FALSE(form->History().CanForward());
    EXPECT_EQ(form->History().Count(), 3);
}

// Another window of the program going modal leaves the help window usable.
TEST_F(HelpView, WindowStaysUsableWhileAnotherWindowIsModal) {
    AddTopics(SearchTopicsText);
    TForm other(nullptr);
    other.FinishLoad();
    other.Show();
    THelpViewForm *form = OpenWindow(L"!App.A");
    TForm dialog(nullptr);
    dialog.FinishLoad();
    bool helpEnabled = false, otherEnabled = true;
    TTimer timer(nullptr);
    timer.SetInterval(20);
    timer.OnTimer = [&](TObject *) {
        timer.SetEnabled(false);
        helpEnabled = IsWindowEnabled(form->Handle());
        otherEnabled = IsWindowEnabled(other.Handle());
        dialog.SetModalResult(mrOk);
    };
    dialog.ShowModal();
    EXPECT_TRUE(helpEnabled);
    EXPECT_FALSE(otherEnabled);
}

// The help-only start: the window shown modally with the program's fonts chosen by it, and
// freed when it closes.
TEST_F(HelpView, ModalRequestShowsTheWindowUntilItCloses) {
    AddTopics(SearchTopicsText);
    ASSERT_EQ(TAppIniFormFont::GlobalInstance(), nullptr);
    bool modal = false, fontsChosen = false, ownButton = false;
    std::wstring topic;
    TTimer timer(nullptr);
    timer.SetInterval(20);
    timer.OnTimer = [&](TObject *) {
        THelpViewForm *form = HelpViewForm();
        if (!form || !form->Visible()) return;
        timer.SetEnabled(false);
        modal = form->Modal();
        fontsChosen = TAppIniFormFont::GlobalInstance() == form->AppIniFormFont1 &&
                      form->AppIniFormFont1->FontList() == L"Tahoma,Arial,MS Sans Serif";
        const auto ex = GetWindowLongPtrW(form->Handle(), GWL_EXSTYLE);
        ownButton = (ex & WS_EX_APPWINDOW) && !(ex & WS_EX_TOPMOST) &&
                    GetWindow(form->Handle(), GW_OWNER) == nullptr;
        topic = form->HintHelpView1->CurrentContext();
        form->Close();
    };
    ShowHelpTopic(L"!App.C", NoHelpPoint, true, L"", true);
    EXPECT_TRUE(modal);
    EXPECT_TRUE(fontsChosen);
    EXPECT_TRUE(ownButton) << "the only window of the help-only start can be switched to";
    EXPECT_EQ(topic, L"App.C");
    EXPECT_EQ(HelpViewForm(), nullptr);
    EXPECT_EQ(TAppIniFormFont::GlobalInstance(), nullptr);
}

// Enter opens the link at the caret through the window's own keys, and the menu's link commands
// follow the caret: none while the focus is elsewhere, and none left once the topic changed.
TEST_F(HelpView, EnterAndTheMenuActOnTheLinkAtTheCaret) {
    AddTopics(L"[App]\nLinks\nSee {\\link App.B} or https://example.com/ now.\n"
              L"[App.B]\nSecond\nText B.\n");
    THelpViewForm *form = OpenWindow(L"!App");
    THintHelpView *view = form->HintHelpView1;
    TRichEditEx *text = view->RichEdit1;
    HMENU goMenu = GetSubMenu(GetMenu(form->Handle()), 2);
    ASSERT_NE(goMenu, nullptr);
    auto caretTo = [&](int index) {
        text->SetFocus();
        text->SetSelection(index - 1, index - 1);
        PostAndHandle(text->Handle(), WM_KEYDOWN, VK_RIGHT, 0x014D0001);
    };
    auto openGoMenu = [&] {
        SendMessageW(form->Handle(), WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(goMenu), 2);
        form->ActionList1->UpdateActions();
    };
    auto enter = [&](HWND window) { PostAndHandle(window, WM_KEYDOWN, VK_RETURN, 0x001C0001); };

    caretTo(view->Links().at(0).Start + 1);
    enter(text->Handle());
    EXPECT_EQ(view->CurrentContext(), L"App.B");
    EXPECT_EQ(view->CurrentLink(), L"") << "the new topic has no link at its caret yet";
    enter(text->Handle()); // no link: the key goes on to the form, which stays as it is
    ASSERT_EQ(HelpViewForm(), form);
    EXPECT_EQ(view->CurrentContext(), L"App.B");

    form->GoBack->Execute();
    caretTo(static_cast<int>(ShownText(form).find(L"example.com")) + 2);
    openGoMenu();
    EXPECT_TRUE(form->HelpOpenUrl->Visible());
    EXPECT_TRUE(form->HelpOpenUrl->Enabled());
    ASSERT_TRUE(form->HelpCopyUrl->Visible());
    Clipboard().SetAsText(L"before");
    form->HelpCopyUrl->Execute();
    EXPECT_EQ(Clipboard().AsText(), L"https://example.com/");

    // The focus in the tree: the menu offers no link, and Enter is the tree's.
    form->TreeViewEx1->SetFocus();
    openGoMenu();
    EXPECT_FALSE(form->HelpOpenUrl->Visible());
    EXPECT_FALSE(form->HelpCopyUrl->Visible());
    TTreeNode *root = form->TreeViewEx1->Items().GetFirstNode();
    form->TreeViewEx1->SetSelected(root);
    const bool expanded = root->Expanded();
    enter(form->TreeViewEx1->Handle());
    EXPECT_NE(root->Expanded(), expanded);
}

// The popup only shows its text: no caret, neither when it opens nor after a click on a link in
// it, which shows that topic in its place; the keys reach it still, and Esc closes it.
TEST_F(HelpView, ThePopupShowsNoCaret) {
    AddTopics(SearchTopicsText);
    auto caretShown = [] {
        GUITHREADINFO info{};
        info.cbSize = sizeof(info);
        return GetGUIThreadInfo(GetCurrentThreadId(), &info) && info.hwndCaret &&
               (info.flags & GUI_CARETBLINKING);
    };
    ShowHelpTopic(L"{\\link App.B} is one topic, {\\link App.C} another.", {400, 300}, false, L"",
                  false);
    THelpViewForm *popup = HelpViewForm();
    THintHelpView *view = popup->HintHelpView1;
    Application->ProcessMessages();
    ASSERT_EQ(view->Links().size(), 2u);
    EXPECT_TRUE(IsChild(popup->Handle(), GetFocus()));
    EXPECT_FALSE(caretShown());

    const POINT link = view->RichEdit1->PosFromChar(view->Links()[1].Start + 1);
    PostClickAndHandle(view->RichEdit1->Handle(), {link.x + 1, link.y + 3});
    ASSERT_EQ(HelpViewForm(), popup);
    EXPECT_EQ(view->CurrentContext(), L"App.C");
    EXPECT_NE(ShownText(popup).find(L"Only an icon is here."), std::wstring::npos);
    EXPECT_FALSE(caretShown());

    PostMessageW(GetFocus(), WM_KEYDOWN, VK_ESCAPE, 0x00010001);
    EXPECT_TRUE(PumpApplicationUntil([] { return HelpViewForm() == nullptr; }));
}

// Any key but F1 closes the popup (a modifier alone does not); the window stays.
TEST_F(HelpView, KeysCloseThePopupButNotTheWindow) {
    AddTopics(SearchTopicsText);
    ShowHelpTopic(L"Popup text.", {400, 300}, false, L"", false);
    THelpViewForm *popup = HelpViewForm();
    HWND text = popup->HintHelpView1->RichEdit1->Handle();
    PostAndHandle(text, WM_KEYDOWN, VK_SHIFT, 0x002A0001);
    ASSERT_EQ(HelpViewForm(), popup);
    EXPECT_TRUE(popup->Visible());
    PostMessageW(text, WM_KEYDOWN, 'A', 0x001E0001);
    EXPECT_TRUE(PumpApplicationUntil([] { return HelpViewForm() == nullptr; }));

    THelpViewForm *window = OpenWindow(L"!App.A");
    PostAndHandle(window->TreeViewEx1->Handle(), WM_KEYDOWN, 'A', 0x001E0001);
    EXPECT_EQ(HelpViewForm(), window);
    EXPECT_TRUE(window->Visible());
}
