// Which SNTP datagrams count as the server's answer to our request (RFC 4330, 5).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

enum class TSntpReplyKind {
    Foreign,  // not an answer to our request: too short, or another originate timestamp
    Unusable, // our server's answer, but it cannot give the time (unsynchronized, wrong mode or
              // version, no transmit time)
    Refusal,  // kiss-o'-death: our server's answer, stratum 0 with a code of four printable
              // ASCII characters in the reference id ("RATE", "DENY", "RSTR", ...); it will
              // not give us the time
    Usable
};

// Reply: the datagram (after any relay header); RequestTransmit: the 8 transmit timestamp
// bytes of the request that was sent. Longer replies (extension fields) are fine.
TSntpReplyKind CheckSntpReply(const uint8_t *reply, size_t length, const uint8_t *requestTransmit);

// The four characters of a Refusal's code, from its reference id.
std::wstring SntpKissCode(const uint8_t *reply);
