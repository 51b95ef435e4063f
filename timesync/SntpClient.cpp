/*
 * Measures the local clock's error against one SNTP server, either directly over UDP or through a
 * SOCKS5 UDP relay. Execute creates a message-only window, and each network step (name look-up,
 * proxy connect, proxy exchanges, the request) starts asynchronously, posts its completion to that
 * window and then waits in Wait, which pumps messages until a handler or the once-a-second
 * time-out check ends FWait. FStep and FWait are the shared state: Enter moves to the next step
 * and resets the wait, EndWait keeps only the first outcome, and the handlers ignore messages for
 * a socket or step that no longer waits. An accepted reply yields the offset and delay, and
 * TimeConsumed gets the elapsed ticks or TimedOut.
 */
#include "SntpClient.h"

#include "classlib/MessageWait.h"
#include "classlib/SysUtils.h"
#include "foundation/DateUtilsEx.h"
#include "foundation/WinUtils.h"
#include "timesync/IPAddress.h"
#include "timesync/NtpTime.h"
#include "timesync/SntpReplyCheck.h"
#include "timesync/Socks5.h"

#include <cstring>

namespace {

// WindowMessage handles only the range from WM_LOOKUP_DONE to WM_CONNECT_DONE, so further message
// ids must stay inside it.
constexpr UINT WM_LOOKUP_DONE = WM_USER + 1;
constexpr UINT WM_UDP_EVENT = WM_USER + 2;
constexpr UINT WM_CONTROL_EVENT = WM_USER + 3;
constexpr UINT WM_CONNECT_DONE = WM_USER + 4;
// Wakes a quiet wait to check its time-out.
constexpr UINT TimeOutCheckMs = 1000;
constexpr uint16_t NtpPort = 123;
// The size of an SNTP packet without extension fields; only this many bytes are sent or parsed.
constexpr size_t PacketSize = 48;
// Room for the largest relay header and any extension fields of the reply.
constexpr int DatagramBufferSize = 2048;

} // namespace

// TimeConsumed and LocalClockInaccuracy have no setter, so they are read-only properties;
// TimeOutValue is compared with tick differences, so its default is 10000 ms.
const TClassInfo &TSntpServer::StaticClassInfo() {
    using C = TSntpServer;
    static const TClassInfo info =
        TClassInfoBuilder<C>(L"TSntpServer", TComponent::StaticClassInfo())
            .String(L"RemoteServer", &C::RemoteServer, &C::RemoteServer)
            .String(L"SocksServer", &C::SocksServer, &C::SocksServer)
            .Integer(L"SocksPort", &C::SocksPort, &C::SocksPort, 1080)
            .Bool(L"UseAuthentification", &C::UseAuthentification, &C::UseAuthentification, false)
            .String(L"SocksUsercode", &C::SocksUsercode, &C::SocksUsercode)
            .String(L"SocksPassword", &C::SocksPassword, &C::SocksPassword)
            .Int64(L"TimeOutValue", &C::TimeOutValue, &C::TimeOutValue, 10000)
            .Int64(L"TimeConsumed", &C::TimeConsumed, nullptr)
            .DateTime(L"LocalClockInaccuracy", &C::LocalClockInaccuracy, nullptr)
            .Event(L"OnProgress")
            .Event(L"OnProxyProgress")
            .Event(L"OnConnecting")
            .Build();
    return info;
}

TSntpServer::TSntpServer(TComponent *owner) : TComponent(owner) {}

TSntpServer::~TSntpServer() {
    CloseSocket(FUdp);
    CloseSocket(FTcp);
    FWindow.reset();
}

bool TSntpServer::Execute() {
    FTimeConsumed = 0;
    // A call made while a measurement runs, for example from a message handled during Wait,
    // returns here, before idleAgain exists, so it cannot set the running measurement's step back
    // to Idle.
    if (FStep != TStep::Idle) return false;
    FRefusalCode.clear();
    // Idle again however the measurement ends.
    struct TIdleAgain {
        TStep &Step;
        ~TIdleAgain() { Step = TStep::Idle; }
    } idleAgain{FStep};
    FStep = TStep::Starting;
    // The previous run's wait end must not reach this run's Finish.
    FWait = TWait{};
    if (RemoteServer.empty()) return false;
    // OnProgress can cancel before any network work starts.
    if (!DoProgress(TSntpStage::ssInit)) return false;
    FStartTick = GetTickCount();
    try {
        // Failing to create the window ends the measurement with false instead of raising.
        FWindow = std::make_unique<THiddenWindow>(
            [this](UINT msg, WPARAM wParam, LPARAM lParam, LRESULT &) {
                return WindowMessage(msg, wParam, lParam);
            },
            THiddenWindowKind::MessageOnly, THandlerErrors::Swallow);
    } catch (const EOSError &) {
        return false;
    }
    // Whatever happens below: no socket, look-up or window outlives the measurement.
    struct TCleanup {
        TSntpServer &Self;
        ~TCleanup() {
            Self.CloseSocket(Self.FUdp);
            Self.CloseSocket(Self.FTcp);
            if (Self.FLookup) {
                WSACancelAsyncRequest(Self.FLookup);
                Self.FLookup = nullptr;
                Self.FLookupBuffer.Abandon();
            }
            Self.FLookupBuffer.Release();
            Self.FProxyBuffer.clear();
            Self.FWindow.reset();
        }
    } cleanup{*this};
    // Without this timer, a wait during which no message arrives would never check its time-out.
    if (!FWindow->StartRepeatingTimer(TimeOutCheckMs, [this] { CheckTimeOut(); })) return false;
    // A non-empty SocksServer selects the relay path; RemoteServer is then only named in the relay
    // header.
    FViaProxy = !SocksServer.empty();
    return FViaProxy ? QueryViaSocks() : QueryDirect();
}

bool TSntpServer::QueryDirect() {
    if (OnConnecting) OnConnecting(this, RemoteServer, NtpPort, false);
    // FResolved holds the address in network byte order, ready for s_addr.
    if (!ResolveHost(RemoteServer) || !OpenUdpSocket()) return false;
    FPeer = sockaddr_in{};
    FPeer.sin_family = AF_INET;
    FPeer.sin_addr.s_addr = FResolved;
    FPeer.sin_port = htons(NtpPort);
    const bool accepted = SendRequest(false);
    CloseSocket(FUdp);
    return Finish(accepted);
}

bool TSntpServer::QueryViaSocks() {
    if (OnConnecting) OnConnecting(this, SocksServer, SocksPort, true);
    // The relay header counts the server name in one byte: longer names are refused here.
    FServerName = WideToAnsi(RemoteServer);
    TByteBuffer header;
    // The header is built first, so an overlong name fails before any look-up or connection.
    if (!SocksUdpHeader(FServerName, NtpPort, header)) return false;
    if (!ResolveHost(SocksServer)) return false;
    FTcp.Reset(socket(AF_INET, SOCK_STREAM, IPPROTO_TCP));
    if (!FTcp) return false;
    bool result = false;
    // Whether it returns or raises, the control connection is closed and psClose is reported.
    try {
        result = QueryViaSocksOpen();
    } catch (...) {
        CloseSocket(FTcp);
        DoProxyProgress(TProxyStage::psClose);
        throw;
    }
    CloseSocket(FTcp);
    DoProxyProgress(TProxyStage::psClose);
    return result;
}

bool TSntpServer::QueryViaSocksOpen() {
    if (!OpenUdpSocket()) return false;
    // OnProxyProgress answering false for psOpen abandons the run before the handshake starts.
    if (!DoProxyProgress(TProxyStage::psOpen) || !SocksHandshake()) {
        CloseSocket(FUdp);
        return false;
    }
    FPeer = sockaddr_in{};
    FPeer.sin_family = AF_INET;
    // The datagram goes to the relay address and port that the proxy returned, not to the time
    // server.
    FPeer.sin_addr.s_addr = FRelayAddress;
    FPeer.sin_port = htons(FRelayPort);
    const bool accepted = SendRequest(true);
    CloseSocket(FUdp);
    return Finish(accepted);
}

bool TSntpServer::Finish(bool accepted) {
    if (accepted) {
        // The elapsed time counts from Execute's start, so it includes the look-ups and the proxy
        // handshake.
        FTimeConsumed = TickDiff(GetTickCount(), FStartTick);
        return true;
    }
    // A server that answered, if unusably, did not time out.
    if (FWait.End == TWaitEnd::TimedOut && !FWait.UnusableReply) FTimeConsumed = TimedOut;
    return false;
}

bool TSntpServer::OpenUdpSocket() {
    FUdp.Reset(socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP));
    if (!FUdp) return false;
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_addr.s_addr = htonl(INADDR_ANY);
    local.sin_port = 0; // a port of the system's choosing
    // Bound to any local address; without a bind the relay path would have no local port.
    if (bind(FUdp.Get(), reinterpret_cast<sockaddr *>(&local), sizeof(local)) != 0) {
        CloseSocket(FUdp);
        return false;
    }
    return true;
}

bool TSntpServer::ResolveHost(const std::wstring &name) {
    // A name that StrToIPAddr reads as an address needs no look-up and no wait.
    if (StrToIPAddr(name, FResolved)) return true;
    const std::string ansiName = WideToAnsi(Trim(name));
    // Enter refuses after the proxy connection closed or after a quit.
    if (!Enter(TStep::Resolving)) return false;
    char *buffer = FLookupBuffer.Renew();
    FLookup = WSAAsyncGetHostByName(FWindow->Handle(), WM_LOOKUP_DONE, ansiName.c_str(), buffer,
                                    FLookupBuffer.Size());
    // A null handle means the look-up could not start.
    if (!FLookup) return false;
    Wait([this] { return DoProgress(TSntpStage::ssGetHost); });
    if (FLookup) {
        // Still running (time-out or cancel): it may yet write into its buffer.
        WSACancelAsyncRequest(FLookup);
        FLookupBuffer.Abandon();
    }
    FLookup = nullptr;
    // Succeeded only when OnLookupDone found an IPv4 address.
    return FWait.End == TWaitEnd::Succeeded;
}

bool TSntpServer::SocksHandshake() {
    // WSAAsyncSelect makes the socket non-blocking, so connect below normally fails with
    // WSAEWOULDBLOCK and completes through FD_CONNECT.
    if (WSAAsyncSelect(FTcp.Get(), FWindow->Handle(), WM_CONNECT_DONE, FD_CONNECT) != 0)
        return false;
    sockaddr_in proxy{};
    proxy.sin_family = AF_INET;
    proxy.sin_addr.s_addr = FResolved;
    proxy.sin_port = htons(static_cast<u_short>(SocksPort));
    // OnConnectDone ignores FD_CONNECT unless the step is Connecting.
    if (!Enter(TStep::Connecting)) return false;
    if (connect(FTcp.Get(), reinterpret_cast<sockaddr *>(&proxy), sizeof(proxy)) != 0 &&
        WSAGetLastError() != WSAEWOULDBLOCK)
        return false;
    Wait([this] { return DoProxyProgress(TProxyStage::psOpen); });
    if (FWait.End != TWaitEnd::Succeeded) return false;
    // This registration replaces FD_CONNECT with reads and closes of the control connection.
    if (WSAAsyncSelect(FTcp.Get(), FWindow->Handle(), WM_CONTROL_EVENT, FD_READ | FD_CLOSE) != 0)
        return false;

    // The answer to the greeting is 2 bytes: version and chosen method.
    if (!SocksExchange(TProxyStage::psAuthNeg, SocksGreeting(UseAuthentification), 2)) return false;
    uint8_t method = 0;
    // The answer was already checked by ProxyAnswerGood, which ended the wait with Succeeded only
    // for a readable method.
    SocksReadMethod(FProxyBuffer.data(), FProxyBuffer.size(), method);
    // User and password are sent only when the proxy chose that method and authentication is on.
    if (method == SocksMethodUserPassword && UseAuthentification) {
        TByteBuffer request;
        if (!SocksUserPasswordRequest(WideToAnsi(SocksUsercode), WideToAnsi(SocksPassword),
                                      request))
            return false;
        if (!SocksExchange(TProxyStage::psAuth, request, 2)) return false;
    } else if (method != SocksMethodNone) {
        return false; // a method that was not offered
    }
    // 10 bytes is the length of a reply that carries an IPv4 relay address.
    if (!SocksExchange(TProxyStage::psUDPAss, SocksUdpAssociateRequest(), 10)) return false;
    return SocksReadUdpRelay(FProxyBuffer.data(), FProxyBuffer.size(), FRelayAddress, FRelayPort);
}

bool TSntpServer::SocksExchange(TProxyStage stage, const std::vector<uint8_t> &request,
                                size_t answerSize) {
    // FProxyStage tells ProxyAnswerGood which answer to check, and FProxyExpected tells
    // ReadControl how much to collect.
    FProxyStage = stage;
    FProxyBuffer.clear();
    FProxyExpected = answerSize;
    // A short send counts as a failure, like a send error.
    if (!Enter(TStep::Exchanging) ||
        send(FTcp.Get(), reinterpret_cast<const char *>(request.data()),
             static_cast<int>(request.size()), 0) != static_cast<int>(request.size()))
        return false;
    Wait([this, stage] { return DoProxyProgress(stage); });
    return FWait.End == TWaitEnd::Succeeded;
}

bool TSntpServer::SendRequest(bool viaProxy) {
    // Registering before the send means the reply's FD_READ reaches the window.
    if (WSAAsyncSelect(FUdp.Get(), FWindow->Handle(), WM_UDP_EVENT, FD_READ) != 0) return false;
    if (!DoProgress(TSntpStage::ssSend)) return false;
    TByteBuffer datagram;
    // Through the relay the datagram is header then packet; packetAt is the header length, 0 when
    // direct.
    if (viaProxy) SocksUdpHeader(FServerName, NtpPort, datagram);
    const size_t packetAt = datagram.size();
    datagram.resize(packetAt + PacketSize);
    // The relay lives only as long as the control connection (RFC 1928, 7).
    if (!Enter(TStep::Receiving)) return false;
    // T1 is taken last, right before the datagram leaves.
    TSntpPacket packet;
    BuildSntpRequest(packet, FT1);
    std::memcpy(datagram.data() + packetAt, packet.data(), PacketSize);
    // The request's transmit timestamp is kept so CheckSntpReply can match a reply to this
    // request.
    std::memcpy(FRequestTransmit, packet.data() + SntpTransmitTimeOffset, sizeof(FRequestTransmit));
    if (sendto(FUdp.Get(), reinterpret_cast<const char *>(datagram.data()),
               static_cast<int>(datagram.size()), 0, reinterpret_cast<sockaddr *>(&FPeer),
               sizeof(FPeer)) != static_cast<int>(datagram.size()))
        return false;
    Wait([this] { return DoProgress(TSntpStage::ssReceive); });
    return FWait.End == TWaitEnd::Succeeded;
}

void TSntpServer::AcceptReply(const uint8_t *reply, int64_t t4) {
    TSntpPacket packet;
    // Only the fixed 48 bytes are parsed; any extension fields are ignored.
    std::memcpy(packet.data(), reply, PacketSize);
    const bool accepted = ParseSntpReply(packet, FT1, t4, FDelay, FOffset);
    // The offset is converted from file-time units to days.
    if (accepted) FLocalClockInaccuracy = FileTimeSpanToDays(FOffset);
    EndWait(accepted ? TWaitEnd::Succeeded : TWaitEnd::Failed);
    // Whatever OnProgress answers for ssFinish, the outcome is already fixed.
    DoProgress(TSntpStage::ssFinish);
}

bool TSntpServer::Enter(TStep step) {
    // ProxyClosed is final: once the control connection has ended, no later step may start.
    if (FStep == TStep::ProxyClosed || FWait.End == TWaitEnd::Quit) return false;
    FStep = step;
    FWait = TWait{};
    return true;
}

template <typename TReport> void TSntpServer::Wait(TReport report) {
    FWait.Start = GetTickCount();
    FWait.End = TWaitEnd::Running;
    // The once-a-second timer wakes a quiet wait to check the time-out and report; while
    // messages keep coming (its ticks only come when none waits) the check before each of them
    // sees the time-out.
    const TWaitResult result = WaitForMessagesUntil([&] {
        CheckTimeOut();
        // A report answering false cancels the wait, but only if nothing else has ended it.
        if (FWait.End == TWaitEnd::Running && !report()) FWait.End = TWaitEnd::Cancelled;
        return FWait.End != TWaitEnd::Running;
    });
    // The application is ending: the quit stays queued for its own loop.
    if (result.Kind == TWaitResult::Quit) FWait.End = TWaitEnd::Quit;
}

// The first end of a wait is the one that counts.
void TSntpServer::EndWait(TWaitEnd end) noexcept {
    // For example, an accepted reply followed by FD_CLOSE stays Succeeded.
    if (FWait.End == TWaitEnd::Running) FWait.End = end;
}

bool TSntpServer::DoProgress(TSntpStage stage) {
    // After a quit the handler is not called at all; DoProxyProgress below still calls its
    // handler, so psClose is reported, but then answers false.
    if (FWait.End == TWaitEnd::Quit) return false;
    bool cont = true;
    if (OnProgress) OnProgress(this, stage, cont);
    return cont;
}

bool TSntpServer::DoProxyProgress(TProxyStage stage) {
    bool cont = true;
    if (OnProxyProgress) OnProxyProgress(this, stage, cont);
    return cont && FWait.End != TWaitEnd::Quit;
}

void TSntpServer::CloseSocket(TSocketHandle &socket) noexcept {
    if (!socket) return;
    // Stops the notifications for the socket before it is closed.
    if (FWindow) WSAAsyncSelect(socket.Get(), FWindow->Handle(), 0, 0);
    socket.Reset();
}

bool TSntpServer::WindowMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    // Messages outside this class's range are answered with false.
    if (!FWindow || msg < WM_LOOKUP_DONE || msg > WM_CONNECT_DONE) return false;
    try {
        HandleMessage(msg, wParam, lParam);
    } catch (...) {
        // Nothing may leave a window procedure.
    }
    return true;
}

void TSntpServer::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_LOOKUP_DONE:
        OnLookupDone(wParam, lParam);
        break;
    case WM_UDP_EVENT:
        OnUdpEvent(wParam, lParam);
        break;
    case WM_CONTROL_EVENT:
        OnControlEvent(wParam, lParam);
        break;
    case WM_CONNECT_DONE:
        OnConnectDone(wParam, lParam);
        break;
    }
}

void TSntpServer::CheckTimeOut() {
    // With TimeOutValue 10000, a wait that started at tick 5000 times out once the tick count
    // passes 15000.
    if (FWait.End == TWaitEnd::Running && TickDiff(GetTickCount(), FWait.Start) > TimeOutValue)
        FWait.End = TWaitEnd::TimedOut;
}

void TSntpServer::OnLookupDone(WPARAM wParam, LPARAM lParam) {
    // A completion for a look-up that was cancelled or already finished is ignored.
    if (!FLookup || reinterpret_cast<HANDLE>(wParam) != FLookup) return;
    FLookup = nullptr; // finished: nothing left to cancel
    const hostent *host = FLookupBuffer.Host();
    // Only an IPv4 address is usable, because every socket here is AF_INET.
    const bool found = WSAGETASYNCERROR(lParam) == 0 && host->h_addrtype == AF_INET &&
                       host->h_addr_list && host->h_addr_list[0];
    if (found) std::memcpy(&FResolved, host->h_addr_list[0], sizeof(FResolved));
    EndWait(found ? TWaitEnd::Succeeded : TWaitEnd::Failed);
}

void TSntpServer::OnUdpEvent(WPARAM wParam, LPARAM lParam) {
    if (!FUdp || static_cast<SOCKET>(wParam) != FUdp.Get() || WSAGETSELECTEVENT(lParam) != FD_READ)
        return;
    uint8_t buffer[DatagramBufferSize];
    sockaddr_in from{};
    int fromLength = sizeof(from);
    const int received = recvfrom(FUdp.Get(), reinterpret_cast<char *>(buffer), sizeof(buffer), 0,
                                  reinterpret_cast<sockaddr *>(&from), &fromLength);
    const int64_t t4 = GetUtcFileTime(); // at once: every microsecond here is an error
    // The first accepted reply ends the wait; what comes later is not read as an answer.
    if (received <= 0 || FStep != TStep::Receiving || FWait.End != TWaitEnd::Running) return;
    // Only the peer the request went to may answer.
    if (fromLength < static_cast<int>(sizeof(from)) || from.sin_family != AF_INET ||
        from.sin_addr.s_addr != FPeer.sin_addr.s_addr || from.sin_port != FPeer.sin_port)
        return;
    size_t offset = 0;
    // The relay puts a header in front of the reply naming its origin, which must be the server
    // and port 123.
    if (FViaProxy) {
        TSocksUdpOrigin origin;
        if (!SocksReadUdpHeader(buffer, size_t(received), origin, offset) ||
            !SocksOriginMatches(origin, FServerName, NtpPort))
            return;
    }
    // A foreign datagram is not an answer to this request and is ignored; an unusable one is noted
    // for Finish while the wait goes on.
    switch (CheckSntpReply(buffer + offset, size_t(received) - offset, FRequestTransmit)) {
    case TSntpReplyKind::Foreign:
        return;
    case TSntpReplyKind::Unusable:
        FWait.UnusableReply = true;
        return;
    case TSntpReplyKind::Refusal:
        // It will not answer otherwise: waiting out the time-out would only hide why.
        FRefusalCode = SntpKissCode(buffer + offset);
        EndWait(TWaitEnd::Refused);
        return;
    case TSntpReplyKind::Usable:
        AcceptReply(buffer + offset, t4);
        return;
    }
}

void TSntpServer::OnControlEvent(WPARAM wParam, LPARAM lParam) {
    if (!FTcp || static_cast<SOCKET>(wParam) != FTcp.Get()) return;
    const auto event = WSAGETSELECTEVENT(lParam);
    if (event != FD_READ && event != FD_CLOSE) return;
    // An answer is collected only while an exchange waits for it.
    const bool collecting = FStep == TStep::Exchanging && FWait.End == TWaitEnd::Running;
    const bool closed =
        !ReadControl(collecting) || event == FD_CLOSE || WSAGETSELECTERROR(lParam) != 0;
    // An answer that came whole counts, even when the connection closed right after it.
    if (collecting && FProxyBuffer.size() >= FProxyExpected)
        EndWait(ProxyAnswerGood() ? TWaitEnd::Succeeded : TWaitEnd::Failed);
    if (!closed) return;
    // Whenever it comes, the end of the connection ends the association and the measurement.
    FStep = TStep::ProxyClosed;
    EndWait(TWaitEnd::Closed);
}

bool TSntpServer::ProxyAnswerGood() const {
    const uint8_t *a = FProxyBuffer.data();
    uint8_t method = 0;
    switch (FProxyStage) {
    case TProxyStage::psAuthNeg:
        return SocksReadMethod(a, FProxyBuffer.size(), method);
    case TProxyStage::psAuth:
        return SocksUserPasswordAccepted(a, FProxyBuffer.size());
    case TProxyStage::psUDPAss:
        // The second byte of the UDP ASSOCIATE reply is the reply code, and 0 means success; this
        // is only called once all 10 bytes are in.
        return FProxyBuffer[1] == 0;
    default:
        return false;
    }
}

bool TSntpServer::ReadControl(bool collecting) {
    // TCP may hand an answer over in pieces: it is collected up to its length. What the proxy
    // sends outside an exchange is read in bounded pieces and dropped.
    uint8_t buffer[512];
    // For example, with 10 bytes expected and 4 collected, up to 6 are read.
    const size_t want = collecting ? FProxyExpected - FProxyBuffer.size() : sizeof(buffer);
    // Nothing is left to collect, so nothing is read.
    if (want == 0) return true;
    const int got = recv(FTcp.Get(), reinterpret_cast<char *>(buffer), static_cast<int>(want), 0);
    if (got > 0) {
        if (collecting) FProxyBuffer.insert(FProxyBuffer.end(), buffer, buffer + got);
        return true;
    }
    // recv returning 0 means the peer closed the connection; WSAEWOULDBLOCK only means no data is
    // there yet.
    return got < 0 && WSAGetLastError() == WSAEWOULDBLOCK;
}

void TSntpServer::OnConnectDone(WPARAM wParam, LPARAM lParam) {
    // A completion that comes after the connect step has ended is ignored.
    if (!FTcp || static_cast<SOCKET>(wParam) != FTcp.Get() ||
        WSAGETSELECTEVENT(lParam) != FD_CONNECT || FStep != TStep::Connecting)
        return;
    EndWait(WSAGETSELECTERROR(lParam) == 0 ? TWaitEnd::Succeeded : TWaitEnd::Failed);
}
