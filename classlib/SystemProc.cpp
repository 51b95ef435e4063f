#include "SystemProc.h"

TSystemLibrary TSystemLibrary::Loaded(const wchar_t *name) noexcept {
    return TSystemLibrary(GetModuleHandleW(name));
}

TSystemLibrary TSystemLibrary::Load(const wchar_t *name) noexcept {
    // Only for this thread and only while loading: other threads keep their own error mode.
    constexpr DWORD quiet = SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX;
    DWORD old = 0;
    const bool quieted = SetThreadErrorMode(GetThreadErrorMode() | quiet, &old) != FALSE;
    TSystemLibrary library;
    library.FOwned.Reset(LoadLibraryW(name));
    library.FModule = library.FOwned.Get();
    if (quieted) SetThreadErrorMode(old, nullptr);
    return library;
}
