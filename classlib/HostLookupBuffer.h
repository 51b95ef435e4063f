// The buffer that an asynchronous host look-up (WSAAsyncGetHostByName) writes its answer into.
#pragma once

#include <winsock2.h>
#include <windows.h>

#include <memory>

// A cancelled look-up may still write into its buffer: where the cancel is not honoured
// (Wine's is a stub) the answer arrives later. Abandon() therefore keeps that memory alive for
// the rest of the process instead of freeing it; a fresh look-up always gets fresh memory.
class THostLookupBuffer {
public:
    THostLookupBuffer() = default;
    ~THostLookupBuffer() = default;
    THostLookupBuffer(const THostLookupBuffer &) = delete;
    THostLookupBuffer &operator=(const THostLookupBuffer &) = delete;

    // A zeroed buffer for a new look-up.
    char *Renew();
    int Size() const noexcept { return MAXGETHOSTSTRUCT; }
    // The answer of a finished look-up; nullptr without a buffer.
    const hostent *Host() const noexcept { return reinterpret_cast<const hostent *>(FData.get()); }
    // The look-up was cancelled before it finished: hand the memory over to the process.
    void Abandon();
    // The look-up has finished (or never started): the memory can go.
    void Release() noexcept { FData.reset(); }

private:
    std::unique_ptr<char[]> FData;
};
