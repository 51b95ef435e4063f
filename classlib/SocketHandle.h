// Owner of a WinSock socket, and the start of the socket library for an object's lifetime.
#pragma once

#include <winsock2.h>
#include <windows.h>

#include "classlib/Handles.h"

struct TSocketHandleTraits {
    using handle_type = SOCKET;
    static SOCKET Invalid() noexcept { return INVALID_SOCKET; }
    static bool IsValid(SOCKET s) noexcept { return s != INVALID_SOCKET; }
    static void Close(SOCKET s) noexcept { closesocket(s); }
};
using TOwnedSocket = TUniqueHandle<TSocketHandleTraits>;

// WSAStartup on construction, WSACleanup on destruction only when the start succeeded.
class TWinSockStartup {
public:
    explicit TWinSockStartup(WORD version = MAKEWORD(1, 1)) noexcept {
        WSADATA data;
        FStarted = WSAStartup(version, &data) == 0;
    }
    ~TWinSockStartup() {
        if (FStarted) WSACleanup();
    }
    TWinSockStartup(const TWinSockStartup &) = delete;
    TWinSockStartup &operator=(const TWinSockStartup &) = delete;
    bool Started() const noexcept { return FStarted; }

private:
    bool FStarted = false;
};
