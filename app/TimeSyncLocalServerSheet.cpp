/*
 * Builds the sheet of the program's local server: an on/off check box, the port, the allowed
 * addresses and access logging. Load and Store move these fields between the controls and
 * TSyncCfg. The on/off box also writes itself into the live config at each click. ApplyStates
 * enables every dependent control from the single LocalServer flag, and RefusedEntry lets the
 * caller reject the port text only while the server is on.
 */
#include "TimeSyncLocalServerSheet.h"

#include "app/ConnectionInput.h"
#include "app/DialogArrange.h"
#include "app/TimeSyncOptions.h"
#include "classlib/Edits.h"
#include "classlib/PageControl.h"
#include "classlib/StdCtrls.h"
#include "classlib/SysUtils.h"
#include "controls/CheckBoxEx.h"
#include "controls/ControlFunctions.h"
#include "timesync/OrvCfg.h"

using namespace TimeSyncLayout;

TTimeSyncLocalServerSheet::TTimeSyncLocalServerSheet(TTimeSyncOptions &page)
    : TTimeSyncSheet(page, L"LocalServerSheet", L"Lo&cal server",
                     L"!App.Dialogs.Options.TimeSync.LocalServer") {
    const TDialogUnits du(Page);
    TDialogLayout layout(*Tab, SheetContentWidth);
    chkWorkAsServer = new TCheckBoxEx(
        &Page, {.Parent = Tab,
                .Bounds = layout.Row(TDialogLayout::CheckHeight),
                .Caption = L"&Work as a server in the local network ",
                .Name = L"chkWorkAsServer",
                .Hint = L"Answer DayTime requests of the computers of the local network.",
                .OnClick = [this](TObject *) {
                    // Load sets this check box, which fires this handler. Returning while loading
                    // keeps that from writing the value back or calling RulesChanged.
                    if (Loading()) return;
                    // When there is a live config, it gets the new state at once rather than
                    // waiting for Store.
                    if (TSyncCfg *sync = LiveSync()) sync->ActAsServer = chkWorkAsServer->Checked();
                    RulesChanged();
                }});
    const TBounds port = layout.Row(TDialogLayout::EditHeight);
    lbServerPort =
        new TLabel(&Page, {.Parent = Tab,
                           .Bounds = {port.Left + du.X(Indent), port.Top + du.Y(3), 0, 0},
                           .Caption = L"S&erver port:",
                           .Name = L"lbServerPort"});
    edServerPort = new TEdit(&Page, {.Parent = Tab,
                                     .Bounds = {0, port.Top, du.X(PortWidth), port.Height},
                                     .Name = L"edServerPort",
                                     .Hint = L"The port the server listens on (1 to 65535)."});
    const TBounds ips = layout.Row(TDialogLayout::EditHeight);
    lbAllowedIPs = new TLabel(&Page, {.Parent = Tab,
                                      .Bounds = {ips.Left + du.X(Indent), ips.Top + du.Y(3), 0, 0},
                                      .Caption = L"&Allowed IP adresses:",
                                      .Name = L"lbAllowedIPs"});
    // Starts at a fixed 80-unit column and stretches to the row's right edge; Arrange aligns it
    // with the port edit afterwards.
    edAllowedIPs = new TEdit(
        &Page, {.Parent = Tab,
                .Bounds = {ips.Left + du.X(80), ips.Top, ips.Width - du.X(80), ips.Height},
                .Name = L"edAllowedIPs",
                .Hint = L"Addresses that may ask, separated by commas; \"*\" stands for any "
                        L"number (192.168.*.*).",
                .Anchors = akLeft | akTop | akRight});
    const TBounds log = layout.Row(TDialogLayout::CheckHeight);
    chkLogSrvAccess = new TCheckBoxEx(&Page, {.Parent = Tab,
                                              .Bounds = {log.Left + du.X(Indent), log.Top, 0, 0},
                                              .Caption = L"L&og server access",
                                              .Name = L"chkLogSrvAccess",
                                              .Hint = L"Write each request into the log."});
}

void TTimeSyncLocalServerSheet::Load(const TSyncCfg &syncCfg, const TAdvancedCfg &) {
    chkWorkAsServer->SetChecked(syncCfg.ActAsServer);
    // The stored port number is shown as decimal text.
    edServerPort->SetText(IntToStr(syncCfg.ServerPort));
    edAllowedIPs->SetText(syncCfg.AllowedIPs);
    chkLogSrvAccess->SetChecked(syncCfg.LogServerAccess);
}

void TTimeSyncLocalServerSheet::Store(TSyncCfg &syncCfg, TAdvancedCfg &) {
    // Text that PortOrDefault does not accept becomes DefaultDayTimePort.
    syncCfg.ServerPort = PortOrDefault(edServerPort->Text(), DefaultDayTimePort);
    syncCfg.ActAsServer = chkWorkAsServer->Checked();
    syncCfg.AllowedIPs = edAllowedIPs->Text();
    syncCfg.LogServerAccess = chkLogSrvAccess->Checked();
}

void TTimeSyncLocalServerSheet::ReadChoices(TTimeSyncChoices &choices) const {
    choices.WorkAsServer = chkWorkAsServer->Checked();
}

// The on/off check box itself is never disabled here, so the server can always be switched back
// on.
void TTimeSyncLocalServerSheet::ApplyStates(const TTimeSyncControlStates &s) {
    for (TWinControl *c :
         {static_cast<TWinControl *>(lbServerPort), static_cast<TWinControl *>(lbAllowedIPs),
          static_cast<TWinControl *>(chkLogSrvAccess)})
        c->SetEnabled(s.LocalServer);
    EnableControlWithColor(edServerPort, s.LocalServer);
    EnableControlWithColor(edAllowedIPs, s.LocalServer);
}

void TTimeSyncLocalServerSheet::Arrange() {
    const TDialogUnits du(Page);
    // Lines up the port and address edits after their labels, spaced by Spacing.
    AlignLabelledColumn({{lbServerPort, edServerPort, false}, {lbAllowedIPs, edAllowedIPs}},
                        du.X(TDialogLayout::Spacing));
}

TRefusedEntry TTimeSyncLocalServerSheet::RefusedEntry() const {
    // Returns an empty result when the server is off, so the port text is never refused while the
    // server is unused. Otherwise the port edit is paired with the result of PortInputError for
    // its text.
    if (!chkWorkAsServer->Checked()) return {};
    return {edServerPort, PortInputError(edServerPort->Text())};
}
