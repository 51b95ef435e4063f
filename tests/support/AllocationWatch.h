// The largest single allocation made through operator new while a watch is alive (one at a
// time, on the test's own thread). It shows that damaged files are refused before a buffer of
// the size they claim is reserved.
#pragma once

#include <cstddef>

class TAllocationWatch {
public:
    TAllocationWatch();
    ~TAllocationWatch();
    TAllocationWatch(const TAllocationWatch &) = delete;
    TAllocationWatch &operator=(const TAllocationWatch &) = delete;
    size_t Largest() const;
};
