/*
 * Runs a listening TCP socket whose WSAAsyncSelect notifications arrive at a message-only hidden
 * window: WM_LISTEN for accepts, WM_CLIENT for each connection keyed by its handle, and WM_REAP to
 * free closed connections. FClients owns the live clients. Close moves a client into FClosed and
 * posts a reap, and Reap frees only the clients closed before that post, so a handle stays open
 * until its queued events have been dropped. Every event handler runs from HandleMessage, and a
 * failure closes only the client concerned.
 */
#include "ServerSocket.h"

#include <algorithm>

TServerClientSocket::TServerClientSocket(TServerSocket &server, SOCKET socket,
                                         uint32_t remoteAddress)
    : FServer(server), FSocket(socket), FRemoteAddr(remoteAddress) {}

TServerClientSocket::~TServerClientSocket() {
    // By the time the server frees a client it is already closed, so Close returns after clearing
    // the timers.
    Close();
}

std::string TServerClientSocket::ReceiveText(size_t maxBytes) {
    std::string text;
    if (!Connected()) return text;
    // A receive error goes to ClientError, which raises OnClientError and closes this client;
    // whatever text was gathered is still returned.
    if (int code = ReceiveAvailable(FSocket.Get(), text, maxBytes))
        FServer.ClientError(*this, eeReceive, code);
    return text;
}

int TServerClientSocket::SendText(const std::string &text) {
    if (!Connected()) return -1;
    // send may take fewer bytes than given, and the count it took is returned. The result is -1
    // when the client is closed, or on error after the client has been closed.
    int n = send(FSocket.Get(), text.data(), static_cast<int>(text.size()), 0);
    if (n < 0) FServer.ClientError(*this, eeSend, WSAGetLastError());
    return n;
}

void TServerClientSocket::Close() noexcept {
    // Timers are stopped on every call, including a repeated one, so no timer callback outlives
    // the connection.
    for (UINT_PTR id : FTimers)
        FServer.FWindow->StopTimer(id);
    FTimers.clear();
    if (!Connected()) return;
    FClosed = true;
    SOCKET s = FSocket.Get();
    // Turns off notifications for the handle so no new WM_CLIENT is posted for it.
    WSAAsyncSelect(s, FServer.FWindow->Handle(), 0, 0);
    auto it = FServer.FClients.find(s);
    // Only the object the map owns is moved; its handle stays open in FClosed until Reap frees it.
    if (it != FServer.FClients.end() && it->second.get() == this) {
        FServer.FClosed.push_back(std::move(it->second));
        FServer.FClients.erase(it);
        FServer.PostReap();
        return; // the server closes the handle when it frees the object
    }
    FSocket.Reset();
}

void TServerClientSocket::StartTimer(UINT ms, std::function<void()> proc) {
    if (!Connected()) return;
    UINT_PTR id = FServer.FWindow->StartTimer(ms, std::move(proc));
    // A zero id means the timer did not start, so nothing is kept to stop later.
    if (id) FTimers.push_back(id);
}

TServerSocket::TServerSocket() {
    // A failing event handler ends its own client only (see Accept); the server goes on.
    FWindow = std::make_unique<THiddenWindow>(
        [this](UINT msg, WPARAM wParam, LPARAM lParam, LRESULT &result) {
            return HandleMessage(msg, wParam, lParam, result);
        },
        THiddenWindowKind::MessageOnly, THandlerErrors::Swallow);
}

TServerSocket::~TServerSocket() {
    SetActive(false);
    FClosed.clear();
}

std::size_t TServerSocket::ClientCount() const noexcept {
    return FClients.size();
}

void TServerSocket::SetActive(bool value) {
    if (value == Active()) return;
    if (!value) {
        // Stops accept notifications before closing the listener.
        WSAAsyncSelect(FListener.Get(), FWindow->Handle(), 0, 0);
        FListener.Reset();
        // Each Close erases its client from FClients, so this loop ends with the map empty.
        while (!FClients.empty())
            FClients.begin()->second->Close();
        return;
    }
    // The new listener stays local until every step succeeds, so a failure leaves the server
    // inactive. The first step that fails names its API in the error; for example, a port already
    // in use fails at bind.
    TSocketHandle listener(socket(AF_INET, SOCK_STREAM, IPPROTO_TCP));
    const wchar_t *api = L"socket";
    int code = 0;
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(Port);
    addr.sin_addr.s_addr = htonl(INADDR_ANY);
    if (!listener)
        code = WSAGetLastError();
    else if (bind(listener.Get(), reinterpret_cast<sockaddr *>(&addr), sizeof(addr)) != 0) {
        api = L"bind";
        code = WSAGetLastError();
    } else if (listen(listener.Get(), SOMAXCONN) != 0) {
        api = L"listen";
        code = WSAGetLastError();
    } else if (WSAAsyncSelect(listener.Get(), FWindow->Handle(), WM_LISTEN, FD_ACCEPT) != 0) {
        api = L"WSAAsyncSelect";
        code = WSAGetLastError();
    }
    if (code != 0)
        throw ESocketError(Format(L"Windows socket error: %ls (%d), on API '%ls'",
                                  SysErrorMessage(static_cast<DWORD>(code)).c_str(), code, api));
    FListener = std::move(listener);
}

bool TServerSocket::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT &result) {
    result = 0;
    switch (msg) {
    case WM_LISTEN:
        // Comparing wParam drops accept messages still queued for an earlier listener after the
        // server was stopped and started again.
        if (FListener && static_cast<SOCKET>(wParam) == FListener.Get() &&
            WSAGETSELECTEVENT(lParam) == FD_ACCEPT)
            Accept();
        return true;
    case WM_CLIENT: {
        // Events for handles no longer in FClients, including closed clients waiting in FClosed,
        // are dropped here.
        auto it = FClients.find(static_cast<SOCKET>(wParam));
        if (it != FClients.end())
            ClientEvent(*it->second, WSAGETSELECTEVENT(lParam), WSAGETSELECTERROR(lParam));
        return true;
    }
    case WM_REAP:
        Reap();
        return true;
    }
    return false;
}

void TServerSocket::PostReap() noexcept {
    // At most one reap is in flight. FReapable records how many clients are in FClosed now; all of
    // them closed before the post, so their queued messages arrive before WM_REAP.
    if (FReapPosted || FClosed.empty()) return;
    if (PostMessageW(FWindow->Handle(), WM_REAP, 0, 0)) {
        FReapPosted = true;
        FReapable = FClosed.size();
    }
}

void TServerSocket::Reap() {
    FReapPosted = false;
    // The min covers a FClosed that shrank meanwhile. Example: 2 closed before the post and 1
    // after gives a reap that frees 2 and posts again for the third.
    std::size_t count = std::min(FReapable, FClosed.size());
    FReapable = 0;
    FClosed.erase(FClosed.begin(), FClosed.begin() + static_cast<std::ptrdiff_t>(count));
    PostReap();
}

void TServerSocket::Accept() {
    sockaddr_in from{};
    int len = sizeof(from);
    SOCKET s = accept(FListener.Get(), reinterpret_cast<sockaddr *>(&from), &len);
    if (s == INVALID_SOCKET)
        return; // the peer gave up meanwhile; the next FD_ACCEPT brings the next one
    auto owned = std::make_unique<TServerClientSocket>(*this, s, from.sin_addr.s_addr);
    TServerClientSocket &client = *owned;
    // The client enters FClients before WSAAsyncSelect, so Close finds it and moves it to FClosed
    // on failure.
    FClients[s] = std::move(owned);
    if (WSAAsyncSelect(s, FWindow->Handle(), WM_CLIENT, FD_READ | FD_WRITE | FD_CLOSE) != 0) {
        client.Close();
        return;
    }
    try {
        if (OnClientConnect) OnClientConnect(*this, client);
    } catch (...) {
        // A failing connect handler closes its client, then the exception propagates.
        client.Close();
        throw;
    }
}

void TServerSocket::ClientError(TServerClientSocket &client, TErrorEvent event, int code) {
    int errorCode = code;
    if (OnClientError) OnClientError(*this, client, event, errorCode);
    // An error ends that client only.
    client.Close();
}

// A nonzero code reports an error of the matching kind instead of the event. A clean FD_CLOSE
// raises OnClientDisconnect before closing; a close with an error raises only OnClientError.
void TServerSocket::ClientEvent(TServerClientSocket &client, int event, int code) {
    switch (event) {
    case FD_READ:
        if (code != 0)
            ClientError(client, eeReceive, code);
        else if (OnClientRead)
            OnClientRead(*this, client);
        break;
    case FD_WRITE:
        if (code != 0)
            ClientError(client, eeSend, code);
        else if (OnClientWrite)
            OnClientWrite(*this, client);
        break;
    case FD_CLOSE:
        if (code != 0) {
            ClientError(client, eeDisconnect, code);
            break;
        }
        if (OnClientDisconnect) OnClientDisconnect(*this, client);
        client.Close();
        break;
    }
}
