/*
 * Queries one DayTime server over an asynchronous socket. Query opens the connection and pumps
 * messages in WaitForState, while the socket callbacks move FState from connecting through
 * connected and sent to complete, or to failed. The send moment is stamped at the first chance to
 * write, after a GET when a proxy is used. The receive moment is stamped when TDayTimeAnswerReader
 * judges the answer complete, and together they bracket the server's time. OnProgress is asked at
 * each stage and can cancel the waits.
 */
#include "DayTimeClient.h"

#include "DayTimeLine.h"
#include "IPAddress.h"
#include "classlib/MessageWait.h"
#include "foundation/WinUtils.h"

bool TTimeClient::Progress(TNtpStage stage) {
    bool doContinue = true;
    if (OnProgress) OnProgress(this, stage, doContinue);
    return doContinue;
}

bool TTimeClient::WaitForState(int target, TNtpStage stage) {
    // The time already spent since the start is subtracted, so both waits together stay within one
    // TimeOut.
    const DWORD elapsed = TickDiff(GetTickCount(), FStartTick);
    if (FState < target && elapsed < TimeOut)
        WaitForMessagesUntil([&] { return FState >= target || !Progress(stage); },
                             TimeOut - elapsed);
    // stFailed is the highest state, so the comparison alone would count a failure as reaching the
    // target.
    return FState >= target && FState != stFailed;
}

bool TTimeClient::Query(double &Inaccuracy) {
    // The message pump in WaitForState can run handlers that call Query again; such a nested call
    // returns false at once.
    if (FBusy) return false;
    auto socket = std::make_unique<TAsyncSocket>();
    socket->OnConnect = [this](TAsyncSocket &) { SocketConnect(); };
    socket->OnWrite = [this](TAsyncSocket &s) { SocketWrite(s); };
    socket->OnRead = [this](TAsyncSocket &s) { SocketRead(s); };
    socket->OnDisconnect = [this](TAsyncSocket &) { SocketDisconnect(); };
    socket->OnError = [this](TAsyncSocket &s, TErrorEvent e, int &code) {
        SocketError(s, e, code);
    };
    // TimeConsumed stays 0 when no connection is made.
    FTimeConsumed = 0;
    if (!Progress(TNtpStage::ssInit)) return false;

    FState = stInitial;
    FConnected = false;
    FBusy = true;
    FStartTick = GetTickCount();
    FAnswer = TDayTimeAnswerReader();
    bool result = false;
    try {
        bool viaProxy = !ProxyHost.empty();
        const std::wstring &target = viaProxy ? ProxyHost : Host;
        int port = viaProxy ? ProxyPort : Port;
        if (OnConnecting) OnConnecting(this, target, port, viaProxy);
        uint32_t address;
        if (StrToIPAddr(target, address))
            socket->Address = IPAddrToStr(address);
        else
            socket->Host = target;
        socket->Port = static_cast<uint16_t>(port);

        FState = stConnecting;
        socket->Open();
        // A fast peer may have answered and closed within the first wait already: whether the
        // connection was made is its own flag, not the state.
        WaitForState(stConnected, TNtpStage::ssGetHost);
        if (FConnected && Progress(TNtpStage::ssSend)) {
            TDateTime utc;
            // An answer of two bytes or fewer counts as timed out, the same as one that never
            // completed.
            if (!WaitForState(stComplete, TNtpStage::ssReceive) || FAnswer.Size() <= 2)
                FTimeConsumed = TimedOut;
            else {
                result = ParseDayTimeLine(FAnswer.Line(), utc);
                // The server's reading is taken as the midpoint of the round trip. Example: sent
                // at 10:00:00.000, received at 10:00:00.200, server says 09:59:59.900. Its reading
                // at receipt is then 10:00:00.000, so the clock is 0.2 s (about 2.3e-6 days)
                // ahead.
                if (result) Inaccuracy = FReceiveTime - ((FReceiveTime - FSendTime) / 2 + utc);
                FTimeConsumed = TickDiff(GetTickCount(), FStartTick);
            }
        }
    } catch (...) {
        // The finish stage and the close also run when an exception passes through, and FBusy is
        // cleared so later queries can run.
        Progress(TNtpStage::ssFinish);
        socket->Close();
        FBusy = false;
        throw;
    }
    Progress(TNtpStage::ssFinish);
    socket->Close();
    FBusy = false;
    return result;
}

// The answer is complete or failed: later notifications change nothing.
void TTimeClient::SocketConnect() {
    // A connect notification in any other state before completion ends the query as failed.
    if (FState == stConnecting) {
        FState = stConnected;
        FConnected = true;
    } else if (FState < stComplete)
        FState = stFailed;
}

void TTimeClient::SocketWrite(TAsyncSocket &socket) {
    // Only the first chance to send counts; a late one (after a read that came first) is
    // ignored.
    if (FState != stConnected) {
        if (FState < stConnected) FState = stFailed;
        return;
    }
    // Through a proxy, the request names the DayTime host and port as an absolute URL; a direct
    // DayTime server needs nothing sent. A partial send fails the query.
    if (!ProxyHost.empty()) {
        std::string request =
            WideToAnsi(Format(L"GET http://%ls:%d/ HTTP/1.0\r\n\r\n", Host.c_str(), Port));
        if (socket.SendText(request) != static_cast<int>(request.size())) {
            FState = stFailed;
            return;
        }
    }
    FSendTime = PreciseNowUTC();
    FState = stSent;
}

void TTimeClient::SocketRead(TAsyncSocket &socket) {
    // A server that talks first may be heard before the socket reports it can send.
    if (FState == stConnected && ProxyHost.empty()) SocketWrite(socket);
    if (FState != stSent) {
        if (FState < stComplete) FState = stFailed;
        return;
    }
    // One byte past the bound tells an answer that is too long; the rest is never read.
    const std::string piece = socket.ReceiveText(FAnswer.Room() + 1);
    if (FState != stSent) return; // the read failed
    switch (FAnswer.Add(piece)) {
    case TDayTimeAnswer::Complete:
        FReceiveTime = PreciseNowUTC();
        FState = stComplete;
        break;
    case TDayTimeAnswer::Refused:
        FState = stFailed;
        break;
    case TDayTimeAnswer::TooLong: {
        FState = stFailed;
        int code = WSAEMSGSIZE;
        if (OnError) OnError(this, socket, eeReceive, code);
        socket.Close();
        break;
    }
    case TDayTimeAnswer::Incomplete:
        break;
    }
}

void TTimeClient::SocketDisconnect() {
    // A disconnect after a complete answer leaves it complete; any earlier disconnect fails the
    // query.
    if (FState != stComplete) FState = stFailed;
}

void TTimeClient::SocketError(TAsyncSocket &socket, TErrorEvent event, int &code) {
    if (OnError) OnError(this, socket, event, code);
    code = 0;
    if (FState != stComplete) FState = stFailed;
}

const TClassInfo &TTimeClient::StaticClassInfo() {
    using C = TTimeClient;
    static const TClassInfo info =
        TClassInfoBuilder<C>(L"TTimeClient", TComponent::StaticClassInfo())
            .String(L"Host", &C::Host, &C::Host)
            .Integer(L"Port", &C::Port, &C::Port, 13)
            .String(L"ProxyHost", &C::ProxyHost, &C::ProxyHost)
            .Integer(L"ProxyPort", &C::ProxyPort, &C::ProxyPort, 80)
            .Int64(L"TimeOut", &C::TimeOut, &C::TimeOut, 5000)
            .Int64(L"TimeConsumed", &C::TimeConsumed, nullptr)
            .Event(L"OnError")
            .Event(L"OnProgress")
            .Event(L"OnConnecting")
            .Build();
    return info;
}

TTimeClient::TTimeClient(TComponent *owner) : TComponent(owner) {}
