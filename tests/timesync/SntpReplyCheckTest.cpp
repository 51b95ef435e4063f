/*
 * Checks that CheckSntpReply sorts a raw reply into Usable, Foreign, Unusable or Refusal against
 * the 8 bytes the client sent, and that SntpKissCode reads the reference id as text. Reply builds
 * a 48-byte server reply that echoes Sent as its originate timestamp and has a nonzero transmit
 * timestamp. Kiss turns that reply into a kiss-o'-death by writing a 4-character code into the
 * reference id. Each table case then changes a single field, so the expected kind shows which rule
 * decides it.
 */
#include "timesync/SntpReplyCheck.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// The client's transmit timestamp; a reply belongs to this request only if bytes 24 to 31 repeat
// it exactly.
const uint8_t Sent[8] = {0xEB, 0x1F, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77};

// The first byte packs leap (2 bits), version (3) and mode (3), so the default 0x24 means leap 0,
// version 4, mode 4 (server).
std::vector<uint8_t> Reply(uint8_t first = 0x24, uint8_t stratum = 2) {
    std::vector<uint8_t> r(48, 0);
    r[0] = first;
    r[1] = stratum;
    std::memcpy(&r[24], Sent, 8);
    r[40] = 0xEB; // transmit timestamp
    // Byte 47 is nonzero too, so clearing bytes 40 to 46 still leaves a transmit timestamp that
    // has only a fraction part.
    r[47] = 1;
    return r;
}

// Stratum 0 (unless given) with Code as the reference id.
std::vector<uint8_t> Kiss(uint8_t first, const char *code, bool transmit = true,
                          uint8_t stratum = 0) {
    auto r = Reply(first, stratum);
    std::memcpy(&r[12], code, 4);
    // With transmit false the whole transmit timestamp is zero, which shows that a refusal is
    // accepted without one.
    if (!transmit) std::fill(r.begin() + 40, r.end(), 0);
    return r;
}

} // namespace

// The table shows the order of the checks: a short or wrongly echoed reply is Foreign even when it
// carries a kiss code, a bad mode makes a kiss Unusable, and a code counts only at stratum 0 and
// only when it is printable with no space.
TEST(SntpReplyCheck, Table) {
    using K = TSntpReplyKind;
    auto wrongOriginate = Reply();
    // Flipping the lowest bit of the last originate byte is enough to break the echo.
    wrongOriginate[31] ^= 1;
    auto noTransmit = Reply();
    std::fill(noTransmit.begin() + 40, noTransmit.end(), 0);
    auto onlyTransmitFraction = Reply();
    std::fill(onlyTransmitFraction.begin() + 40, onlyTransmitFraction.end() - 1, 0);
    auto wrongKiss = Kiss(0x24, "RATE");
    wrongKiss[31] ^= 1;
    auto withExtension = Reply();
    // Resizing pads the reply with 20 zero bytes to 68, so trailing extension data is tolerated.
    withExtension.resize(68);
    struct Case {
        const char *what;
        std::vector<uint8_t> reply;
        size_t length;
        K kind;
    } cases[] = {
        {"version 4 server", Reply(0x24), 48, K::Usable},
        {"version 3 server", Reply(0x1C), 48, K::Usable},
        {"version 1, leap 2", Reply(0x8C), 48, K::Usable},
        {"stratum 1", Reply(0x24, 1), 48, K::Usable},
        {"stratum 15", Reply(0x24, 15), 48, K::Usable},
        {"extension fields", withExtension, 68, K::Usable},
        {"transmit with only a fraction", onlyTransmitFraction, 48, K::Usable},
        {"47 bytes", Reply(), 47, K::Foreign},
        {"another originate", wrongOriginate, 48, K::Foreign},
        {"leap 3", Reply(0xE4), 48, K::Unusable},
        {"version 0", Reply(0x04), 48, K::Unusable},
        {"version 5", Reply(0x2C), 48, K::Unusable},
        {"mode 3", Reply(0x23), 48, K::Unusable},
        {"mode 5", Reply(0x25), 48, K::Unusable},
        {"stratum 0 without a code", Reply(0x24, 0), 48, K::Unusable},
        {"kiss-o'-death RATE", Kiss(0x24, "RATE"), 48, K::Refusal},
        {"kiss-o'-death DENY, leap 3, no transmit", Kiss(0xE4, "DENY", false), 48, K::Refusal},
        {"kiss-o'-death RSTR, version 3", Kiss(0xDC, "RSTR"), 48, K::Refusal},
        {"kiss-o'-death, another originate", wrongKiss, 48, K::Foreign},
        {"kiss-o'-death, 47 bytes", Kiss(0x24, "RATE"), 47, K::Foreign},
        {"kiss-o'-death in mode 3", Kiss(0x23, "RATE"), 48, K::Unusable},
        {"stratum 0, a code with a space", Kiss(0x24, "AB D"), 48, K::Unusable},
        {"stratum 0, an address as reference id", Kiss(0x24, "\x7F\0\0\1"), 48, K::Unusable},
        {"a code with stratum 2 is a reference id", Kiss(0x24, "RATE", true, 2), 48, K::Usable},
        {"stratum 16", Reply(0x24, 16), 48, K::Unusable},
        {"transmit zero", noTransmit, 48, K::Unusable},
    };
    // Each case supplies its own length, so a full 48-byte buffer can be reported as 47 bytes
    // long.
    for (const auto &c : cases)
        EXPECT_EQ(CheckSntpReply(c.reply.data(), c.length, Sent), c.kind) << c.what;
}

TEST(SntpReplyCheck, KissCodeIsTheReferenceId) {
    // The code is the four reference-id bytes at offset 12, returned as a wide string.
    EXPECT_EQ(SntpKissCode(Kiss(0x24, "RATE").data()), L"RATE");
    EXPECT_EQ(SntpKissCode(Kiss(0xE4, "RSTR").data()), L"RSTR");
}
