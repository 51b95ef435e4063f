#include "SntpReplyCheck.h"

#include <algorithm>

TSntpReplyKind CheckSntpReply(const uint8_t *reply, size_t length, const uint8_t *requestTransmit) {
    constexpr size_t PacketSize = 48;
    if (length < PacketSize || !std::equal(reply + 24, reply + 32, requestTransmit))
        return TSntpReplyKind::Foreign;
    const unsigned leap = reply[0] >> 6;
    const unsigned version = (reply[0] >> 3) & 7;
    const unsigned mode = reply[0] & 7;
    const unsigned stratum = reply[1];
    const bool noTransmit = std::all_of(reply + 40, reply + 48, [](uint8_t b) { return b == 0; });
    if (leap == 3 || version < 1 || version > 4 || mode != 4 || stratum < 1 || stratum > 15 ||
        noTransmit)
        return TSntpReplyKind::Unusable;
    return TSntpReplyKind::Usable;
}
