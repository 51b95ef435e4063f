/*
 * Adapts TTimeClient to the ITimeQuery interface. Query copies the request into the client and
 * runs it. It then builds a TTimeQueryResult from the answer, the recorded cancel and last socket
 * error, and TimeConsumed. The client's events are forwarded to Events, and Cancel takes effect
 * through the progress handler.
 */
#include "DayTimeQuery.h"

namespace {
constexpr int DayTimePort = 13;
}

TDayTimeQuery::TDayTimeQuery() {
    FClient.OnProgress = [this](TObject *sender, TNtpStage stage, bool &doContinue) {
        DoProgress(sender, stage, doContinue);
    };
    FClient.OnError = [this](TObject *sender, TAsyncSocket &socket, TErrorEvent event, int &code) {
        DoError(sender, socket, event, code);
    };
    FClient.OnConnecting = [this](TObject *sender, const std::wstring &host, int port,
                                  bool viaProxy) { DoConnecting(sender, host, port, viaProxy); };
}

TTimeQueryResult TDayTimeQuery::Query(const TTimeQueryRequest &request) {
    TTimeQueryResult result;
    // A nested call must not clear the running query's cancel or error.
    if (FBusy) return result;
    FBusy = true;
    FCancelled = false;
    FErrorCode = 0;
    FErrorEvent = eeGeneral;
    FClient.Host = request.Host;
    // A request port of 0 means the DayTime port 13.
    FClient.Port = request.Port != 0 ? request.Port : DayTimePort;
    FClient.ProxyHost = request.Proxy.Host;
    FClient.ProxyPort = request.Proxy.Port;
    FClient.TimeOut = request.TimeOut;
    double inaccuracy = 0;
    bool answered;
    try {
        answered = FClient.Query(inaccuracy);
    } catch (...) {
        // FBusy is also cleared when the client throws, so later queries are not refused.
        FBusy = false;
        throw;
    }
    FBusy = false;
    result.ErrorCode = FErrorCode;
    result.ErrorEvent = FErrorEvent;
    if (answered) {
        result.Outcome = TTimeQueryOutcome::Answered;
        result.Inaccuracy = inaccuracy;
        result.ResponseTime = FClient.TimeConsumed();
    } else if (FCancelled) {
        // A cancel is reported only when no answer arrived. When neither a cancel nor a time-out
        // applies, Outcome keeps the result's initial value.
        result.Outcome = TTimeQueryOutcome::Cancelled;
    } else if (FErrorCode == 0 && FClient.TimeConsumed() == TTimeClient::TimedOut) {
        // After a reported error (a reset, an answer too long) the query failed instead.
        result.Outcome = TTimeQueryOutcome::TimedOut;
    }
    return result;
}

void TDayTimeQuery::DoProgress(TObject *, TNtpStage stage, bool &doContinue) {
    if (Events.OnStage) Events.OnStage(stage);
    // Clearing doContinue makes the client's current wait stop at its next check.
    doContinue = !FCancelled;
}

void TDayTimeQuery::DoError(TObject *, TAsyncSocket &, TErrorEvent event, int &code) {
    // The last error is kept so Query can tell a failed query from a timed-out one.
    FErrorCode = code;
    FErrorEvent = event;
    if (Events.OnError) Events.OnError(event, code);
}

void TDayTimeQuery::DoConnecting(TObject *, const std::wstring &host, int port, bool viaProxy) {
    if (Events.OnConnecting) Events.OnConnecting(host, port, viaProxy);
}
