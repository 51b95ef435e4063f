/*
 * Builds and reads the byte layouts of a SOCKS5 UDP ASSOCIATE session. These are the greeting and
 * the method choice, the optional user name/password sub-negotiation, the ASSOCIATE request with
 * its relay address, and the header around each relayed datagram. The functions keep no state; the
 * protocol takes these steps in that order, each answer checked by its reader before the next
 * request.
 */
#include "Socks5.h"

#include "timesync/IPAddress.h"

#include <algorithm>

namespace {

constexpr uint8_t SocksVersion = 5;
constexpr uint8_t AuthVersion = 1;
constexpr uint8_t CmdUdpAssociate = 3;
constexpr uint8_t AtypIPv4 = 1;
constexpr uint8_t AtypDomain = 3;
constexpr uint8_t AtypIPv6 = 4;

uint16_t ReadBE16(const uint8_t *p) {
    return static_cast<uint16_t>((p[0] << 8) | p[1]);
}

void AppendCounted(TByteBuffer &out, const std::string &text) {
    // Both callers reject texts over 255 bytes first, since a single length byte cannot count
    // more.
    out.push_back(static_cast<uint8_t>(text.size()));
    out.insert(out.end(), text.begin(), text.end());
}

bool SameAscii(const std::string &a, const std::string &b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // Only A to Z are folded, so names that differ in the case of other letters count
               // as different.
               auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c + 32) : c; };
               return lower(x) == lower(y);
           });
}

} // namespace

TByteBuffer SocksGreeting(bool offerUserPassword) {
    if (offerUserPassword) return {SocksVersion, 2, SocksMethodNone, SocksMethodUserPassword};
    return {SocksVersion, 1, SocksMethodNone};
}

bool SocksReadMethod(const uint8_t *reply, size_t length, uint8_t &method) {
    // 0xFF means the proxy accepted none of the offered methods. Any other byte is handed back for
    // the caller to compare with what it offered.
    if (length < 2 || reply[0] != SocksVersion || reply[1] == SocksMethodRefused) return false;
    method = reply[1];
    return true;
}

bool SocksUserPasswordRequest(const std::string &user, const std::string &password,
                              TByteBuffer &request) {
    if (user.size() > 255 || password.size() > 255) return false;
    request.assign(1, AuthVersion);
    AppendCounted(request, user);
    AppendCounted(request, password);
    return true;
}

bool SocksUserPasswordAccepted(const uint8_t *reply, size_t length) {
    return length >= 2 && reply[0] == AuthVersion && reply[1] == 0;
}

TByteBuffer SocksUdpAssociateRequest() {
    // Version, command, reserved byte and address type, then four zero address bytes and two zero
    // port bytes.
    return {SocksVersion, CmdUdpAssociate, 0, AtypIPv4, 0, 0, 0, 0, 0, 0};
}

bool SocksReadUdpRelay(const uint8_t *reply, size_t length, uint32_t &address, uint16_t &port) {
    if (length < 10 || reply[0] != SocksVersion || reply[1] != 0 || reply[3] != AtypIPv4)
        return false;
    // The first address byte on the wire goes to the lowest bits, so the value's memory order
    // matches the wire on a little-endian host.
    address = static_cast<uint32_t>(reply[4]) | static_cast<uint32_t>(reply[5]) << 8 |
              static_cast<uint32_t>(reply[6]) << 16 | static_cast<uint32_t>(reply[7]) << 24;
    // The wire port is big-endian; this yields it in host order.
    port = ReadBE16(reply + 8);
    return true;
}

bool SocksUdpHeader(const std::string &host, uint16_t port, TByteBuffer &header) {
    if (host.empty() || host.size() > 255) return false;
    // Two reserved bytes, fragment number 0 and the domain address type come before the counted
    // name.
    header.assign({0, 0, 0, AtypDomain});
    AppendCounted(header, host);
    header.push_back(static_cast<uint8_t>(port >> 8));
    header.push_back(static_cast<uint8_t>(port & 0xFF));
    return true;
}

bool SocksReadUdpHeader(const uint8_t *datagram, size_t length, TSocksUdpOrigin &origin,
                        size_t &payloadOffset) {
    // A relay that fragments is not supported: such datagrams are dropped (RFC 1928, 7).
    if (length < 4 || datagram[2] != 0) return false;
    origin = TSocksUdpOrigin{};
    origin.AddressType = datagram[3];
    switch (origin.AddressType) {
    case AtypIPv4:
        payloadOffset = 10;
        if (length < payloadOffset) return false;
        origin.Address =
            static_cast<uint32_t>(datagram[4]) | static_cast<uint32_t>(datagram[5]) << 8 |
            static_cast<uint32_t>(datagram[6]) << 16 | static_cast<uint32_t>(datagram[7]) << 24;
        break;
    case AtypDomain:
        if (length < 5) return false;
        // Example: a 10-byte name gives 4 header bytes, 1 length byte, 10 name bytes and 2 port
        // bytes, so the payload starts at 17.
        payloadOffset = 7 + size_t(datagram[4]);
        if (length < payloadOffset) return false;
        origin.Name.assign(reinterpret_cast<const char *>(datagram + 5), datagram[4]);
        break;
    case AtypIPv6:
        payloadOffset = 22;
        if (length < payloadOffset) return false;
        break;
    default:
        return false;
    }
    // In every accepted layout the port is the last two header bytes.
    origin.Port = ReadBE16(datagram + payloadOffset - 2);
    return true;
}

bool SocksOriginMatches(const TSocksUdpOrigin &origin, const std::string &host, uint16_t port) {
    if (origin.Port != port) return false;
    if (origin.AddressType == AtypDomain) return SameAscii(origin.Name, host);
    uint32_t dotted = 0;
    if (StrToIPAddr(std::wstring(host.begin(), host.end()), dotted))
        return origin.AddressType == AtypIPv4 && origin.Address == dotted;
    // A host that is not dotted IPv4 was resolved by the proxy, so an IPv4 or IPv6 origin passes
    // once the port matches.
    return true;
}
