// The SNTP client behind the common query interface.
#pragma once

#include "timesync/SntpClient.h"
#include "timesync/TimeQuery.h"

class TSntpTimeQuery : public ITimeQuery {
public:
    TSntpTimeQuery();

    bool IsSntp() const override { return true; }
    // The request's port is not used: SNTP servers answer on port 123. The proxy is a SOCKS5
    // proxy.
    TTimeQueryResult Query(const TTimeQueryRequest &request) override;
    void Cancel() override { FCancelled = true; }

    TSntpServer &Client() { return FClient; }

private:
    void DoProgress(TObject *sender, TSntpStage stage, bool &doContinue);
    void DoProxyProgress(TObject *sender, TProxyStage stage, bool &doContinue);
    void DoConnecting(TObject *sender, const std::wstring &host, int port, bool viaProxy);

    TSntpServer FClient;
    bool FBusy = false;
    bool FCancelled = false;
};
