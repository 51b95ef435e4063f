// The main window of orvix: the current system time, the commands Change, Synchronize and
// Options, the program's commands (help, about, web site, hide, unload) and the tray menu. It
// owns the tray icon, animates it while a synchronization runs, registers the system-wide key
// that synchronizes in the background, refuses to close while a synchronization runs, and
// shows the appearance settings (button images, background picture, text colours). It saves
// the settings when the options are accepted and when the session ends, and opens where it was
// left.
#pragma once

#include "app/MainWindowRules.h"
#include "framework/HeaderAppForm.h"

#include <functional>
#include <memory>

class TBitmap;
class TGroupBoxEx;
class TLabel;
class TMyAction;
class TMyActionBitBtn;
class TMyPopupMenu;
class TTimer;

// "OrvForm.NoTimeServers=...": the program has no time server to ask.
extern const wchar_t *const NoTimeServersText;

class TOrvForm : public THeaderAppForm {
    DECLARE_CLASS_INFO
public:
    explicit TOrvForm(TComponent *owner);
    ~TOrvForm() override;

    // Once every form exists: the tray icon follows the runs of the synchronization dialog, and
    // the schedule of automatic runs starts.
    void ConnectSyncDialog();
    // The Control Panel's date and time settings on a page (0: date and time); nothing is
    // reported when they cannot start.
    void RunDateTimeApplet(int page);

    // The tray animation: a run began or ended.
    void StartTrayAnimation();
    void StopTrayAnimation();
    bool TrayAnimationRunning() const;

    bool PictureShown() const { return FPictureShown; }

    TGroupBoxEx *GroupBox1;
    TLabel *Label3;
    TLabel *TimeLabel;
    TMyActionBitBtn *Button7; // AppSetDateTime
    TMyActionBitBtn *Button3; // SyncSync
    TMyActionBitBtn *Button1; // SyncSetup
    TMyActionBitBtn *Button5; // AppHelpOnWindow
    TMyActionBitBtn *Button4; // AppAbout
    TMyActionBitBtn *Button6; // AppWeb
    TMyActionBitBtn *Button9; // AppHide
    TMyActionBitBtn *Button2; // AppUnload
    TTimer *Timer1;           // the clock label
    TTimer *Timer2;           // the tray animation
    TMyPopupMenu *PopupMenu1; // the tray menu

    TMyAction *AppSetDateTime;
    TMyAction *SyncSync;
    TMyAction *SyncSetup;
    TMyAction *AppUnload;

    // How the Change command starts a program (tests put a recorder here); empty: the system.
    static std::function<bool(const TProgramCommand &command)> &ProgramStarter();

protected:
    bool IsTrayIconEnabled() override;
    void CreateShortCuts() override;
    TPopupMenu *GetTrayPopupMenu() override;
    TShortCut GetAppOpenShortCut() override;
    void UpdateLayout() override;
    void InitAppProps() override;
    void ApplyOptions() override;
    void FormCreate() override;
    void DoShow() override;
    LRESULT WndProc(UINT msg, WPARAM wp, LPARAM lp) override;

private:
    void BuildWindow();
    void ArrangeControls();
    void Timer1Timer();
    void Timer2Timer();
    void UpdateClockTimer(bool shown, bool minimized);
    void SyncSyncExecute();
    void SyncSetupExecute();
    void SyncNowShortcut();
    void FormCloseQuery(bool &canClose);
    void ShowButtonImages(bool show);
    void ApplyBackground(const TBackgroundSettings &wanted);
    void PaintPicture(const TBackgroundSettings &wanted);
    void RefitBackground();
    void ApplyFontColor(int fontColor);
    bool EraseBackground(HDC dc);
    void WarnNoTimeServers();

    int FAnimationTick = 0;
    std::unique_ptr<TBitmap> FBackBuffer;
    bool FPictureShown = false;
    TBackgroundSettings FShownBackground;
    bool FTrayIconChanged = false;
    TAppShortCut *FSyncNowShortCut = nullptr;
};

// The main window of the program, while it exists.
extern TOrvForm *OrvForm;
