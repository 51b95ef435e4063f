// The tip of the day: the shuffle, Next and Prev going round, a bold tip on the screen, the tip
// as wide as a translation makes the dialog, links that open the help window, and a setting
// written only when its box was changed.
#include "HelpFixture.h"

#include "classlib/Application.h"
#include "classlib/ExtCtrls.h"
#include "classlib/StdCtrls.h"
#include "classlib/Timer.h"
#include "controls/CheckBoxEx.h"
#include "foundation/AppIni.h"
#include "framework/HelpRequest.h"
#include "framework/HintHelpView.h"
#include "framework/RichEditEx.h"
#include "framework/TipOfTheDay.h"
#include "support/Screenshot.h"
#include "support/SettingsKey.h"

#include <functional>
#include <memory>
#include <utility>

namespace {

const wchar_t Tips[] = L"[App.Tips]\n"
                       L"Tips\n"
                       L"{\\b The tray icon} shows the time of the last synchronization.\n"
                       L"{\\b Win+0} opens the main window from anywhere.\n"
                       L"{\\b Options} are explained in {\\link App.Dialogs.Options}.\n"
                       L"[App.Dialogs.Options]\n"
                       L"Options Dialog\n";

// Runs a step on the tip dialog once it shows during a modal run; counts the dialogs seen.
class TDialogDriver : public TObject {
public:
    explicit TDialogDriver(std::function<void(TTipOfTheDayDialog &)> step)
        : FStep(std::move(step)) {
        Application->AddIdleHandler(TIdleEvent(this, &TDialogDriver::Idle));
    }
    ~TDialogDriver() override {
        Application->RemoveIdleHandler(TIdleEvent(this, &TDialogDriver::Idle));
    }
    int Seen = 0;

private:
    void Idle(TObject *, bool &) {
        for (int i = 0; i < Screen->FormCount(); ++i)
            if (auto *dialog = dynamic_cast<TTipOfTheDayDialog *>(Screen->Forms(i));
                dialog && dialog->Visible() && dialog->Modal() && dialog->ModalResult() == 0) {
                ++Seen;
                FStep(*dialog);
            }
    }
    std::function<void(TTipOfTheDayDialog &)> FStep;
};

class TipOfTheDay : public THelpFixture {
protected:
    TTestSettingsKey Settings{L"Tips"};
};

} // namespace

TEST(TipShuffle, EachPlaceTakesATipFromThePlacesNotYetFilled) {
    struct {
        std::vector<int> draws; // what random gives, in turn
        std::vector<std::wstring> tips, want;
        std::vector<int> asked; // the n random is asked for, in turn
    } cases[] = {
        {{0, 0}, {L"a", L"b", L"c"}, {L"a", L"b", L"c"}, {3, 2}},
        {{2, 1}, {L"a", L"b", L"c"}, {L"c", L"a", L"b"}, {3, 2}},
        {{1, 0}, {L"a", L"b", L"c"}, {L"b", L"a", L"c"}, {3, 2}},
        {{}, {L"only"}, {L"only"}, {}},
        {{}, {}, {}, {}},
    };
    for (auto &c : cases) {
        std::vector<int> asked;
        size_t next = 0;
        ShuffleTips(c.tips, [&](int n) {
            asked.push_back(n);
            return c.draws.at(next++);
        });
        EXPECT_EQ(c.tips, c.want);
        EXPECT_EQ(asked, c.asked);
    }
}

TEST_F(TipOfTheDay, NextAndPrevGoRoundAndTheTipShowsBold) {
    AddTopics(Tips);
    TTipOfTheDayDialog dialog(nullptr);
    dialog.FinishLoad();
    ASSERT_EQ(dialog.Tips().size(), 3u);
    EXPECT_EQ(dialog.TipIndex(), 0);
    for (const std::wstring &tip : dialog.Tips())
        EXPECT_EQ(tip.rfind(L"{\\b ", 0), 0u) << tip.c_str();
    EXPECT_EQ(dialog.Caption(), L"Orvix Tip Of The Day");
    dialog.SetShowOnStartup(true);
    dialog.Show();
    auto click = [](TButton *button) { SendMessageW(button->Handle(), BM_CLICK, 0, 0); };
    std::vector<int> seen{dialog.TipIndex()};
    for (int i = 0; i < 3; ++i) {
        click(dialog.Button1);
        seen.push_back(dialog.TipIndex());
    }
    click(dialog.Button3);
    seen.push_back(dialog.TipIndex());
    click(dialog.Button3);
    seen.push_back(dialog.TipIndex());
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, 0, 2, 1}));
    EXPECT_EQ(dialog.Tips()[1].rfind(dialog.HintHelpView1->DisplayHint(), 0), 0u);

    // The tip's heading is bold in the view.
    TRichEditEx *text = dialog.HintHelpView1->RichEdit1;
    std::wstring shown = text->ShownText();
    std::wstring tip = dialog.Tips()[1];
    std::wstring heading = tip.substr(4, tip.find(L'}') - 4);
    int at = static_cast<int>(shown.find(heading));
    ASSERT_GE(at, 0) << heading.c_str();
    text->SetSelection(at, at + static_cast<int>(heading.size()));
    EXPECT_EQ(text->SelFormat().Bold, true);
    text->SetSelection(0, 0);
    RedrawWindow(dialog.Handle(), nullptr, nullptr,
                 RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    SaveWindowScreenshot(dialog.Handle(), L"tip-of-the-day");
}

// A translation's longer captions widen the dialog; the tip and the line under the heading
// widen with it, to the button row's right end (they kept their width, and a grey band showed
// right of the white tip).
TEST_F(TipOfTheDay, TheTipFillsTheWidthALongTranslationGivesTheDialog) {
    AddTopics(Tips);
    TTipOfTheDayDialog dialog(nullptr);
    dialog.FinishLoad();
    const int designed = dialog.ClientWidth();
    dialog.ShowOnStartupCheck->SetCaption(L"[&Show tips on startup \u0448\u043c\u044b\u0436 "
                                          L"\u0449\u044e\u0444\u043c \u0436\u044b\u0448]");
    dialog.Button3->SetCaption(L"[&Prev Tip \u0448\u043c\u044b\u0436 \u0449\u044e]");
    dialog.Button1->SetCaption(L"[&Next Tip \u0448\u043c\u044b\u0436 \u0449\u044e]");
    dialog.Show();
    ASSERT_GT(dialog.ClientWidth(), designed);
    const int rowEnd = dialog.Button2->Left() + dialog.Button2->Width();
    for (TWinControl *c : {static_cast<TWinControl *>(dialog.HintHelpView1),
                           static_cast<TWinControl *>(dialog.Bevel1)}) {
        EXPECT_EQ(c->Left() + c->Width(), rowEnd) << c->Name().c_str();
        RECT r;
        GetWindowRect(c->Handle(), &r);
        EXPECT_EQ(r.right - r.left, c->Width()) << c->Name().c_str();
    }
}

TEST_F(TipOfTheDay, OneTipStaysAndNoTipsShowNothing) {
    TContextHelpEx &noTips = AddTopics(L"[App.Tips]\nTips\nNo tip here, only text.\n");
    {
        TTipOfTheDayDialog empty(nullptr);
        empty.FinishLoad();
        EXPECT_TRUE(empty.Tips().empty());
    }
    TDialogDriver driver([](TTipOfTheDayDialog &d) { d.Close(); });
    ShowTipOfTheDay(false);
    EXPECT_EQ(driver.Seen, 0);
    EXPECT_FALSE(AppIni->ValueExists(L"Options", L"ShowTipsOfTheDay"));

    noTips.AppHelp().Clear();
    AddTopics(L"[App.Tips]\nTips\n{\\b Single} tip.\n");
    TTipOfTheDayDialog dialog(nullptr);
    dialog.FinishLoad();
    ASSERT_EQ(dialog.Tips().size(), 1u);
    dialog.StepTip(1);
    dialog.StepTip(-1);
    dialog.StepTip(-1);
    EXPECT_EQ(dialog.TipIndex(), 0);
}

TEST_F(TipOfTheDay, TheSettingIsWrittenOnlyWhenTheBoxChanged) {
    AddTopics(Tips);
    struct {
        int stored; // -1: no value yet
        bool atStartup;
        bool toggle;
        bool shown;
        int written; // -1: no value afterwards
    } cases[] = {
        {-1, true, false, true, -1}, // default on; closed as it was: nothing written
        {-1, false, true, true, 0},  // unticked: written
        {0, true, true, false, 0},   // start-up with the setting off: nothing shown
        {0, false, false, true, 0},  // the action shows it anyway; box as it was
        {0, false, true, true, 1},   // ticked again
        {1, true, true, true, 0},
    };
    for (const auto &c : cases) {
        AppIni->DeleteKey(L"Options", L"ShowTipsOfTheDay");
        if (c.stored >= 0) AppIni->WriteBool(L"Options", L"ShowTipsOfTheDay", c.stored != 0);
        bool checkedAtOpen = false;
        TDialogDriver driver([&](TTipOfTheDayDialog &d) {
            checkedAtOpen = d.ShowOnStartupCheck->Checked();
            if (c.toggle) SendMessageW(d.ShowOnStartupCheck->Handle(), BM_CLICK, 0, 0);
            SendMessageW(d.Button2->Handle(), BM_CLICK, 0, 0);
        });
        ShowTipOfTheDay(c.atStartup);
        EXPECT_EQ(driver.Seen, c.shown ? 1 : 0) << c.stored << c.atStartup << c.toggle;
        EXPECT_TRUE(!c.shown || checkedAtOpen == (c.stored != 0));
        EXPECT_EQ(AppIni->ValueExists(L"Options", L"ShowTipsOfTheDay"), c.written >= 0);
        EXPECT_EQ(AppIni->ReadInteger(L"Options", L"ShowTipsOfTheDay", -1), c.written)
            << c.stored << c.atStartup << c.toggle;
    }
}

TEST_F(TipOfTheDay, ALinkInATipOpensTheHelpWindowOnItsTopic) {
    AddTopics(Tips);
    TTipOfTheDayDialog dialog(nullptr);
    dialog.FinishLoad();
    std::vector<THelpRequest> requests;
    THelpRequestHandler previous =
        SetHelpRequestHandler([&](const THelpRequest &r) { requests.push_back(r); });
    dialog.HintHelpView1->OpenLink(L"help:App.Dialogs.Options");
    SetHelpRequestHandler(previous);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].Reference, L"!App.Dialogs.Options");
    EXPECT_TRUE(requests[0].WindowMode);
    EXPECT_FALSE(requests[0].Modal);
}

// Enter on the link at the caret opens its topic; elsewhere it is the dialog's, and closes it.
TEST_F(TipOfTheDay, EnterOpensTheLinkAtTheCaretAndElseClosesTheDialog) {
    AddTopics(L"[App.Tips]\nTips\n"
              L"{\\b Options} are explained in {\\link App.Dialogs.Options} in full.\n"
              L"[App.Dialogs.Options]\nOptions Dialog\n");
    std::vector<THelpRequest> requests;
    THelpRequestHandler previous =
        SetHelpRequestHandler([&](const THelpRequest &r) { requests.push_back(r); });
    bool typed = false, timedOut = false;
    TTimer guard(nullptr); // a dialog that Enter did not close fails instead of hanging
    guard.SetInterval(5000);
    TDialogDriver driver([&](TTipOfTheDayDialog &d) {
        if (std::exchange(typed, true)) return;
        guard.OnTimer = [&](TObject *) {
            timedOut = true;
            d.SetModalResult(mrAbort);
        };
        TRichEditEx *text = d.HintHelpView1->RichEdit1;
        text->SetFocus();
        const int link = d.HintHelpView1->Links().at(0).Start;
        text->SetSelection(link, link);
        for (WPARAM key : {VK_RIGHT, VK_RETURN, VK_END, VK_RETURN})
            PostMessageW(text->Handle(), WM_KEYDOWN, key, 1);
    });
    ShowTipOfTheDay(false);
    SetHelpRequestHandler(previous);
    EXPECT_FALSE(timedOut);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].Reference, L"!App.Dialogs.Options");
    EXPECT_TRUE(requests[0].WindowMode);
}
