// Asynchronous listening TCP socket: accepts clients and reports their reads, writes, closes and
// errors as events through window messages, on the thread that created it.
#pragma once

#include "AsyncSocket.h"

#include <map>

class TServerSocket;

// One accepted connection; owned by its server and freed after it is closed.
class TServerClientSocket {
public:
    TServerClientSocket(TServerSocket &server, SOCKET socket, uint32_t remoteAddress);
    ~TServerClientSocket();
    TServerClientSocket(const TServerClientSocket &) = delete;
    TServerClientSocket &operator=(const TServerClientSocket &) = delete;

    // The peer's IPv4 address (first octet lowest byte) and as dotted text.
    uint32_t RemoteAddr() const noexcept { return FRemoteAddr; }
    std::wstring RemoteAddress() const { return IPAddrToStr(FRemoteAddr); }
    bool Connected() const noexcept { return FSocket.Valid() && !FClosed; }
    SOCKET Handle() const noexcept { return FSocket.Get(); }

    // What one read gives, at most MaxBytes (see TAsyncSocket::ReceiveText).
    std::string ReceiveText(size_t maxBytes = ReceiveChunkSize);
    int SendText(const std::string &text);
    // Closes at once; timers of this connection are stopped. Safe to repeat.
    void Close() noexcept;
    // Calls Proc once after Ms milliseconds unless the connection is closed first.
    void StartTimer(UINT ms, std::function<void()> proc);

    // Free for the owner of the server to keep per-connection state.
    std::shared_ptr<void> Data;

private:
    TServerSocket &FServer;
    TSocketHandle FSocket;
    uint32_t FRemoteAddr;
    std::vector<UINT_PTR> FTimers;
    // Closed, while the handle stays open until the server frees the object.
    bool FClosed = false;
};

class TServerSocket {
public:
    using TServerClientNotify =
        std::function<void(TServerSocket &Server, TServerClientSocket &Client)>;
    using TClientErrorNotify =
        std::function<void(TServerSocket &Server, TServerClientSocket &Client,
                           TErrorEvent ErrorEvent, int &ErrorCode)>;

    TServerSocket();
    ~TServerSocket();
    TServerSocket(const TServerSocket &) = delete;
    TServerSocket &operator=(const TServerSocket &) = delete;

    // Passed through while active: the caller restarts the server to move it.
    uint16_t Port = 0;
    bool Active() const noexcept { return FListener.Valid(); }
    // Opening raises ESocketError when the port cannot be opened; closing drops every client.
    void SetActive(bool value);

    std::size_t ClientCount() const noexcept;

    TServerClientNotify OnClientConnect, OnClientRead, OnClientWrite, OnClientDisconnect;
    TClientErrorNotify OnClientError;

private:
    friend class TServerClientSocket;
    static constexpr UINT WM_LISTEN = WM_USER + 1;
    static constexpr UINT WM_CLIENT = WM_USER + 2;
    static constexpr UINT WM_REAP = WM_USER + 3;

    bool HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT &result);
    void Accept();
    void ClientEvent(TServerClientSocket &client, int event, int code);
    void ClientError(TServerClientSocket &client, TErrorEvent event, int code);
    void PostReap() noexcept;
    void Reap();

    TWinSockSession FWinSock;
    std::unique_ptr<THiddenWindow> FWindow;
    TSocketHandle FListener;
    std::map<SOCKET, std::unique_ptr<TServerClientSocket>> FClients;
    // Closed connections keep their handles here until their events still queued have passed:
    // a handle closed at once could be reused by the next accept and receive them.
    std::vector<std::unique_ptr<TServerClientSocket>> FClosed;
    bool FReapPosted = false;
    // How many of FClosed were closed before the posted reap; later ones wait for the next.
    std::size_t FReapable = 0;
};
