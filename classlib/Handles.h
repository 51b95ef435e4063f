// RAII owners of Win32 handles. Each closes its handle once, on every path.
#pragma once

#include <windows.h>

#include <utility>

template <typename Traits> class TUniqueHandle {
public:
    using handle_type = typename Traits::handle_type;
    TUniqueHandle() noexcept = default;
    explicit TUniqueHandle(handle_type h) noexcept : FHandle(h) {}
    TUniqueHandle(const TUniqueHandle &) = delete;
    TUniqueHandle &operator=(const TUniqueHandle &) = delete;
    TUniqueHandle(TUniqueHandle &&other) noexcept : FHandle(other.Release()) {}
    TUniqueHandle &operator=(TUniqueHandle &&other) noexcept {
        if (this != &other) Reset(other.Release());
        return *this;
    }
    ~TUniqueHandle() { Reset(); }

    handle_type Get() const noexcept { return FHandle; }
    bool Valid() const noexcept { return Traits::IsValid(FHandle); }
    explicit operator bool() const noexcept { return Valid(); }
    handle_type Release() noexcept { return std::exchange(FHandle, Traits::Invalid()); }
    void Reset(handle_type h = Traits::Invalid()) noexcept {
        if (Traits::IsValid(FHandle)) Traits::Close(FHandle);
        FHandle = h;
    }
    // For APIs that return a handle through an out parameter.
    handle_type *Put() noexcept {
        Reset();
        return &FHandle;
    }

private:
    handle_type FHandle = Traits::Invalid();
};

// Kernel objects whose "none" value is NULL (events, threads, processes, tokens, mutexes).
struct TKernelHandleTraits {
    using handle_type = HANDLE;
    static HANDLE Invalid() noexcept { return nullptr; }
    static bool IsValid(HANDLE h) noexcept { return h != nullptr && h != INVALID_HANDLE_VALUE; }
    static void Close(HANDLE h) noexcept { CloseHandle(h); }
};
using THandle = TUniqueHandle<TKernelHandleTraits>;

// Files and pipes, whose "none" value is INVALID_HANDLE_VALUE.
struct TFileHandleTraits {
    using handle_type = HANDLE;
    static HANDLE Invalid() noexcept { return INVALID_HANDLE_VALUE; }
    static bool IsValid(HANDLE h) noexcept { return h != nullptr && h != INVALID_HANDLE_VALUE; }
    static void Close(HANDLE h) noexcept { CloseHandle(h); }
};
using TFileHandle = TUniqueHandle<TFileHandleTraits>;

struct TRegKeyTraits {
    using handle_type = HKEY;
    static HKEY Invalid() noexcept { return nullptr; }
    static bool IsValid(HKEY h) noexcept { return h != nullptr; }
    static void Close(HKEY h) noexcept { RegCloseKey(h); }
};
using TRegKey = TUniqueHandle<TRegKeyTraits>;

struct TModuleTraits {
    using handle_type = HMODULE;
    static HMODULE Invalid() noexcept { return nullptr; }
    static bool IsValid(HMODULE h) noexcept { return h != nullptr; }
    static void Close(HMODULE h) noexcept { FreeLibrary(h); }
};
using TModuleHandle = TUniqueHandle<TModuleTraits>;

struct TFindHandleTraits {
    using handle_type = HANDLE;
    static HANDLE Invalid() noexcept { return INVALID_HANDLE_VALUE; }
    static bool IsValid(HANDLE h) noexcept { return h != INVALID_HANDLE_VALUE && h != nullptr; }
    static void Close(HANDLE h) noexcept { FindClose(h); }
};
using TFindHandle = TUniqueHandle<TFindHandleTraits>;

struct TServiceHandleTraits {
    using handle_type = SC_HANDLE;
    static SC_HANDLE Invalid() noexcept { return nullptr; }
    static bool IsValid(SC_HANDLE h) noexcept { return h != nullptr; }
    static void Close(SC_HANDLE h) noexcept { CloseServiceHandle(h); }
};
using TServiceHandle = TUniqueHandle<TServiceHandleTraits>;

struct TLocalMemTraits {
    using handle_type = HLOCAL;
    static HLOCAL Invalid() noexcept { return nullptr; }
    static bool IsValid(HLOCAL h) noexcept { return h != nullptr; }
    static void Close(HLOCAL h) noexcept { LocalFree(h); }
};
using TLocalMem = TUniqueHandle<TLocalMemTraits>;

// GDI objects (bitmaps, brushes, pens, fonts, regions), deleted with DeleteObject. Never give
// one a stock object.
template <class H> struct TGdiObjectTraits {
    using handle_type = H;
    static H Invalid() noexcept { return nullptr; }
    static bool IsValid(H h) noexcept { return h != nullptr; }
    static void Close(H h) noexcept { DeleteObject(h); }
};
using TBitmapHandle = TUniqueHandle<TGdiObjectTraits<HBITMAP>>;
using TGdiObject = TUniqueHandle<TGdiObjectTraits<HGDIOBJ>>;
using TRegionHandle = TUniqueHandle<TGdiObjectTraits<HRGN>>;

// Memory device contexts (CreateCompatibleDC), deleted with DeleteDC. Select the original
// objects back into one before it goes.
struct TMemoryDCTraits {
    using handle_type = HDC;
    static HDC Invalid() noexcept { return nullptr; }
    static bool IsValid(HDC h) noexcept { return h != nullptr; }
    static void Close(HDC h) noexcept { DeleteDC(h); }
};
using TMemoryDC = TUniqueHandle<TMemoryDCTraits>;

// Icons the program made (CreateIconIndirect, CopyImage, ImageList_GetIcon, ...), not shared
// ones from LoadIcon.
struct TIconHandleTraits {
    using handle_type = HICON;
    static HICON Invalid() noexcept { return nullptr; }
    static bool IsValid(HICON h) noexcept { return h != nullptr; }
    static void Close(HICON h) noexcept { DestroyIcon(h); }
};
using TIconHandle = TUniqueHandle<TIconHandleTraits>;

// The screen's device context for a scope.
class TScreenDC {
public:
    TScreenDC() noexcept : FDC(GetDC(nullptr)) {}
    ~TScreenDC() {
        if (FDC) ReleaseDC(nullptr, FDC);
    }
    TScreenDC(const TScreenDC &) = delete;
    TScreenDC &operator=(const TScreenDC &) = delete;
    HDC Get() const noexcept { return FDC; }

private:
    HDC FDC;
};

// One reference to a COM interface, released once.
template <class I> class TComPtr {
public:
    TComPtr() noexcept = default;
    TComPtr(const TComPtr &) = delete;
    TComPtr &operator=(const TComPtr &) = delete;
    ~TComPtr() { Reset(); }

    I *Get() const noexcept { return FPtr; }
    I *operator->() const noexcept { return FPtr; }
    explicit operator bool() const noexcept { return FPtr != nullptr; }
    void Reset() noexcept {
        if (FPtr) std::exchange(FPtr, nullptr)->Release();
    }
    // For calls that hand out an interface through a void** parameter.
    void **PutVoid() noexcept {
        Reset();
        return reinterpret_cast<void **>(&FPtr);
    }
    // Another interface of the same object; empty when the object has none.
    template <class J> void QueryInto(REFIID iid, TComPtr<J> &other) const noexcept {
        if (!FPtr || FAILED(FPtr->QueryInterface(iid, other.PutVoid()))) other.Reset();
    }

private:
    I *FPtr = nullptr;
};
