#include "classlib/Application.h"
#include "classlib/ServerSocket.h"

#include <gtest/gtest.h>

namespace {
constexpr uint16_t TestPort = 10020;

// Dispatches this thread's messages for Ms milliseconds.
void PumpFor(DWORD ms) {
    Application->WaitUntil(nullptr, ms);
}

// A blocking loopback client; the server's backlog takes the connect without any pumping.
TSocketHandle ConnectClient() {
    TSocketHandle s(socket(AF_INET, SOCK_STREAM, IPPROTO_TCP));
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(TestPort);
    to.sin_addr.s_addr = inet_addr("127.0.0.1");
    if (connect(s.Get(), reinterpret_cast<sockaddr *>(&to), sizeof(to)) != 0) s.Reset();
    return s;
}
} // namespace

// Events of a connection the server closed may still wait in the queue while the next accept
// takes place; they must not reach the new connection.
TEST(ServerSocket, LateEventsOfAClosedClientMissTheNextOne) {
    TWinSockSession winsock;
    TServerSocket server;
    server.Port = TestPort;
    int connects = 0, disconnects = 0;
    server.OnClientConnect = [&](TServerSocket &, TServerClientSocket &) { ++connects; };
    server.OnClientRead = [&](TServerSocket &, TServerClientSocket &client) {
        if (client.ReceiveText() != "bye") return;
        client.Close();
    };
    server.OnClientDisconnect = [&](TServerSocket &, TServerClientSocket &) { ++disconnects; };
    server.SetActive(true);

    TSocketHandle first = ConnectClient();
    ASSERT_TRUE(first.Valid());
    PumpFor(200);
    ASSERT_EQ(connects, 1);

    // Queued without dispatching: the first client's read, the next connect, the first
    // client's close.
    send(first.Get(), "bye", 3, 0);
    Sleep(100);
    TSocketHandle second = ConnectClient();
    ASSERT_TRUE(second.Valid());
    Sleep(100);
    first.Reset();
    Sleep(100);

    PumpFor(300);
    EXPECT_EQ(connects, 2);
    EXPECT_EQ(disconnects, 0);
    EXPECT_EQ(server.ClientCount(), 1u);
}
