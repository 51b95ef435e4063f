// Message dialogs: layout with the "don't ask" box, answers given by a posted click, the
// suppression store, captions by type and translated button captions.
#include "classlib/Application.h"
#include "classlib/HiddenWindow.h"
#include "controls/DialogsEx.h"
#include "foundation/AppIni.h"
#include "foundation/Localizer.h"
#include "support/ButtonClicks.h"
#include "support/PretendResolution.h"
#include "support/WindowFit.h"
#include "support/WindowsTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <utility>

namespace {

// What the timer does to the message dialog once it is up.
struct TScript {
    bool Tick = false;
    const wchar_t *Button = L"No";
    bool Seen = false;
    LONG_PTR ExStyle = 0;
    bool TopMost = false;
};
TScript Script;

TMyMessageForm *ShownDialog() {
    for (int i = 0; i < Screen->FormCount(); ++i)
        if (auto *f = dynamic_cast<TMyMessageForm *>(Screen->Forms(i)); f && f->Visible()) return f;
    return nullptr;
}

// False while no dialog is up.
bool Drive() {
    TMyMessageForm *form = ShownDialog();
    if (!form) return false;
    Script.Seen = true;
    Script.ExStyle = GetWindowLongPtrW(form->Handle(), GWL_EXSTYLE);
    if (Script.Tick)
        if (auto *box = dynamic_cast<TCheckBoxEx *>(
                static_cast<TMyMessageDlgParams *>(form->FindComponent(L"DialogParams"))->CheckBox))
            PostButtonClick(box);
    HoldForScreenshot();
    auto *button = dynamic_cast<TButton *>(form->FindComponent(Script.Button));
    if (!button) button = dynamic_cast<TButton *>(form->FindComponent(L"OK"));
    if (button) PostButtonClick(button);
    return true;
}

struct MessageDialog : testing::Test {
    MessageDialog() {
        Script = TScript();
        DriveNextDialog();
    }
    // A timer drives the next dialog that comes up, and only that one.
    void DriveNextDialog() {
        Timer = Timers.StartRepeatingTimer(50, [this] {
            if (Drive()) Timers.StopTimer(Timer);
        });
    }
    TTestSettingsKey Settings{L"Windows"};
    THiddenWindow Timers{nullptr};
    UINT_PTR Timer = 0;
};

TEST_F(MessageDialog, SuppressedQuestionGivesTheAnswerTickedWith) {
    Script.Tick = true;
    Script.Button = L"No";
    EXPECT_FALSE(AskYesNoOnce(L"Remove the server from the list?", L"RemoveServer"));
    EXPECT_TRUE(Script.Seen);
    EXPECT_FALSE(IsDialogEnabled(L"RemoveServer"));
    std::wstring stored = AppIni->ReadString(ConfirmationsSection, L"RemoveServer", L"");
    EXPECT_EQ(stored.rfind(DisabledValue, 0), 0u) << stored;

    Script = TScript();
    EXPECT_FALSE(AskYesNoOnce(L"Remove the server from the list?", L"RemoveServer"));
    EXPECT_FALSE(Script.Seen); // not shown again

    // answered Yes: Yes again
    Script = TScript{true, L"Yes"};
    DriveNextDialog();
    EXPECT_TRUE(AskYesNoOnce(L"Keep going?", L"KeepGoing"));
    Script = TScript();
    EXPECT_TRUE(AskYesNoOnce(L"Keep going?", L"KeepGoing"));
    EXPECT_FALSE(Script.Seen);
}

TEST_F(MessageDialog, AnyStoredValueSuppressesWithTheDefaultResult) {
    AppIni->WriteString(ConfirmationsSection, L"Legacy", L"Disabled");
    AppIni->WriteString(ConfirmationsSection, L"Other", L"whatever");
    EXPECT_TRUE(AskYesNoOnce(L"Question", L"Legacy"));
    EXPECT_EQ(MessageDlgEx(L"Q", mtConfirmation, mbYesNoCancel, 0, 0, L"Other", mrCancel),
              mrCancel);
    EXPECT_FALSE(Script.Seen);
    // an empty id is never suppressed and has no check box
    AppIni->WriteString(ConfirmationsSection, L"", L"Disabled");
    std::unique_ptr<TMyMessageForm> form(
        CreateMessageDialogEx(L"Text", mtWarning, MsgDlgBtn(mbOK), 0, 0, L""));
    EXPECT_EQ(static_cast<TMyMessageDlgParams *>(form->FindComponent(L"DialogParams"))->CheckBox,
              nullptr);
    EXPECT_EQ(ShowWarning(L"Shown anyway"), mrOk);
    EXPECT_TRUE(Script.Seen);
}

TEST(SuppressedAnswer, ReadsOnlyTheMarkerWithANumber) {
    struct {
        const wchar_t *Value;
        int Expected;
    } cases[] = {{L"Disabled", 0},  {L"Disabled,7", 7}, {L"Disabled,6", 6},
                 {L"Disabled,", 0}, {L"Disabled,x", 0}, {L"disabled,7", 0},
                 {L"Enabled,7", 0}, {L"", 0},           {L"Disabled,99999999999", 0}};
    for (auto &c : cases)
        EXPECT_EQ(SuppressedAnswer(c.Value), c.Expected) << c.Value;
}

// A "don't ask again" dialog as made at a resolution.
struct TBoxedLook {
    RECT Message{}, Box{}, Yes{};
    SIZE Client{};
    int BoxFont = 0;
};

TBoxedLook BoxedLookAt(int pixelsPerInch) {
    TPretendResolution resolution(pixelsPerInch);
    SCOPED_TRACE(testing::Message() << pixelsPerInch << " DPI");
    std::unique_ptr<TMyMessageForm> plain(
        CreateMessageDialogEx(L"Hi", mtConfirmation, mbYesNo, 0, 0, L""));
    std::unique_ptr<TMyMessageForm> boxed(
        CreateMessageDialogEx(L"Hi", mtConfirmation, mbYesNo, 0, 0, L"Narrow"));
    auto *box = static_cast<TMyMessageDlgParams *>(boxed->FindComponent(L"DialogParams"))->CheckBox;
    EXPECT_NE(box, nullptr);
    if (!box) return {};
    EXPECT_EQ(box->Caption(), L"&Don't ask this question again");
    auto *message = dynamic_cast<TLabel *>(boxed->FindComponent(L"Message"));
    auto *yesPlain = dynamic_cast<TButton *>(plain->FindComponent(L"Yes"));
    auto *yesBoxed = dynamic_cast<TButton *>(boxed->FindComponent(L"Yes"));
    auto *noBoxed = dynamic_cast<TButton *>(boxed->FindComponent(L"No"));
    // The box has a row of its own between the message and the buttons, at the message's left
    // edge; the form is taller by the room the row takes.
    EXPECT_EQ(box->Left(), message->Left());
    EXPECT_GT(box->Top(), message->Top() + message->Height());
    EXPECT_GT(yesBoxed->Top(), box->Top() + box->Height());
    EXPECT_EQ(boxed->Height() - plain->Height(), yesBoxed->Top() - yesPlain->Top());
    // The box is wider than the plain form: the form widens to keep a margin right of it at
    // least as wide as the one left of the icon, and its buttons stay in the middle.
    EXPECT_GT(box->Left() + box->Width(), plain->ClientWidth());
    auto *image = dynamic_cast<TWinControl *>(boxed->FindComponent(L"Image"));
    EXPECT_NE(image, nullptr);
    if (!image) return {};
    EXPECT_GE(boxed->ClientWidth() - (box->Left() + box->Width()), image->Left() - 1);
    EXPECT_NEAR(yesBoxed->Left(), boxed->ClientWidth() - (noBoxed->Left() + noBoxed->Width()), 1);
    // Both stay centred on the monitor.
    for (TMyMessageForm *form : {plain.get(), boxed.get()}) {
        EXPECT_EQ(form->Left(), (GetSystemMetrics(SM_CXSCREEN) - form->Width()) / 2);
        EXPECT_EQ(form->Top(), (GetSystemMetrics(SM_CYSCREEN) - form->Height()) / 2);
    }
    // Shown, nothing is cut or covered, and nothing moves.
    const RECT before = boxed->BoundsRect();
    boxed->Show();
    std::wstring faults;
    for (const TFitFault &fault : WindowFitFaults(boxed->Handle()))
        faults += fault.Text() + L"\n";
    EXPECT_EQ(faults, L"");
    const RECT after = boxed->BoundsRect();
    EXPECT_TRUE(EqualRect(&before, &after));
    boxed->Hide();
    return {message->BoundsRect(),
            box->BoundsRect(),
            yesBoxed->BoundsRect(),
            {boxed->ClientWidth(), boxed->ClientHeight()},
            std::abs(box->Font().Height())};
}

// At 192 pixels per inch the box, its offsets and the form are twice as large as at 96 (the
// box's check mark keeps the size the real screen gives it).
TEST(MessageDialogLayout, CheckBoxTakesARowUnderTheMessageAtEveryResolution) {
    const TBoxedLook small = BoxedLookAt(96), large = BoxedLookAt(192);
    EXPECT_EQ(large.BoxFont, 2 * small.BoxFont);
    EXPECT_NEAR(large.Box.left, 2 * small.Box.left, 2);
    EXPECT_NEAR(large.Box.top, 2 * small.Box.top, 4);
    EXPECT_NEAR(large.Yes.top - large.Box.bottom, 2 * (small.Yes.top - small.Box.bottom), 6);
    EXPECT_NEAR(large.Yes.right - large.Yes.left, 2 * (small.Yes.right - small.Yes.left), 4);
    EXPECT_NEAR(large.Client.cx, 2 * small.Client.cx, small.Client.cx / 10);
    EXPECT_NEAR(large.Client.cy, 2 * small.Client.cy, small.Client.cy / 10);
}

TEST(MessageDialogLayout, TheBoxSaysWhatItSuppresses) {
    std::unique_ptr<TMyMessageForm> info(
        CreateMessageDialogEx(L"Hi", mtInformation, MsgDlgBtn(mbOK), 0, 0, L"Info"));
    EXPECT_EQ(static_cast<TMyMessageDlgParams *>(info->FindComponent(L"DialogParams"))
                  ->CheckBox->Caption(),
              L"&Don't show this message again");
}

TEST(MessageDialogLayout, CaptionByType) {
    struct {
        TMsgDlgType Type;
        const wchar_t *Caption;
    } cases[] = {{mtWarning, L"Warning"},
                 {mtError, L"Error"},
                 {mtInformation, L"Information"},
                 {mtConfirmation, L"Confirm"},
                 {mtCustom, L""}};
    Application->SetTitle(L"Orvix");
    for (auto &c : cases) {
        std::unique_ptr<TMyMessageForm> form(
            CreateMessageDialogEx(L"Text", c.Type, MsgDlgBtn(mbOK), 0, 0, L""));
        EXPECT_EQ(form->Caption(), c.Caption);
    }
}

TEST_F(MessageDialog, TopMostActiveFormMakesTheDialogTopMostWithATaskbarButton) {
    TForm top(nullptr);
    top.SetFormStyle(fsStayOnTop);
    top.FinishLoad();
    top.Show();
    SetActiveWindow(top.Handle());
    Screen->SetActiveForm(&top);
    Script.Button = L"OK";
    EXPECT_EQ(ShowInformationEx(L"On top", 0), mrOk);
    EXPECT_TRUE(Script.Seen);
    EXPECT_TRUE(Script.ExStyle & WS_EX_TOPMOST);
    EXPECT_TRUE(Script.ExStyle & WS_EX_APPWINDOW);
}

TEST_F(MessageDialog, ButtonCaptionsFollowTheLanguage) {
    EXPECT_EQ(GetMsgDlgButtonCaption(mbYes), L"&Yes"); // before the first switch
    TTestLanguage dutch(L"DlgNl", "[MessageBox]\r\nmbYes=&Ja\r\nmbNo=&Nee\r\n");
    TComponent module(nullptr);
    auto *global = new TGlobalLocalizer(&module);
    global->SetActiveLanguage(dutch.Name());
    EXPECT_EQ(GetMsgDlgButtonCaption(mbYes), L"&Ja");
    EXPECT_EQ(GetMsgDlgButtonCaption(mbOK), L"OK");
    EXPECT_EQ(GetMsgDlgButtonWidth(mbYes), 0); // measured again by the next dialog
    std::unique_ptr<TMyMessageForm> form(
        CreateMessageDialogEx(L"Text", mtConfirmation, mbYesNo, 0, 0, L""));
    EXPECT_EQ(dynamic_cast<TButton *>(form->FindComponent(L"No"))->Caption(), L"&Nee");
}

// The message and its box read right to left only when the language file marks its language
// so.
TEST(MessageDialogLayout, ReadsRightToLeftWhereTheLanguageFileSaysSo) {
    TTestLanguage hebrew(L"DlgHe", "[Locale info]\r\nBidirectional mode=1\r\n");
    TTestLanguage dutch(L"DlgNlLtr", "[MessageBox]\r\nmbYes=&Ja\r\n");
    TComponent module(nullptr);
    auto *global = new TGlobalLocalizer(&module);
    for (auto [language, rtl] : {std::pair{&dutch, false}, std::pair{&hebrew, true}}) {
        global->SetActiveLanguage(language->Name());
        std::unique_ptr<TMyMessageForm> form(
            CreateMessageDialogEx(L"Text", mtConfirmation, mbYesNo, 0, 0, L"Rtl"));
        auto *message = dynamic_cast<TLabel *>(form->FindComponent(L"Message"));
        ASSERT_NE(message, nullptr);
        auto *box =
            static_cast<TMyMessageDlgParams *>(form->FindComponent(L"DialogParams"))->CheckBox;
        for (TWinControl *control :
             {static_cast<TWinControl *>(message), static_cast<TWinControl *>(box)}) {
            EXPECT_EQ(control->UseRightToLeftReading(), rtl) << language->Name();
            EXPECT_EQ((GetWindowLongW(control->Handle(), GWL_EXSTYLE) & WS_EX_RTLREADING) != 0, rtl)
                << language->Name();
        }
    }
}

} // namespace
