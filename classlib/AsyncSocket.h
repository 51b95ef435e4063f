// Asynchronous TCP client socket: host look-up, connect, read, write and close arrive as events
// through window messages to a hidden window, so the GUI thread never blocks on the network.
#pragma once

#include <winsock2.h>
#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "HiddenWindow.h"
#include "HostLookupBuffer.h"
#include "SocketHandle.h"
#include "SysUtils.h"

// What a socket was doing when an error came.
enum TErrorEvent { eeGeneral, eeSend, eeReceive, eeConnect, eeDisconnect, eeAccept, eeLookup };

class ESocketError : public Exception {
public:
    using Exception::Exception;
};

// "a.b.c.d" of an address held the way socket calls hold it (first octet lowest byte).
std::wstring IPAddrToStr(uint32_t address);
// The most one read takes by default.
constexpr size_t ReceiveChunkSize = 64 * 1024;
// Appends what one read of the socket gives, at most MaxBytes; 0, or the error of the read.
// One read per read notification: every read makes the system post another notification while
// data is left, so reading until the socket is empty would queue one per read.
int ReceiveAvailable(SOCKET socket, std::string &text, size_t maxBytes = ReceiveChunkSize);

class TAsyncSocket {
public:
    using TNotify = std::function<void(TAsyncSocket &Socket)>;
    // The handler may set ErrorCode to 0; otherwise the socket raises ESocketError where it
    // can (inside Open), and elsewhere it only closes itself.
    using TErrorNotify =
        std::function<void(TAsyncSocket &Socket, TErrorEvent ErrorEvent, int &ErrorCode)>;

    TAsyncSocket();
    ~TAsyncSocket();
    TAsyncSocket(const TAsyncSocket &) = delete;
    TAsyncSocket &operator=(const TAsyncSocket &) = delete;

    // The target: Address (dotted IPv4) wins over Host (looked up asynchronously).
    std::wstring Host;
    std::wstring Address;
    uint16_t Port = 0;

    TNotify OnLookup, OnConnecting, OnConnect, OnRead, OnWrite, OnDisconnect;
    TErrorNotify OnError;

    // Starts the look-up or the connect; the rest follows as events.
    void Open();
    // Turns the notifications off and closes; pending look-ups are cancelled. Safe to repeat.
    void Close() noexcept;
    bool Active() const noexcept { return FSocket.Valid() || FLookup != nullptr; }

    // What one read gives, at most MaxBytes (empty when nothing is waiting); what is left
    // brings another OnRead. Call it once per OnRead.
    std::string ReceiveText(size_t maxBytes = ReceiveChunkSize);
    // Bytes sent, or -1 after an error (reported through OnError).
    int SendText(const std::string &text);

private:
    static constexpr UINT WM_LOOKUP = WM_USER + 1;
    static constexpr UINT WM_SOCKET = WM_USER + 2;

    bool HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT &result);
    void Connect(uint32_t address);
    // Reports an error; true when the handler cleared the code.
    bool Error(TErrorEvent event, int code);
    void Fire(const TNotify &event) {
        if (event) event(*this);
    }

    TWinSockSession FWinSock;
    std::unique_ptr<THiddenWindow> FWindow;
    TSocketHandle FSocket;
    HANDLE FLookup = nullptr;
    THostLookupBuffer FLookupBuffer;
};
