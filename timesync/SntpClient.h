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
    // lives only as long as that connection. A kiss-o'-death from the server ends it at once
    // too (false, TimeConsumed 0, RefusalCode set).
    bool Execute();

    // Ms from the start to the accepted reply; TimedOut when the reply wait ran out; else 0.
    uint32_t TimeConsumed() const noexcept { return FTimeConsumed; }
    // Days; positive when the local clock is ahead. Kept when a measurement fails.
    double LocalClockInaccuracy() const noexcept { return FLocalClockInaccuracy; }
    // The code of the kiss-o'-death that ended the last measurement ("RATE", "DENY", ...);
    // empty when none did.
    const std::wstring &RefusalCode() const noexcept { return FRefusalCode; }

private:
    // Where the measurement is: the step it entered last. A network step starts one wait; the
    // look-up's and the sockets' notifications end it, and so do the time-out, a cancel and the
    // application's end (FWait.End says which).
    enum class TStep {
        Idle,        // no measurement runs
        Starting,    // the window and the time-out timer are being made
        Resolving,   // a host look-up runs
        Connecting,  // the control connection to the proxy is being made
        Exchanging,  // a request went to the proxy (FProxyStage); its answer is being collected
        Receiving,   // the request went to the server; its reply is awaited
        ProxyClosed, // the proxy ended the control connection, and the relay with it: no step
                     // starts any more
    };
    // How the last wait ended; it stays until the next wait starts.
    enum class TWaitEnd {
        None,      // no wait ran yet
        Running,   // the wait runs
        Succeeded, // the look-up gave an address, the connection was made, the proxy's answer
                   // came whole and good, or the server's reply was accepted
        Failed,    // the look-up or the connection failed, the proxy's answer was bad, or the
                   // reply could not be read
        Closed,    // the proxy ended the control connection first
        Refused,   // the server sent a kiss-o'-death (FRefusalCode)
        TimedOut,  // TimeOutValue passed first
        Cancelled, // a progress handler cleared Continue
        Quit,      // the application is ending: no step starts any more
    };
    struct TWait {
        DWORD Start = 0; // the time-out counts from here
        TWaitEnd End = TWaitEnd::None;
        // Receiving: our server answered, but unusably; the wait goes on, and when it times out
        // the server still counts as having answered.
        bool UnusableReply = false;
    };

    bool WindowMessage(UINT msg, WPARAM wParam, LPARAM lParam);
    void HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam);
    // Ends the running wait once its time-out has passed.
    void CheckTimeOut();
    void OnLookupDone(WPARAM wParam, LPARAM lParam);
    void OnUdpEvent(WPARAM wParam, LPARAM lParam);
    void OnControlEvent(WPARAM wParam, LPARAM lParam);
    // One read of the control connection, into the answer while Collecting; false when the
    // proxy closed it or it failed.
    bool ReadControl(bool collecting);
    bool ProxyAnswerGood() const;
    void OnConnectDone(WPARAM wParam, LPARAM lParam);

    bool QueryDirect();
    bool QueryViaSocks();
    bool QueryViaSocksOpen();
    bool ResolveHost(const std::wstring &name);
    bool OpenUdpSocket();
    bool SocksHandshake();
    bool SocksExchange(TProxyStage stage, const std::vector<uint8_t> &request, size_t answerSize);
    // True when the server's reply was accepted.
    bool SendRequest(bool viaProxy);
    void AcceptReply(const uint8_t *reply, int64_t t4);
    bool Finish(bool accepted);
    void CloseSocket(TSocketHandle &socket) noexcept;

    // Enters a network step whose wait comes next; false when no step may start any more.
    bool Enter(TStep step);
    // Waits (in the application's wait) until the wait of the entered step ends; Report is
    // called before every message while it runs, and its false cancels.
    template <typename TReport> void Wait(TReport report);
    void EndWait(TWaitEnd end) noexcept;
    bool DoProgress(TSntpStage stage);
    bool DoProxyProgress(TProxyStage stage);

    TWinSockSession FWinSock;
    uint32_t FTimeConsumed = 0;
    double FLocalClockInaccuracy = 0;
    std::wstring FRefusalCode;

    // State of the running measurement.
    TStep FStep = TStep::Idle;
    TWait FWait;
    bool FViaProxy = false;                 // its route, fixed when it starts
    std::unique_ptr<THiddenWindow> FWindow; // one per measurement
    TSocketHandle FUdp;
    TSocketHandle FTcp;
    uint32_t FResolved = 0;
    HANDLE FLookup = nullptr;
    THostLookupBuffer FLookupBuffer;
    TProxyStage FProxyStage = TProxyStage::psOpen;
    uint32_t FRelayAddress = 0;
    uint16_t FRelayPort = 0;
    std::vector<uint8_t> FProxyBuffer;
    size_t FProxyExpected = 0;
    uint8_t FRequestTransmit[8] = {};
    sockaddr_in FPeer{};
    std::string FServerName;
    int64_t FT1 = 0;
    int64_t FDelay = 0;
    int64_t FOffset = 0;
    DWORD FStartTick = 0;
};
