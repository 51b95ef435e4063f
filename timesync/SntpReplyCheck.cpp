/*
 * Sorts a received datagram by fixed byte positions of the 48-byte SNTP packet. The originate
 * timestamp at 24 must echo the request's transmit bytes, or the datagram is foreign. After that,
 * the first byte's fields, the stratum at 1 and the reference id at 12 tell a refusal from an
 * unusable or usable reply.
 */
#include "SntpReplyCheck.h"

#include <algorithm>

namespace {

constexpr size_t ReferenceIdAt = 12;

bool PrintableAscii(uint8_t c) {
    return c > 0x20 && c < 0x7F;
}

} // namespace

TSntpReplyKind CheckSntpReply(const uint8_t *reply, size_t length, const uint8_t *requestTransmit) {
    constexpr size_t PacketSize = 48;
    // The length test runs first, so bytes 24 to 31 are only compared when the datagram holds all
    // 48.
    if (length < PacketSize || !std::equal(reply + 24, reply + 32, requestTransmit))
        return TSntpReplyKind::Foreign;
    // Example: a first byte of 0x24 gives leap 0, version 4 and mode 4, which is a synchronized
    // server reply.
    const unsigned leap = reply[0] >> 6;
    const unsigned version = (reply[0] >> 3) & 7;
    const unsigned mode = reply[0] & 7;
    const unsigned stratum = reply[1];
    const bool serverReply = version >= 1 && version <= 4 && mode == 4;
    // A kiss-o'-death carries no time (leap 3 and a zero transmit time are usual in it); its
    // code tells why the server refuses.
    if (serverReply && stratum == 0 &&
        std::all_of(reply + ReferenceIdAt, reply + ReferenceIdAt + 4, PrintableAscii))
        return TSntpReplyKind::Refusal;
    // Bytes 40 to 47 are the server's transmit timestamp; all zeros means it gave no time.
    const bool noTransmit = std::all_of(reply + 40, reply + 48, [](uint8_t b) { return b == 0; });
    if (leap == 3 || !serverReply || stratum < 1 || stratum > 15 || noTransmit)
        return TSntpReplyKind::Unusable;
    return TSntpReplyKind::Usable;
}

std::wstring SntpKissCode(const uint8_t *reply) {
    return std::wstring(reply + ReferenceIdAt, reply + ReferenceIdAt + 4);
}
