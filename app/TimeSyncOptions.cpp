#include "TimeSyncOptions.h"

#include "app/ActiveServerLists.h"
#include "app/AdjustResultsText.h"
#include "app/BiasEditFrame.h"
#include "app/ConnectionInput.h"
#include "app/DialogArrange.h"
#include "app/DialupSetupDialog.h"
#include "app/ProxySetupDialog.h"
#include "app/SyncBalloonSetupDialog.h"
#include "app/SyncCommands.h"
#include "app/TsListView.h"
#include "classlib/ActnList.h"
#include "classlib/ClassRegistry.h"
#include "classlib/DialogLayout.h"
#include "classlib/Edits.h"
#include "classlib/ExtCtrls.h"
#include "classlib/Menus.h"
#include "classlib/PageControl.h"
#include "classlib/StdCtrls.h"
#include "classlib/SysUtils.h"
#include "controls/CheckBoxEx.h"
#include "controls/ControlFunctions.h"
#include "controls/DialogsEx.h"
#include "controls/EditTimeFrame.h"
#include "controls/FormSettings.h"
#include "controls/MenusEx.h"
#include "controls/NumericEdit.h"
#include "controls/OpenDialogEx.h"
#include "controls/RadioGroupEx.h"
#include "controls/ShellCommands.h"
#include "foundation/AppLog.h"
#include "foundation/FileUtils.h"
#include "foundation/LanguageConsts.h"
#include "foundation/Localizer.h"
#include "foundation/StrUtilsEx.h"
#include "timesync/DataFolders.h"
#include "timesync/OrvCfg.h"

#include <algorithm>

const wchar_t *const ConfirmClearLogText =
    L"TimeSync.ConfirmClearLog=Do you really want to clear the log file?";
const wchar_t *const LogIsEmptyText = L"TimeSync.LogIsEmpty=The log file is empty.";
const wchar_t *const LogFilesFilterText =
    L"TimeSync.LogFilesFilter=Log files (*.txt;*.log)|*.txt;*.log|All files (*.*)|*.*";

namespace {

const bool Registered = [] {
    RegisterComponentClass<TTimeSyncOptions>();
    RegisterLanguageConstants({ConfirmClearLogText, LogIsEmptyText, LogFilesFilterText});
    return true;
}();

// The port a local server and the program's own server take when the text is no port.
constexpr int DefaultDayTimePort = 13;

// Dialog units: the page's design size and the content of its sheets.
constexpr int PageWidth = 286;
constexpr int PageHeight = 230;
constexpr int SheetContentWidth = PageWidth - 2 * TDialogLayout::Margin - 6;
constexpr int Indent = 12;
constexpr int GroupLeft = 8;
constexpr int GroupTop = 12;
constexpr int PortWidth = 40;
constexpr int NumberWidth = 44;
constexpr int RowStep = TDialogLayout::EditHeight + TDialogLayout::Spacing;

// Where the active sheet is kept between showings.
const wchar_t SheetIdent[] = L"TimeSyncOptions.PageControl1";

} // namespace

const TClassInfo &TTimeSyncOptions::StaticClassInfo() {
    static const TClassInfo info = TClassInfoBuilder<TTimeSyncOptions>(
                                       L"TTimeSyncOptions", TOptionsPageFrame::StaticClassInfo())
                                       .Build();
    return info;
}

TTimeSyncOptions::TTimeSyncOptions(TComponent *owner)
    : TOptionsPageFrame(owner), FSyncBackup(std::make_unique<TSyncCfg>(nullptr)),
      FAdvancedBackup(std::make_unique<TAdvancedCfg>(nullptr)) {
    (void)Registered;
    Localizer()->SetDesignOwnerName(L"TimeSyncOptions");
    Localizer()->Filter().Add(L"+Items");
    SetHint(L"Time synchronization settings.|!App.Dialogs.Options.TimeSync");
    const TDialogUnits du(*this);
    SetBounds(0, 0, du.X(PageWidth), du.Y(PageHeight));
    Constraints().SetMinWidth(Width());
    Constraints().SetMinHeight(Height());

    PageControl1 = new TPageControl(this, {.Parent = this,
                                           .Bounds = {0, 0, Width(), Height()},
                                           .Name = L"PageControl1",
                                           .Anchors = akLeft | akTop | akRight | akBottom});
    auto sheet = [this](const wchar_t *name, const wchar_t *caption, const wchar_t *topic) {
        return new TTabSheet(
            this, {.PageControl = PageControl1, .Caption = caption, .Name = name, .Hint = topic});
    };
    ServersSheet = sheet(L"ServersSheet", L"Ser&vers", L"!App.Dialogs.Options.TimeSync.Servers");
    AutoAdjustSheet =
        sheet(L"AutoAdjustSheet", L"A&uto adjust", L"!App.Dialogs.Options.TimeSync.AutoAdjust");
    ConnectionSheet =
        sheet(L"ConnectionSheet", L"Co&nnection", L"!App.Dialogs.Options.TimeSync.Connection");
    LocalServerSheet =
        sheet(L"LocalServerSheet", L"Lo&cal server", L"!App.Dialogs.Options.TimeSync.LocalServer");
    LogSheet = sheet(L"LogSheet", L"&Log", L"!App.Dialogs.Options.TimeSync.Log");

    BuildActions();
    BuildServersSheet();
    BuildAutoAdjustSheet();
    BuildConnectionSheet();
    BuildLocalServerSheet();
    BuildLogSheet();

    Localizer()->OnLocalize = [this](TObject *) { Arrange(); };
    Arrange();
    LoadPageControlPage(PageControl1, 0, L"", SheetIdent);
}

TTimeSyncOptions::~TTimeSyncOptions() {
    try {
        SavePageControlPage(PageControl1, L"", SheetIdent);
    } catch (...) {
        // the sheet is only a convenience
    }
}

// ---------------------------------------------------------------------------------------------
// Building

void TTimeSyncOptions::BuildActions() {
    ActionList1 = new TActionList(this);
    ActionList1->SetName(L"ActionList1");
    auto action = [this](const wchar_t *name, const wchar_t *caption, const wchar_t *hint,
                         std::function<bool()> enabled, std::function<void()> execute) {
        auto *a = new TAction(this);
        a->SetName(name);
        a->SetCaption(caption);
        a->SetHint(hint);
        a->SetActionList(ActionList1);
        a->OnUpdate = [a, enabled](TObject *) { a->SetEnabled(enabled()); };
        a->OnExecute = [execute](TObject *) { execute(); };
        return a;
    };
    auto onServers = [this] { return PageControl1->ActivePage() == ServersSheet; };
    actSync = action(
        L"actSync", L"&Synchronize...", L"Synchronize the clock with the time servers now.",
        [this, onServers] {
            TCustomForm *form = GetParentForm(this);
            return (!form || form->Visible()) && onServers() && CanSynchronizeNow();
        },
        [] { StartManualSync(); });
    actTest = action(
        L"actTest", L"T&est...", L"Test the response time of the time servers.",
        [this, onServers] {
            if (!onServers()) return false;
            if (ServerType() == stLocalServer) return FSyncCfg && FSyncCfg->HasLocalServerHost();
            return TimeServersFrame1->HasServers();
        },
        [this] { TimeServersFrame1->TestServers(); });
    actCustomize = action(
        L"actCustomize", L"Customi&ze...",
        L"Choose the time servers used for synchronization and edit the list of time servers.",
        [] { return SyncCfg != nullptr; }, [this] { TimeServersFrame1->Customize(); });
    actViewLog = action(
        L"actViewLog", L"&View log...", L"Open the log file in Notepad.",
        [this] { return chkCreateLog->Checked() && !Trim(edFileName->Text()).empty(); },
        [this] { ViewLog(); });
    actClearLog = action(
        L"actClearLog", L"&Clear log...", L"Delete the log file.",
        [this] { return chkCreateLog->Checked() && FileExists(edFileName->Text()); },
        [this] { ClearLog(); });
}

void TTimeSyncOptions::BuildServersSheet() {
    const TDialogUnits du(*this);
    TDialogLayout layout(*ServersSheet, SheetContentWidth);
    cbServerType =
        new TRadioGroupEx(this, {.Parent = ServersSheet,
                                 .Bounds = layout.Row(GroupTop + 3 * 11 + 3),
                                 .Caption = L" Time server type: ",
                                 .Name = L"cbServerType",
                                 .Hint = L"!ConnectionTypes",
                                 .Anchors = akLeft | akTop | akRight,
                                 .Items = {L"Internet time servers v&ia SNTP (UDP)",
                                           L"Internet time servers via DayTi&me (TCP/IP)",
                                           L"Time server in the local net&work"},
                                 .ItemIndex = 0,
                                 .OnClick = [this](TObject *) {
                                     if (Loading()) return;
                                     ServerTypeRule();
                                     TimeServersFrame1->ShowActiveServers();
                                 }});

    // The Internet servers' list or the local server's address fill the middle; the
    // synchronization buttons stay at the bottom.
    const int mx = du.X(TDialogLayout::Margin), my = du.Y(TDialogLayout::Margin);
    const int bh = du.Y(TDialogLayout::ButtonHeight), bw = du.X(TDialogLayout::ButtonWidth + 10);
    const int spacing = du.Y(TDialogLayout::Spacing);
    const int sheetW = ServersSheet->ClientWidth(), sheetH = ServersSheet->ClientHeight();
    const int buttonsTop = sheetH - my - bh;
    const TBounds middle{mx, cbServerType->Top() + cbServerType->Height() + spacing,
                         sheetW - 2 * mx, 0};
    const int middleH = buttonsTop - spacing - middle.Top;
    const unsigned allSides = akLeft | akTop | akRight | akBottom;
    InetServersList = new TPanel(this, {.Parent = ServersSheet,
                                        .Bounds = {middle.Left, middle.Top, middle.Width, middleH},
                                        .Name = L"InetServersList",
                                        .Anchors = allSides,
                                        .BevelOuter = bvNone});
    LocalServerSettings =
        new TPanel(this, {.Parent = ServersSheet,
                          .Bounds = {middle.Left, middle.Top, middle.Width, middleH},
                          .Name = L"LocalServerSettings",
                          .Anchors = allSides,
                          .Visible = false,
                          .BevelOuter = bvNone});
    btnTest = new TButton(this, {.Parent = ServersSheet,
                                 .Bounds = {sheetW - mx - bw, buttonsTop, bw, bh},
                                 .Name = L"btnTest",
                                 .Anchors = akRight | akBottom,
                                 .Action = actTest});
    btnSync = new TButton(
        this, {.Parent = ServersSheet,
               .Bounds = {btnTest->Left() - du.X(TDialogLayout::Spacing) - bw, buttonsTop, bw, bh},
               .Name = L"btnSync",
               .Anchors = akRight | akBottom,
               .Action = actSync});

    const int panelW = InetServersList->Width(), panelH = InetServersList->Height();
    const int labelH = du.Y(TDialogLayout::LabelHeight);
    lbServersList = new TLabel(this, {.Parent = InetServersList,
                                      .Bounds = {0, 0, 0, 0},
                                      .Caption = L"Synchronize time with these time servers:",
                                      .Name = L"lbServersList"});
    const int rowTop = panelH - bh;
    TimeServersFrame1 = new TTimeServersFrameNew(this);
    TimeServersFrame1->SetName(L"TimeServersFrame1");
    TimeServersFrame1->SetBounds(0, labelH + du.Y(2), panelW, rowTop - spacing - labelH - du.Y(2));
    TimeServersFrame1->SetParent(InetServersList);
    TimeServersFrame1->SetAnchors(allSides);
    cbUseProxy = new TCheckBoxEx(this, {.Parent = InetServersList,
                                        .Bounds = {0, rowTop + du.Y(2), 0, 0},
                                        .Caption = L"Use pro&xy server ",
                                        .Name = L"cbUseProxy",
                                        .Hint = L"Connect to the time servers through a proxy.",
                                        .Anchors = akLeft | akBottom,
                                        .OnClick = [this](TObject *) { ServerTypeRule(); }});
    btnProxySetup =
        new TButton(this, {.Parent = InetServersList,
                           .Bounds = {0, rowTop, du.X(TDialogLayout::ButtonWidth + 20), bh},
                           .Caption = L"Prox&y settings...",
                           .Name = L"btnProxySetup",
                           .Hint = L"Set up the proxy servers of both protocols.",
                           .Anchors = akLeft | akBottom,
                           .OnClick = [this](TObject *) {
                               if (FSyncCfg)
                                   EditProxySettings(*FSyncCfg, ServerType() == stDayTime);
                           }});
    btnCustomize = new TButton(this, {.Parent = InetServersList,
                                      .Bounds = {panelW - bw, rowTop, bw, bh},
                                      .Name = L"btnCustomize",
                                      .Anchors = akRight | akBottom,
                                      .Action = actCustomize});

    ServersPopup = new TMyPopupMenu(this);
    ServersPopup->SetName(L"ServersPopup");
    ServersPopup->SetHelpContextEx(L"!App.Dialogs.Options.TimeSync.Servers");
    for (TAction *a : {actCustomize, static_cast<TAction *>(nullptr), actTest, actSync}) {
        auto *item = new TMenuItem(this);
        if (a)
            item->SetAction(a);
        else
            item->SetCaption(L"-");
        ServersPopup->Items()->Add(item);
    }
    TimeServersFrame1->TsListView1->ListViewEx1->SetPopupMenu(ServersPopup);

    const int hostW = panelW - du.X(50);
    lbLocalServerHost = new TLabel(this, {.Parent = LocalServerSettings,
                                          .Bounds = {0, du.Y(3), 0, 0},
                                          .Caption = L"H&ost:",
                                          .Name = L"lbLocalServerHost"});
    edLocalServerHost =
        new TEdit(this, {.Parent = LocalServerSettings,
                         .Bounds = {du.X(50), 0, hostW, du.Y(TDialogLayout::EditHeight)},
                         .Name = L"edLocalServerHost",
                         .Hint = L"The host name or address of the time server.",
                         .Anchors = akLeft | akTop | akRight,
                         .OnChange = [this](TObject *) { LocalServerEdited(); }});
    lbLocalServerPort = new TLabel(this, {.Parent = LocalServerSettings,
                                          .Bounds = {0, du.Y(RowStep + 3), 0, 0},
                                          .Caption = L"&Port:",
                                          .Name = L"lbLocalServerPort"});
    edLocalServerPort = new TEdit(
        this,
        {.Parent = LocalServerSettings,
         .Bounds = {du.X(50), du.Y(RowStep), du.X(PortWidth), du.Y(TDialogLayout::EditHeight)},
         .Name = L"edLocalServerPort",
         .Hint = L"The DayTime port of the time server (1 to 65535).",
         .OnChange = [this](TObject *) { LocalServerEdited(); }});
}

void TTimeSyncOptions::BuildAutoAdjustSheet() {
    const TDialogUnits du(*this);
    TDialogLayout layout(*AutoAdjustSheet, SheetContentWidth);
    auto changed = [this](TObject *) {
        if (!Loading()) StoreLive();
    };
    chkTSAuto = new TCheckBoxEx(this, {.Parent = AutoAdjustSheet,
                                       .Bounds = layout.Row(TDialogLayout::CheckHeight),
                                       .Caption = L"Ad&just automatically",
                                       .Name = L"chkTSAuto",
                                       .Hint = L"Synchronize the clock in the background.",
                                       .OnClick = changed});
    const TBounds every = layout.Row(14);
    lbEvery = new TLabel(this, {.Parent = AutoAdjustSheet,
                                .Bounds = {every.Left + du.X(Indent), every.Top + du.Y(3), 0, 0},
                                .Caption = L"&Every ",
                                .Name = L"lbEvery"});
    edAdjustPeriod = new TEditTimeFrame(
        this, {.Parent = AutoAdjustSheet,
               .Bounds = {0, every.Top, 0, 0},
               .Name = L"edAdjustPeriod",
               .Hint = L"How often the clock is synchronized.",
               .IncludedDurations = MakeDurations({durSeconds, durMinutes, durHours, durDays}),
               .Duration = durHours,
               .Value = 1,
               .OnChange = changed});
    layout.Skip(2);
    auto indented = [&](const wchar_t *name, const wchar_t *caption, const wchar_t *hint) {
        TBounds b = layout.Row(TDialogLayout::CheckHeight);
        b.Left += du.X(Indent);
        return new TCheckBoxEx(this, {.Parent = AutoAdjustSheet,
                                      .Bounds = {b.Left, b.Top, 0, 0},
                                      .Caption = caption,
                                      .Name = name,
                                      .Hint = hint,
                                      .OnClick = changed});
    };
    chkTSOnce = indented(L"chkTSOnce", L"&Once a day",
                         L"Synchronize once a day, at the first chance after a day has passed.");
    chkAdjustAtStartup = indented(L"chkAdjustAtStartup", L"Adjust at &startup",
                                  L"Synchronize the clock when the program starts.");
    layout.Skip(6);
    const TBounds dial = layout.Row(TDialogLayout::ButtonHeight);
    cbDialUp = new TCheckBoxEx(
        this, {.Parent = AutoAdjustSheet,
               .Bounds = {dial.Left, dial.Top + du.Y(2), 0, 0},
               .Caption = L"Check &dial-up connection before synchronization",
               .Name = L"cbDialUp",
               .Hint = L"Synchronize automatically only over an open dial-up connection.",
               .OnClick = changed});
    btnDialupSettings =
        new TButton(this, {.Parent = AutoAdjustSheet,
                           .Bounds = {0, dial.Top, du.X(TDialogLayout::ButtonWidth), dial.Height},
                           .Caption = L"Sett&ings...",
                           .Name = L"btnDialupSettings",
                           .Hint = L"Choose the dial-up connection and what happens without it.",
                           .OnClick = [this](TObject *) {
                               if (FSyncCfg) EditDialupSettings(*FSyncCfg);
                           }});
}

void TTimeSyncOptions::BuildConnectionSheet() {
    const TDialogUnits du(*this);
    TDialogLayout layout(*ConnectionSheet, SheetContentWidth);
    auto changed = [this](TObject *) {
        if (!Loading()) StoreLive();
    };
    auto group = [&](const wchar_t *name, const wchar_t *caption, int rows) {
        return new TGroupBox(this, {.Parent = ConnectionSheet,
                                    .Bounds = layout.Row(GroupTop + rows * RowStep + 2),
                                    .Caption = caption,
                                    .Name = name,
                                    .Anchors = akLeft | akTop | akRight});
    };
    auto row = [&](int index) { return du.Y(GroupTop + index * RowStep); };

    ConnectionGroup = group(L"ConnectionGroup", L" Connection settings ", 1);
    lbTimeOut = new TLabel(this, {.Parent = ConnectionGroup,
                                  .Bounds = {du.X(GroupLeft), row(0) + du.Y(3), 0, 0},
                                  .Caption = L"&Timeout after:",
                                  .Name = L"lbTimeOut"});
    edTimeOutPeriod = new TEditTimeFrame(
        this, {.Parent = ConnectionGroup,
               .Bounds = {0, row(0), 0, 0},
               .Name = L"edTimeOutPeriod",
               .Hint = L"How long to wait for the answer of a time server.",
               .IncludedDurations = MakeDurations({durMilliseconds, durSeconds, durMinutes}),
               .QuickDurations = MakeDurations({durSeconds, durMinutes}),
               .Duration = durSeconds,
               .Value = 3,
               .OnChange = changed});

    SyncOptionsGroup = group(L"SyncOptionsGroup", L" Synchronization options ", 2);
    ApplyCustomOffsetCheck =
        new TCheckBoxEx(this, {.Parent = SyncOptionsGroup,
                               .Bounds = {du.X(GroupLeft), row(0) + du.Y(3), 0, 0},
                               .Caption = L"A&pply custom offset",
                               .Name = L"ApplyCustomOffsetCheck",
                               .Hint = L"Keep the clock this far from the time of the servers.",
                               .OnClick = [this](TObject *) { ApplyRules(); }});
    CustomOffsetEdit = new TBiasEditFrame(
        this,
        {.Parent = SyncOptionsGroup, .Bounds = {0, row(0), 0, 0}, .Name = L"CustomOffsetEdit"});
    chkShowAnim = new TCheckBoxEx(this, {.Parent = SyncOptionsGroup,
                                         .Bounds = {du.X(GroupLeft), row(1) + du.Y(3), 0, 0},
                                         .Caption = L"Show &animation during synchronization",
                                         .Name = L"chkShowAnim",
                                         .Hint = L"Animate the tray icon while a run goes on."});

    BackgroundGroup = group(L"BackgroundGroup", L" Background synchronization options ", 2);
    chkTSWarn30 = new TCheckBoxEx(this, {.Parent = BackgroundGroup,
                                         .Bounds = {du.X(GroupLeft), row(0) + du.Y(4), 0, 0},
                                         .Caption = L"&Warn if inaccuracy more than",
                                         .Name = L"chkTSWarn30",
                                         .Hint = L"Ask before a large correction of the clock.",
                                         .OnClick = [this](TObject *) { ApplyRules(); }});
    edWarnPeriod = new TEditTimeFrame(
        this, {.Parent = BackgroundGroup,
               .Bounds = {0, row(0), 0, 0},
               .Name = L"edWarnPeriod",
               .Hint = L"The inaccuracy above which a background run asks first.",
               .IncludedDurations = MakeDurations({durSeconds, durMinutes, durHours}),
               .QuickDurations = MakeDurations({durMinutes, durHours}),
               .Duration = durMinutes,
               .Value = 30});
    chkShowBalloon =
        new TCheckBoxEx(this, {.Parent = BackgroundGroup,
                               .Bounds = {du.X(GroupLeft), row(1) + du.Y(3), 0, 0},
                               .Caption = L"Show balloon t&ip on completion",
                               .Name = L"chkShowBalloon",
                               .Hint = L"Tell the result of a background run in a balloon tip.",
                               .OnClick = [this](TObject *) { ApplyRules(); }});
    btnBalMore = new TButton(this, {.Parent = BackgroundGroup,
                                    .Bounds = {0, row(1), du.X(TDialogLayout::ButtonWidth),
                                               du.Y(TDialogLayout::ButtonHeight)},
                                    .Caption = L"Mo&re...",
                                    .Name = L"btnBalMore",
                                    .Hint = L"When the balloon tip shows.",
                                    .OnClick = [](TObject *) { EditBalloonOptions(); }});
}

void TTimeSyncOptions::BuildLocalServerSheet() {
    const TDialogUnits du(*this);
    TDialogLayout layout(*LocalServerSheet, SheetContentWidth);
    chkWorkAsServer = new TCheckBoxEx(
        this, {.Parent = LocalServerSheet,
               .Bounds = layout.Row(TDialogLayout::CheckHeight),
               .Caption = L"&Work as a server in the local network ",
               .Name = L"chkWorkAsServer",
               .Hint = L"Answer DayTime requests of the computers of the local network.",
               .OnClick = [this](TObject *) {
                   if (Loading()) return;
                   if (FSyncCfg) FSyncCfg->ActAsServer = chkWorkAsServer->Checked();
                   ApplyRules();
               }});
    const TBounds port = layout.Row(TDialogLayout::EditHeight);
    lbServerPort = new TLabel(this, {.Parent = LocalServerSheet,
                                     .Bounds = {port.Left + du.X(Indent), port.Top + du.Y(3), 0, 0},
                                     .Caption = L"S&erver port:",
                                     .Name = L"lbServerPort"});
    edServerPort = new TEdit(this, {.Parent = LocalServerSheet,
                                    .Bounds = {0, port.Top, du.X(PortWidth), port.Height},
                                    .Name = L"edServerPort",
                                    .Hint = L"The port the server listens on (1 to 65535)."});
    const TBounds ips = layout.Row(TDialogLayout::EditHeight);
    lbAllowedIPs = new TLabel(this, {.Parent = LocalServerSheet,
                                     .Bounds = {ips.Left + du.X(Indent), ips.Top + du.Y(3), 0, 0},
                                     .Caption = L"&Allowed IP adresses:",
                                     .Name = L"lbAllowedIPs"});
    edAllowedIPs = new TEdit(
        this, {.Parent = LocalServerSheet,
               .Bounds = {ips.Left + du.X(80), ips.Top, ips.Width - du.X(80), ips.Height},
               .Name = L"edAllowedIPs",
               .Hint = L"Addresses that may ask, separated by commas; \"*\" stands for any "
                       L"number (192.168.*.*).",
               .Anchors = akLeft | akTop | akRight});
    const TBounds log = layout.Row(TDialogLayout::CheckHeight);
    chkLogSrvAccess = new TCheckBoxEx(this, {.Parent = LocalServerSheet,
                                             .Bounds = {log.Left + du.X(Indent), log.Top, 0, 0},
                                             .Caption = L"L&og server access",
                                             .Name = L"chkLogSrvAccess",
                                             .Hint = L"Write each request into the log."});
}

void TTimeSyncOptions::BuildLogSheet() {
    const TDialogUnits du(*this);
    TDialogLayout layout(*LogSheet, SheetContentWidth);
    auto changed = [this](TObject *) {
        if (!Loading()) StoreLive();
    };
    auto indent = [&](TBounds b, int units) {
        b.Left += du.X(units);
        b.Width -= du.X(units);
        return b;
    };
    chkCreateLog = new TCheckBoxEx(this, {.Parent = LogSheet,
                                          .Bounds = layout.Row(TDialogLayout::CheckHeight),
                                          .Caption = L"Crea&te log file",
                                          .Name = L"chkCreateLog",
                                          .Hint = L"Write the synchronizations into a log file.",
                                          .OnClick = changed});
    lbFileName = new TLabel(this, {.Parent = LogSheet,
                                   .Bounds = indent(layout.Row(TDialogLayout::LabelHeight), Indent),
                                   .Caption = L"Log file na&me:",
                                   .Name = L"lbFileName"});
    const TBounds file = indent(layout.Row(TDialogLayout::EditHeight), Indent);
    const int bw = du.X(TDialogLayout::ButtonWidth);
    edFileName =
        new TEdit(this, {.Parent = LogSheet,
                         .Bounds = {file.Left, file.Top,
                                    file.Width - bw - du.X(TDialogLayout::Spacing), file.Height},
                         .Name = L"edFileName",
                         .Hint = L"The log file; an existing file keeps its own lines.",
                         .Anchors = akLeft | akTop | akRight,
                         .OnChange = changed});
    btnBrowse = new TButton(this, {.Parent = LogSheet,
                                   .Bounds = {file.Left + file.Width - bw, file.Top, bw,
                                              du.Y(TDialogLayout::ButtonHeight)},
                                   .Caption = L"&Browse...",
                                   .Name = L"btnBrowse",
                                   .Hint = L"Choose the log file.",
                                   .Anchors = akTop | akRight,
                                   .OnClick = [this](TObject *) { BrowseLog(); }});
    const TBounds buttons = indent(layout.Row(TDialogLayout::ButtonHeight), Indent);
    btnViewLog =
        new TButton(this, {.Parent = LogSheet,
                           .Bounds = {buttons.Left, buttons.Top, bw + du.X(10), buttons.Height},
                           .Name = L"btnViewLog",
                           .Action = actViewLog});
    btnClearLog = new TButton(
        this, {.Parent = LogSheet,
               .Bounds = {btnViewLog->Left() + btnViewLog->Width() + du.X(TDialogLayout::Spacing),
                          buttons.Top, bw + du.X(10), buttons.Height},
               .Name = L"btnClearLog",
               .Action = actClearLog});
    layout.Skip(2);
    const TBounds older = indent(layout.Row(TDialogLayout::CheckHeight), Indent);
    chkDeleteOlderEntries =
        new TCheckBoxEx(this, {.Parent = LogSheet,
                               .Bounds = {older.Left, older.Top, 0, 0},
                               .Caption = L"&Delete older log entries",
                               .Name = L"chkDeleteOlderEntries",
                               .Hint = L"Keep the log short: its oldest lines go.",
                               .OnClick = changed});
    auto numberRow = [&](const wchar_t *labelName, const wchar_t *caption, TLabel *&label,
                         const wchar_t *editName, TNumericEdit *&edit, int16_t max,
                         const wchar_t *unitName, const wchar_t *unitCaption, TLabel *&unit) {
        const TBounds b = indent(layout.Row(TDialogLayout::EditHeight), 2 * Indent);
        label = new TLabel(this, {.Parent = LogSheet,
                                  .Bounds = {b.Left, b.Top + du.Y(3), 0, 0},
                                  .Caption = caption,
                                  .Name = labelName});
        edit = new TNumericEdit(this, {.Parent = LogSheet,
                                       .Bounds = {0, b.Top, du.X(NumberWidth), b.Height},
                                       .Name = editName,
                                       .MinValue = 1,
                                       .MaxValue = max,
                                       .Value = 1,
                                       .Wrap = false,
                                       .OnChange = changed});
        unit = new TLabel(this, {.Parent = LogSheet,
                                 .Bounds = {0, b.Top + du.Y(3), 0, 0},
                                 .Caption = unitCaption,
                                 .Name = unitName});
    };
    numberRow(L"lbFileSize", L"When &size is over than ", lbFileSize, L"neFileSize", neFileSize,
              32767, L"lbKb", L"Kb", lbKb);
    numberRow(L"lbDayCount", L"Entr&ies older than", lbDayCount, L"neDayCount", neDayCount, 365,
              L"lbDays", L"days", lbDays);
    const TBounds errors = indent(layout.Row(TDialogLayout::CheckHeight), Indent);
    chkWritrOnError = new TCheckBoxEx(this, {.Parent = LogSheet,
                                             .Bounds = {errors.Left, errors.Top, 0, 0},
                                             .Caption = L"Write &error messages only",
                                             .Name = L"chkWritrOnError",
                                             .Hint = L"Leave out the runs that went well.",
                                             .OnClick = changed});

    OpenDialog1 = new TOpenDialogEx(this);
    OpenDialog1->SetName(L"OpenDialog1");
}

void TTimeSyncOptions::Arrange() {
    // Controls beside a caption follow its translated width.
    const TDialogUnits du(*this);
    const int gap = du.X(TDialogLayout::Spacing);
    PlaceAfterCaption(lbEvery, edAdjustPeriod, du.X(1));
    PlaceAfterCaption(cbDialUp, btnDialupSettings, gap);
    PlaceAfterCaption(lbTimeOut, edTimeOutPeriod, gap);
    PlaceAfterCaption(ApplyCustomOffsetCheck, CustomOffsetEdit, gap);
    PlaceAfterCaption(chkTSWarn30, edWarnPeriod, gap);
    PlaceAfterCaption(chkShowBalloon, btnBalMore, gap);
    PlaceAfterCaption(cbUseProxy, btnProxySetup, gap);
    AlignLabelledColumn({{lbServerPort, edServerPort, false}, {lbAllowedIPs, edAllowedIPs}}, gap);
    AlignLabelledColumn(
        {{lbLocalServerHost, edLocalServerHost}, {lbLocalServerPort, edLocalServerPort, false}},
        gap);
    AlignLabelledColumn({{lbFileSize, neFileSize, false}, {lbDayCount, neDayCount, false}}, gap);
    PlaceAfterCaption(neFileSize, lbKb, gap);
    PlaceAfterCaption(neDayCount, lbDays, gap);
    // Buttons as wide as their captions need, never narrower than they are made.
    for (TButton *button : {btnProxySetup, btnDialupSettings, btnBalMore, btnBrowse, btnViewLog,
                            btnClearLog, btnCustomize, btnSync, btnTest}) {
        const int needed = CaptionExtent(button) + du.X(12);
        if (needed <= button->Width()) continue;
        const bool right = button->Anchors() & akRight;
        button->SetBounds(right ? button->Left() + button->Width() - needed : button->Left(),
                          button->Top(), needed, button->Height());
    }
    btnClearLog->SetLeft(btnViewLog->Left() + btnViewLog->Width() + gap);
    btnSync->SetLeft(btnTest->Left() - gap - btnSync->Width());
    edFileName->SetWidth(btnBrowse->Left() - gap - edFileName->Left());
}

// ---------------------------------------------------------------------------------------------
// Settings

TServerType TTimeSyncOptions::ServerType() const {
    const int index = cbServerType->ItemIndex();
    return index == 1 ? stDayTime : index == 2 ? stLocalServer : stSntp;
}

void TTimeSyncOptions::LoadSettings(TSyncCfg &syncCfg, TAdvancedCfg &advancedCfg) {
    FLoading = true;
    struct TDone {
        bool &Flag;
        ~TDone() { Flag = false; }
    } done{FLoading};
    FSyncCfg = &syncCfg;
    FAdvancedCfg = &advancedCfg;
    TimeServersFrame1->Init();

    cbServerType->SetItemIndex(ServerTypeOf(syncCfg.UseLocalServer, syncCfg.UseSntp));
    cbUseProxy->SetChecked(syncCfg.UseProxy);
    edLocalServerHost->SetText(syncCfg.LocalServerHost());
    edLocalServerPort->SetText(IntToStr(syncCfg.LocalServerPort));

    chkTSAuto->SetChecked(syncCfg.AutoAdjust);
    edAdjustPeriod->SetDuration(syncCfg.AutoAdjustPeriodUnit);
    edAdjustPeriod->SetValue(syncCfg.AutoAdjustPeriod);
    chkTSOnce->SetChecked(syncCfg.OnceADay);
    chkAdjustAtStartup->SetChecked(syncCfg.AdjustOnStartup);
    cbDialUp->SetChecked(syncCfg.CheckDialup);

    edTimeOutPeriod->SetDuration(advancedCfg.TimeOutDuration);
    edTimeOutPeriod->SetValue(advancedCfg.TimeOut);
    const int offset = OffsetEditorMinutes(syncCfg.CustomClockOffset);
    ApplyCustomOffsetCheck->SetChecked(offset != 0);
    CustomOffsetEdit->SetMinutes(offset);
    chkShowAnim->SetChecked(syncCfg.ShowAnimation);
    chkTSWarn30->SetChecked(syncCfg.WarnOnLargeInaccuracy);
    edWarnPeriod->SetDuration(syncCfg.WarnThresholdUnit);
    edWarnPeriod->SetValue(syncCfg.WarnThreshold);
    chkShowBalloon->SetChecked(syncCfg.ShowBalloon);

    chkWorkAsServer->SetChecked(syncCfg.ActAsServer);
    edServerPort->SetText(IntToStr(syncCfg.ServerPort));
    edAllowedIPs->SetText(syncCfg.AllowedIPs);
    chkLogSrvAccess->SetChecked(syncCfg.LogServerAccess);

    chkCreateLog->SetChecked(advancedCfg.CreateLog);
    edFileName->SetText(advancedCfg.LogFileName);
    chkDeleteOlderEntries->SetChecked(advancedCfg.DeleteOlderEntries);
    neFileSize->SetValue(advancedCfg.MaxFileSize);
    neDayCount->SetValue(advancedCfg.MaxEntriesAge);
    chkWritrOnError->SetChecked(advancedCfg.WriteOnErrorOnly);

    FLoading = false;
    ApplyRules();
}

void TTimeSyncOptions::StoreLiveSettings(TSyncCfg &syncCfg, TAdvancedCfg &advancedCfg) {
    if (Loading()) return;
    const TServerType type = ServerType();
    syncCfg.UseProxy = cbUseProxy->Checked();
    syncCfg.UseSntp = type == stSntp;
    syncCfg.UseLocalServer = type == stLocalServer;
    syncCfg.SetLocalServerHost(edLocalServerHost->Text());
    syncCfg.LocalServerPort = PortOrDefault(edLocalServerPort->Text(), DefaultDayTimePort);
    syncCfg.CheckDialup = cbDialUp->Checked();
    advancedCfg.CreateLog = chkCreateLog->Checked();
    advancedCfg.LogFileName = edFileName->Text();
    advancedCfg.DeleteOlderEntries = chkDeleteOlderEntries->Checked();
    advancedCfg.MaxFileSize = neFileSize->Value();
    advancedCfg.MaxEntriesAge = neDayCount->Value();
    advancedCfg.WriteOnErrorOnly = chkWritrOnError->Checked();
    advancedCfg.TimeOut = edTimeOutPeriod->Value();
    advancedCfg.TimeOutDuration = edTimeOutPeriod->Duration();
}

void TTimeSyncOptions::StoreSettings(TSyncCfg &syncCfg, TAdvancedCfg &advancedCfg) {
    syncCfg.AutoAdjust = chkTSAuto->Checked();
    syncCfg.AdjustOnStartup = chkAdjustAtStartup->Checked();
    syncCfg.AutoAdjustPeriod = edAdjustPeriod->Value();
    syncCfg.AutoAdjustPeriodUnit = edAdjustPeriod->Duration();
    syncCfg.WarnOnLargeInaccuracy = chkTSWarn30->Checked();
    syncCfg.WarnThreshold = edWarnPeriod->Value();
    syncCfg.WarnThresholdUnit = edWarnPeriod->Duration();
    syncCfg.CustomClockOffset =
        AcceptedCustomOffset(ApplyCustomOffsetCheck->Checked(), CustomOffsetEdit->GetMinutes());
    syncCfg.OnceADay = chkTSOnce->Checked();
    syncCfg.ShowBalloon = chkShowBalloon->Checked();
    syncCfg.ServerPort = PortOrDefault(edServerPort->Text(), DefaultDayTimePort);
    syncCfg.ActAsServer = chkWorkAsServer->Checked();
    syncCfg.AllowedIPs = edAllowedIPs->Text();
    syncCfg.LogServerAccess = chkLogSrvAccess->Checked();
    StoreLiveSettings(syncCfg, advancedCfg);
    syncCfg.ShowAnimation = chkShowAnim->Checked();
}

void TTimeSyncOptions::StoreLive() {
    if (FSyncCfg && FAdvancedCfg) StoreLiveSettings(*FSyncCfg, *FAdvancedCfg);
    ApplyRules();
}

void TTimeSyncOptions::ServerTypeRule() {
    if (Loading()) return;
    StoreLive();
}

void TTimeSyncOptions::LocalServerEdited() {
    if (Loading() || !FSyncCfg || !FSyncCfg->UseLocalServer) return;
    FSyncCfg->SetLocalServerHost(edLocalServerHost->Text());
    FSyncCfg->LocalServerPort = PortOrDefault(edLocalServerPort->Text(), DefaultDayTimePort);
}

void TTimeSyncOptions::ApplyRules() {
    if (Loading()) return;
    TTimeSyncChoices choices;
    choices.ServerType = ServerType();
    choices.UseProxy = cbUseProxy->Checked();
    choices.AutoAdjust = chkTSAuto->Checked();
    choices.OnceADay = chkTSOnce->Checked();
    choices.CheckDialup = cbDialUp->Checked();
    choices.ApplyOffset = ApplyCustomOffsetCheck->Checked();
    choices.Warn = chkTSWarn30->Checked();
    choices.ShowBalloon = chkShowBalloon->Checked();
    choices.WorkAsServer = chkWorkAsServer->Checked();
    choices.CreateLog = chkCreateLog->Checked();
    choices.DeleteOlderEntries = chkDeleteOlderEntries->Checked();
    const TTimeSyncControlStates s = TimeSyncControlStates(choices);

    InetServersList->SetVisible(s.ServerList);
    LocalServerSettings->SetVisible(!s.ServerList);
    cbUseProxy->SetEnabled(s.UseProxy);
    btnProxySetup->SetEnabled(s.ProxySetup);

    EnableControlWithColor(edAdjustPeriod, s.AdjustPeriod);
    for (TWinControl *c :
         {static_cast<TWinControl *>(chkTSOnce), static_cast<TWinControl *>(lbEvery),
          static_cast<TWinControl *>(chkAdjustAtStartup)})
        c->SetEnabled(s.AutoAdjustOptions);
    cbDialUp->SetEnabled(s.DialUp);
    btnDialupSettings->SetEnabled(s.DialupSettings);

    CustomOffsetEdit->SetVisible(s.OffsetEditor);
    EnableControlWithColor(edWarnPeriod, s.WarnPeriod);
    btnBalMore->SetEnabled(s.BalloonMore);

    for (TWinControl *c :
         {static_cast<TWinControl *>(lbServerPort), static_cast<TWinControl *>(lbAllowedIPs),
          static_cast<TWinControl *>(chkLogSrvAccess)})
        c->SetEnabled(s.LocalServer);
    EnableControlWithColor(edServerPort, s.LocalServer);
    EnableControlWithColor(edAllowedIPs, s.LocalServer);

    for (TWinControl *c :
         {static_cast<TWinControl *>(lbFileName), static_cast<TWinControl *>(btnBrowse),
          static_cast<TWinControl *>(chkDeleteOlderEntries),
          static_cast<TWinControl *>(chkWritrOnError)})
        c->SetEnabled(s.LogFile);
    EnableControlWithColor(edFileName, s.LogFile);
    for (TWinControl *c :
         {static_cast<TWinControl *>(lbFileSize), static_cast<TWinControl *>(lbKb),
          static_cast<TWinControl *>(lbDayCount), static_cast<TWinControl *>(lbDays)})
        c->SetEnabled(s.LogLimits);
    EnableControlWithColor(neFileSize, s.LogLimits);
    EnableControlWithColor(neDayCount, s.LogLimits);
}

// ---------------------------------------------------------------------------------------------
// Hooks of the options dialog

void TTimeSyncOptions::PageShown() {
    // The commands show their state from the first paint, not only after the next idle time.
    ActionList1->UpdateActions();
}

void TTimeSyncOptions::BackupOptions() {
    if (SyncCfg) FSyncBackup->Assign(SyncCfg);
    if (AdvancedCfg) FAdvancedBackup->Assign(AdvancedCfg);
}

void TTimeSyncOptions::LoadOptions() {
    if (SyncCfg && AdvancedCfg) LoadSettings(*SyncCfg, *AdvancedCfg);
}

void TTimeSyncOptions::SaveOptions() {
    if (!FSyncCfg || !FAdvancedCfg) return;
    StoreSettings(*FSyncCfg, *FAdvancedCfg);
    ScheduleAutoSyncNow();
}

void TTimeSyncOptions::RestoreOptions() {
    if (SyncCfg) {
        SyncCfg->Assign(FSyncBackup.get());
        // The master list may have lost servers meanwhile.
        SyncCfg->RefreshActiveServers();
    }
    if (AdvancedCfg) AdvancedCfg->Assign(FAdvancedBackup.get());
}

std::wstring TTimeSyncOptions::GetHelpTopic() {
    if (TTabSheet *sheet = PageControl1->ActivePage(); sheet && !sheet->Hint().empty())
        return sheet->Hint();
    return TOptionsPageFrame::GetHelpTopic();
}

bool TTimeSyncOptions::CanCloseDialog(int modalResult, bool &showThisPage) {
    if (modalResult != mrOk) return true;
    struct TCheck {
        TTabSheet *Sheet;
        TEdit *Edit;
        std::wstring Error;
    };
    std::vector<TCheck> checks;
    if (ServerType() == stLocalServer) {
        checks.push_back(
            {ServersSheet, edLocalServerHost, HostInputError(edLocalServerHost->Text())});
        checks.push_back(
            {ServersSheet, edLocalServerPort, PortInputError(edLocalServerPort->Text())});
    }
    if (chkWorkAsServer->Checked())
        checks.push_back({LocalServerSheet, edServerPort, PortInputError(edServerPort->Text())});
    for (const TCheck &check : checks) {
        if (check.Error.empty()) continue;
        PageControl1->SetActivePage(check.Sheet);
        showThisPage = true;
        ShowWarning(check.Error);
        if (TCustomForm *form = GetParentForm(this)) form->SetActiveControl(check.Edit);
        check.Edit->SelectAll();
        return false;
    }
    return true;
}

// ---------------------------------------------------------------------------------------------
// The log file

void TTimeSyncOptions::BrowseLog() {
    const std::wstring current = Trim(edFileName->Text());
    const std::wstring folder = ExtractFolder(current);
    OpenDialog1->Filter = GetLocalizedText(LogFilesFilterText);
    OpenDialog1->DefaultExt = L".txt";
    OpenDialog1->Options = OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_ENABLESIZING;
    OpenDialog1->InitialDir = folder.empty() ? GetProgramFolder(false) : folder;
    OpenDialog1->FileName = current.empty() ? std::wstring() : current.substr(folder.size());
    if (!OpenDialog1->FileName.empty() && OpenDialog1->FileName[0] == L'\\')
        OpenDialog1->FileName.erase(0, 1);
    if (OpenDialog1->Execute()) edFileName->SetText(OpenDialog1->FileName);
}

void TTimeSyncOptions::ViewLog() {
    const std::wstring name = Trim(edFileName->Text());
    if (IsLogFileMissing(name))
        ShowInformationEx(GetLocalizedText(LogIsEmptyText), 0);
    else
        OpenInNotepad(name, SW_SHOWNORMAL);
}

void TTimeSyncOptions::ClearLog() {
    const std::wstring name = edFileName->Text();
    if (!FileExists(name)) return;
    if (AskYesNoOnce(GetLocalizedText(ConfirmClearLogText), L"")) DeleteLogFile(name);
}
