// Measures the local clock's inaccuracy against one DayTime server that answers in the NIST line
// format, directly or through an HTTP proxy, without ever blocking the GUI thread.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "classlib/AsyncSocket.h"
#include "classlib/Component.h"
#include "classlib/DateTime.h"
#include "timesync/ClientEvents.h"
#include "timesync/DayTimeLine.h"

#include <functional>

// A socket error, forwarded with the client as Sender.
using TSocketErrorEvent = std::function<void(TObject *Sender, TAsyncSocket &Socket,
                                             TErrorEvent ErrorEvent, int &ErrorCode)>;

// Published: Host, Port, ProxyHost, ProxyPort, TimeOut, TimeConsumed (read-only), the events.
class TTimeClient : public TComponent {
    DECLARE_CLASS_INFO
public:
    static constexpr uint32_t TimedOut = 0xFFFFFFFF;

    explicit TTimeClient(TComponent *owner = nullptr);

    std::wstring Host = L"time.nist.gov";
    int Port = 13;
    std::wstring ProxyHost;
    int ProxyPort = 80;
    uint32_t TimeOut = 5000;

    TSocketErrorEvent OnError;
    TNtpProgress OnProgress; // clearing Continue cancels at the next check
    TClientNotify OnConnecting;

    // 0 when no connection was made, TimedOut when it was made but no complete answer came,
    // else the milliseconds of the whole query (also when the answer could not be parsed).
    // An answer longer than MaxDayTimeAnswer ends the query at once: OnError hears eeReceive
    // with WSAEMSGSIZE and the connection is closed.
    uint32_t TimeConsumed() const noexcept { return FTimeConsumed; }

    // True when an answer arrived and parsed; Inaccuracy (days) is positive when the local
    // clock is ahead.
    bool Query(double &Inaccuracy);

private:
    enum TState { stInitial, stConnecting, stConnected, stSent, stComplete, stFailed };

    bool Progress(TNtpStage stage);
    // Waits (in the application's wait) until the state reaches Target, the time-out passes,
    // the handler cancels or the application quits; true when the state got there.
    bool WaitForState(int target, TNtpStage stage);
    void SocketConnect();
    void SocketWrite(TAsyncSocket &socket);
    void SocketRead(TAsyncSocket &socket);
    void SocketDisconnect();
    void SocketError(TAsyncSocket &socket, TErrorEvent event, int &code);

    bool FBusy = false;
    int FState = stInitial;
    bool FConnected = false;
    TDayTimeAnswerReader FAnswer;
    DWORD FStartTick = 0;
    TDateTime FSendTime = 0;
    TDateTime FReceiveTime = 0;
    uint32_t FTimeConsumed = 0;
};
