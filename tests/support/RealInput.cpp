#include "support/RealInput.h"

TRealInputLock::TRealInputLock() : FMutex(CreateMutexW(nullptr, FALSE, L"OrvixTestsRealInput")) {
    if (!FMutex) return;
    const DWORD r = WaitForSingleObject(FMutex.Get(), 60000);
    // An abandoned mutex (a test program that died holding it) is ours all the same.
    FOwned = r == WAIT_OBJECT_0 || r == WAIT_ABANDONED;
}

TRealInputLock::~TRealInputLock() {
    if (FOwned) ReleaseMutex(FMutex.Get());
}
