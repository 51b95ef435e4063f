// A pointer that worker threads share with the object's owner: many threads may use the
// object at once under the read lock; the owner clears it under the write lock, which waits
// until every user has let go. Reference-counted, so the holder outlives the last user.
#pragma once

#include <windows.h>

#include <memory>

template <typename T> class TMyThreadPointer {
public:
    explicit TMyThreadPointer(T *pointer, bool ownsObject = false)
        : FPointer(pointer), FOwnsObject(ownsObject) {}
    ~TMyThreadPointer() {
        if (FOwnsObject) delete FPointer;
    }
    TMyThreadPointer(const TMyThreadPointer &) = delete;
    TMyThreadPointer &operator=(const TMyThreadPointer &) = delete;

    // Takes the read lock; the result is null once the pointer was cleared.
    T *Lock() {
        AcquireSRWLockShared(&FLock);
        return FPointer;
    }
    void Unlock() { ReleaseSRWLockShared(&FLock); }
    void SetPointer(T *pointer) {
        AcquireSRWLockExclusive(&FLock);
        if (FOwnsObject && FPointer != pointer) delete FPointer;
        FPointer = pointer;
        ReleaseSRWLockExclusive(&FLock);
    }
    void Clear() { SetPointer(nullptr); }

private:
    SRWLOCK FLock = SRWLOCK_INIT;
    T *FPointer;
    bool FOwnsObject;
};

template <typename T> using IMyThreadPointer = std::shared_ptr<TMyThreadPointer<T>>;

// Holds the read lock for one scope.
template <typename T> class TThreadPointerReadLock {
public:
    explicit TThreadPointerReadLock(TMyThreadPointer<T> &holder)
        : FHolder(holder), FPointer(holder.Lock()) {}
    ~TThreadPointerReadLock() { FHolder.Unlock(); }
    TThreadPointerReadLock(const TThreadPointerReadLock &) = delete;
    TThreadPointerReadLock &operator=(const TThreadPointerReadLock &) = delete;
    T *Get() const { return FPointer; }

private:
    TMyThreadPointer<T> &FHolder;
    T *FPointer;
};
