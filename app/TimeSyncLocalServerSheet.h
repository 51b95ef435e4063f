// The "Local server" sheet of the "Exact time" page: the program's own DayTime server for the
// local network, its port, the addresses it answers and its access log.
#pragma once

#include "app/TimeSyncSheet.h"

class TCheckBoxEx;
class TLabel;

class TTimeSyncLocalServerSheet : public TTimeSyncSheet {
public:
    explicit TTimeSyncLocalServerSheet(TTimeSyncOptions &page);

    void Load(const TSyncCfg &syncCfg, const TAdvancedCfg &advancedCfg) override;
    void Store(TSyncCfg &syncCfg, TAdvancedCfg &advancedCfg) override;
    void ReadChoices(TTimeSyncChoices &choices) const override;
    void ApplyStates(const TTimeSyncControlStates &states) override;
    void Arrange() override;
    // The server's port, when the program works as a server.
    TRefusedEntry RefusedEntry() const override;

    TCheckBoxEx *chkWorkAsServer, *chkLogSrvAccess;
    TLabel *lbServerPort, *lbAllowedIPs;
    TEdit *edServerPort, *edAllowedIPs;
};
