// The DayTime client behind the common query interface.
#pragma once

#include "timesync/DayTimeClient.h"
#include "timesync/TimeQuery.h"

class TDayTimeQuery : public ITimeQuery {
public:
    TDayTimeQuery();

    bool IsSntp() const override { return false; }
    // The proxy is an HTTP proxy; its user name and password are not used.
    TTimeQueryResult Query(const TTimeQueryRequest &request) override;
    void Cancel() override { FCancelled = true; }

    TTimeClient &Client() { return FClient; }

private:
    void DoProgress(TObject *sender, TNtpStage stage, bool &doContinue);
    void DoError(TObject *sender, TAsyncSocket &socket, TErrorEvent event, int &code);
    void DoConnecting(TObject *sender, const std::wstring &host, int port, bool viaProxy);

    TTimeClient FClient;
    bool FBusy = false;
    bool FCancelled = false;
    int FErrorCode = 0;
    TErrorEvent FErrorEvent = eeGeneral;
};
