/*
 * Builds and runs the program's main window. BuildWindow creates the actions, the time group with
 * its three command buttons, the column of program buttons, two timers and the tray menu, and
 * ArrangeControls then sizes everything from dialog units and measured caption widths. Timer1
 * refreshes the clock label only while the window is visible and not minimized. Timer2 steps the
 * tray icon through frames between the start and finish callbacks that ConnectSyncDialog wires to
 * the global SyncDialog, which every command checks for null. An optional background picture is
 * painted into a back buffer that WM_ERASEBKGND copies onto the window, and settings are saved on
 * accepted options and at session end.
 */
#include "OrvForm.h"

#include "app/OrvOptionsPages.h"
#include "app/ProgramSettings.h"
#include "app/SyncCommands.h"
#include "app/SyncDialog.h"
#include "app/TimeSyncOptions.h"
#include "app/TimeTexts.h"
#include "classlib/ActnList.h"
#include "classlib/Bitmap.h"
#include "classlib/Canvas.h"
#include "classlib/DialogLayout.h"
#include "classlib/Picture.h"
#include "classlib/Timer.h"
#include "controls/AppIniFormPos.h"
#include "controls/DialogsEx.h"
#include "controls/GroupBoxEx.h"
#include "controls/ImageListUtils.h"
#include "controls/MenusEx.h"
#include "controls/MyActions.h"
#include "controls/MyButtons.h"
#include "controls/MyPanel.h"
#include "controls/ShellCommands.h"
#include "controls/WaitCursor.h"
#include "controls/Wallpaper.h"
#include "foundation/AppIni.h"
#include "foundation/LanguageConsts.h"
#include "foundation/Localizer.h"
#include "framework/AppShortcuts.h"
#include "framework/ContextHelpEx.h"
#include "framework/OptionsDialog.h"
#include "framework/ProgramActions.h"
#include "framework/ProgramImages.h"
#include "framework/TrayIcon.h"
#include "timesync/DialUp.h"
#include "timesync/OrvCfg.h"

#include <algorithm>

// Set by the constructor before the window is built, and cleared by the destructor only while it
// still points at that form.
TOrvForm *OrvForm = nullptr;

// Registered once at static initialization below and looked up through GetLocalizedText by
// WarnNoTimeServers, so the same string serves as the localizer constant and its lookup.
const wchar_t *const NoTimeServersText =
    L"OrvForm.NoTimeServers=No time server is configured, so the clock cannot be synchronized. "
    L"Add a time server on the \"Exact time\" page of the options.";

namespace {

// The help topic of the window and of its tray menu.
const wchar_t MainHelpTopic[] = L"!App.Main";

// Added to NewLocalizer1's constants in BuildWindow; the text after "=" is the same description
// CreateShortCuts passes for the shortcut.
const wchar_t SyncNowShortCutConstant[] =
    L"KeyboardShortcuts.SyncNow=Synchronize clock in background";

// Posted by FormCreate when no server can be asked: the warning comes once the loop runs.
constexpr UINT WM_NOTIMESERVERS = WM_APP + 20;

// The lambda runs once during static initialization; the constructor's (void) use names the
// variable so it counts as used.
const bool ConstantsRegistered = [] {
    RegisterLanguageConstants({NoTimeServersText});
    return true;
}();

// The width of a caption as a control shows it in Font (the accelerator's "&" takes no room).
int CaptionWidth(TFont &font, const std::wstring &caption) {
    // DT_CALCRECT measures into rect without drawing, and since DT_NOPREFIX is not passed, "&" is
    // read as a prefix and adds no width; the screen DC's old font is selected back before the DC
    // is released.
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, font.Handle());
    RECT rect{0, 0, 0, 0};
    DrawTextW(dc, caption.c_str(), static_cast<int>(caption.size()), &rect,
              DT_CALCRECT | DT_SINGLELINE);
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    return rect.right - rect.left;
}

} // namespace

// Built once on first call, as a function-local static, with THeaderAppForm's info as its base.
const TClassInfo &TOrvForm::StaticClassInfo() {
    static const TClassInfo info =
        TClassInfoBuilder<TOrvForm>(L"TOrvForm", THeaderAppForm::StaticClassInfo()).Build();
    return info;
}

// One function-local starter shared by every form; while it is empty, RunDateTimeApplet starts the
// program itself through RunProgramWithParams.
std::function<bool(const TProgramCommand &command)> &TOrvForm::ProgramStarter() {
    static std::function<bool(const TProgramCommand &)> starter;
    return starter;
}

TOrvForm::TOrvForm(TComponent *owner) : THeaderAppForm(owner) {
    (void)ConstantsRegistered;
    // Set before BuildWindow so code that runs while the window is built already finds the form
    // through the global.
    OrvForm = this;
    SetName(L"OrvForm");
    BuildWindow();
}

TOrvForm::~TOrvForm() {
    // Both timers stop before anything else is torn down, so no tick reaches a form half
    // destroyed; the dialog's start and finish callbacks capture this form and are dropped too.
    Destroying();
    Timer1->SetEnabled(false);
    Timer2->SetEnabled(false);
    if (SyncDialog) {
        SyncDialog->SetOnSyncStart(nullptr);
        SyncDialog->SetOnSyncFinish(nullptr);
    }
    // The option pages' synchronization commands are emptied along with the form.
    SyncCommands() = {};
    // The tray icon is taken back from the configuration only when it is still this form's icon.
    if (SyncCfg && SyncCfg->TrayIcon == TrayIcon()) SyncCfg->TrayIcon = nullptr;
    delete FSyncNowShortCut;
    if (OrvForm == this) OrvForm = nullptr;
}

void TOrvForm::BuildWindow() {
    NewLocalizer1->SetDesignOwnerName(L"OrvForm");
    for (const wchar_t *filter : {L"+Caption", L"+Text", L"+Hint", L"+Lines"})
        NewLocalizer1->Filter().Add(filter);
    NewLocalizer1->Constants().Add(SyncNowShortCutConstant);
    SetHint(MainHelpTopic);
    AppInfoLabel->SetCaption(L"This program will keep your time accurate");
    AddResourceIcons(*AppImageList, {L"SETTIME", L"SYNC"});

    // Each action is owned by the form and joins ActionList1; it is returned so the caller can
    // still give it an image or an update handler.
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
    AppSetDateTime = action(L"AppSetDateTime", L"&Change...",
                            L"Change the current system time via Control Panel.",
                            [this](TObject *) { RunDateTimeApplet(0); });
    AppSetDateTime->SetImageName(L"settime");
    SyncSync = action(L"SyncSync", L"&Synchronize...",
                      L"Synchronize the current system time with the time servers.",
                      [this](TObject *) { SyncSyncExecute(); });
    SyncSync->SetImageName(L"sync");
    // Buttons and menu items bound to SyncSync follow this state, so Synchronize is greyed while
    // there is no dialog or it cannot synchronize.
    SyncSync->OnUpdate = [this](TObject *) {
        SyncSync->SetEnabled(SyncDialog && SyncDialog->CanSynchronize());
    };
    SyncSetup = action(L"SyncSetup", L"&Options...",
                       L"Change program settings. Customize synchronization, shell integration "
                       L"and keyboard shortcuts. Change program language.",
                       [this](TObject *) { SyncSetupExecute(); });
    SyncSetup->SetImageName(L"options");
    // Unload runs AppExit, so ending the program goes through whatever the base's exit does.
    AppUnload = action(L"AppUnload", L"&Unload",
                       L"Unload the program from memory. Any configured automatic "
                       L"synchronization won't be performed until you start the program again.",
                       [this](TObject *) { AppExit->Execute(); });
    // The base's exit under this form's name and key.
    AppExit->SetShortCut(0);
    AppUnload->SetShortCut(scAlt | 'X');
    AppHide->SetCaption(L"Hi&de");
    AppHelpOnWindow->SetImageName(L"apphelp");
    // The program's pages: "Exact time", "Keyboard", "Shell" (with the program's own settings)
    // and "Language".
    SetupOrvOptionsDialog(*AppOptionsDialog, AppOptionsImages);
    // Accepted options are kept at once: a tray program rarely ends through its own exit.
    AppOptionsDialog->OnOptionsClose = [](TObject *, bool accepted) {
        if (accepted) SaveProgramSettings();
    };
    // The window opens where it was left (its size is its own).
    AppIniFormPos1->SetStorePosition(true);
    AppWeb->SetImageName(L"homepage");

    // Only parents, captions and names are set here; every position comes from ArrangeControls at
    // the end of BuildWindow.
    GroupBox1 = new TGroupBoxEx(this);
    GroupBox1->SetName(L"GroupBox1");
    GroupBox1->SetCaption(L" System time ");
    GroupBox1->SetParent(this);
    Label3 = new TLabel(this, {.Parent = GroupBox1,
                               .Caption = L"Current time is:",
                               .Name = L"Label3",
                               .Transparent = true});
    TimeLabel = new TLabel(this, {.Parent = GroupBox1,
                                  .Name = L"TimeLabel",
                                  .Hint = L"Current system time. Press Synchronize to synchronize "
                                          L"it with the time servers, or Change to change it "
                                          L"through the Control Panel.",
                                  .Transparent = true});
    TimeLabel->Font().SetStyle(fsBold);
    // With autosize off, the width that ArrangeControls gives stays fixed while the caption
    // changes on every tick.
    TimeLabel->SetAutoSize(false);

    // A tag other than 0 marks the buttons of the right column whose image margin ShowButtonImages
    // sets.
    auto button = [this](TWinControl *parent, const wchar_t *name, TBasicAction *a, int tag) {
        auto *b = new TMyActionBitBtn(this, {.Parent = parent, .Name = name, .Action = a});
        b->SetTag(tag);
        return b;
    };
    Button7 = button(GroupBox1, L"Button7", AppSetDateTime, 0);
    Button3 = button(GroupBox1, L"Button3", SyncSync, 0);
    Button1 = button(GroupBox1, L"Button1", SyncSetup, 0);
    Button5 = button(this, L"Button5", AppHelpOnWindow, 1);
    Button5->SetMargin(4);
    Button4 = button(this, L"Button4", AppAbout, 1);
    Button6 = button(this, L"Button6", AppWeb, 1);
    Button9 = button(this, L"Button9", AppHide, 0);
    Button2 = button(this, L"Button2", AppUnload, 0);

    // At 500 ms, a new second shows on the label at most about half a second late.
    Timer1 = new TTimer(this);
    Timer1->SetName(L"Timer1");
    Timer1->SetInterval(500);
    // Runs only while the window can be seen (see UpdateClockTimer).
    Timer1->SetEnabled(false);
    Timer1->OnTimer = [this](TObject *) { Timer1Timer(); };
    Timer2 = new TTimer(this);
    Timer2->SetName(L"Timer2");
    // Each tick of Timer2 shows one frame of the tray animation.
    Timer2->SetInterval(500);
    Timer2->SetEnabled(false);
    Timer2->OnTimer = [this](TObject *) { Timer2Timer(); };

    PopupMenu1 = new TMyPopupMenu(this);
    PopupMenu1->SetName(L"PopupMenu1");
    PopupMenu1->SetImages(AppImageList);
    PopupMenu1->SetHelpContextEx(MainHelpTopic);
    // A null action gives a separator: a caption of "-".
    auto item = [this](TBasicAction *a) {
        auto *mi = new TMenuItem(this);
        if (a)
            mi->SetAction(a);
        else
            mi->SetCaption(L"-");
        PopupMenu1->Items()->Add(mi);
        return mi;
    };
    item(AppOpen)->SetDefault(true);
    item(nullptr);
    item(SyncSync);
    item(SyncSetup);
    item(nullptr);
    // The tray menu's Help explains the window and this menu, not the welcome page.
    item(AppHelp)->OnClick = [this](TObject *) {
        ContextHelpEx1->ShowTopic(MainHelpTopic, true, L"");
    };
    item(EnableDisableBalloons);
    item(nullptr);
    // This item is switched off outright and never enabled here.
    item(VisitHomePage)->SetEnabled(false);
    // Opening the tray menu counts as the user being present, as DoShow does.
    PopupMenu1->OnPopup = [](TObject *) {
        if (AdvancedCfg) AdvancedCfg->UserInteracted = true;
    };

    OnCloseQuery = [this](TObject *, bool &canClose) { FormCloseQuery(canClose); };
    ArrangeControls();
}

// Every size is derived from dialog units of the form font and from the captions as measured, so
// calling it again after a translation relays the window. At 96 pixels per inch the image room is
// 16 + 3 * du.X(3), and at 144 it is 24 + 3 * du.X(3).
void TOrvForm::ArrangeControls() {
    const TDialogUnits du(*this);
    const int margin = du.X(TDialogLayout::Margin);
    const int gap = du.X(TDialogLayout::Spacing);
    const int buttonHeight = du.Y(TDialogLayout::ButtonHeight);
    // Image, margins and the space between image and caption. The images and the gap after
    // the time's title are designed at 96 pixels per inch, like the form.
    const int imageRoom = MulDiv(16, PixelsPerInch(), 96) + 3 * du.X(3);
    const int labelGap = MulDiv(2, PixelsPerInch(), 96);
    // A column is as wide as the default button width or its widest caption plus image room. For
    // example, with a default of 75 and captions measuring 40 and 70 plus image room 30, the
    // column is 100.
    auto widest = [&](std::initializer_list<TMyActionBitBtn *> buttons) {
        int width = du.X(TDialogLayout::ButtonWidth);
        for (TMyActionBitBtn *b : buttons)
            width = std::max(width, CaptionWidth(Font(), b->Caption()) + imageRoom);
        return width;
    };
    const int commandWidth = widest({Button7, Button3, Button1});
    const int columnWidth = widest({Button5, Button4, Button6, Button9, Button2});
    const int inner = du.X(8);

    // The right column holds five buttons with four gaps; the group box gets the same height, so
    // its bottom lines up with the last button.
    const int columnHeight = 5 * buttonHeight + 4 * gap;
    const int top = Panel1->Height() + margin;
    // With commandWidth 90, inner 12 and gap 6, this is 24 + 270 + 12 = 306; it grows only when
    // the title, its gap and the widest time need more room.
    int groupWidth = 2 * inner + 3 * commandWidth + 2 * gap;
    const int labelWidth = CaptionWidth(Font(), Label3->Caption());
    TFont bold;
    bold.Assign(Font());
    bold.SetStyle(fsBold);
    // Measured in a bold copy of the form font, as TimeLabel is bold, so the label has room for a
    // full date and time.
    const int timeWidth = CaptionWidth(bold, L"00/00/0000 00:00:00 PM");
    groupWidth = std::max(groupWidth, 2 * inner + labelWidth + labelGap + timeWidth);

    GroupBox1->SetBounds(margin, top, groupWidth, columnHeight);
    // The three commands sit at the bottom of the box, inner above its lower edge.
    const int commandTop = columnHeight - inner - buttonHeight;
    // The time stands midway between the title and the commands.
    const int titleHeight = du.Y(TDialogLayout::LabelHeight);
    // Because titleHeight and the label's height are the same value, this equals commandTop / 2;
    // for example, commandTop 100 puts the labels at 50.
    const int labelTop = (titleHeight + commandTop - du.Y(TDialogLayout::LabelHeight)) / 2;
    Label3->SetBounds(inner, labelTop, labelWidth, du.Y(TDialogLayout::LabelHeight));
    const int timeLeft = Label3->Left() + Label3->Width() + labelGap;
    // The time label takes the rest of the box's width after the title, leaving inner at the right
    // edge.
    TimeLabel->SetBounds(timeLeft, labelTop, groupWidth - inner - timeLeft,
                         du.Y(TDialogLayout::LabelHeight));
    int x = inner;
    for (TMyActionBitBtn *b : {Button7, Button3, Button1}) {
        b->SetBounds(x, commandTop, commandWidth, buttonHeight);
        x += commandWidth + gap;
    }
    // The right column starts one margin beyond the group box.
    const int columnLeft = margin + groupWidth + margin;
    int y = top;
    for (TMyActionBitBtn *b : {Button5, Button4, Button6, Button9, Button2}) {
        b->SetBounds(columnLeft, y, columnWidth, buttonHeight);
        y += buttonHeight + gap;
    }
    // The client size follows the content, so captions of another width change the window's size.
    SetClientWidth(columnLeft + columnWidth + margin);
    SetClientHeight(top + columnHeight + margin);
}

// ---- Hooks of the common form ---------------------------------------------------------------

bool TOrvForm::IsTrayIconEnabled() {
    // The tray icon shows while there is no configuration yet, or when the configuration asks for
    // it.
    return !OrvCfg || OrvCfg->ShowTrayIcon;
}

void TOrvForm::CreateShortCuts() {
    THeaderAppForm::CreateShortCuts();
    // The shortcut object is kept in FSyncNowShortCut and deleted by the destructor; its default
    // key is Ctrl+Shift+S.
    FSyncNowShortCut = TAppShortCut::CreateForHandler(
        L"SyncNow", true, [this](TObject *) { SyncNowShortcut(); }, scCtrl | scShift | 'S',
        L"Synchronize clock in background");
}

TPopupMenu *TOrvForm::GetTrayPopupMenu() {
    return PopupMenu1;
}

TShortCut TOrvForm::GetAppOpenShortCut() {
    return scCtrl | scShift | 'A';
}

void TOrvForm::UpdateLayout() {
    // A translation brings captions of another width.
    ArrangeControls();
}

void TOrvForm::InitAppProps() {
    THeaderAppForm::InitAppProps();
    // The fixed mask is ORed in first and tip of the day is cleared afterwards, so it stays off
    // even when the mask includes it.
    SetAppProps((AppProps() | 0x6FF3F) & ~CommonAppProp(caTipOfTheDay));
}

void TOrvForm::FormCreate() {
    // The window exists from the start, also when the program starts in the tray: a second
    // start, the warnings and the posted requests address it.
    HandleNeeded();
    // The buffer starts at the client size of creation time; PaintPicture resizes it when the
    // client area differs.
    FBackBuffer = std::make_unique<TBitmap>(ClientWidth(), ClientHeight());
    THeaderAppForm::FormCreate();
    if (SyncCfg) SyncCfg->TrayIcon = TrayIcon();
    IsRasAvailable();
    // Without a server nothing can be synchronized: say so, and open the options to add one.
    if (SyncCfg && NeedsTimeServer(*SyncCfg)) PostMessageW(Handle(), WM_NOTIMESERVERS, 0, 0);
}

void TOrvForm::ApplyOptions() {
    THeaderAppForm::ApplyOptions();
    if (SyncDialog) {
        // The dialog's server is restarted and its automatic schedule recomputed, so changed
        // options take effect without a restart.
        SyncDialog->RestartTimeServer();
        SyncDialog->ScheduleAutoSync();
    }
    if (!OrvAppearanceCfg) return;
    ShowButtonImages(OrvAppearanceCfg->ShowButtonImages);
    ApplyBackground({OrvAppearanceCfg->UsePictureBackground,
                     OrvAppearanceCfg->BackgroundImageFileName, OrvAppearanceCfg->PictureDrawStyle,
                     OrvAppearanceCfg->FillColor});
    ApplyFontColor(OrvAppearanceCfg->FontColor);
    // The header lets the picture through only when a picture is actually shown and the header is
    // set to be transparent.
    Panel1->SetParentBackground(FPictureShown && OrvAppearanceCfg->TransparentHeader);
}

void TOrvForm::DoShow() {
    THeaderAppForm::DoShow();
    if (AdvancedCfg) AdvancedCfg->UserInteracted = true;
    // IsIconic needs a window handle, so the minimized test applies only once the handle exists.
    UpdateClockTimer(true, HandleAllocated() && IsIconic(Handle()));
}

LRESULT TOrvForm::WndProc(UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case WM_ERASEBKGND:
        // Returning 1 tells Windows the background is erased; without a picture, the base erases
        // it.
        if (EraseBackground(reinterpret_cast<HDC>(wp))) return 1;
        break;
    case WM_SHOWWINDOW:
        // A nonzero wp means the window is being shown.
        UpdateClockTimer(wp != 0, IsIconic(Handle()));
        break;
    case WM_SIZE:
        UpdateClockTimer(IsWindowVisible(Handle()), wp == SIZE_MINIMIZED);
        // Any size other than minimized may change the client area, and the picture must cover it.
        if (wp != SIZE_MINIMIZED) RefitBackground();
        break;
    case WM_NOTIMESERVERS:
        WarnNoTimeServers();
        return 0;
    // The session may end the process without the program's own exit: the settings are
    // written before the program answers.
    case WM_QUERYENDSESSION:
        // Returning TRUE lets the session end once the settings are written.
        SaveProgramSettings();
        return TRUE;
    case WM_ENDSESSION:
        // wp is FALSE when the session end was cancelled, and then nothing is saved.
        if (wp) SaveProgramSettings();
        return 0;
    default:
        break;
    }
    return THeaderAppForm::WndProc(msg, wp, lp);
}

// ---- The clock label --------------------------------------------------------------------------

void TOrvForm::Timer1Timer() {
    TimeLabel->SetCaption(DateTimeText(Now()));
}

void TOrvForm::UpdateClockTimer(bool shown, bool minimized) {
    // Returns early when the state is unchanged, so repeated size messages don't restart the
    // timer. Going from minimized to shown enables it and updates the label at once instead of 500
    // ms later.
    const bool run = shown && !minimized;
    if (run == Timer1->Enabled()) return;
    Timer1->SetEnabled(run);
    if (run) Timer1Timer();
}

// ---- The tray animation -----------------------------------------------------------------------

void TOrvForm::StartTrayAnimation() {
    // The count restarts and the first frame shows at once, not after the first interval.
    FAnimationTick = 0;
    Timer2->SetEnabled(true);
    Timer2Timer();
}

void TOrvForm::StopTrayAnimation() {
    Timer2->SetEnabled(false);
    // The normal icon is reloaded only when a frame replaced it.
    if (FTrayIconChanged && TrayIcon()) TrayIcon()->LoadIconResource();
    FTrayIconChanged = false;
}

bool TOrvForm::TrayAnimationRunning() const {
    return Timer2->Enabled();
}

void TOrvForm::Timer2Timer() {
    // With the animation switched off, the timer keeps running but changes nothing, so
    // StopTrayAnimation has no icon to restore.
    if (!SyncCfg || !SyncCfg->ShowAnimation || !TrayIcon()) return;
    TrayIcon()->LoadIconResource(TrayAnimationIcon(FAnimationTick));
    FTrayIconChanged = true;
    ++FAnimationTick;
}

// ---- Commands -----------------------------------------------------------------------------------

void TOrvForm::RunDateTimeApplet(int page) {
    const TProgramCommand command = DateTimeAppletCommand(page);
    // An empty program means there is nothing to start, and nothing is reported; the starter's
    // result is not used.
    if (command.Program.empty()) return;
    if (ProgramStarter())
        ProgramStarter()(command);
    else
        RunProgramWithParams(command.Program, command.Params, SW_SHOWNORMAL);
}

void TOrvForm::SyncSyncExecute() {
    // Starts a manual, modal run with the dial-up check, without forcing the prompt, judging by
    // the parameter names the option pages' StartSync uses.
    if (SyncDialog && SyncDialog->CanSynchronize()) SyncDialog->StartSync(false, false, true, true);
}

void TOrvForm::SyncSetupExecute() {
    // While a run is going, Options brings that run's dialog forward instead of opening the
    // settings.
    if (SyncDialog && SyncDialog->IsSyncRunning())
        SyncDialog->StartSync(false, false, true, true);
    else
        AppOptions->Execute();
}

void TOrvForm::SyncNowShortcut() {
    if (!SyncDialog) return;
    // A window of the program brought to the front means the user is there: ask in the dialog.
    const bool automatic = !(TrayIcon() && TrayIcon()->ActivateOpenForm());
    // A modal run without the dial-up check.
    SyncDialog->StartSync(automatic, false, true, false);
}

void TOrvForm::FormCloseQuery(bool &canClose) {
    // canClose is left as given unless a run is going; then the run's dialog comes forward and the
    // close is refused.
    if (SyncDialog && SyncDialog->IsSyncRunning()) {
        SyncDialog->StartSync(false, false, true, true);
        canClose = false;
    }
}

void TOrvForm::ConnectSyncDialog() {
    if (!SyncDialog) return;
    // Every run the dialog starts or ends now starts or stops the tray animation.
    SyncDialog->SetOnSyncStart([this](TObject *) { StartTrayAnimation(); });
    SyncDialog->SetOnSyncFinish([this](TObject *) { StopTrayAnimation(); });
    // The option pages synchronize, test and reschedule through the one synchronization dialog.
    TSyncCommands &commands = SyncCommands();
    // These lambdas capture nothing and read the global SyncDialog at each call, so they give
    // false or do nothing once it is gone.
    commands.CanSynchronize = [] { return SyncDialog && SyncDialog->CanSynchronize(); };
    commands.StartSync = [](bool automatic, bool forcePrompt, bool modal, bool dialupCheck) {
        if (SyncDialog) SyncDialog->StartSync(automatic, forcePrompt, modal, dialupCheck);
    };
    commands.TestServers = [](const TTimeServers &servers) {
        return SyncDialog && SyncDialog->TestServers(servers);
    };
    commands.ScheduleAutoSync = [] {
        if (SyncDialog) SyncDialog->ScheduleAutoSync();
    };
    // Enabled last, after the callbacks are set, so even the first automatic run animates the
    // icon.
    SyncDialog->EnableAutoSync();
}

void TOrvForm::WarnNoTimeServers() {
    // Forced to the foreground because the window may be hidden in the tray when the warning
    // comes.
    ShowWarningEx(GetLocalizedText(NoTimeServersText), mdfForceForeground);
    // The options open on the page that adds servers.
    AppIni->WriteString(L"Config", AppOptionsDialog->Name() + L".Active page class",
                        TTimeSyncOptions::StaticClassInfo().Name());
    AppOptions->Execute();
}

// ---- Appearance -------------------------------------------------------------------------------

void TOrvForm::ShowButtonImages(bool show) {
    // Only components that are TMyActionBitBtn are touched. Margins scale from 4 pixels at 96
    // pixels per inch, so 120 gives 5; -1 applies when images are hidden.
    for (int i = 0; i < ComponentCount(); ++i) {
        auto *b = dynamic_cast<TMyActionBitBtn *>(Components(i));
        if (!b) continue;
        b->SetShowImage(show);
        if (b->Tag() != 0) b->SetMargin(show ? MulDiv(4, PixelsPerInch(), 96) : -1);
    }
}

void TOrvForm::ApplyBackground(const TBackgroundSettings &wanted) {
    // The flag is cleared before trying, so a missing file or a failed load leaves the plain
    // window; GetFileAttributesW stands in as the test that the file exists.
    if (SameBackground(FPictureShown, FShownBackground, wanted)) return;
    FPictureShown = false;
    if (wanted.Use && !wanted.File.empty() &&
        GetFileAttributesW(wanted.File.c_str()) != INVALID_FILE_ATTRIBUTES)
        PaintPicture(wanted);
    // The group box shows the picture through only when one is shown, and RDW_UPDATENOW repaints
    // the window and all its children at once.
    GroupBox1->SetParentBackground(FPictureShown);
    if (HandleAllocated())
        RedrawWindow(Handle(), nullptr, nullptr,
                     RDW_ERASE | RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
}

void TOrvForm::PaintPicture(const TBackgroundSettings &wanted) {
    // The wait cursor stays up while the picture loads and is drawn.
    TWaitCursor wait;
    try {
        TPicture picture;
        picture.LoadFromFile(wanted.File);
        if (FBackBuffer->Width() != ClientWidth() || FBackBuffer->Height() != ClientHeight())
            FBackBuffer->SetSize(ClientWidth(), ClientHeight());
        const RECT rect{0, 0, FBackBuffer->Width(), FBackBuffer->Height()};
        TCanvas &canvas = FBackBuffer->Canvas();
        // The buffer is filled with the fill color first, so any area the picture's style leaves
        // open shows that color.
        canvas.Brush().SetColor(wanted.FillColor);
        canvas.Brush().SetStyle(bsSolid);
        canvas.FillRect(rect);
        DrawWallpaper(canvas, rect, picture.Graphic(), wanted.Style);
        // The settings are recorded only after success, so SameBackground compares against what is
        // really painted.
        FShownBackground = wanted;
        FPictureShown = true;
    } catch (...) {
        // A picture that cannot be read leaves the plain window.
        FPictureShown = false;
    }
}

void TOrvForm::RefitBackground() {
    // A translation or a new font gives the window another size after the picture was drawn:
    // it is drawn again for the whole client area.
    if (!FPictureShown || !FBackBuffer ||
        (FBackBuffer->Width() == ClientWidth() && FBackBuffer->Height() == ClientHeight()))
        return;
    // The flag is cleared so SameBackground cannot skip the redraw. For example, a 400x300 client
    // area over a 380x300 buffer is drawn again.
    FPictureShown = false;
    ApplyBackground(FShownBackground);
    // When the new drawing fails, the text colors return to the plain ones and the header turns
    // opaque.
    if (FPictureShown || !OrvAppearanceCfg) return;
    ApplyFontColor(OrvAppearanceCfg->FontColor);
    Panel1->SetParentBackground(false);
}

void TOrvForm::ApplyFontColor(int fontColor) {
    // The chosen color is used only over a picture; otherwise the system's window text color.
    const TColor color = FPictureShown ? fontColor : clWindowText;
    GroupBox1->SetUseCustomTitleColor(FPictureShown);
    GroupBox1->SetCustomTitleColor(color);
    Label3->Font().SetColor(color);
    TimeLabel->Font().SetColor(color);
    const bool header = OrvAppearanceCfg && OrvAppearanceCfg->TransparentHeader;
    // The header labels take the color only when the header is transparent, since otherwise they
    // stand on the plain panel.
    AppLabel->Font().SetColor(header ? color : clWindowText);
    AppInfoLabel->Font().SetColor(header ? color : clWindowText);
}

bool TOrvForm::EraseBackground(HDC dc) {
    if (!FPictureShown || !FBackBuffer) return false;
    const int saved = SaveDC(dc);
    // The buffer is copied at its own size from the top-left corner; SaveDC and RestoreDC leave
    // the caller's DC state as it was.
    BitBlt(dc, 0, 0, FBackBuffer->Width(), FBackBuffer->Height(), FBackBuffer->Canvas().Handle(), 0,
           0, SRCCOPY);
    RestoreDC(dc, saved);
    return true;
}
