// The "Servers" sheet of the "Exact time" page: the time server type, the Internet servers'
// list with the proxy, or the host and port of the one local server; and the commands that
// synchronize or test from here.
#pragma once

#include "app/TimeSyncSheet.h"

class TButton;
class TCheckBoxEx;
class TLabel;
class TMyPopupMenu;
class TPanel;
class TRadioGroupEx;
class TTimeServersFrameNew;

class TTimeSyncServersSheet : public TTimeSyncSheet {
public:
    explicit TTimeSyncServersSheet(TTimeSyncOptions &page);

    void Load(const TSyncCfg &syncCfg, const TAdvancedCfg &advancedCfg) override;
    void StoreLive(TSyncCfg &syncCfg, TAdvancedCfg &advancedCfg) override;
    void ReadChoices(TTimeSyncChoices &choices) const override;
    void ApplyStates(const TTimeSyncControlStates &states) override;
    void Arrange() override;
    // The local server's host and port, when it is the server in use.
    TRefusedEntry RefusedEntry() const override;

    TServerType ServerType() const;

    TAction *actSync, *actTest, *actCustomize;
    TRadioGroupEx *cbServerType;
    TPanel *InetServersList, *LocalServerSettings;
    TLabel *lbServersList;
    TTimeServersFrameNew *TimeServersFrame1;
    TCheckBoxEx *cbUseProxy;
    TButton *btnProxySetup, *btnCustomize, *btnSync, *btnTest;
    TLabel *lbLocalServerHost, *lbLocalServerPort;
    TEdit *edLocalServerHost, *edLocalServerPort;
    TMyPopupMenu *ServersPopup;

private:
    void BuildActions();
    // The host and port follow the edits at once while the local server is the one in use.
    void LocalServerEdited();
};
