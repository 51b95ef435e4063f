#include "classlib/Application.h"
#include "classlib/ServerSocket.h"
#include "support/Pump.h"

#include <gtest/gtest.h>

namespace {
constexpr uint16_t TestPort = 10020;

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
    ASSERT_TRUE(PumpUntil([&] { return connects == 1; }));
    Application->ProcessMessages(); // the new connection's first events

    // Queued without dispatching: the first client's read and the next connect; then the first
    // client closes (the system tells that once the read is taken).
    ASSERT_TRUE(WaitForPostedMessage([&] { send(first.Get(), "bye", 3, 0); }));
    TSocketHandle second;
    ASSERT_TRUE(WaitForPostedMessage([&] { second = ConnectClient(); }));
    ASSERT_TRUE(second.Valid());
    first.Reset();

    ASSERT_TRUE(PumpUntil([&] { return connects == 2; }));
    // Late events of the closed client come meanwhile, if the system sends any: a time, since
    // there may be none to wait for.
    PumpFor(300);
    EXPECT_EQ(connects, 2);
    EXPECT_EQ(disconnects, 0);
    EXPECT_EQ(server.ClientCount(), 1u);
}
