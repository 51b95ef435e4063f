/*
 * Drives a TCP client through Winsock's window-message notifications. Open either parses a dotted
 * address and connects at once, or starts an asynchronous host look-up whose WM_LOOKUP reply leads
 * to Connect. Connect makes the socket and asks for connect, read, write and close notifications,
 * which arrive as WM_SOCKET on the same hidden message-only window. HandleMessage turns those
 * messages into the On... events, and drops any reply whose request or socket is no longer the
 * current one. Every failure goes through Error, where OnError may clear the code; inside Open an
 * uncleared code raises ESocketError, and elsewhere the socket only closes.
 */
#include "AsyncSocket.h"

#include <algorithm>
#include <climits>

namespace {
std::wstring SocketErrorText(int code, const wchar_t *api) {
    return Format(L"Windows socket error: %ls (%d), on API '%ls'",
                  SysErrorMessage(static_cast<DWORD>(code)).c_str(), code, api);
}
} // namespace

std::wstring IPAddrToStr(uint32_t address) {
    return Format(L"%u.%u.%u.%u", address & 0xFF, (address >> 8) & 0xFF, (address >> 16) & 0xFF,
                  (address >> 24) & 0xFF);
}

int ReceiveAvailable(SOCKET socket, std::string &text, size_t maxBytes) {
    const size_t at = text.size();
    // recv takes an int length, so MaxBytes is capped at INT_MAX.
    const int want = static_cast<int>(std::min<size_t>(maxBytes, INT_MAX));
    // The string grows by the full request so recv writes straight into it, then is cut back to
    // what arrived; a negative n keeps nothing.
    text.resize(at + static_cast<size_t>(want));
    const int n = recv(socket, text.data() + at, want, 0);
    text.resize(at + static_cast<size_t>(std::max(n, 0)));
    // WSAEWOULDBLOCK only means nothing is waiting on the non-blocking socket, so it counts as
    // success with no bytes added; a closed peer (n == 0) also returns 0.
    if (n < 0 && WSAGetLastError() != WSAEWOULDBLOCK) return WSAGetLastError();
    return 0;
}

TAsyncSocket::TAsyncSocket()
    // A failing event handler loses its own event only; the socket goes on.
    : FWindow(std::make_unique<THiddenWindow>(
          [this](UINT msg, WPARAM wParam, LPARAM lParam, LRESULT &result) {
              return HandleMessage(msg, wParam, lParam, result);
          },
          THiddenWindowKind::MessageOnly, THandlerErrors::Swallow)) {}

TAsyncSocket::~TAsyncSocket() {
    Close();
}

void TAsyncSocket::Open() {
    // Any earlier socket or look-up is dropped first, so calling Open again reconnects.
    Close();
    Fire(OnLookup);
    if (!Address.empty()) {
        unsigned long address = inet_addr(WideToAnsi(Address).c_str());
        if (address == INADDR_NONE) {
            // Unless OnError clears the code, Open raises; a cleared code returns with nothing
            // opened.
            if (!Error(eeLookup, WSAHOST_NOT_FOUND))
                throw ESocketError(SocketErrorText(WSAHOST_NOT_FOUND, L"inet_addr"));
            return;
        }
        Connect(static_cast<uint32_t>(address));
        return;
    }
    char *buffer = FLookupBuffer.Renew();
    // The system fills the buffer with the host entry and posts WM_LOOKUP to the hidden window,
    // with wParam carrying this request's handle.
    FLookup = WSAAsyncGetHostByName(FWindow->Handle(), WM_LOOKUP, WideToAnsi(Host).c_str(), buffer,
                                    FLookupBuffer.Size());
    // A zero handle means the request never started, so no WM_LOOKUP will follow.
    if (!FLookup) {
        int code = WSAGetLastError();
        if (!Error(eeLookup, code))
            throw ESocketError(SocketErrorText(code, L"WSAAsyncGetHostByName"));
    }
}

void TAsyncSocket::Connect(uint32_t address) {
    FSocket.Reset(socket(AF_INET, SOCK_STREAM, IPPROTO_TCP));
    const wchar_t *api = L"socket";
    int code = 0;
    if (!FSocket)
        code = WSAGetLastError();
    else if (WSAAsyncSelect(FSocket.Get(), FWindow->Handle(), WM_SOCKET,
                            FD_CONNECT | FD_READ | FD_WRITE | FD_CLOSE) != 0) {
        api = L"WSAAsyncSelect";
        code = WSAGetLastError();
    } else {
        // OnConnecting runs after notifications are on but before connect; a handler that calls
        // Close empties FSocket, and then nothing more happens.
        Fire(OnConnecting);
        if (!FSocket) return; // closed by the handler
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_port = htons(Port);
        to.sin_addr.s_addr = address;
        // On the non-blocking socket connect normally fails with WSAEWOULDBLOCK, and the outcome
        // comes later as FD_CONNECT.
        if (connect(FSocket.Get(), reinterpret_cast<sockaddr *>(&to), sizeof(to)) != 0 &&
            WSAGetLastError() != WSAEWOULDBLOCK) {
            api = L"connect";
            code = WSAGetLastError();
        }
    }
    if (code == 0) return;
    // The socket is closed before OnError runs, so a handler sees it inactive; api names the
    // failing call for the exception text.
    Close();
    if (!Error(eeConnect, code)) throw ESocketError(SocketErrorText(code, api));
}

void TAsyncSocket::Close() noexcept {
    if (FLookup) {
        // It may yet write into its buffer where the cancel is not honoured.
        WSACancelAsyncRequest(FLookup);
        FLookup = nullptr;
        FLookupBuffer.Abandon();
    }
    if (FSocket) {
        // An event mask of 0 stops the notifications, so no further WM_SOCKET is posted for this
        // socket.
        if (FWindow) WSAAsyncSelect(FSocket.Get(), FWindow->Handle(), 0, 0);
        FSocket.Reset();
    }
}

bool TAsyncSocket::Error(TErrorEvent event, int code) {
    int errorCode = code;
    // The handler works on a copy; leaving it at 0 tells the caller that the error was dealt with.
    if (OnError) OnError(*this, event, errorCode);
    return errorCode == 0;
}

std::string TAsyncSocket::ReceiveText(size_t maxBytes) {
    std::string text;
    if (!FSocket) return text;
    if (int code = ReceiveAvailable(FSocket.Get(), text, maxBytes))
        if (!Error(eeReceive, code)) Close();
    return text;
}

int TAsyncSocket::SendText(const std::string &text) {
    // Without a socket the result is -1, and OnError is not called.
    if (!FSocket) return -1;
    int n = send(FSocket.Get(), text.data(), static_cast<int>(text.size()), 0);
    if (n < 0) {
        int code = WSAGetLastError();
        if (!Error(eeSend, code)) Close();
    }
    return n;
}

bool TAsyncSocket::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT &result) {
    result = 0;
    if (msg == WM_LOOKUP) {
        // A reply to a request that was cancelled or replaced is swallowed.
        if (!FLookup || reinterpret_cast<HANDLE>(wParam) != FLookup) return true; // an old request
        FLookup = nullptr;
        int code = WSAGETASYNCERROR(lParam);
        const hostent *host = FLookupBuffer.Host();
        // A reply that reports success but lists no address is treated as WSANO_DATA.
        if (code == 0 && (!host->h_addr_list || !host->h_addr_list[0])) code = WSANO_DATA;
        if (code != 0) {
            // Look-up failures close the socket whatever OnError does, and nothing is thrown out
            // of the message handler.
            Error(eeLookup, code);
            Close();
            return true;
        }
        uint32_t address;
        // Only the first address of the list is tried.
        memcpy(&address, host->h_addr_list[0], sizeof(address));
        try {
            Connect(address);
        } catch (const ESocketError &) {
            // Reported through OnError already; the socket is closed.
        }
        return true;
    }
    if (msg != WM_SOCKET) return false;
    if (!FSocket || static_cast<SOCKET>(wParam) != FSocket.Get())
        return true; // an event of a socket closed meanwhile
    int code = WSAGETSELECTERROR(lParam);
    switch (WSAGETSELECTEVENT(lParam)) {
    case FD_CONNECT:
        // A failed connect closes the socket even when OnError clears the code.
        if (code != 0) {
            Error(eeConnect, code);
            Close();
        } else
            Fire(OnConnect);
        break;
    case FD_WRITE:
        if (code != 0) {
            if (!Error(eeSend, code)) Close();
        } else
            Fire(OnWrite);
        break;
    case FD_READ:
        if (code != 0) {
            if (!Error(eeReceive, code)) Close();
        } else
            Fire(OnRead);
        break;
    case FD_CLOSE:
        if (code != 0) {
            Error(eeDisconnect, code);
        } else {
            // Data that came with the close is handed out before the disconnect.
            u_long waiting = 0;
            // FIONREAD counts the bytes still unread; OnRead may close the socket, hence the check
            // before OnDisconnect.
            if (ioctlsocket(FSocket.Get(), FIONREAD, &waiting) == 0 && waiting > 0) Fire(OnRead);
            if (FSocket) Fire(OnDisconnect);
        }
        // After FD_CLOSE the socket is always closed, error or not.
        Close();
        break;
    }
    return true;
}
