// The common application form: minimize and close hide it to the tray with the balloon of the
// first hide, the balloon settings, the help of the first run, a second start bringing it up,
// and its program-wide actions.
#include "classlib/Application.h"
#include "classlib/SysUtils.h"
#include "controls/ImageListUtils.h"
#include "controls/MyActions.h"
#include "controls/MyPanel.h"
#include "foundation/AppIni.h"
#include "framework/AppShortcuts.h"
#include "classlib/ExtCtrls.h"
#include "classlib/StdCtrls.h"
#include "foundation/VerInfo.h"
#include "framework/CommonAppForm.h"
#include "framework/HeaderAppForm.h"
#include "framework/HelpRequest.h"
#include "framework/OptionsDialog.h"
#include "framework/ProgramActions.h"
#include "framework/SingleInstance.h"
#include "framework/TrayIcon.h"
#include "OptionsTestSupport.h"
#include "support/AppLoop.h"
#include "support/PostedMessages.h"
#include "support/PretendResolution.h"
#include "support/TestUtils.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

struct TBalloonSeen {
    std::wstring Title, Text;
};

// A tray icon that keeps the balloons it is asked for instead of showing them.
class TRecordingTrayIcon : public TTrayIcon {
public:
    using TTrayIcon::TTrayIcon;
    std::vector<TBalloonSeen> Balloons;

protected:
    bool NotifyShell(DWORD message, NOTIFYICONDATAW &data) override {
        // Only a modify request that carries balloon info with a non-empty title is recorded, so
        // other icon updates add no balloons. Every request reports success, so the form goes on
        // as if the shell had accepted it.
        if (message == NIM_MODIFY && (data.uFlags & NIF_INFO) && data.szInfoTitle[0])
            Balloons.push_back({data.szInfoTitle, data.szInfo});
        return true;
    }
};

// Both test forms read these properties through InitAppProps. The fixture's constructor resets
// them before each test, so a test's |= or &= changes last only for that test.
TCommonAppProps TestProps = DefaultCommonAppProps;
// A form with the program's header, the test's properties and a tray icon that records.
class THeaderForm : public THeaderAppForm {
public:
    using THeaderAppForm::THeaderAppForm;

protected:
    void InitAppProps() override { SetAppProps(TestProps); }
    // Each header form gets a recording icon, so its balloons can be read back instead of reaching
    // the shell.
    TTrayIcon *CreateTrayIcon() override { return new TRecordingTrayIcon(this); }
};

// Keys nothing else on the test's desktop holds.
constexpr TShortCut OpenKeys = scCtrl | scAlt | scShift | VK_F11;

// The main form under test: the test's properties, a recording tray icon and the fixed open keys.
class TTestAppForm : public TCommonAppForm {
public:
    using TCommonAppForm::TCommonAppForm;
    // The cast depends on CreateTrayIcon below, which makes only TRecordingTrayIcon objects.
    TRecordingTrayIcon *Tray() const { return static_cast<TRecordingTrayIcon *>(TrayIcon()); }

protected:
    void InitAppProps() override { SetAppProps(TestProps); }
    TTrayIcon *CreateTrayIcon() override { return new TRecordingTrayIcon(this); }
    // These are the keys the form registers when caAppOpenShortcut is set.
    // TheBalloonsNameTheKeysOnlyWhileTheyWork has another window hold these same keys.
    TShortCut GetAppOpenShortCut() override { return OpenKeys; }
};

struct CommonAppForm : testing::Test {
    CommonAppForm() {
        // Every test starts from the defaults without caAskForUpdate and then adds or drops flags
        // on this copy.
        TestProps = DefaultCommonAppProps & ~CommonAppProp(caAskForUpdate);
        // A failed registration of the open keys does nothing here. One test makes the
        // registration fail on purpose.
        AppShortCutsManager().OnRegisterFailed = [](TAppShortCutsManager &, TAppShortCut *, DWORD) {
        };
        // The expected balloon texts, captions and hints below all carry this title.
        Application->SetTitle(L"Orvix");
    }
    ~CommonAppForm() override {
        // The main form is cleared before the form is destroyed, so the application never points
        // at a deleted form. The handlers are then reset so the next test starts without them.
        Application->SetMainForm(nullptr);
        Form.reset();
        AppShortCutsManager().OnRegisterFailed = nullptr;
        SetHelpRequestHandler(nullptr);
    }
    // Destroys any earlier form, makes the new one the main form and finishes its load. After this
    // the form is still hidden, as ASecondStartBringsTheWindowUp checks.
    TTestAppForm *Make() {
        Form = std::make_unique<TTestAppForm>(nullptr);
        Application->SetMainForm(Form.get());
        Form->FinishLoad();
        return Form.get();
    }
    // The window's visibility and the form's Visible must agree. A half-hidden state counts as
    // neither Shown nor Hidden.
    bool Shown() const { return IsWindowVisible(Form->Handle()) && Form->Visible(); }
    bool Hidden() const { return !IsWindowVisible(Form->Handle()) && !Form->Visible(); }
    // The command is posted, not sent, so it runs only once a loop pumps messages. That is why
    // each Post is followed by RunLoopUntil.
    void Post(WPARAM command) { PostMessageW(Form->Handle(), WM_SYSCOMMAND, command, 0); }

    TTestSettings Settings;
    std::unique_ptr<TTestAppForm> Form;
};

TEST_F(CommonAppForm, MinimizingHidesToTheTrayAndOnlyTheFirstHideTellsSo) {
    Make()->Show();
    EXPECT_TRUE(GetWindowLongPtrW(Form->Handle(), GWL_EXSTYLE) & WS_EX_APPWINDOW)
        << "the main form carries the taskbar button";
    // Minimizing is what hides the form; the first hide records exactly one balloon.
    Post(SC_MINIMIZE);
    ASSERT_TRUE(RunLoopUntil([&] { return Hidden(); }));
    ASSERT_EQ(Form->Tray()->Balloons.size(), 1u);
    EXPECT_EQ(Form->Tray()->Balloons[0].Title,
              L"Orvix is not closed. It is in the system tray now.");
    EXPECT_EQ(Form->Tray()->Balloons[0].Text, L"Click the tray icon to open the Orvix window.");

    // AppOpen must bring the window back restored, not visible and still iconic.
    Form->AppOpen->Execute();
    EXPECT_TRUE(Shown());
    EXPECT_FALSE(IsIconic(Form->Handle()));
    // The second hide comes through AppHide and must add no balloon.
    Form->AppHide->Execute();
    ASSERT_TRUE(RunLoopUntil([&] { return Hidden(); }));
    EXPECT_EQ(Form->Tray()->Balloons.size(), 1u) << "once per run";
    // a click on the tray icon opens it again
    Form->Tray()->OnClick(Form->Tray());
    EXPECT_TRUE(Shown());
}

TEST_F(CommonAppForm, ClosingHidesInsteadOfEndingTheProgram) {
    Make()->Show();
    // the taskbar's close, posted
    Post(SC_CLOSE);
    ASSERT_TRUE(RunLoopUntil([&] { return Hidden(); }));
    EXPECT_FALSE(Application->Terminated());
    Form->AppOpen->Execute();
    // the close button's, sent to the form itself
    SendMessageW(Form->Handle(), WM_SYSCOMMAND, SC_CLOSE, 0);
    ASSERT_TRUE(RunLoopUntil([&] { return Hidden(); }));
    EXPECT_FALSE(Application->Terminated());

    // a form that may not be minimized keeps its place, and the close is still swallowed
    class TStaying : public TTestAppForm {
    public:
        using TTestAppForm::TTestAppForm;

    protected:
        // With minimizing refused, neither close nor minimize may hide the form or make it iconic.
        bool CanMinimize() override { return false; }
    };
    // The old main form is cleared first. Form itself stays alive until the fixture destroys it.
    Application->SetMainForm(nullptr);
    auto staying = std::make_unique<TStaying>(nullptr);
    Application->SetMainForm(staying.get());
    staying->FinishLoad();
    staying->Show();
    PostAndHandle(staying->Handle(), WM_SYSCOMMAND, SC_CLOSE);
    PostAndHandle(staying->Handle(), WM_SYSCOMMAND, SC_MINIMIZE);
    EXPECT_TRUE(IsWindowVisible(staying->Handle()));
    EXPECT_FALSE(IsIconic(staying->Handle()));
    EXPECT_FALSE(Application->Terminated());
}

TEST_F(CommonAppForm, TheBalloonSettingsGateTheBalloons) {
    // Each row sets the three ini switches and gives the balloons expected at start and on the
    // first hide. For example, in row two TrayRun is off and Hide is on, so zero balloons come at
    // start and one on minimize, one in all.
    const struct {
        bool Enabled, TrayRun, Hide;
        size_t StartBalloons, HideBalloons;
    } cases[] = {
        {true, true, true, 1, 1},
        {true, false, true, 0, 1},
        {true, true, false, 1, 0},
        {false, true, true, 0, 0},
    };
    for (const auto &c : cases) {
        // The settings are written before each form is made, so each round's form starts with
        // them.
        AppIni->WriteBool(BalloonsSection, L"Enabled", c.Enabled);
        AppIni->WriteBool(BalloonsSection, L"caBalloonOnTrayRun", c.TrayRun);
        AppIni->WriteBool(BalloonsSection, L"caBalloonOnHideFromTaskbar", c.Hide);
        // Clearing the main form lets Make destroy the previous round's form safely.
        Application->SetMainForm(nullptr);
        Make();
        // started hidden: the first idle tells that the program runs
        ASSERT_TRUE(RunLoopUntilIdle());
        ASSERT_EQ(Form->Tray()->Balloons.size(), c.StartBalloons) << c.Enabled << c.TrayRun;
        if (c.StartBalloons) {
            EXPECT_EQ(Form->Tray()->Balloons[0].Title, L"Orvix is running now.");
        }
        Form->Show();
        Post(SC_MINIMIZE);
        ASSERT_TRUE(RunLoopUntil([&] { return Hidden(); }));
        // Counts add up on the same tray: the hide balloon comes on top of the start one.
        EXPECT_EQ(Form->Tray()->Balloons.size(), c.StartBalloons + c.HideBalloons)
            << c.Enabled << c.Hide;
    }
}

TEST_F(CommonAppForm, TheKeyToPressIsNamedWhenTheProgramHasOne) {
    // With caAppOpenShortcut, the form makes a shortcut bound to AppOpen, and the hide balloon
    // names its keys.
    TestProps |= CommonAppProp(caAppOpenShortcut);
    Make();
    ASSERT_NE(Form->AppOpenShortCut(), nullptr);
    EXPECT_EQ(Form->AppOpenShortCut()->Description(), L"Show the Orvix window");
    EXPECT_EQ(Form->AppOpenShortCut()->Action(), Form->AppOpen);
    EXPECT_EQ(Form->AppOpen->Caption(), L"&Open Orvix");
    EXPECT_EQ(Form->AppOpen->Hint(), L"Open Orvix window");
    Form->Show();
    Post(SC_MINIMIZE);
    ASSERT_TRUE(RunLoopUntil([&] { return Hidden(); }));
    ASSERT_EQ(Form->Tray()->Balloons.size(), 1u);
    EXPECT_EQ(Form->Tray()->Balloons[0].Text,
              L"Click the tray icon or press Shift+Ctrl+Alt+F11 to open the Orvix window.");
}

// Both balloons name the keys only while they open the window: not when the user switched them
// off, nor when another program holds them.
TEST_F(CommonAppForm, TheBalloonsNameTheKeysOnlyWhileTheyWork) {
    TestProps |= CommonAppProp(caAppOpenShortcut);
    const std::wstring named =
        L"Click the tray icon or press Shift+Ctrl+Alt+F11 to open the Orvix window.";
    const std::wstring unnamed = L"Click the tray icon to open the Orvix window.";
    // A window of another program holding the keys while it lives.
    struct THolder {
        // A message-only window (HWND_MESSAGE) never shows. Hot-key id 7 is used both to register
        // and to unregister.
        HWND Window = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                      nullptr, nullptr);
        bool Held = false;
        ~THolder() {
            // The keys are unregistered only if the registration succeeded.
            if (Held) UnregisterHotKey(Window, 7);
            DestroyWindow(Window);
        }
    };
    const struct {
        const char *What;
        bool Enabled, HeldElsewhere;
        // A reference to the strings above, which outlive the cases array.
        const std::wstring &Text;
    } cases[] = {
        {"registered", true, false, named},
        {"switched off", false, false, unnamed},
        {"held by another program", true, true, unnamed},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.What);
        // The previous form must go first so that its keys are free before this round's holder
        // tries to take them.
        Application->SetMainForm(nullptr);
        Form.reset(); // its keys go with it
        AppIni->WriteBool(AppShortCutsSection, L"AppOpen.Enabled", c.Enabled);
        // Declared inside the loop, so each round's holder lets the keys go at the end of its
        // round.
        THolder other;
        if (c.HeldElsewhere) {
            UINT key, modifiers;
            // Turns the shortcut into the key and modifier pair that RegisterHotKey takes.
            ShortCutToHotKey(OpenKeys, key, modifiers);
            // Held is taken from the result, so the destructor unregisters only on success. If the
            // keys were already taken, the round fails here.
            ASSERT_TRUE(other.Held = RegisterHotKey(other.Window, 7, modifiers, key));
        }
        Make();
        ASSERT_NE(Form->AppOpenShortCut(), nullptr);
        // The keys are registered only when enabled and not held elsewhere. For example, in row
        // three Enabled is true and held is true, so Registered is false.
        EXPECT_EQ(Form->AppOpenShortCut()->Registered(), c.Enabled && !c.HeldElsewhere);
        ASSERT_TRUE(RunLoopUntilIdle()); // started hidden
        Form->Show();
        Post(SC_MINIMIZE);
        ASSERT_TRUE(RunLoopUntil([&] { return Hidden(); }));
        // Two balloons: the start one at idle and the hide one. Both must carry the same text.
        ASSERT_EQ(Form->Tray()->Balloons.size(), 2u);
        for (const TBalloonSeen &balloon : Form->Tray()->Balloons)
            EXPECT_EQ(balloon.Text, c.Text) << WideToUtf8(balloon.Title);
    }
}

TEST_F(CommonAppForm, TheFirstRunOpensTheHelp) {
    std::vector<THelpRequest> requests;
    // The handler captures the vector by reference; the fixture's destructor clears it before the
    // vector goes away.
    SetHelpRequestHandler([&](const THelpRequest &r) { requests.push_back(r); });
    Make()->Show();
    ASSERT_TRUE(RunLoopUntil([&] { return !requests.empty(); }));
    EXPECT_EQ(requests[0].Reference, L"!App");
    EXPECT_TRUE(requests[0].WindowMode);
    // The flag is stored under Config, so later shows skip the intro.
    EXPECT_TRUE(AppIni->ReadBool(L"Config", L"IntroShown", false));
    // once per user
    Form->Hide();
    Form->Show();
    // Any help request posted by the second Show arrives here, before the count is checked.
    Application->ProcessMessages(); // what the showing posted
    EXPECT_EQ(requests.size(), 1u);
}

TEST_F(CommonAppForm, ASecondStartBringsTheWindowUp) {
    // The id carries the process id, so concurrent runs don't find each other's instance.
    // CreateProcessW with a null environment passes the variable on to the child.
    const std::wstring id = L"{OrvixTest-AppForm-" + IntToStr(GetCurrentProcessId()) + L"}";
    SetEnvironmentVariableW(L"ORVIX_TEST_INSTANCE_ID", id.c_str());
    // No instance with this id is running yet.
    ASSERT_FALSE(CheckPreviousLocalInstance(id));
    Make();
    EXPECT_TRUE(Hidden());
    STARTUPINFOW si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    // The child starts with -tray. The test waits up to 20 s for the form to show and then up to
    // 10 s for the child to exit.
    std::wstring command = L"\"" + BuildPath("tests/programs/instance.exe") + L"\" -tray";
    ASSERT_TRUE(CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr,
                               nullptr, &si, &pi));
    // Only the process handle is needed, for the wait and the exit code.
    CloseHandle(pi.hThread);
    EXPECT_TRUE(RunLoopUntil([&] { return Shown(); }, 20000));
    WaitForSingleObject(pi.hProcess, 10000);
    // The code starts at 99, so a failed read is not taken for 0. A child still running reports
    // STILL_ACTIVE, which also fails.
    DWORD code = 99;
    GetExitCodeProcess(pi.hProcess, &code);
    CloseHandle(pi.hProcess);
    EXPECT_EQ(code, 0u);

    // the same through a message to the form itself
    Form->AppHide->Execute();
    ASSERT_TRUE(RunLoopUntil([&] { return Hidden(); }));
    // An empty WM_COPYDATA sent directly also shows the form. It is sent, so Shown holds without
    // pumping.
    COPYDATASTRUCT data{0, 0, nullptr};
    SendMessageW(Form->Handle(), WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data));
    EXPECT_TRUE(Shown());
}

TEST_F(CommonAppForm, ProgramWideActions) {
    Make();
    // the balloons switch
    Form->EnableDisableBalloons->Update();
    EXPECT_TRUE(Form->EnableDisableBalloons->Visible());
    EXPECT_TRUE(Form->EnableDisableBalloons->Checked());
    Form->EnableDisableBalloons->Execute();
    // Execute turns the ini's Enabled flag off. The read's default of true means an unwritten key
    // would fail this check.
    EXPECT_FALSE(AppIni->ReadBool(BalloonsSection, L"Enabled", true));
    Form->EnableDisableBalloons->Update();
    EXPECT_FALSE(Form->EnableDisableBalloons->Checked());
    // no web site, newsletter or support mailbox: their actions are off
    for (TCustomAction *action : std::vector<TCustomAction *>{
             Form->AppWeb, Form->VisitHomePage, Form->AppSubscribe, Form->SendFeedback}) {
        action->Update();
        EXPECT_FALSE(action->Enabled()) << action->Name();
    }
    EXPECT_EQ(Form->AppExit->ShortCut(), scAlt | 'X');
    EXPECT_EQ(Form->Caption(), L"Orvix \u00A9 Pelmora Software");
    EXPECT_EQ(Form->AppOptionsDialog->Pages().Count(), 3);

    // an optional tray icon shows as the options say
    EXPECT_TRUE(Form->TrayIcon()->Active());
    // The old main form is cleared; noIcon is never made the main form.
    Application->SetMainForm(nullptr);
    // With caTrayIconOptional, IsTrayIconEnabled decides, and the override's false leaves the icon
    // inactive.
    TestProps |= CommonAppProp(caTrayIconOptional);
    class TNoIcon : public TTestAppForm {
    public:
        using TTestAppForm::TTestAppForm;

    protected:
        bool IsTrayIconEnabled() override { return false; }
    } noIcon(nullptr);
    noIcon.FinishLoad();
    EXPECT_FALSE(noIcon.TrayIcon()->Active());

    // without balloons the switch is not offered
    Application->SetMainForm(nullptr);
    // All three balloon flags are dropped, and Make then replaces Form with a form built from
    // them.
    TestProps &= ~(CommonAppProp(caBalloonOnHideFromTaskbar) | CommonAppProp(caBalloonOnTrayRun) |
                   CommonAppProp(caBalloonOnInstanceLaunch));
    Make();
    EXPECT_FALSE(Form->EnableDisableBalloons->Visible());
}

TEST_F(CommonAppForm, TheHeaderShowsTheProgramIconTitleAndVersion) {
    THeaderForm form(nullptr);
    form.FinishLoad();
    // The version must be non-empty, so the label check below means something.
    ASSERT_FALSE(GetAppProductVersion().empty());
    EXPECT_EQ(form.AppLabel->Caption(), L"Orvix " + GetAppProductVersion());
    EXPECT_EQ(form.Caption(), L"Orvix \u00A9 Pelmora Software");
    ASSERT_NE(form.AppImage->Picture().Graphic(), nullptr);
    EXPECT_EQ(form.AppImage->Picture().Width(), 32);
    EXPECT_EQ(form.Panel1->Height(), 57);
}

// Icons designed for 96 pixels per inch come at the form's resolution, from the larger images the
// icons hold: the commands' images (16 pixels at 96), the options dialog's page icons and the
// header's program icon (32 at 96).
TEST_F(CommonAppForm, ItsIconsFollowTheResolution) {
    // Each pair is a resolution in pixels per inch and the large icon size, scaled from 32 at 96.
    // For example, 144 gives 48, and the command images are half of that, 24.
    for (const auto &[ppi, size] : {std::pair{96, 32}, {144, 48}, {192, 64}}) {
        SCOPED_TRACE(ppi);
        // The pretended resolution lasts for the iteration, so the form made after it sees that
        // resolution.
        TPretendResolution pretend(ppi);
        THeaderForm form(nullptr);
        form.FinishLoad();
        EXPECT_EQ(form.AppImageList->Width(), size / 2);
        EXPECT_EQ(form.AppOptionsImages->Width(), size);
        EXPECT_EQ(form.AppOptionsImages->Height(), size);
        EXPECT_EQ(form.AppOptionsImages->Count(), 3);
        EXPECT_EQ(form.AppImage->Picture().Width(), size);
    }
}

} // namespace
