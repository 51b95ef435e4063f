// Optional system functions: entry points that some systems lack (or Wine stubs), looked up by
// name at run time instead of imported, so that the program starts without them and each caller
// sees their absence as a null function.
#pragma once

#include "classlib/Handles.h"

#include <windows.h>

#include <type_traits>
#include <utility>

// A module to look functions up in: one the process has loaded already (never freed here), or
// a library this owner loaded and frees at its end.
class TSystemLibrary {
public:
    TSystemLibrary() noexcept = default;
    // Not owned: the caller keeps the module loaded while this is used.
    explicit TSystemLibrary(HMODULE module) noexcept : FModule(module) {}
    TSystemLibrary(TSystemLibrary &&other) noexcept
        : FModule(std::exchange(other.FModule, nullptr)), FOwned(std::move(other.FOwned)) {}
    TSystemLibrary &operator=(TSystemLibrary &&other) noexcept {
        if (this != &other) {
            FOwned = std::move(other.FOwned);
            FModule = std::exchange(other.FModule, nullptr);
        }
        return *this;
    }

    // A module the process has loaded already (none when it has not); nothing is loaded.
    static TSystemLibrary Loaded(const wchar_t *name) noexcept;
    // Loads the library and owns it; none when it cannot be loaded. A missing library brings up
    // no system error box.
    static TSystemLibrary Load(const wchar_t *name) noexcept;

    HMODULE Handle() const noexcept { return FModule; }
    explicit operator bool() const noexcept { return FModule != nullptr; }

    // The address of the export name; nullptr when the module or the export is missing.
    FARPROC Address(const char *name) const noexcept {
        return FModule ? GetProcAddress(FModule, name) : nullptr;
    }
    // The export name as a function of type F (a function type, WINAPI included); nullptr when
    // it is missing. The signature is the caller's word: nothing can check it.
    template <class F> F *Proc(const char *name) const noexcept {
        static_assert(std::is_function_v<F>, "Proc takes a function type");
        return reinterpret_cast<F *>(reinterpret_cast<void (*)()>(Address(name)));
    }

private:
    HMODULE FModule = nullptr;
    TModuleHandle FOwned;
};

// One optional function of type F, looked up when made: keep it in a static to look it up once.
// It tests false and holds nullptr when the function is missing. It does not keep a library
// alive: one made from a TSystemLibrary lives no longer than that library.
template <class F> class TSystemProc {
    static_assert(std::is_function_v<F>, "TSystemProc takes a function type");

public:
    TSystemProc() noexcept = default;
    // From a module the process has loaded already.
    TSystemProc(const wchar_t *module, const char *name) noexcept
        : FProc(TSystemLibrary::Loaded(module).Proc<F>(name)) {}
    TSystemProc(const TSystemLibrary &library, const char *name) noexcept
        : FProc(library.Proc<F>(name)) {}

    F *Get() const noexcept { return FProc; }
    explicit operator bool() const noexcept { return FProc != nullptr; }
    // Calls the function; test it first.
    template <class... A> decltype(auto) operator()(A &&...args) const {
        return FProc(std::forward<A>(args)...);
    }

private:
    F *FProc = nullptr;
};
