// An NTP server that takes requests and never answers: a UDP socket of the test, bound to port
// 123 of a loopback address, that nobody reads until asked to.
#pragma once

#include <winsock2.h>

#include <string>

class TSilentNtpServer {
public:
    explicit TSilentNtpServer(const char *host);
    ~TSilentNtpServer();
    TSilentNtpServer(const TSilentNtpServer &) = delete;
    TSilentNtpServer &operator=(const TSilentNtpServer &) = delete;

    // True when a request arrived within ms.
    bool WaitForRequest(DWORD ms);

    const std::wstring Host;
    bool Bound = false;

private:
    SOCKET FSocket = INVALID_SOCKET;
};
