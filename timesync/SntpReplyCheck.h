// Which SNTP datagrams count as the server's answer to our request (RFC 4330, 5).
#pragma once

#include <cstddef>
#include <cstdint>

enum class TSntpReplyKind {
    Foreign,  // not an answer to our request: too short, or another originate timestamp
    Unusable, // our server's answer, but it cannot give the time (kiss-o'-death, unsynchronized,
              // wrong mode or version, no transmit time)
    Usable
};

// Reply: the datagram (after any relay header); RequestTransmit: the 8 transmit timestamp
// bytes of the request that was sent. Longer replies (extension fields) are fine.
TSntpReplyKind CheckSntpReply(const uint8_t *reply, size_t length, const uint8_t *requestTransmit);
