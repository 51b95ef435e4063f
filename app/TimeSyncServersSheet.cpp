/*
 * Builds the Servers tab. A radio group for the server type sits at the top. Below it are two
 * panels with the same bounds, one holding the Internet servers' list with its proxy row and one
 * holding the local server's host and port; ApplyStates shows one and hides the other. Test and
 * Synchronize are anchored at the bottom. A change of server type or proxy flag reaches the live
 * settings through Changed, while the host and port follow every keystroke only when the live
 * settings already use the local server. Three actions in the page's action list drive the buttons
 * and the list's popup menu. Arrange fits the buttons to their translated captions and lifts the
 * proxy row when it no longer fits beside Customize.
 */
#include "TimeSyncServersSheet.h"

#include "app/ActiveServerLists.h"
#include "app/ConnectionInput.h"
#include "app/DialogArrange.h"
#include "app/ProxySetupDialog.h"
#include "app/SyncCommands.h"
#include "app/TimeSyncOptions.h"
#include "app/TsListView.h"
#include "classlib/ActnList.h"
#include "classlib/Edits.h"
#include "classlib/ExtCtrls.h"
#include "classlib/Menus.h"
#include "classlib/PageControl.h"
#include "classlib/StdCtrls.h"
#include "classlib/SysUtils.h"
#include "controls/CheckBoxEx.h"
#include "controls/MenusEx.h"
#include "controls/RadioGroupEx.h"
#include "timesync/OrvCfg.h"

using namespace TimeSyncLayout;

TTimeSyncServersSheet::TTimeSyncServersSheet(TTimeSyncOptions &page)
    : TTimeSyncSheet(page, L"ServersSheet", L"Ser&vers", L"!App.Dialogs.Options.TimeSync.Servers") {
    // The actions must exist first, because the buttons and popup items created below are bound to
    // actSync, actTest and actCustomize.
    BuildActions();
    const TDialogUnits du(Page);
    TDialogLayout layout(*Tab, SheetContentWidth);
    // The group's height is GroupTop plus three rows of 11 plus 3 dialog units. The items are
    // listed in the order of the TServerType values 0, 1 and 2, which Load relies on when it sets
    // ItemIndex straight from ServerTypeOf.
    cbServerType =
        new TRadioGroupEx(&Page, {.Parent = Tab,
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
                                      // Clicks caused by Load are ignored. Changed writes UseSntp
                                      // and UseLocalServer before the frame refreshes its active
                                      // servers, so the refresh sees the new type.
                                      if (Loading()) return;
                                      Changed();
                                      TimeServersFrame1->ShowActiveServers();
                                  }});

    // The Internet servers' list or the local server's address fill the middle; the
    // synchronization buttons stay at the bottom.
    const int mx = du.X(TDialogLayout::Margin), my = du.Y(TDialogLayout::Margin);
    const int bh = du.Y(TDialogLayout::ButtonHeight), bw = du.X(TDialogLayout::ButtonWidth + 10);
    const int spacing = du.Y(TDialogLayout::Spacing);
    const int sheetW = Tab->ClientWidth(), sheetH = Tab->ClientHeight();
    // The middle area runs from just below the radio group to one spacing above the buttons. For
    // example, with sheetH 300, my 7 and bh 23, buttonsTop is 270; a group ending at 120 with
    // spacing 6 gives middle.Top 126 and middleH 270 − 6 − 126 = 138.
    const int buttonsTop = sheetH - my - bh;
    const TBounds middle{mx, cbServerType->Top() + cbServerType->Height() + spacing,
                         sheetW - 2 * mx, 0};
    const int middleH = buttonsTop - spacing - middle.Top;
    const unsigned allSides = akLeft | akTop | akRight | akBottom;
    InetServersList = new TPanel(&Page, {.Parent = Tab,
                                         .Bounds = {middle.Left, middle.Top, middle.Width, middleH},
                                         .Name = L"InetServersList",
                                         .Anchors = allSides,
                                         .BevelOuter = bvNone});
    LocalServerSettings =
        new TPanel(&Page, {.Parent = Tab,
                           .Bounds = {middle.Left, middle.Top, middle.Width, middleH},
                           .Name = L"LocalServerSettings",
                           .Anchors = allSides,
                           .Visible = false,
                           .BevelOuter = bvNone});
    btnTest = new TButton(&Page, {.Parent = Tab,
                                  .Bounds = {sheetW - mx - bw, buttonsTop, bw, bh},
                                  .Name = L"btnTest",
                                  .Anchors = akRight | akBottom,
                                  .Action = actTest});
    // Synchronize sits one spacing to the left of Test; Arrange sets this again after the buttons
    // are widened.
    btnSync = new TButton(
        &Page, {.Parent = Tab,
                .Bounds = {btnTest->Left() - du.X(TDialogLayout::Spacing) - bw, buttonsTop, bw, bh},
                .Name = L"btnSync",
                .Anchors = akRight | akBottom,
                .Action = actSync});

    const int panelW = InetServersList->Width(), panelH = InetServersList->Height();
    const int labelH = du.Y(TDialogLayout::LabelHeight);
    lbServersList = new TLabel(&Page, {.Parent = InetServersList,
                                       .Bounds = {0, 0, 0, 0},
                                       .Caption = L"Synchronize time with these time servers:",
                                       .Name = L"lbServersList"});
    // The proxy row takes the bottom of the panel. The list fills the space from 2 dialog units
    // under the label down to one spacing above that row.
    const int rowTop = panelH - bh;
    TimeServersFrame1 = new TTimeServersFrameNew(&Page);
    TimeServersFrame1->SetName(L"TimeServersFrame1");
    TimeServersFrame1->SetBounds(0, labelH + du.Y(2), panelW, rowTop - spacing - labelH - du.Y(2));
    TimeServersFrame1->SetParent(InetServersList);
    TimeServersFrame1->SetAnchors(allSides);
    // The check box sits 2 dialog units lower than the button it shares the row with.
    cbUseProxy = new TCheckBoxEx(&Page, {.Parent = InetServersList,
                                         .Bounds = {0, rowTop + du.Y(2), 0, 0},
                                         .Caption = L"Use pro&xy server ",
                                         .Name = L"cbUseProxy",
                                         .Hint = L"Connect to the time servers through a proxy.",
                                         .Anchors = akLeft | akBottom,
                                         .OnClick = [this](TObject *) { Changed(); }});
    btnProxySetup =
        new TButton(&Page, {.Parent = InetServersList,
                            .Bounds = {0, rowTop, du.X(TDialogLayout::ButtonWidth + 20), bh},
                            .Caption = L"Prox&y settings...",
                            .Name = L"btnProxySetup",
                            .Hint = L"Set up the proxy servers of both protocols.",
                            .Anchors = akLeft | akBottom,
                            .OnClick = [this](TObject *) {
                                // The proxy dialog needs live settings, so the button does nothing
                                // before the first load. The flag passed is whether DayTime is the
                                // selected type.
                                if (TSyncCfg *sync = LiveSync())
                                    EditProxySettings(*sync, ServerType() == stDayTime);
                            }});
    btnCustomize = new TButton(&Page, {.Parent = InetServersList,
                                       .Bounds = {panelW - bw, rowTop, bw, bh},
                                       .Name = L"btnCustomize",
                                       .Anchors = akRight | akBottom,
                                       .Action = actCustomize});

    ServersPopup = new TMyPopupMenu(&Page);
    ServersPopup->SetName(L"ServersPopup");
    ServersPopup->SetHelpContextEx(L"!App.Dialogs.Options.TimeSync.Servers");
    // The null entry becomes a separator, so Customize stands apart from Test and Synchronize.
    for (TAction *a : {actCustomize, static_cast<TAction *>(nullptr), actTest, actSync}) {
        auto *item = new TMenuItem(&Page);
        if (a)
            item->SetAction(a);
        else
            item->SetCaption(L"-");
        ServersPopup->Items()->Add(item);
    }
    TimeServersFrame1->TsListView1->ListViewEx1->SetPopupMenu(ServersPopup);

    // The host edit starts 50 dialog units in and runs to the panel's right edge; the port edit
    // starts at the same column.
    const int hostW = panelW - du.X(50);
    lbLocalServerHost = new TLabel(&Page, {.Parent = LocalServerSettings,
                                           .Bounds = {0, du.Y(3), 0, 0},
                                           .Caption = L"H&ost:",
                                           .Name = L"lbLocalServerHost"});
    edLocalServerHost =
        new TEdit(&Page, {.Parent = LocalServerSettings,
                          .Bounds = {du.X(50), 0, hostW, du.Y(TDialogLayout::EditHeight)},
                          .Name = L"edLocalServerHost",
                          .Hint = L"The host name or address of the time server.",
                          .Anchors = akLeft | akTop | akRight,
                          .OnChange = [this](TObject *) { LocalServerEdited(); }});
    lbLocalServerPort = new TLabel(&Page, {.Parent = LocalServerSettings,
                                           .Bounds = {0, du.Y(RowStep + 3), 0, 0},
                                           .Caption = L"&Port:",
                                           .Name = L"lbLocalServerPort"});
    edLocalServerPort = new TEdit(
        &Page,
        {.Parent = LocalServerSettings,
         .Bounds = {du.X(50), du.Y(RowStep), du.X(PortWidth), du.Y(TDialogLayout::EditHeight)},
         .Name = L"edLocalServerPort",
         .Hint = L"The DayTime port of the time server (1 to 65535).",
         .OnChange = [this](TObject *) { LocalServerEdited(); }});
}

void TTimeSyncServersSheet::BuildActions() {
    // Each action is enabled only while this sheet's tab is active.
    auto onThisSheet = [this] { return Page.PageControl1->ActivePage() == Tab; };
    actSync = AddAction(
        L"actSync", L"&Synchronize...", L"Synchronize the clock with the time servers now.",
        [this, onThisSheet] {
            TCustomForm *form = GetParentForm(&Page);
            // Synchronize also needs the dialog's form to be visible, or no form at all, and
            // CanSynchronizeNow.
            return (!form || form->Visible()) && onThisSheet() && CanSynchronizeNow();
        },
        [] { StartManualSync(); });
    actTest = AddAction(
        L"actTest", L"T&est...", L"Test the response time of the time servers.",
        [this, onThisSheet] {
            if (!onThisSheet()) return false;
            // With the local server selected, Test needs the live settings to hold a host;
            // otherwise it needs the list to have servers.
            if (ServerType() == stLocalServer)
                return LiveSync() && LiveSync()->HasLocalServerHost();
            return TimeServersFrame1->HasServers();
        },
        [this] { TimeServersFrame1->TestServers(); });
    actCustomize = AddAction(
        L"actCustomize", L"Customi&ze...",
        L"Choose the time servers used for synchronization and edit the list of time servers.",
        [] { return SyncCfg != nullptr; }, [this] { TimeServersFrame1->Customize(); });
}

TServerType TTimeSyncServersSheet::ServerType() const {
    const int index = cbServerType->ItemIndex();
    // Any index other than 1 or 2, including -1 when nothing is selected, counts as SNTP.
    return index == 1 ? stDayTime : index == 2 ? stLocalServer : stSntp;
}

void TTimeSyncServersSheet::Load(const TSyncCfg &syncCfg, const TAdvancedCfg &) {
    // The frame is initialized before any control is set, since the radio group's handler
    // refreshes it; during loading that handler returns early.
    TimeServersFrame1->Init();
    cbServerType->SetItemIndex(ServerTypeOf(syncCfg.UseLocalServer, syncCfg.UseSntp));
    cbUseProxy->SetChecked(syncCfg.UseProxy);
    edLocalServerHost->SetText(syncCfg.LocalServerHost());
    edLocalServerPort->SetText(IntToStr(syncCfg.LocalServerPort));
}

void TTimeSyncServersSheet::StoreLive(TSyncCfg &syncCfg, TAdvancedCfg &) {
    const TServerType type = ServerType();
    syncCfg.UseProxy = cbUseProxy->Checked();
    syncCfg.UseSntp = type == stSntp;
    syncCfg.UseLocalServer = type == stLocalServer;
    syncCfg.SetLocalServerHost(edLocalServerHost->Text());
    // Text that is no port gives DefaultDayTimePort, 13. UseSntp is false for both DayTime and the
    // local server.
    syncCfg.LocalServerPort = PortOrDefault(edLocalServerPort->Text(), DefaultDayTimePort);
}

void TTimeSyncServersSheet::LocalServerEdited() {
    TSyncCfg *sync = LiveSync();
    // Edits are skipped while loading, before the first load, and while the live settings use
    // Internet servers. Switching to the local server writes the host and port anyway through
    // StoreLive.
    if (Loading() || !sync || !sync->UseLocalServer) return;
    sync->SetLocalServerHost(edLocalServerHost->Text());
    sync->LocalServerPort = PortOrDefault(edLocalServerPort->Text(), DefaultDayTimePort);
}

void TTimeSyncServersSheet::ReadChoices(TTimeSyncChoices &choices) const {
    choices.ServerType = ServerType();
    choices.UseProxy = cbUseProxy->Checked();
}

void TTimeSyncServersSheet::ApplyStates(const TTimeSyncControlStates &s) {
    // The two panels share bounds, so exactly one of them is visible.
    InetServersList->SetVisible(s.ServerList);
    LocalServerSettings->SetVisible(!s.ServerList);
    cbUseProxy->SetEnabled(s.UseProxy);
    btnProxySetup->SetEnabled(s.ProxySetup);
}

void TTimeSyncServersSheet::Arrange() {
    const TDialogUnits du(Page);
    const int gap = du.X(TDialogLayout::Spacing);
    AlignLabelledColumn(
        {{lbLocalServerHost, edLocalServerHost}, {lbLocalServerPort, edLocalServerPort, false}},
        gap);
    // Buttons only grow. Test keeps its right edge, so Synchronize is placed again one gap to its
    // left.
    FitToCaptions({btnProxySetup, btnCustomize, btnSync, btnTest});
    btnSync->SetLeft(btnTest->Left() - gap - btnSync->Width());
    // The proxy's box and button share the bottom row of the list with Customize while they
    // fit beside it; otherwise they take a row of their own above it, and the list gives it.
    // The button's own height: scaled from its design, it can be a pixel off the dialog units of
    // the scaled font.
    const int bh = btnProxySetup->Height(), spacing = du.Y(TDialogLayout::Spacing);
    const int bottomRow = InetServersList->ClientHeight() - bh;
    // The first pass tries the bottom row. If the end of the check box and button plus one gap
    // passes Customize's left edge, the second pass lifts them one button height plus spacing and
    // shortens the list to match. For example, bottomRow 150 with bh 23 and spacing 6 moves the
    // row to 121. After the second pass the loop ends either way.
    for (int proxyRow : {bottomRow, bottomRow - bh - spacing}) {
        btnProxySetup->SetTop(proxyRow);
        cbUseProxy->SetTop(proxyRow + du.Y(2));
        TimeServersFrame1->SetHeight(proxyRow - spacing - TimeServersFrame1->Top());
        if (PlaceAfterCaption(cbUseProxy, btnProxySetup, gap) + gap <= btnCustomize->Left()) break;
    }
}

TRefusedEntry TTimeSyncServersSheet::RefusedEntry() const {
    // Only the local server's entries are checked. The host is tested before the port, so a bad
    // port is reported only once the host passes.
    if (ServerType() != stLocalServer) return {};
    if (std::wstring error = HostInputError(edLocalServerHost->Text()); !error.empty())
        return {edLocalServerHost, error};
    if (std::wstring error = PortInputError(edLocalServerPort->Text()); !error.empty())
        return {edLocalServerPort, error};
    return {};
}
