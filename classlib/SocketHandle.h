// Owner of a WinSock socket, and the start of the socket library for an object's lifetime.
#pragma once

#include <winsock2.h>
#include <windows.h>

#include "classlib/Handles.h"

struct TSocketTraits {
    using handle_type = SOCKET;
    static SOCKET Invalid() noexcept { return INVALID_SOCKET; }
    static bool IsValid(SOCKET s) noexcept { return s != INVALID_SOCKET; }
    static void Close(SOCKET s) noexcept { closesocket(s); }
};
using TSocketHandle = TUniqueHandle<TSocketTraits>;

// WSAStartup on construction (version 1.1 unless asked otherwise), WSACleanup on destruction
// only when the start succeeded.
class TWinSockSession {
public:
    explicit TWinSockSession(WORD version = MAKEWORD(1, 1)) noexcept {
        WSADATA data;
        FStarted = WSAStartup(version, &data) == 0;
    }
    ~TWinSockSession() {
        if (FStarted) WSACleanup();
    }
    TWinSockSession(const TWinSockSession &) = delete;
    TWinSockSession &operator=(const TWinSockSession &) = delete;
    bool Started() const noexcept { return FStarted; }

private:
    bool FStarted = false;
};
