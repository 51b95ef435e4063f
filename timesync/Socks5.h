// SOCKS5 messages of a UDP ASSOCIATE session (RFC 1928) with user name/password
// authentication (RFC 1929): building requests and reading answers, without sockets.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

using TByteBuffer = std::vector<uint8_t>;

constexpr uint8_t SocksMethodNone = 0x00;
constexpr uint8_t SocksMethodUserPassword = 0x02;
constexpr uint8_t SocksMethodRefused = 0xFF;

// 05 01 00, or 05 02 00 02 when user name/password is offered as well.
TByteBuffer SocksGreeting(bool offerUserPassword);
// The method the proxy chose: true when the version is 5 and the proxy did not refuse all.
bool SocksReadMethod(const uint8_t *reply, size_t length, uint8_t &method);

// 01, length, user name, length, password. False (nothing built) when either is longer than
// the 255 bytes its length byte can count.
bool SocksUserPasswordRequest(const std::string &user, const std::string &password,
                              TByteBuffer &request);
// True for 01 00 (accepted).
bool SocksUserPasswordAccepted(const uint8_t *reply, size_t length);

// UDP ASSOCIATE for the client address 0.0.0.0:0 (the proxy takes the sender it sees).
TByteBuffer SocksUdpAssociateRequest();
// The relay of a successful UDP ASSOCIATE answer. Only an IPv4 relay (address type 1) is
// usable; Address is in the order socket calls take, Port in host order.
bool SocksReadUdpRelay(const uint8_t *reply, size_t length, uint32_t &address, uint16_t &port);

// The header that asks the relay to forward a datagram to Host (sent as a domain name) and
// Port. False when Host is empty or longer than 255 bytes.
bool SocksUdpHeader(const std::string &host, uint16_t port, TByteBuffer &header);

// Where a relayed datagram came from, as its header names it.
struct TSocksUdpOrigin {
    uint8_t AddressType = 0; // 1 IPv4, 3 domain name, 4 IPv6
    uint32_t Address = 0;    // IPv4, in the order socket calls take it
    std::string Name;        // domain name
    uint16_t Port = 0;       // host order
};
// Reads the header of a datagram from the relay: false for a fragment, an unknown address
// type or a datagram shorter than its header. PayloadOffset is the header's length.
bool SocksReadUdpHeader(const uint8_t *datagram, size_t length, TSocksUdpOrigin &origin,
                        size_t &payloadOffset);
// Whether the header names the server that Host and Port stand for. A dotted Host must come
// back as that IPv4 address or that text; a host name was resolved by the proxy, so any
// address is taken for it, a domain name only when it is the same name.
bool SocksOriginMatches(const TSocksUdpOrigin &origin, const std::string &host, uint16_t port);
