/*
 * Puts TSntpServer behind the query interface. The constructor routes the client's events to this
 * object. Query copies the request into the client's properties, runs one measurement and turns
 * the client's state into an outcome. Meanwhile the progress handlers pass a Cancel back to the
 * client by clearing Continue. FBusy and FCancelled are shared between Query, Cancel and those
 * handlers.
 */
#include "SntpTimeQuery.h"

TSntpTimeQuery::TSntpTimeQuery() {
    FClient.OnProgress = [this](TObject *sender, TSntpStage stage, bool &doContinue) {
        DoProgress(sender, stage, doContinue);
    };
    FClient.OnProxyProgress = [this](TObject *sender, TProxyStage stage, bool &doContinue) {
        DoProxyProgress(sender, stage, doContinue);
    };
    FClient.OnConnecting = [this](TObject *sender, const std::wstring &host, int port,
                                  bool viaProxy) { DoConnecting(sender, host, port, viaProxy); };
}

TTimeQueryResult TSntpTimeQuery::Query(const TTimeQueryRequest &request) {
    TTimeQueryResult result;
    // A nested call must not clear the running query's cancel.
    if (FBusy) return result;
    FBusy = true;
    // The flag is reset only here, so a Cancel made before Query starts has no effect on it.
    FCancelled = false;
    FClient.RemoteServer = request.Host;
    FClient.SocksServer = request.Proxy.Host;
    FClient.SocksPort = request.Proxy.Port;
    FClient.UseAuthentification = request.Proxy.Authenticate;
    FClient.SocksUsercode = request.Proxy.User;
    FClient.SocksPassword = request.Proxy.Password;
    FClient.TimeOutValue = request.TimeOut;
    bool answered;
    try {
        answered = FClient.Execute();
    } catch (...) {
        // The flag is cleared before rethrowing; otherwise every later Query would return the
        // default result at once.
        FBusy = false;
        throw;
    }
    FBusy = false;
    if (answered) {
        result.Outcome = TTimeQueryOutcome::Answered;
        result.Inaccuracy = FClient.LocalClockInaccuracy();
        result.ResponseTime = FClient.TimeConsumed();
    } else if (FCancelled) {
        result.Outcome = TTimeQueryOutcome::Cancelled;
    } else if (!FClient.RefusalCode().empty()) {
        result.Outcome = TTimeQueryOutcome::Refused;
        result.RefusalCode = FClient.RefusalCode();
    } else if (FClient.TimeConsumed() == TSntpServer::TimedOut) {
        result.Outcome = TTimeQueryOutcome::TimedOut;
    }
    return result;
}

void TSntpTimeQuery::DoProgress(TObject *, TSntpStage stage, bool &doContinue) {
    if (Events.OnStage) Events.OnStage(stage);
    // Every stage report hands back the flag, so a Cancel during the measurement stops it at the
    // client's next report.
    doContinue = !FCancelled;
}

void TSntpTimeQuery::DoProxyProgress(TObject *, TProxyStage, bool &doContinue) {
    doContinue = !FCancelled;
}

void TSntpTimeQuery::DoConnecting(TObject *, const std::wstring &host, int port, bool viaProxy) {
    if (Events.OnConnecting) Events.OnConnecting(host, port, viaProxy);
}
