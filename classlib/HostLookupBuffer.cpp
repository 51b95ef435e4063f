#include "HostLookupBuffer.h"

#include <vector>

namespace {

// Buffers of look-ups cancelled before they finished; a few hundred bytes each, kept until exit.
std::vector<std::unique_ptr<char[]>> &AbandonedBuffers() {
    static std::vector<std::unique_ptr<char[]>> buffers;
    return buffers;
}

} // namespace

char *THostLookupBuffer::Renew() {
    FData = std::make_unique<char[]>(MAXGETHOSTSTRUCT); // value-initialized: zeroed
    return FData.get();
}

void THostLookupBuffer::Abandon() {
    if (FData) AbandonedBuffers().push_back(std::move(FData));
}
