/*
 * Binds a UDP socket to port 123 on a given IPv4 address and lets a test wait for a datagram there
 * without ever answering. Construction starts Winsock and records in Bound whether the bind
 * worked. The destructor closes the socket and ends Winsock.
 */
#include "SilentNtpServer.h"

#include <cstring>

TSilentNtpServer::TSilentNtpServer(const char *host) : Host(host, host + std::strlen(host)) {
    WSADATA data;
    WSAStartup(MAKEWORD(2, 2), &data);
    FSocket = socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP);
    if (FSocket == INVALID_SOCKET) return;
    // chronyd holds the port on the wildcard address, as sharable.
    BOOL reuse = TRUE;
    setsockopt(FSocket, SOL_SOCKET, SO_REUSEADDR, reinterpret_cast<const char *>(&reuse),
               sizeof reuse);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(123);
    address.sin_addr.s_addr = inet_addr(host);
    Bound = bind(FSocket, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0;
}

TSilentNtpServer::~TSilentNtpServer() {
    if (FSocket != INVALID_SOCKET) closesocket(FSocket);
    WSACleanup();
}

bool TSilentNtpServer::WaitForRequest(DWORD ms) {
    DWORD timeout = ms;
    // The receive timeout is in milliseconds; a timeout makes recv fail, which gives false, as any
    // error does.
    setsockopt(FSocket, SOL_SOCKET, SO_RCVTIMEO, reinterpret_cast<const char *>(&timeout),
               sizeof timeout);
    char packet[512];
    return recv(FSocket, packet, sizeof packet, 0) > 0;
}
