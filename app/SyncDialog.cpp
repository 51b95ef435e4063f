/*
 * Builds the synchronization dialog's window in code and connects its actions, timers, dial-up
 * events and local-server event to the dialog's methods. The constructor builds the window;
 * FormCreate, run from OnCreate, then reads the prompt setting, starts the local server, arms the
 * schedule and may post the start-up run. StartSync and RunTestModal prepare a run with PrepareRun
 * inside a TBusyScope and then run it or show the dialog, where Go calls ExecuteRun. FRunning,
 * FMode and the busy count decide what Go, Cancel and the close button do.
 */
#include "SyncDialog.h"

#include "app/SyncReports.h"
#include "app/TsListView.h"
#include "classlib/ActnList.h"
#include "classlib/Application.h"
#include "classlib/DialogLayout.h"
#include "classlib/Handles.h"
#include "classlib/ProgressBar.h"
#include "classlib/StatusBar.h"
#include "classlib/StdCtrls.h"
#include "classlib/Timer.h"
#include "controls/AppIniFormPos.h"
#include "controls/MyStaticText.h"
#include "foundation/AppIni.h"
#include "foundation/LanguageConsts.h"
#include "foundation/Localizer.h"
#include "foundation/StrUtilsEx.h"
#include "foundation/WindowUtils.h"
#include "framework/BalloonHint.h"
#include "timesync/DayTimeQuery.h"
#include "timesync/DialUp.h"
#include "timesync/OrvCfg.h"
#include "timesync/SntpTimeQuery.h"
#include "timesync/TimeServerUtils.h"

// Set by the constructor; the destructor clears it only while it still points at that dialog.
TSyncDialog *SyncDialog = nullptr;

namespace {

const wchar_t ConfigSection[] = L"Config";
const wchar_t ForceAdjustPromptIdent[] = L"Force Adjust Prompt";

// The local-network server could not start: tell the user once the loop runs.
constexpr UINT WM_SERVERFAILED = WM_APP + 1;

// The %s receives the server port (see RestartTimeServer).
const wchar_t *const SCantStartServer =
    L"TimeSync.CantStartServer=Can't start the time server for the local network on port %s";
// Registers the constant once, during static initialisation; T reads the flag only to tie itself
// to this registration.
const bool ConstantsRegistered = [] {
    RegisterLanguageConstants({SCantStartServer});
    return true;
}();

std::wstring T(const wchar_t *constant) {
    (void)ConstantsRegistered;
    return GetLocalizedText(constant);
}

// The heading strip: bold window-coloured text on the shadow colour, sunk into the window.
class THeadingText : public TMyStaticText {
public:
    using TMyStaticText::TMyStaticText;

protected:
    void CreateParams(TCreateParams &params) override {
        TMyStaticText::CreateParams(params);
        // SS_SUNKEN draws the sunken edge, and SS_CENTERIMAGE centres the text vertically in the
        // strip.
        params.Style |= SS_SUNKEN | SS_CENTERIMAGE;
    }
};

} // namespace

// The dialog owns its SNTP and DayTime clients; FSntpQuery and FDayTimeQuery point at them until
// SetTimeQueries replaces them. Clock and Ask get their defaults before the window is built, and
// the rest of the start-up waits for OnCreate.
TSyncDialog::TSyncDialog(TComponent *owner)
    : TClockGenForm(owner), FSntp(std::make_unique<TSntpTimeQuery>()),
      FDayTime(std::make_unique<TDayTimeQuery>()),
      FTimeServer(std::make_unique<TimeServerUtils::TTimeServer>()) {
    SyncDialog = this;
    FSntpQuery = FSntp.get();
    FDayTimeQuery = FDayTime.get();
    Clock = [] { return Now(); };
    Ask = AskInWindow;
    BuildWindow();
    OnCreate = [this](TObject *) { FormCreate(); };
}

TSyncDialog::~TSyncDialog() {
    Destroying();
    // All three timers are stopped first, so that no tick handler runs on a dialog that is being
    // torn down.
    Timer1->SetEnabled(false);
    KeepTryingTimer->SetEnabled(false);
    RetryTimer->SetEnabled(false);
    // A destructor must not let an exception out, so a failure to stop the server is ignored.
    try {
        FTimeServer->SetActive(false);
    } catch (...) {
    }
    if (SyncDialog == this) SyncDialog = nullptr;
}

void TSyncDialog::BuildWindow() {
    SetName(L"SyncDialog");
    SetCaption(T(SSyncWithSelected));
    SetBorderStyle(bsSizeable);
    SetPosition(poScreenCenter);
    FormLocalizer->SetDesignOwnerName(L"SyncDialog");
    for (const wchar_t *filter : {L"+Caption", L"+Text", L"+Hint", L"+Lines"})
        FormLocalizer->Filter().Add(filter);
    SetHint(L"!App.Dialogs.Sync.Test");

    // Makes an action that the dialog owns and adds it to the form's action list; the buttons that
    // take it show its caption and hint.
    auto action = [this](const wchar_t *name, const wchar_t *caption, const wchar_t *hint) {
        auto *a = new TAction(this);
        a->SetName(name);
        a->SetCaption(caption);
        a->SetHint(hint);
        a->SetActionList(FormActionList);
        return a;
    };
    CmdGo = action(L"CmdGo", L"&Go", L"Run a synchronization/test.");
    CmdGo->OnExecute = [this](TObject *) {
        // The default button and Enter also reach this handler, so a running run is never started
        // a second time.
        if (!FRunning) ExecuteRun();
    };
    // Go is enabled only when the dialog is idle and the list has rows, so an empty server list
    // leaves it disabled.
    CmdGo->OnUpdate = [this](TObject *) { CmdGo->SetEnabled(!FRunning && RowCount() > 0); };
    CmdCancel = action(L"CmdCancel", L"&Cancel", L"Stop a running synchronization/test.");
    CmdCancel->OnExecute = [this](TObject *) { CancelExecute(); };
    // One button serves as Stop during a run and as Close otherwise. It copies the caption and
    // hint of CmdStop or CmdClose, so translating those two translates it.
    CmdCancel->OnUpdate = [this](TObject *) {
        TAction *model = FRunning ? CmdStop : CmdClose;
        CmdCancel->SetCaption(model->Caption());
        CmdCancel->SetHint(model->Hint());
    };
    // These two only lend their texts (translated with the dialog) to CmdCancel.
    CmdStop = action(L"CmdStop", L"&Stop", L"Stop a running synchronization/test.");
    CmdStop->SetEnabled(false);
    CmdClose = action(L"CmdClose", L"&Close", L"Close the dialog.");
    CmdClose->SetEnabled(false);

    // Has one panel, which FormShow clears. The bar is aligned to the bottom outside the layout,
    // so its height is added to the client height afterwards.
    StatusBar1 = new TStatusBar(
        this, {.Parent = this, .Name = L"StatusBar1", .Align = alBottom, .Panels = {{}}});

    // Wide enough for the four columns of the server list.
    TDialogLayout layout(*this, 352);
    // PrepareRun later replaces this caption with a space followed by the run's caption.
    MainLabel = new THeadingText(this);
    MainLabel->SetName(L"MainLabel");
    MainLabel->Place(layout.Row(12));
    MainLabel->SetCaption(L" Clock synchronization settings");
    MainLabel->SetTransparent(false);
    MainLabel->SetColor(clBtnShadow);
    MainLabel->Font().SetColor(clWindow);
    MainLabel->Font().SetStyle(fsBold);
    MainLabel->SetParent(this);
    layout.Skip(2);

    Label13 = new TLabel(this, {.Parent = this,
                                .Bounds = layout.Row(TDialogLayout::LabelHeight),
                                .Caption = L"&Time servers",
                                .Name = L"Label13"});
    Label13->Font().SetStyle(fsBold);
    Label29 = new TLabel(
        this,
        {.Parent = this,
         .Bounds = layout.Row(TDialogLayout::LabelHeight),
         .Caption = L"List of time servers to be used for operation. Press Go button to start.",
         .Name = L"Label29",
         .WordWrap = true});
    TsListView1 =
        new TTsListView(this, {.Parent = this,
                               .Bounds = layout.Row(110),
                               .Name = L"TsListView1",
                               .Hint = L"This is a list of time servers to synchronize/test with.",
                               .ShowCompatible = true,
                               .CustomDrawScheme = dsWithRed});
    ProgressBar = new TProgressBar(
        this, {.Parent = this, .Bounds = layout.Row(8), .Name = L"ProgressBar", .Visible = false});
    // Three slots in the button row: Go, then Cancel (shown as Stop or Close), then Help.
    std::vector<TBounds> buttons = layout.ButtonRow(3);
    Button1 = new TButton(this, {.Parent = this,
                                 .Bounds = buttons[0],
                                 .Name = L"Button1",
                                 .Default = true,
                                 .Action = CmdGo});
    // Cancel makes Esc execute CmdCancel, which stops a run or closes the dialog.
    Button2 = new TButton(this, {.Parent = this,
                                 .Bounds = buttons[1],
                                 .Name = L"Button2",
                                 .Cancel = true,
                                 .Action = CmdCancel});
    Button3 = new TButton(this, {.Parent = this,
                                 .Bounds = buttons[2],
                                 .Caption = L"&Help",
                                 .Name = L"Button3",
                                 .Hint = L"Show help on this dialog.",
                                 .OnClick = [this](TObject *) { FormHelp->Execute(); }});
    layout.FitContainer();
    // The layout sizes the client area for its own rows only. Example: a 240-pixel layout plus a
    // 19-pixel status bar gives a client height of 259.
    SetClientHeight(ClientHeight() + StatusBar1->Height());
    // Anchored once the window has its size, so that they keep these distances from its edges.
    MainLabel->SetAnchors(akLeft | akTop | akRight);
    Label29->SetAnchors(akLeft | akTop | akRight);
    // The layout rules fit the instruction when the dialog shows and when its language changes;
    // a new width from the user re-wraps it, after the anchors have placed it and the list.
    OnResize = [this](TObject *) { FitInstruction(); };
    // When the window is resized, the list takes the change in height, while the progress bar and
    // the buttons follow the bottom edge.
    TsListView1->SetAnchors(akLeft | akTop | akRight | akBottom);
    ProgressBar->SetAnchors(akLeft | akRight | akBottom);
    for (TButton *button : {Button1, Button2, Button3})
        button->SetAnchors(akRight | akBottom);
    // The user cannot shrink the window below these sizes.
    Constraints().SetMinWidth(332);
    Constraints().SetMinHeight(255);

    // All three timers start disabled; they are armed by the schedule, by the dial-up search and
    // by the start-up retry.
    Timer1 = new TTimer(this);
    Timer1->SetName(L"Timer1");
    Timer1->SetEnabled(false);
    Timer1->OnTimer = [this](TObject *) { ScheduleTick(); };
    KeepTryingTimer = new TTimer(this);
    KeepTryingTimer->SetName(L"KeepTryingTimer");
    KeepTryingTimer->SetEnabled(false);
    KeepTryingTimer->OnTimer = [this](TObject *) { KeepTryingTick(); };
    RetryTimer = new TTimer(this);
    RetryTimer->SetName(L"RetryTimer");
    RetryTimer->SetEnabled(false);
    RetryTimer->OnTimer = [this](TObject *) { StartupRetryTick(); };

    Balloon1 = new TBalloon(this);
    Balloon1->SetName(L"Balloon1");
    Balloon1->SetTimeOut(2);
    Balloon1->SetIconKind(mtWarning);
    Balloon1->SetOffsetX(10);
    Balloon1->SetOffsetY(5);

    RasDialer1 = new TRasDialer(this);
    RasDialer1->SetName(L"RasDialer1");
    // Besides showing the status text, these set flags that record whether the dialer has
    // connected or disconnected.
    RasDialer1->OnConnect = [this](TObject *) {
        FRasConnected = true;
        ShowRasStatus(T(SConnOpened));
    };
    RasDialer1->OnDisconnect = [this](TObject *) {
        FRasDisconnected = true;
        ShowRasStatus(T(SConnClosed));
    };
    // RasNotifyText returns an empty string for states with no text, and those states are not
    // shown.
    RasDialer1->OnNotify = [this](TObject *, DWORD state, DWORD error) {
        std::wstring text = RasNotifyText(state, error);
        if (!text.empty()) ShowRasStatus(text);
    };

    // Each client connection of the local server is passed to ServerClientConnect, which only logs
    // it.
    FTimeServer->OnClientConnect = [this](TimeServerUtils::TTimeServer &, const std::wstring &ip,
                                          bool &drop) { ServerClientConnect(ip, drop); };

    auto *position = new TAppIniFormPos(this);
    position->SetName(L"AppIniFormPos1");
}

// Reads the persisted prompt setting, starts the local server and arms the schedule. When no last
// synchronization date exists, the next automatic run is marked as the first.
void TSyncDialog::FormCreate() {
    FForceAdjustPrompt = AppIni->ReadBool(ConfigSection, ForceAdjustPromptIdent, false);
    RestartTimeServer();
    ScheduleAutoSync();
    SetFirstAutoSync(IsLastSyncDateEmpty());
    if (SyncCfg && OrvCfg &&
        WantsStartupSync(SyncCfg->AutoAdjust, SyncCfg->AdjustOnStartup,
                         OrvCfg->AdjustOnStartupAndExit, FirstCommandLineParam())) {
        // When a start-up run is wanted, the schedule records the request and its timer is armed.
        // WM_AUTOSYNC is posted, so the run begins only once the message loop runs, after creation
        // has finished.
        FSchedule.RequestRun();
        ArmScheduleTimer();
        PostMessageW(Handle(), WM_AUTOSYNC, 0, 0);
    }
}

// DT_CALCRECT fills in r.bottom with the height the caption needs at the label's width. Example:
// it needs 39 and the label is 26, so grow is 13; the label becomes 39, and the list moves down 13
// and loses 13 in height. A negative grow shrinks the label and gives the room back to the list.
void TSyncDialog::FitInstruction() {
    // The instruction is read whole: it takes the lines it needs at its width, fewer as well as
    // more, and the list below gives up the room or takes it back.
    RECT r{0, 0, Label29->Width(), 0};
    {
        const TScreenDC dc;
        // The label's font is selected so that the measurement matches how the label draws. The
        // previous font is restored before the DC goes out of scope.
        HGDIOBJ old = SelectObject(dc.Get(), Label29->Font().Handle());
        DrawTextW(dc.Get(), Label29->Caption().c_str(), -1, &r, DT_CALCRECT | DT_WORDBREAK);
        SelectObject(dc.Get(), old);
    }
    const int grow = static_cast<int>(r.bottom) - Label29->Height();
    if (grow == 0) return;
    Label29->SetHeight(Label29->Height() + grow);
    TsListView1->SetBounds(TsListView1->Left(), TsListView1->Top() + grow, TsListView1->Width(),
                           TsListView1->Height() - grow);
}

// Refreshes Go and Cancel to match the prepared run, clears the previous run's status text and
// gives the focus to the list.
void TSyncDialog::FormShow(TObject *sender) {
    TClockGenForm::FormShow(sender);
    UpdateActions();
    if (StatusBar1->Panels().Count() > 0) StatusBar1->Panels().Items(0)->SetText(L"");
    TsListView1->SetFocus();
}

void TSyncDialog::SetTimeQueries(ITimeQuery *sntp, ITimeQuery *dayTime) {
    // Passing nullptr restores the dialog's own client, so a replacement can be undone.
    FSntpQuery = sntp ? sntp : FSntp.get();
    FDayTimeQuery = dayTime ? dayTime : FDayTime.get();
}

void TSyncDialog::SetForceAdjustPrompt(bool value) {
    FForceAdjustPrompt = value;
    // Written to the settings at once; FormCreate reads it back on the next start.
    AppIni->WriteBool(ConfigSection, ForceAdjustPromptIdent, value);
}

bool TSyncDialog::CanSynchronize() {
    // Being busy with a synchronization still counts, so a manual request can join it, but being
    // busy with a test does not. A SyncCfg with at least one usable server is also needed.
    return (!IsBusy() || FMode == rmSynchronize) && SyncCfg && SyncCfg->GetUsableServerCount() > 0;
}

bool TSyncDialog::CanTest() const {
    // A test is allowed when idle or while the dialog is busy with an rmTestAll run.
    return !IsBusy() || FMode == rmTestAll;
}

void TSyncDialog::UpdateActions() {
    CmdGo->Update();
    CmdCancel->Update();
}

void TSyncDialog::BringForward() {
    // Only a visible dialog is brought forward; a hidden one stays hidden.
    if (Visible()) ForceForegroundWindow(Handle(), true);
}

void TSyncDialog::StartSync(bool automatic, bool forcePrompt, bool modal, bool dialupCheck) {
    // This is set and persisted even when no run starts below.
    if (forcePrompt) SetForceAdjustPrompt(true);
    if (!Visible() && CanSynchronize() && !IsBusy()) {
        // The busy scope with its held servers lasts until the chosen call returns: for a modal
        // dialog, until the dialog closes.
        TBusyScope busy(*this, TBusyScope::Prepared);
        PrepareRun(rmSynchronize, nullptr);
        busy.HoldServers();
        FAutomaticRun = automatic;
        if (automatic)
            RunSync(dialupCheck);
        else if (modal)
            ShowModal();
        else
            ShowActivated();
    } else if (!automatic) {
        if (IsSyncRunning() && FAutomaticRun) {
            // The background run goes on in view; the user confirms its result.
            ShowActivated();
            // From here on, the end of the run is handled as the end of a manual run.
            FAutomaticRun = false;
        } else {
            BringForward();
        }
    }
}

bool TSyncDialog::TestServers(const TTimeServers &servers) {
    return RunTestModal(rmTestSelected, &servers);
}

bool TSyncDialog::TestAllServers() {
    return RunTestModal(rmTestAll, nullptr);
}

bool TSyncDialog::RunTestModal(TSyncRunMode mode, const TTimeServers *servers) {
    // A test is refused while the dialog is shown or busy; the dialog is raised instead, and the
    // answer is false.
    if (Visible() || IsBusy()) {
        BringForward();
        return false;
    }
    {
        TBusyScope busy(*this, TBusyScope::Prepared);
        PrepareRun(mode, servers);
        busy.HoldServers();
        // Reset before the modal session, so that the answer reflects only the tests run in this
        // session, after the busy scope has ended.
        FPingResultsChanged = false;
        ShowModal();
    }
    return FPingResultsChanged;
}

// When servers is nullptr, rmTestAll uses the master list and the other modes use the active list.
// In local mode, a synchronization or a test of selected servers runs only on the one-row local
// list, and servers is ignored. With no list at all the rows are cleared, which leaves Go
// disabled.
void TSyncDialog::PrepareRun(TSyncRunMode mode, const TTimeServers *servers) {
    FMode = mode;
    std::wstring caption;
    switch (mode) {
    case rmTestAll:
        caption = T(SPingAllServers);
        if (!servers) servers = &MasterTimeServers();
        break;
    case rmTestSelected:
        caption = T(SPingSelServers);
        break;
    case rmSynchronize:
        caption = T(SSyncWithSelected);
        break;
    }
    if (!servers && SyncCfg) servers = &SyncCfg->GetActiveServers();
    SetCaption(caption);
    MainLabel->SetCaption(L" " + caption);
    // A cancel left over from an earlier run must not stop the new one.
    FCancelled = false;
    ProgressBar->SetPosition(0);
    ProgressBar->Hide();
    if (mode != rmTestAll && SyncCfg && SyncCfg->UseLocalServer) {
        BuildLocalServerList();
        FRunServers.Assign(&FLocalServerList);
    } else if (servers) {
        FRunServers.Assign(servers);
    } else {
        FRunServers.Clear();
    }
    ShowRows();
    UpdateActions();
}

void TSyncDialog::ExecuteRun() {
    // Go always starts a manual run: a synchronization passes the dial-up gate, and every other
    // mode runs the test.
    FAutomaticRun = false;
    if (FMode == rmSynchronize)
        RunSync(true);
    else
        RunTest();
}

void TSyncDialog::BuildLocalServerList() {
    // Builds one row for the configured local host, with the stored ping, marked as supporting
    // DayTime and not SNTP.
    FLocalServerList.Clear();
    if (!SyncCfg) return;
    TTimeServer *server = FLocalServerList.Add();
    server->SetHost(SyncCfg->LocalServerHost());
    server->SetLocation(T(SLocalServer));
    server->SetPingTime(SyncCfg->LocalServerPing);
    server->SetSupportSNTP(false);
    server->SetSupportDayTime(true);
}

// ---- Rows ---------------------------------------------------------------------------------

void TSyncDialog::ShowRows() {
    // The rows appear once the window exists: Go and the progress count them.
    HandleNeeded();
    // The list is given FRunServers by pointer; changes to it appear after a Refresh or a
    // RefreshRow.
    TsListView1->SetServers(&FRunServers);
    TsListView1->Refresh();
}

void TSyncDialog::SelectRow(const std::wstring &host) {
    TsListView1->SelectHost(host);
}

void TSyncDialog::RefreshRow(const std::wstring &host) {
    // A host that is not in the run list is ignored.
    if (TTimeServer *server = FRunServers.FindByHost(host))
        TsListView1->RefreshServer(server, true);
}

int TSyncDialog::RowCount() const {
    return TsListView1->Count();
}

// ---- Closing ------------------------------------------------------------------------------

void TSyncDialog::CancelExecute() {
    // During a run, Cancel only sets the flag and cancels the current query; the run then ends by
    // its own path. Outside a run, Cancel closes the dialog.
    if (FRunning) {
        FCancelled = true;
        if (FCurrentQuery) FCurrentQuery->Cancel();
        // Wakes a wait that has no other message to look at the cancel.
        if (HandleAllocated()) PostMessageW(Handle(), WM_NULL, 0, 0);
        return;
    }
    CloseDialog();
}

void TSyncDialog::CloseDialog() {
    // A modal session ends through its modal result, while a modeless dialog is only hidden.
    if (Modal())
        SetModalResult(mrCancel);
    else if (Visible())
        Hide();
}

LRESULT TSyncDialog::WndProc(UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    // Posted by FormCreate for the start-up run.
    case WM_AUTOSYNC:
        AutoSyncMessage();
        return 0;
    // Posted by RestartTimeServer, so that the warning appears from the message loop rather than
    // during start-up.
    case WM_SERVERFAILED:
        ShowServerStartFailure();
        return 0;
    case WM_TIMECHANGE:
        // Our own correction, or any change during a run, does not move the schedule.
        if (!FAdjusting && !IsBusy()) ScheduleAutoSync();
        break;
    case WM_SYSCOMMAND:
        // The low four bits of wParam are used by the system, so they are masked off before the
        // comparison. The close button goes through Cancel: during a run it stops the run, and
        // FCloseRequested lets the end of the run close the dialog; otherwise the dialog closes at
        // once.
        if ((wp & 0xFFF0) == SC_CLOSE) {
            FCloseRequested = true;
            CmdCancel->Execute();
            return 0;
        }
        break;
    default:
        break;
    }
    return TClockGenForm::WndProc(msg, wp, lp);
}

// ---- The local-network server ---------------------------------------------------------------

void TSyncDialog::RestartTimeServer() {
    // Stops the server and waits, with 1000 as the WaitUntil limit, for it to become inactive. If
    // it is still active, the server is left as it is and nothing is reported. Otherwise the port
    // and allowed IPs are applied, and the server is activated only when ActAsServer is set.
    if (!SyncCfg) return;
    try {
        // A failed stop is ignored here; the Active checks below decide what happens next.
        if (FTimeServer->Active()) FTimeServer->SetActive(false);
    } catch (...) {
    }
    if (FTimeServer->Active())
        Application->WaitUntil([this] { return !FTimeServer->Active(); }, 1000);
    if (FTimeServer->Active()) return;
    try {
        FTimeServer->SetPort(SyncCfg->ServerPort);
        FTimeServer->SetAllowedIPs(SyncCfg->AllowedIPs);
        FTimeServer->SetActive(SyncCfg->ActAsServer);
    } catch (const Exception &e) {
        // Port taken, no rights: the user asked for a server, so say that there is none.
        FServerStartError =
            SubstituteS(T(SCantStartServer), IntToStr(SyncCfg->ServerPort)) + L": " + e.Message();
        // Logged as an error; the user sees it later, when WM_SERVERFAILED is handled.
        Log(true, FServerStartError);
        PostMessageW(Handle(), WM_SERVERFAILED, 0, 0);
    }
}

void TSyncDialog::ShowServerStartFailure() {
    std::wstring text;
    // Swapping the text out means a second handling finds it empty and shows nothing.
    std::swap(text, FServerStartError);
    if (!text.empty()) Warn(text, true);
}

void TSyncDialog::ServerClientConnect(const std::wstring &clientIP, bool dropClient) {
    // Access lines need both the access-logging setting and CreateLog. Unlike Log, this does not
    // consult WriteOnErrorOnly.
    if (!SyncCfg || !SyncCfg->LogServerAccess || !AdvancedCfg || !AdvancedCfg->CreateLog) return;
    GetLog().Add(LocalServerAccessLogLine(clientIP, dropClient));
}

// Applies the settings again on every call, so a change in the options takes effect at the next
// line. MaxFileSize is multiplied by 1024: a setting of 64 becomes 65536. Without
// DeleteOlderEntries, both limits are set to 0.
TAppLog &TSyncDialog::GetLog() {
    if (AdvancedCfg) {
        FSyncLog.SetFileName(AdvancedCfg->LogFileName);
        if (AdvancedCfg->DeleteOlderEntries) {
            FSyncLog.SetMaxAge(AdvancedCfg->MaxEntriesAge);
            FSyncLog.SetMaxSize(AdvancedCfg->MaxFileSize * 1024);
        } else {
            FSyncLog.SetMaxAge(0);
            FSyncLog.SetMaxSize(0);
        }
    }
    return FSyncLog;
}

void TSyncDialog::Log(bool isError, const std::wstring &line) {
    // WritesLogLine decides from the kind of line and the two settings; without AdvancedCfg
    // nothing is written.
    if (!AdvancedCfg ||
        !WritesLogLine(isError, AdvancedCfg->CreateLog, AdvancedCfg->WriteOnErrorOnly))
        return;
    GetLog().Add(line);
}
