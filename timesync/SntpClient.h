// One measurement of the local clock's inaccuracy against one SNTP server, directly or
// through a SOCKS5 proxy, on the GUI thread without blocking it: every network step is
// asynchronous and every wait keeps the application's messages flowing.
#pragma once

#include <winsock2.h>
#include <windows.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "classlib/Component.h"
#include "classlib/HiddenWindow.h"
#include "classlib/HostLookupBuffer.h"
#include "classlib/SocketHandle.h"
#include "timesync/ClientEvents.h"

enum class TProxyStage { psOpen, psAuthNeg, psAuth, psUDPAss, psClose };

// Progress through the proxy; the handler clears Continue to cancel.
using TProxyProgress = std::function<void(TObject *Sender, TProxyStage Stage, bool &Continue)>;

// Published: RemoteServer, SocksServer, SocksPort, UseAuthentification, SocksUsercode,
// SocksPassword, TimeOutValue, TimeConsumed and LocalClockInaccuracy (read-only), the events.
class TSntpServer : public TComponent {
    DECLARE_CLASS_INFO
public:
    static constexpr uint32_t TimedOut = 0xFFFFFFFF;

    explicit TSntpServer(TComponent *owner = nullptr);
    ~TSntpServer() override;

    std::wstring RemoteServer; // host name or dotted IPv4 address
    std::wstring SocksServer;  // empty: direct
    int SocksPort = 1080;
    bool UseAuthentification = false;
    std::wstring SocksUsercode;
    std::wstring SocksPassword;
    uint32_t TimeOutValue = 10000; // ms, for each wait on its own

    TSntpProgress OnProgress;
    TProxyProgress OnProxyProgress;
    TClientNotify OnConnecting;

    // One measurement; true when the server's reply was accepted. Through a proxy, the end of
    // the control connection ends it at once (false, TimeConsumed 0), at any step: the relay
    // lives only as long as that connection.
    bool Execute();

    // Ms from the start to the accepted reply; TimedOut when the reply wait ran out; else 0.
    uint32_t TimeConsumed() const noexcept { return FTimeConsumed; }
    // Days; positive when the local clock is ahead. Kept when a measurement fails.
    double LocalClockInaccuracy() const noexcept { return FLocalClockInaccuracy; }

private:
    bool WindowMessage(UINT msg, WPARAM wParam, LPARAM lParam);
    void HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam);
    // Sets the timed-out flag once the running wait's time-out has passed.
    void CheckTimeOut();
    void OnLookupDone(WPARAM wParam, LPARAM lParam);
    void OnUdpEvent(WPARAM wParam, LPARAM lParam);
    void OnControlEvent(WPARAM wParam, LPARAM lParam);
    // One read of the control connection; false when the proxy closed it or it failed.
    bool ReadControl();
    void OnConnectDone(WPARAM wParam, LPARAM lParam);

    bool QueryDirect();
    bool QueryViaSocks();
    bool QueryViaSocksOpen();
    bool ResolveHost(const std::wstring &name);
    bool OpenUdpSocket();
    bool SocksHandshake();
    bool SocksExchange(TProxyStage stage, const std::vector<uint8_t> &request, size_t answerSize);
    void SendRequest(bool viaProxy);
    void AcceptReply(const uint8_t *reply, int64_t t4);
    bool Finish(bool accepted);
    void CloseSocket(TSocketHandle &socket) noexcept;

    // Waits (in the application's wait) until Done, a cleared Continue or the time-out;
    // Report is called before every message while Done is not reached.
    template <typename TDone, typename TReport> void Wait(TDone done, TReport report);
    void StartTimer();
    void StopTimer() noexcept { FTimerRunning = false; }
    bool DoProgress(TSntpStage stage);
    bool DoProxyProgress(TProxyStage stage);

    TWinSockSession FWinSock;
    uint32_t FTimeConsumed = 0;
    double FLocalClockInaccuracy = 0;

    // State of the running measurement.
    bool FBusy = false;
    bool FTerminating = false;
    std::unique_ptr<THiddenWindow> FWindow; // one per measurement
    TSocketHandle FUdp;
    TSocketHandle FTcp;
    uint32_t FResolved = 0;
    HANDLE FLookup = nullptr;
    THostLookupBuffer FLookupBuffer;
    bool FLookupDone = false;
    bool FLookupSucceeded = false;
    DWORD FTimerStart = 0;
    bool FTimerRunning = false;
    bool FTimedOut = false;
    bool FViaProxy = false;
    TProxyStage FProxyStage = TProxyStage::psOpen;
    bool FAnswerArrived = false; // also true while no exchange runs
    bool FControlClosed = false;
    bool FAnswerGood = false;
    bool FConnectArrived = false;
    bool FConnectSucceeded = false;
    uint32_t FRelayAddress = 0;
    uint16_t FRelayPort = 0;
    std::vector<uint8_t> FProxyBuffer;
    size_t FProxyExpected = 0;
    uint8_t FRequestTransmit[8] = {};
    sockaddr_in FPeer{};
    std::string FServerName;
    bool FReplyArrived = false;
    bool FReplyRejected = false; // our server answered, but unusably
    bool FReplyAccepted = false;
    int64_t FT1 = 0;
    int64_t FDelay = 0;
    int64_t FOffset = 0;
    DWORD FStartTick = 0;
};
