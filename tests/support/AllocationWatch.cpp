/*
 * Replaces the global operator new and delete so that, while a TAllocationWatch is alive, the size
 * of the largest single request is recorded. The flags are plain globals, so only one watch on one
 * thread may run at a time.
 */
#include "support/AllocationWatch.h"

#include <cstdlib>
#include <new>

namespace {
bool Armed = false;
size_t LargestSeen = 0;

void *Allocate(std::size_t size) {
    if (Armed && size > LargestSeen) LargestSeen = size;
    // A zero-byte request asks malloc for one byte, so it gets a distinct pointer instead of a
    // possible null that would throw.
    if (void *p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
} // namespace

void *operator new(std::size_t size) {
    return Allocate(size);
}
void *operator new[](std::size_t size) {
    return Allocate(size);
}
void operator delete(void *p) noexcept {
    std::free(p);
}
void operator delete[](void *p) noexcept {
    std::free(p);
}
void operator delete(void *p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void *p, std::size_t) noexcept {
    std::free(p);
}

TAllocationWatch::TAllocationWatch() {
    // The size is reset before arming, so each watch sees only its own allocations.
    LargestSeen = 0;
    Armed = true;
}

TAllocationWatch::~TAllocationWatch() {
    Armed = false;
}

size_t TAllocationWatch::Largest() const {
    return LargestSeen;
}
