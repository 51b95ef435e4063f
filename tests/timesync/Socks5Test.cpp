/*
 * Tests the SOCKS5 helpers used for a UDP ASSOCIATE session: the builders for the greeting, the
 * username/password request, the associate request and the UDP datagram header, and the parsers
 * for the method choice, the authentication status, the relay address and the header of a relayed
 * reply. The builders return false when a text does not fit its one-byte length field.
 * SocksOriginMatches decides whether a relayed reply came from the server that was asked.
 */
#include "timesync/Socks5.h"

#include <gtest/gtest.h>

namespace {

// Each int is narrowed to one byte, so values such as 0x9C or 255 can be written as plain
// literals.
TByteBuffer Bytes(std::initializer_list<int> list) {
    TByteBuffer b;
    for (int v : list)
        b.push_back(static_cast<uint8_t>(v));
    return b;
}

} // namespace

TEST(Socks5, RequestsOnTheWire) {
    // Version 5, a method count, then the methods: 0 is no authentication and 2 is
    // username/password.
    EXPECT_EQ(SocksGreeting(false), Bytes({5, 1, 0}));
    EXPECT_EQ(SocksGreeting(true), Bytes({5, 2, 0, 2}));
    // Command 3 is UDP ASSOCIATE; address type 1 with an all-zero IPv4 address and port leaves the
    // sending endpoint unspecified.
    EXPECT_EQ(SocksUdpAssociateRequest(), Bytes({5, 3, 0, 1, 0, 0, 0, 0, 0, 0}));

    TByteBuffer auth;
    ASSERT_TRUE(SocksUserPasswordRequest("bob", "pw", auth));
    // Subnegotiation version 1, then the user name and the password, each preceded by a length
    // byte.
    EXPECT_EQ(auth, Bytes({1, 3, 'b', 'o', 'b', 2, 'p', 'w'}));
    ASSERT_TRUE(SocksUserPasswordRequest("", "", auth));
    // Empty credentials still produce both length bytes, each 0.
    EXPECT_EQ(auth, Bytes({1, 0, 0}));

    TByteBuffer header;
    ASSERT_TRUE(SocksUdpHeader("ab.c", 123, header));
    // Two reserved bytes, fragment 0, address type 3 (domain name), name length 4, the name, then
    // the port in big-endian order (0, 123).
    EXPECT_EQ(header, Bytes({0, 0, 0, 3, 4, 'a', 'b', '.', 'c', 0, 123}));
}

TEST(Socks5, LengthBytesLimitTextsTo255) {
    const std::string max(255, 'x'), over(256, 'x');
    TByteBuffer out;
    EXPECT_TRUE(SocksUserPasswordRequest(max, max, out));
    // 1 version byte + 1 length byte + 255 + 1 length byte + 255 = 513 bytes.
    EXPECT_EQ(out.size(), 1u + 1 + 255 + 1 + 255);
    EXPECT_FALSE(SocksUserPasswordRequest(over, "pw", out));
    EXPECT_FALSE(SocksUserPasswordRequest("bob", over, out));
    EXPECT_TRUE(SocksUdpHeader(max, 123, out));
    // 3 reserved/fragment bytes + 1 type byte + 1 length byte + 2 port bytes = 7 bytes added to
    // the name.
    EXPECT_EQ(out.size(), 255u + 7);
    EXPECT_FALSE(SocksUdpHeader(over, 123, out));
    // An empty host name is refused as well as one that is too long.
    EXPECT_FALSE(SocksUdpHeader("", 123, out));
}

TEST(Socks5, Answers) {
    struct Case {
        TByteBuffer reply;
        bool ok;
        uint8_t method;
    } methods[] = {
        {Bytes({5, 0}), true, 0},  {Bytes({5, 2}), true, 2}, {Bytes({5, 0xFF}), false, 0},
        {Bytes({4, 0}), false, 0}, {Bytes({5}), false, 0},
    };
    for (const auto &c : methods) {
        // 0x77 is a marker value; the method is compared only when the call succeeded.
        uint8_t method = 0x77;
        EXPECT_EQ(SocksReadMethod(c.reply.data(), c.reply.size(), method), c.ok);
        if (c.ok) {
            EXPECT_EQ(method, c.method);
        }
    }
    const auto ok = Bytes({1, 0}), refused = Bytes({1, 1}), wrongVersion = Bytes({5, 0});
    EXPECT_TRUE(SocksUserPasswordAccepted(ok.data(), ok.size()));
    EXPECT_FALSE(SocksUserPasswordAccepted(refused.data(), refused.size()));
    EXPECT_FALSE(SocksUserPasswordAccepted(wrongVersion.data(), wrongVersion.size()));
    // A status reply cut to one byte is refused even though its first byte is correct.
    EXPECT_FALSE(SocksUserPasswordAccepted(ok.data(), 1));
}

TEST(Socks5, UdpAssociateRelay) {
    uint32_t address = 0;
    uint16_t port = 0;
    const auto good = Bytes({5, 0, 0, 1, 127, 0, 0, 9, 0x9C, 0x41});
    ASSERT_TRUE(SocksReadUdpRelay(good.data(), good.size(), address, port));
    EXPECT_EQ(address, 0x0900007Fu);
    EXPECT_EQ(port, 0x9C41);
    // A relay is accepted only with version 5, reply code 0, an IPv4 address and all ten bytes
    // present.
    const TByteBuffer bad[] = {
        Bytes({5, 1, 0, 1, 127, 0, 0, 9, 0x9C, 0x41}), // general failure
        Bytes({5, 0, 0, 4, 127, 0, 0, 9, 0x9C, 0x41}), // IPv6 relay: unusable here
        Bytes({5, 0, 0, 3, 127, 0, 0, 9, 0x9C, 0x41}), // domain name relay
        Bytes({4, 0, 0, 1, 127, 0, 0, 9, 0x9C, 0x41}), Bytes({5, 0, 0, 1, 127, 0, 0, 9, 0x9C}),
    };
    for (const auto &b : bad)
        EXPECT_FALSE(SocksReadUdpRelay(b.data(), b.size(), address, port));
}

TEST(Socks5, RelayHeaderOfAReply) {
    // Offset = 4 header bytes + 1 length byte + 201 name bytes + 2 port bytes = 208; with 255 name
    // bytes it is 262. An IPv4 header gives 4+4+2 = 10 and an IPv6 header gives 4+16+2 = 22.
    TByteBuffer withName = Bytes({0, 0, 0, 3, 201});
    withName.insert(withName.end(), 201, 'n');
    withName.push_back(0);
    withName.push_back(123);
    withName.resize(withName.size() + 48);
    TByteBuffer longName = Bytes({0, 0, 0, 3, 255});
    longName.insert(longName.end(), 255, 'n');
    longName.push_back(0);
    longName.push_back(123);
    longName.resize(longName.size() + 48);
    struct Case {
        TByteBuffer datagram;
        bool ok;
        uint8_t type;
        size_t offset;
        uint16_t port;
    } cases[] = {
        {Bytes({0, 0, 0, 1, 127, 0, 0, 2, 0, 123}), true, 1, 10, 123},
        {withName, true, 3, 208, 123},
        {longName, true, 3, 262, 123},
        {TByteBuffer(22, 0), false, 0, 0, 0}, // address type 0
        {Bytes({0, 0, 0, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 123}), true, 4, 22,
         123},
        {Bytes({0, 0, 1, 1, 127, 0, 0, 2, 0, 123}), false, 0, 0, 0}, // a fragment
        {Bytes({0, 0, 0, 1, 127, 0, 0, 2, 0}), false, 0, 0, 0},      // cut short
        {Bytes({0, 0, 0, 3, 9, 'a'}), false, 0, 0, 0},
    };
    for (const auto &c : cases) {
        TSocksUdpOrigin origin;
        size_t offset = 0;
        // ASSERT stops the test at the first parse mismatch, so the fields below are never read
        // from a result that was not expected.
        ASSERT_EQ(SocksReadUdpHeader(c.datagram.data(), c.datagram.size(), origin, offset), c.ok);
        if (!c.ok) continue;
        EXPECT_EQ(origin.AddressType, c.type);
        EXPECT_EQ(offset, c.offset);
        EXPECT_EQ(origin.Port, c.port);
    }
}

// An IPv4 origin must equal the dotted host address, a name origin is compared without regard to
// case, and when the host is a name any IPv4 origin matches because the proxy resolved it; in
// every case the port must be 123.
TEST(Socks5, OriginMustNameTheServer) {
    auto ipv4 = [](uint32_t a, uint16_t port) {
        TSocksUdpOrigin o;
        o.AddressType = 1;
        o.Address = a;
        o.Port = port;
        return o;
    };
    auto name = [](const char *n, uint16_t port) {
        TSocksUdpOrigin o;
        o.AddressType = 3;
        o.Name = n;
        o.Port = port;
        return o;
    };
    struct Case {
        TSocksUdpOrigin origin;
        const char *host;
        bool match;
    } cases[] = {
        {ipv4(0x0200007F, 123), "127.0.0.2", true},
        {ipv4(0x0300007F, 123), "127.0.0.2", false},
        {ipv4(0x0200007F, 124), "127.0.0.2", false},
        {name("127.0.0.2", 123), "127.0.0.2", true},
        {ipv4(0x0100007F, 123), "time.example", true}, // resolved by the proxy
        {name("TIME.example", 123), "time.example", true},
        {name("other.example", 123), "time.example", false},
        {ipv4(0x0100007F, 53), "time.example", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(SocksOriginMatches(c.origin, c.host, 123), c.match) << c.host;
}
