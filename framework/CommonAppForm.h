// The base main window of a tray-resident program: its notification-area icon, minimize and
// close turned into hiding to the tray, the program shown again by a tray click, a global
// shortcut or a second start, information balloons, the update prompt, help on the first run,
// and the program-wide actions its descendants put into their menus and buttons. Which of
// these a descendant gets is chosen by one feature set, fixed in InitAppProps.
//
// The main form carries the program's taskbar button; no separate application window is ever
// shown. Minimizing the program minimizes the main form, hiding it to the tray hides the main
// form, and a close command posted to the program (the taskbar's) is one posted to the main
// form.
//
// Descendants are built like every form (constructor, then FinishLoad); the virtual hooks run
// when the form is loaded, after the descendant's constructor.
#pragma once

#include "classlib/Application.h"
#include "classlib/Forms.h"
#include "classlib/ShortCuts.h"

#include <cstdint>
#include <string>

class TAction;
class TActionList;
class TAppIniFormFont;
class TAppIniFormPos;
class TAppShortCut;
class TBalloon;
class TContextHelpEx;
class TCustomVisitUrlAction;
class TMyAction;
class TMyOptionsDialogAction;
class TMyRunOnceWhenIdle;
class TMySingleInstance;
class TNewImageList;
class TNewLocalizer;
class TOptionsDialog2;
class TPopupMenu;
class TTrayIcon;
class TVisitHomePageAction;

// The behaviours a descendant chooses (bit = ordinal).
enum TCommonAppProp : int {
    caSingleWindow,                        // WM_COPYDATA brings the program to the front
    caTrayIcon,                            // the form makes its tray icon
    caMinimizeOnClose,                     // the close button hides to the tray
    caAnimateMinimize,                     // hiding flies the caption to the tray
    caAnimateRestore,                      // opening from the tray flies it back
    caHideFromTaskbarOnMinimize,           // minimizing hides the window and its button
    caShowIntro,                           // the first run (per user) opens the help
    caShowInstallOnFirstRunOfCurrentBuild, // the first idle of a new build opens the install page
    caMinimizeOnTaskbarClose,              // a posted close (the taskbar's) hides to the tray
    caTrayPopup,                           // the tray icon gets GetTrayPopupMenu
    caAppOpenShortcut,                     // the global shortcut "AppOpen" opens the program
    caBalloonOnHideFromTaskbar,            // a balloon the first time per run it hides
    caBalloonOnTrayRun,                    // a balloon when it started hidden
    caBalloonOnInstanceLaunch,             // counts only for the balloons action's visibility
    caAskForUpdate,                        // the update prompt at each showing, every 90 days
    caMinimizeWorkingSetSizeInTray,        // started hidden, the working set is trimmed
    caTipOfTheDay,                         // the tip of the day after the window is shown
    caDisableTrayPopupIfForms,             // a tray click brings up another open window
    caTrayIconOptional,                    // the icon starts inactive; ApplyOptions decides
};
using TCommonAppProps = std::uint32_t;
constexpr TCommonAppProps CommonAppProp(TCommonAppProp prop) {
    return TCommonAppProps(1) << prop;
}
// Bits 0-6, 8, 11-17.
constexpr TCommonAppProps DefaultCommonAppProps = 0x3F97F;
// The members' declared names ("caBalloonOnTrayRun"): the balloons' setting names.
const TEnumInfo &CommonAppPropEnumInfo();

// Texts of the form, looked up where they are used (section "CommonAppForm").
extern const wchar_t *const CommonAppFormAppIsNotClosed;  // "%s is not closed. ..."
extern const wchar_t *const CommonAppFormAppIsRunningNow; // "%s is running now."
extern const wchar_t *const CommonAppFormClickOrPress;    // "Click the tray icon or press %s ..."
extern const wchar_t *const CommonAppFormClickIcon;       // "Click the tray icon to open ..."

// Where the balloons are switched on and off: "Enabled" and one value per balloon kind.
extern const wchar_t *const BalloonsSection; // "Options\Balloons"

class TCommonAppForm : public TForm {
    DECLARE_CLASS_INFO
public:
    explicit TCommonAppForm(TComponent *owner);
    ~TCommonAppForm() override;

    TCommonAppProps AppProps() const { return FAppProps; }
    bool HasAppProp(TCommonAppProp prop) const { return FAppProps & CommonAppProp(prop); }
    // Replaces the whole set; meant for InitAppProps of descendants.
    void SetAppProps(TCommonAppProps props) { FAppProps = props; }

    // An information balloon titled Title; Kind names its switch. Shown only while the kind is
    // enabled and the form has a tray icon. Its text names the "AppOpen" keys only while they
    // are enabled and registered.
    void ShowTrayBalloon(const std::wstring &title, TCommonAppProp kind);
    // "Options\Balloons": "Enabled" and the kind's name both true (each true by default).
    static bool IsBalloonEnabled(TCommonAppProp kind);
    // A system command (WM_SYSCOMMAND's wParam); true when it was taken: minimize while
    // CanMinimize is false; close with closeToTray and CanCloseToTray (the program is
    // minimized instead, when it may be).
    bool HandleSysCommand(WPARAM command, bool closeToTray);
    // Brings the program to the front.
    void ActivateApp();

    // The tray icon (present only with caTrayIcon) and the "AppOpen" shortcut (or none).
    TTrayIcon *TrayIcon() const { return FTrayIcon; }
    TAppShortCut *AppOpenShortCut() const { return FAppOpenShortCut; }

    TActionList *ActionList1;
    TContextHelpEx *ContextHelpEx1;
    TAppIniFormFont *AppIniFormFont1;
    TAppIniFormPos *AppIniFormPos1;
    TNewImageList *AppImageList;
    TOptionsDialog2 *AppOptionsDialog;
    TNewImageList *AppOptionsImages;
    TMySingleInstance *MySingleInstance1;
    TNewLocalizer *NewLocalizer1;
    TBalloon *AppManualBalloon;
    TMyRunOnceWhenIdle *ShowInstallPageOnFirstIdle;

    TMyAction *AppHelpContents;
    TMyAction *AppHelp;
    TMyAction *AppHelpOnWindow;
    TMyAction *AppHide;
    TMyAction *AppOpen;
    TMyAction *AppExit;
    TCustomVisitUrlAction *AppWeb;
    TMyAction *AppAbout;
    TMyOptionsDialogAction *AppOptions;
    TCustomVisitUrlAction *AppSubscribe;
    TMyAction *SendFeedback;
    TMyAction *EnableDisableBalloons;
    TMyAction *ShowTip;
    TVisitHomePageAction *VisitHomePage;

protected:
    // The hooks descendants override, in the order of their slots.
    virtual TTrayIcon *CreateTrayIcon();
    virtual bool IsTrayIconEnabled() { return true; }
    virtual void CreateShortCuts();
    virtual TPopupMenu *GetTrayPopupMenu() { return nullptr; }
    virtual void AfterFormShow();
    virtual void TrayIconClick();
    virtual void FirstIdle();
    virtual void StartedHidden();
    virtual TShortCut GetAppOpenShortCut();
    virtual void UpdateLayout() {}
    virtual std::wstring GetAppCaption();
    virtual void UpdateCaption();
    virtual void InitAppProps();
    virtual bool CanCloseToTray() { return true; }
    virtual bool CanMinimize() { return true; }
    virtual void ApplyOptions();

    void Loaded() override;
    void DoShow() override;
    LRESULT WndProc(UINT msg, WPARAM wp, LPARAM lp) override;
    // The form's own creation work (after InitAppProps, before the shortcuts).
    virtual void FormCreate();

private:
    void SetupTrayIcon();
    void Localized();
    void ApplicationIdle(TObject *sender, bool &done);
    void ApplicationMessage(TObject *sender, MSG &msg, bool &handled);
    void ApplicationMinimized();
    void ApplicationRestored();
    void MinimizeApplication();

    TCommonAppProps FAppProps = DefaultCommonAppProps;
    TTrayIcon *FTrayIcon = nullptr;
    TAppShortCut *FAppOpenShortCut = nullptr;
    bool FHideBalloonShown = false;
    bool FFirstIdleDone = false;
    bool FMinimized = false;
    std::wstring FAppOpenCaption, FAppOpenHint;
};
