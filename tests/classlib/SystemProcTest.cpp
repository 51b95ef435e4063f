// Optional system functions: found ones can be called, missing modules and functions come back
// empty, and a library is freed exactly when its loading owner goes.
#include "classlib/SystemProc.h"

#include <gtest/gtest.h>

namespace {

// A library no part of this test program loads by itself.
constexpr const wchar_t *UnusedLibrary = L"rasapi32.dll";

} // namespace

TEST(SystemProc, FoundFunctionsRunAndMissingOnesAreEmpty) {
    const TSystemProc<DWORD WINAPI()> pid(L"kernel32.dll", "GetCurrentProcessId");
    ASSERT_TRUE(pid);
    EXPECT_EQ(pid(), GetCurrentProcessId());
    const struct {
        const wchar_t *Module;
        const char *Name;
    } missing[] = {{L"kernel32.dll", "NoSuchFunctionAnywhere"},
                   {L"no-such-module.dll", "GetCurrentProcessId"},
                   {UnusedLibrary, "RasHangUpA"}}; // not loaded: Loaded never loads
    for (const auto &m : missing) {
        const TSystemProc<DWORD WINAPI()> proc(m.Module, m.Name);
        EXPECT_FALSE(proc) << m.Name;
        EXPECT_EQ(proc.Get(), nullptr) << m.Name;
    }
    EXPECT_FALSE(TSystemLibrary::Load(L"no-such-library-here.dll"));
}

TEST(SystemProc, ALoadedLibraryIsFreedByItsLastOwnerOnly) {
    ASSERT_EQ(GetModuleHandleW(UnusedLibrary), nullptr);
    {
        TSystemLibrary loaded = TSystemLibrary::Load(UnusedLibrary);
        ASSERT_TRUE(loaded);
        EXPECT_EQ(loaded.Handle(), GetModuleHandleW(UnusedLibrary));
        EXPECT_TRUE(TSystemProc<DWORD WINAPI(HANDLE)>(loaded, "RasHangUpA"));
        // a view of a loaded module does not free it
        { const TSystemLibrary view = TSystemLibrary::Loaded(UnusedLibrary); }
        TSystemLibrary moved = std::move(loaded);
        EXPECT_FALSE(loaded);
        loaded = TSystemLibrary();
        EXPECT_NE(GetModuleHandleW(UnusedLibrary), nullptr);
    }
    EXPECT_EQ(GetModuleHandleW(UnusedLibrary), nullptr);
}
