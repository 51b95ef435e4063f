/*
 * Builds the base main form of a tray-resident program. The constructor creates the owned helpers
 * (image lists, actions, help, options dialog, single-instance guard, localizer, manual balloon).
 * Loaded then runs the hooks in a fixed order: feature set, tray icon, options, global shortcut,
 * and localization. After that, WndProc and an application message filter turn minimize and close
 * commands into hiding to the tray, and watch size changes. A second start, a tray click or the
 * shortcut brings the window back through AppOpen. An idle handler runs the first-idle work once.
 */
#include "CommonAppForm.h"

#include "classlib/ActnList.h"
#include "controls/AppIniFormFont.h"
#include "controls/AppIniFormPos.h"
#include "controls/FormFunctions.h"
#include "controls/ImageListUtils.h"
#include "controls/MyActions.h"
#include "controls/RunOnceWhenIdle.h"
#include "controls/WebLinks.h"
#include "foundation/AppIni.h"
#include "foundation/LanguageConsts.h"
#include "foundation/Localizer.h"
#include "foundation/StrUtilsEx.h"
#include "foundation/WindowUtils.h"
#include "framework/AboutBox.h"
#include "framework/AppShortcuts.h"
#include "framework/AskForUpdate.h"
#include "framework/BalloonHint.h"
#include "framework/BalloonWindow.h"
#include "framework/ContextHelpEx.h"
#include "framework/HelpViewForm.h"
#include "framework/HotKeysOptionsPage.h"
#include "framework/LangOptionsPage.h"
#include "framework/OptionsDialog.h"
#include "framework/ProductName.h"
#include "framework/ProgramActions.h"
#include "framework/ProgramImages.h"
#include "framework/ShellOptionsPage.h"
#include "framework/SingleInstance.h"
#include "framework/TipOfTheDay.h"
#include "framework/TrayIcon.h"
#include "framework/WebAddresses.h"

const wchar_t *const CommonAppFormAppIsNotClosed =
    L"CommonAppForm.AppIsNotClosed=%s is not closed. It is in the system tray now.";
const wchar_t *const CommonAppFormAppIsRunningNow =
    L"CommonAppForm.AppIsRunningNow=%s is running now.";
const wchar_t *const CommonAppFormClickOrPress =
    L"CommonAppForm.ClickOrPress=Click the tray icon or press %s to open the %s window.";
const wchar_t *const CommonAppFormClickIcon =
    L"CommonAppForm.ClickIcon=Click the tray icon to open the %s window.";
const wchar_t *const BalloonsSection = L"Options\\Balloons";

namespace {

const wchar_t AppOpenShortCutConstant[] = L"KeyboardShortcuts.AppOpen=Show the %s window";
// A private message, posted by DoShow, so that AfterFormShow runs only once the showing has
// completed.
constexpr UINT WM_AFTERFORMSHOW = WM_USER + 1;

// Runs during static initialization, so the four texts are registered with the language system
// before any form looks them up; the bool exists only to force that call.
const bool ConstantsRegistered = [] {
    RegisterLanguageConstants({CommonAppFormAppIsNotClosed, CommonAppFormAppIsRunningNow,
                               CommonAppFormClickOrPress, CommonAppFormClickIcon});
    return true;
}();

// Localized text with its single %s replaced by the product name; for example, "%s is running
// now." becomes that sentence with the name filled in.
std::wstring Product(const wchar_t *constant) {
    return SubstituteS(GetLocalizedText(constant), OrvixProductName);
}

} // namespace

// The names follow the enum's declaration order, so NameOf(kind) returns the member's own name.
// That name is used as the per-kind value under BalloonsSection, for example "caBalloonOnTrayRun".
const TEnumInfo &CommonAppPropEnumInfo() {
    static const TEnumInfo info{
        {L"caSingleWindow", L"caTrayIcon", L"caMinimizeOnClose", L"caAnimateMinimize",
         L"caAnimateRestore", L"caHideFromTaskbarOnMinimize", L"caShowIntro",
         L"caShowInstallOnFirstRunOfCurrentBuild", L"caMinimizeOnTaskbarClose", L"caTrayPopup",
         L"caAppOpenShortcut", L"caBalloonOnHideFromTaskbar", L"caBalloonOnTrayRun",
         L"caBalloonOnInstanceLaunch", L"caAskForUpdate", L"caMinimizeWorkingSetSizeInTray",
         L"caTipOfTheDay", L"caDisableTrayPopupIfForms", L"caTrayIconOptional"},
        0};
    return info;
}

const TClassInfo &TCommonAppForm::StaticClassInfo() {
    static const TClassInfo info =
        TClassInfoBuilder<TCommonAppForm>(L"TCommonAppForm", TCustomForm::StaticClassInfo())
            .Build();
    return info;
}

TCommonAppForm::TCommonAppForm(TComponent *owner) : TForm(owner) {
    SetName(L"CommonAppForm");

    AppImageList = new TNewImageList(this);
    AppImageList->SetName(L"AppImageList");
    AddResourceIcons(*AppImageList, {L"OPTIONS", L"HOMEPAGE", L"APPHELP", L"ABOUT"});
    ActionList1 = new TActionList(this);
    ActionList1->SetName(L"ActionList1");
    ActionList1->SetImages(AppImageList);
    ContextHelpEx1 = new TContextHelpEx(this);
    ContextHelpEx1->SetName(L"ContextHelpEx1");
    AppIniFormFont1 = new TAppIniFormFont(this);
    AppIniFormFont1->SetName(L"AppIniFormFont1");
    AppIniFormFont1->SetFontList(L"Tahoma,MS Sans Serif");
    AppIniFormFont1->SetGlobal(true);
    AppIniFormPos1 = new TAppIniFormPos(this);
    AppIniFormPos1->SetName(L"AppIniFormPos1");
    AppIniFormPos1->SetStoreSize(false);
    AppIniFormPos1->SetStorePosition(false);

    AppOptionsImages = new TNewImageList(this);
    AppOptionsImages->SetName(L"AppOptionsImages");
    AppOptionsImages->SetSize(32, 32);
    AddResourceIcons(*AppOptionsImages, {L"LANG", L"KEYS", L"SHELL"});
    AppOptionsDialog = new TOptionsDialog2(this);
    AppOptionsDialog->SetName(L"AppOptionsDialog");
    AppOptionsDialog->SetImages(AppOptionsImages);
    // Each page is registered by its frame's class name plus an image title, so the dialog can
    // build the frame only when the page is opened.
    AppOptionsDialog->Pages().Add(L"Keyboard", THotKeysOptionsPageFrame::StaticClassInfo().Name(),
                                  L"keys");
    AppOptionsDialog->Pages().Add(L"Shell", TShellOptionsPageFrame::StaticClassInfo().Name(),
                                  L"shell");
    AppOptionsDialog->Pages().Add(L"Language", TLangOptionsPageFrame::StaticClassInfo().Name(),
                                  L"lang");

    MySingleInstance1 = new TMySingleInstance(this);
    MySingleInstance1->SetName(L"MySingleInstance1");
    MySingleInstance1->SetNoAutoActivate(true);
    // A second start handed its command line over: the program comes up.
    MySingleInstance1->OnInstanceLaunch = [this](TObject *, const std::wstring &) {
        AppOpen->Execute();
    };
    NewLocalizer1 = new TNewLocalizer(this);
    NewLocalizer1->SetName(L"NewLocalizer1");
    NewLocalizer1->Filter().Add(L"+AppOptionsDialog.Pages.Title");
    NewLocalizer1->SetDesignOwnerName(L"CommonAppForm");
    NewLocalizer1->Constants().Add(AppOpenShortCutConstant);
    NewLocalizer1->OnLocalize = [this](TObject *) { Localized(); };
    // Stands in for the tray icon's own balloons when BalloonsSupported is false, pointed at the
    // tray clock or the notification area.
    AppManualBalloon = new TBalloon(this);
    AppManualBalloon->SetName(L"AppManualBalloon");
    // Fires on the first idle after each install and again after a build change. It opens the
    // install page only when caShowInstallOnFirstRunOfCurrentBuild is set and the URL is a valid
    // web or mail address.
    ShowInstallPageOnFirstIdle = new TMyRunOnceWhenIdle(this);
    ShowInstallPageOnFirstIdle->SetName(L"ShowInstallPageOnFirstIdle");
    ShowInstallPageOnFirstIdle->SetRunOncePerInstall(true);
    ShowInstallPageOnFirstIdle->SetReRunOnBuildChange(true);
    ShowInstallPageOnFirstIdle->OnRunOnce = [this](TObject *) {
        const std::wstring url = GetInstallPageURL();
        if (HasAppProp(caShowInstallOnFirstRunOfCurrentBuild) && IsWebOrMailAddress(url))
            GotoWebPage(url);
    };

    // Creates one owned action, adds it to ActionList1 and returns it, so the fields below can be
    // assigned and adjusted afterwards.
    auto action = [this](const wchar_t *name, const wchar_t *caption, const wchar_t *hint,
                         TNotifyHandler execute) {
        auto *a = new TMyAction(this);
        a->SetName(name);
        a->SetCaption(caption);
        a->SetHint(hint);
        a->OnExecute = std::move(execute);
        a->SetActionList(ActionList1);
        return a;
    };
    AppHelpContents = action(L"AppHelpContents", L"&Contents", L"Show help contents.",
                             [this](TObject *) { ContextHelpEx1->ShowMainHelp(); });
    AppHelpContents->SetImageName(L"apphelp");
    AppHelp = action(L"AppHelp", L"&Help", L"Show help|Show help.",
                     [this](TObject *) { ContextHelpEx1->ShowMainHelp(); });
    AppHelp->SetImageName(L"apphelp");
    AppHelpOnWindow =
        action(L"AppHelpOnWindow", L"&Help", L"Show help on this window|Show help on this window.",
               [this](TObject *) { ContextHelpEx1->ShowFormHelp(); });
    AppHide = action(L"AppHide", L"&Hide",
                     L"Hides the program window. You will be able to open it again using the "
                     L"tray icon (if not disabled) and through configured keyboard shortcut.",
                     [this](TObject *) { MinimizeApplication(); });
    // The two templates keep their %s; Localized substitutes the product name into the action's
    // current texts after every translation.
    FAppOpenCaption = L"&Open %s";
    FAppOpenHint = L"Open %s window";
    AppOpen = action(L"AppOpen", FAppOpenCaption.c_str(), FAppOpenHint.c_str(),
                     [this](TObject *) { RestoreApplication(HasAppProp(caAnimateRestore), true); });
    AppExit = action(L"AppExit", L"E&xit", L"Exit the program.", [this](TObject *) { Close(); });
    AppExit->SetShortCut(scAlt | 'X');
    AppWeb = new TCustomVisitUrlAction(this);
    AppWeb->SetName(L"AppWeb");
    AppWeb->SetCaption(L"&Web site...");
    AppWeb->SetHint(L"Open web-site");
    AppWeb->SetURL(ProductWebSite());
    AppWeb->SetActionList(ActionList1);
    AppAbout =
        action(L"AppAbout", L"&About...", L"Show the program information.", [this](TObject *) {
            ShowAboutBox(MonitorFromWindow(Handle(), MONITOR_DEFAULTTOPRIMARY));
        });
    AppAbout->SetImageName(L"about");
    AppOptions = new TMyOptionsDialogAction(this);
    AppOptions->SetName(L"AppOptions");
    AppOptions->SetDialog(AppOptionsDialog);
    AppOptions->OnApplyOptions = [this](TObject *) { ApplyOptions(); };
    AppOptions->SetActionList(ActionList1);
    AppSubscribe = new TCustomVisitUrlAction(this);
    AppSubscribe->SetName(L"AppSubscribe");
    AppSubscribe->SetCaption(L"&Subscribe to news and updates...");
    AppSubscribe->SetHint(L"Open newsletter subscription web site.");
    AppSubscribe->SetURL(GetNewsletterPageURL());
    AppSubscribe->SetActionList(ActionList1);
    SendFeedback = action(L"SendFeedback", L"Send question or co&mment to support...",
                          L"Send question or comment to support, using the default e-mail "
                          L"client.",
                          [](TObject *) { ::SendFeedback(SupportMailAddress()); });
    // No support mailbox, no message.
    SendFeedback->OnUpdate = [this](TObject *) {
        SendFeedback->SetEnabled(!SupportMailAddress().empty());
    };
    // The action inverts the value that OnUpdate last read into Checked, so each click flips the
    // global "Enabled" switch.
    EnableDisableBalloons = action(L"EnableDisableBalloons", L"Show information &balloons",
                                   L"Enable or disable information balloons.", [this](TObject *) {
                                       AppIni->WriteBool(BalloonsSection, L"Enabled",
                                                         !EnableDisableBalloons->Checked());
                                   });
    // Reading the setting only while the action is visible skips the registry access for programs
    // that have no balloon kinds.
    EnableDisableBalloons->OnUpdate = [this](TObject *) {
        if (EnableDisableBalloons->Visible())
            EnableDisableBalloons->SetChecked(AppIni->ReadBool(BalloonsSection, L"Enabled", true));
    };
    ShowTip = action(L"ShowTip", L"Show &tip of the day...",
                     L"Show Tip Of The Day dialog with the random tip.",
                     [](TObject *) { ShowTipOfTheDay(false); });
    VisitHomePage = new TVisitHomePageAction(this);
    VisitHomePage->SetName(L"VisitHomePage");
    VisitHomePage->SetActionList(ActionList1);

    // Both hooks are removed in the destructor, so the application never calls them on a form that
    // is being destroyed.
    Application->AddIdleHandler(TIdleEvent(this, &TCommonAppForm::ApplicationIdle));
    Application->AddMessageFilter(TFilterStage::Message,
                                  TMessageFilter(this, &TCommonAppForm::ApplicationMessage));
}

// Destroying() runs first, putting the form into its destroying state before the application hooks
// are taken away.
TCommonAppForm::~TCommonAppForm() {
    Destroying();
    Application->RemoveIdleHandler(TIdleEvent(this, &TCommonAppForm::ApplicationIdle));
    Application->RemoveMessageFilter(TFilterStage::Message,
                                     TMessageFilter(this, &TCommonAppForm::ApplicationMessage));
    // The system lets the keys go with the shortcut.
    delete FAppOpenShortCut;
}

// InitAppProps has to run first because FormCreate, SetupTrayIcon and CreateShortCuts all read the
// feature set it fixes. Localized comes last, after the caption and the shortcut exist.
void TCommonAppForm::Loaded() {
    TForm::Loaded();
    InitAppProps();
    FormCreate();
    CreateShortCuts();
    // Caption texts for the balloon switch appear only when at least one balloon kind is enabled
    // in the feature set.
    EnableDisableBalloons->SetVisible(HasAppProp(caBalloonOnHideFromTaskbar) ||
                                      HasAppProp(caBalloonOnTrayRun) ||
                                      HasAppProp(caBalloonOnInstanceLaunch));
    Localized();
}

// ApplyOptions comes after the tray icon, so caTrayIconOptional can switch on the icon it just
// created.
void TCommonAppForm::FormCreate() {
    UpdateCaption();
    if (HasAppProp(caTrayIcon)) SetupTrayIcon();
    ApplyOptions();
}

TTrayIcon *TCommonAppForm::CreateTrayIcon() {
    return new TTrayIcon(this);
}

// With caTrayIconOptional the icon is created inactive and stays that way until ApplyOptions asks
// IsTrayIconEnabled.
void TCommonAppForm::SetupTrayIcon() {
    FTrayIcon = CreateTrayIcon();
    if (HasAppProp(caTrayIconOptional)) FTrayIcon->SetActive(false);
    FTrayIcon->SetHint(Application->Title());
    FTrayIcon->SetFormClasses(
        {&IsFormOf<TCommonAppForm>, &IsFormOf<THelpViewForm>, &IsFormOf<TBalloonWindow>});
    FTrayIcon->OnClick = [this](TObject *) { TrayIconClick(); };
    // A negative index means no "trayicon" image exists in AppImageList. The icon then falls back
    // to the MAINICON resource.
    const int image = GetImageIndexByTitle(AppImageList, L"trayicon");
    if (image >= 0) {
        FTrayIcon->SetImages(AppImageList);
        FTrayIcon->SetImageIndex(image);
    } else {
        FTrayIcon->LoadIconResource(L"MAINICON");
    }
    // An empty handler, so clicking a balloon does nothing.
    FTrayIcon->OnBalloonClick = [](TObject *, int) {};
    if (HasAppProp(caTrayPopup)) FTrayIcon->SetPopupMenu(GetTrayPopupMenu());
    if (HasAppProp(caDisableTrayPopupIfForms)) FTrayIcon->SetDisableIfForms(true);
    // Made while the form loads, after the form marked its components: loaded on its own.
    FTrayIcon->BeginLoading();
    FTrayIcon->EndLoading();
}

// Without caAppOpenShortcut, FAppOpenShortCut stays null. ShowTrayBalloon then falls back to the
// click-only text, and the destructor deletes nothing.
void TCommonAppForm::CreateShortCuts() {
    if (!HasAppProp(caAppOpenShortcut)) return;
    // The handler writes the product name into the %s of the shortcut's description, working on
    // the description the shortcut currently has.
    FAppOpenShortCut = TAppShortCut::CreateForAction(
        L"AppOpen", true, AppOpen, GetAppOpenShortCut(), L"Show the %s window",
        [](TObject *sender) {
            auto *shortCut = static_cast<TAppShortCut *>(sender);
            shortCut->SetDescription(SubstituteS(shortCut->Description(), OrvixProductName));
        });
}

// The update prompt is checked on every showing; the 90 is passed through as it stands.
void TCommonAppForm::DoShow() {
    if (HasAppProp(caAskForUpdate)) AskForUpdate(90, false, false);
    // After the showing has finished.
    if (HandleAllocated()) PostMessageW(Handle(), WM_AFTERFORMSHOW, 0, 0);
    TForm::DoShow();
}

// The intro help is shown once per user, with the flag written before the help opens. When the
// intro runs, the tip of the day is skipped for that showing.
void TCommonAppForm::AfterFormShow() {
    if (HasAppProp(caShowIntro) && !AppIni->ReadBool(L"Config", L"IntroShown", false)) {
        AppIni->WriteBool(L"Config", L"IntroShown", true);
        AppHelp->Execute();
    } else if (HasAppProp(caTipOfTheDay)) {
        ShowTipOfTheDay(true);
    }
}

void TCommonAppForm::TrayIconClick() {
    AppOpen->Execute();
}

// The handler stays registered but does its work only once; every later idle returns at once.
void TCommonAppForm::ApplicationIdle(TObject *, bool &) {
    if (FFirstIdleDone) return;
    FFirstIdleDone = true;
    FirstIdle();
}

// A form still hidden at the first idle means the program started straight into the tray.
void TCommonAppForm::FirstIdle() {
    if (!Visible()) StartedHidden();
}

void TCommonAppForm::StartedHidden() {
    if (HasAppProp(caBalloonOnTrayRun))
        ShowTrayBalloon(Product(CommonAppFormAppIsRunningNow), caBalloonOnTrayRun);
    if (HasAppProp(caMinimizeWorkingSetSizeInTray)) TrimWorkingSet();
}

// Win+0 by default; descendants can override it.
TShortCut TCommonAppForm::GetAppOpenShortCut() {
    return scWin | '0';
}

std::wstring TCommonAppForm::GetAppCaption() {
    return Application->Title() + L" \u00A9 Pelmora Software";
}

void TCommonAppForm::UpdateCaption() {
    SetCaption(GetAppCaption());
}

void TCommonAppForm::InitAppProps() {
    SetAppProps(DefaultCommonAppProps);
}

// Runs at load and again after the options dialog applies, so a change to IsTrayIconEnabled or to
// caAnimateRestore takes effect without a restart.
void TCommonAppForm::ApplyOptions() {
    if (HasAppProp(caTrayIconOptional) && FTrayIcon) FTrayIcon->SetActive(IsTrayIconEnabled());
    MySingleInstance1->SetAnimateAppRestore(HasAppProp(caAnimateRestore));
}

// Both values default to true, so a kind counts as off only when one of them is written false.
bool TCommonAppForm::IsBalloonEnabled(TCommonAppProp kind) {
    return AppIni->ReadBool(BalloonsSection, L"Enabled", true) &&
           AppIni->ReadBool(BalloonsSection, CommonAppPropEnumInfo().NameOf(kind), true);
}

// The balloon is dropped silently when its kind is off or the form has no tray icon.
void TCommonAppForm::ShowTrayBalloon(const std::wstring &title, TCommonAppProp kind) {
    if (!IsBalloonEnabled(kind) || !FTrayIcon) return;
    // The keys are named only while they open the window: switched off, or held by another
    // program, they would send the user to keys that do nothing.
    const std::wstring text =
        FAppOpenShortCut && FAppOpenShortCut->Registered()
            ? SubstituteSList(
                  GetLocalizedText(CommonAppFormClickOrPress),
                  std::vector<std::wstring>{FAppOpenShortCut->GetShortCutText(), OrvixProductName})
            : Product(CommonAppFormClickIcon);
    // With system balloons, the tray icon shows the text for 10 seconds and receives kind as its
    // identifier.
    if (BalloonsSupported()) {
        FTrayIcon->ShowBalloon(text, title, tbkInfo, 10, kind);
        return;
    }
    // The manual balloon points first at the tray clock, growing to the left. If there is no
    // clock, it points at the notification area and grows to the right. If neither window exists,
    // no balloon is shown.
    HWND target = GetTrayClockWindow();
    AppManualBalloon->SetShowAtRight(false);
    if (!target) {
        target = GetNotifyAreaWindow();
        AppManualBalloon->SetShowAtRight(true);
    }
    if (!target) return;
    AppManualBalloon->SetTargetWindow(target);
    AppManualBalloon->SetText(text);
    AppManualBalloon->SetTitle(title);
    AppManualBalloon->SetIconKind(mtInformation);
    AppManualBalloon->SetTimeOut(10);
    AppManualBalloon->Show(true);
}

// SC_* values keep their low four bits for system use. Each command therefore matches a span of
// 16: SC_CLOSE (0xF060) through 0xF06F all count as close.
bool TCommonAppForm::HandleSysCommand(WPARAM command, bool closeToTray) {
    // Returning true swallows the minimize, so it is blocked only when CanMinimize is false.
    if (command >= SC_MINIMIZE && command <= SC_MINIMIZE + 15) return !CanMinimize();
    if (command >= SC_CLOSE && command <= SC_CLOSE + 15) {
        if (!closeToTray || !CanCloseToTray()) return false;
        // The close is still reported as taken when CanMinimize is false, so the window stays open
        // and is not minimized.
        if (CanMinimize()) MinimizeApplication();
        return true;
    }
    return false;
}

void TCommonAppForm::MinimizeApplication() {
    ShowWindow(Handle(), SW_MINIMIZE);
}

// A visible window is forced to the foreground. A hidden one goes through AppOpen, which restores
// it from the tray.
void TCommonAppForm::ActivateApp() {
    SetForegroundWindow(Handle());
    if (IsWindowVisible(Handle()))
        ForceForegroundWindow(Handle(), true);
    else
        AppOpen->Execute();
}

// This filter sees only queued messages, such as a WM_SYSCOMMAND posted by the taskbar. It judges
// them with caMinimizeOnTaskbarClose, whereas WndProc uses caMinimizeOnClose.
void TCommonAppForm::ApplicationMessage(TObject *, MSG &msg, bool &handled) {
    handled = false;
    if (msg.message != WM_SYSCOMMAND) return;
    // The message is checked against both the form's handle and the application's handle, because
    // a posted command can be aimed at either.
    if ((HandleAllocated() && msg.hwnd == Handle()) || msg.hwnd == Application->Handle())
        handled = HandleSysCommand(msg.wParam, HasAppProp(caMinimizeOnTaskbarClose));
}

// Runs once per transition into minimized, driven by the WM_SIZE tracking in WndProc.
void TCommonAppForm::ApplicationMinimized() {
    if (!HasAppProp(caHideFromTaskbarOnMinimize)) return;
    // The animation runs before Hide, while the window still has its on-screen position to fly
    // from.
    if (HasAppProp(caAnimateMinimize)) AnimateMinimizeToTray(Handle());
    Hide();
    // FHideBalloonShown limits this balloon to the first hide of each run.
    if (HasAppProp(caBalloonOnHideFromTaskbar) && FTrayIcon && !FHideBalloonShown) {
        FHideBalloonShown = true;
        ShowTrayBalloon(Product(CommonAppFormAppIsNotClosed), caBalloonOnHideFromTaskbar);
    }
}

void TCommonAppForm::ApplicationRestored() {
    if (HasAppProp(caHideFromTaskbarOnMinimize)) Show();
}

// Translation puts "%s" back into AppOpen's caption and hint, so the product name has to be
// substituted again after each localization.
void TCommonAppForm::Localized() {
    UpdateCaption();
    UpdateLayout();
    AppOpen->SetCaption(SubstituteS(AppOpen->Caption(), OrvixProductName));
    AppOpen->SetHint(SubstituteS(AppOpen->Hint(), OrvixProductName));
}

// WM_SYSCOMMAND is taken here when HandleSysCommand claims it. Everything else, and any command it
// declines, goes to TForm.
LRESULT TCommonAppForm::WndProc(UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case WM_SYSCOMMAND:
        if (HandleSysCommand(wp, HasAppProp(caMinimizeOnClose))) return 0;
        break;
    case WM_AFTERFORMSHOW:
        AfterFormShow();
        return 0;
    // Only with caSingleWindow; TRUE tells the sending process the data was taken, and the program
    // comes to the front.
    case WM_COPYDATA:
        if (!HasAppProp(caSingleWindow)) break;
        ActivateApp();
        return TRUE;
    // The base handles the size first. FMinimized then makes each hook fire once per change of
    // state: repeated SIZE_MINIMIZED messages do nothing, and the first non-minimized size
    // afterwards, for example SIZE_MAXIMIZED, counts as a restore.
    case WM_SIZE: {
        const LRESULT result = TForm::WndProc(msg, wp, lp);
        if (wp == SIZE_MINIMIZED && !FMinimized) {
            FMinimized = true;
            ApplicationMinimized();
        } else if (wp != SIZE_MINIMIZED && FMinimized) {
            FMinimized = false;
            ApplicationRestored();
        }
        return result;
    }
    default:
        break;
    }
    return TForm::WndProc(msg, wp, lp);
}
