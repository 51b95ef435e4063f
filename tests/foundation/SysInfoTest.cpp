/*
 * Checks the Windows version and processor helpers of SysInfo. Most checks run on made-up
 * OSVERSIONINFOEXW and SYSTEM_INFO records, so each system can be tested on any machine; a last
 * test compares against the live system. Version fills such a record with the platform, version
 * numbers, build and service pack text, and sets the size field.
 */
#include "foundation/SysInfo.h"

#include <gtest/gtest.h>

namespace {

OSVERSIONINFOEXW Version(DWORD platform, DWORD major, DWORD minor, DWORD build = 0,
                         const wchar_t *servicePack = L"") {
    OSVERSIONINFOEXW v{};
    v.dwOSVersionInfoSize = sizeof(v);
    v.dwPlatformId = platform;
    v.dwMajorVersion = major;
    v.dwMinorVersion = minor;
    v.dwBuildNumber = build;
    // Copying one less than the buffer length keeps the zero-filled last element as the
    // terminator.
    wcsncpy(v.szCSDVersion, servicePack, std::size(v.szCSDVersion) - 1);
    return v;
}

} // namespace

TEST(SysInfo, VersionFlagsOfEachSystem) {
    constexpr DWORD W9x = VER_PLATFORM_WIN32_WINDOWS, NT = VER_PLATFORM_WIN32_NT;
    // Flags in order: 9x, NT, 95, 98+, ME, NT4, 2000+, XP+, Vista+.
    struct Case {
        const char *name;
        DWORD platform, major, minor;
        bool flags[9];
    } cases[] = {
        {"Win32s", VER_PLATFORM_WIN32s, 3, 10, {0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"95", W9x, 4, 0, {1, 0, 1, 0, 0, 0, 0, 0, 0}},
        {"98", W9x, 4, 10, {1, 0, 0, 1, 0, 0, 0, 0, 0}},
        {"ME", W9x, 4, 90, {1, 0, 0, 1, 1, 0, 0, 0, 0}},
        {"NT4", NT, 4, 0, {0, 1, 0, 0, 0, 1, 0, 0, 0}},
        {"2000", NT, 5, 0, {0, 1, 0, 0, 0, 0, 1, 0, 0}},
        {"XP", NT, 5, 1, {0, 1, 0, 0, 0, 0, 1, 1, 0}},
        {"Vista", NT, 6, 0, {0, 1, 0, 0, 0, 0, 1, 1, 1}},
        {"10", NT, 10, 0, {0, 1, 0, 0, 0, 0, 1, 1, 1}},
    };
    // Only the platform, major and minor versions are given. Later flags accumulate, so XP also
    // sets 2000+ and ME also counts as 98+, while Win32s sets none.
    for (const auto &c : cases) {
        TVersionFlags f = VersionFlagsOf(Version(c.platform, c.major, c.minor));
        bool got[9] = {f.IsWin9x,          f.IsWinNT,        f.IsWin95,
                       f.IsWin98OrLater,   f.IsWinME,        f.IsWinNT4,
                       f.IsWin2000OrLater, f.IsWinXPOrLater, f.IsWinVistaOrLater};
        for (int i = 0; i < 9; ++i)
            EXPECT_EQ(got[i], c.flags[i]) << c.name << " flag " << i;
    }
}

TEST(SysInfo, ProcessorInfoOfReportedValues) {
    struct Case {
        WORD architecture, level;
        DWORD type;
        int wantArchitecture, wantLevel;
        bool pentium;
    } cases[] = {
        {PROCESSOR_ARCHITECTURE_INTEL, 0, PROCESSOR_INTEL_386, paIntel, 3, false},
        {PROCESSOR_ARCHITECTURE_INTEL, 0, PROCESSOR_INTEL_486, paIntel, 4, false},
        {PROCESSOR_ARCHITECTURE_INTEL, 0, PROCESSOR_INTEL_PENTIUM, paIntel, 5, true},
        {PROCESSOR_ARCHITECTURE_INTEL, 0, 0, paIntel, 6, true},
        {PROCESSOR_ARCHITECTURE_INTEL, 4, PROCESSOR_INTEL_PENTIUM, paIntel, 4, false},
        {PROCESSOR_ARCHITECTURE_ALPHA, 0, 0, paAlpha, 0, false},
        {PROCESSOR_ARCHITECTURE_AMD64, 6, 8664, paOther, 6, false},
    };
    // The level comes from wProcessorLevel when that is non-zero. Otherwise it comes from the
    // processor type: 386, 486 and Pentium map to 3, 4 and 5, and type 0 maps to 6.
    // IsPentiumOrLater follows a level of 5 or more on Intel only, and AMD64 counts as other.
    for (const auto &c : cases) {
        SYSTEM_INFO si{};
        si.wProcessorArchitecture = c.architecture;
        si.wProcessorLevel = c.level;
        si.dwProcessorType = c.type;
        si.dwNumberOfProcessors = 3;
        TProcessorInfo p = ProcessorInfoOf(si);
        EXPECT_EQ(p.ProcessorArchitecture, c.wantArchitecture) << c.architecture;
        EXPECT_EQ(p.ProcessorLevel, c.wantLevel) << c.architecture << "/" << c.type;
        EXPECT_EQ(p.IsPentiumOrLater, c.pentium) << c.architecture << "/" << c.type;
        EXPECT_EQ(p.ProcessorCount, 3);
    }
}

TEST(SysInfo, VersionText) {
    struct Case {
        OSVERSIONINFOEXW version;
        const wchar_t *text;
    } cases[] = {
        {Version(VER_PLATFORM_WIN32_NT, 6, 1, 7601, L" Service Pack 1 "),
         L"Windows NT 6.1 Build 7601 Service Pack 1"},
        {Version(VER_PLATFORM_WIN32_NT, 5, 1, 2600), L"Windows NT 5.1 Build 2600"},
        {Version(VER_PLATFORM_WIN32_WINDOWS, 4, 10, 0x040A08AE, L" A "),
         L"Windows 4.10 Build 2222 A"},
        {Version(VER_PLATFORM_WIN32s, 1, 30, 159), L"Win32s 1.30 Build 159"},
        {Version(7, 1, 0, 1), L"Unknown 1.0 Build 1"},
    };
    // The text joins the platform name, major.minor, the build and the trimmed service pack. On
    // the 9x platform only the low 16 bits of the build are used, so 0x040A08AE gives 2222
    // (0x08AE). An unknown platform id is named Unknown.
    for (const auto &c : cases)
        EXPECT_EQ(FormatWindowsVersionText(c.version), c.text);
}

TEST(SysInfo, ThisSystemReportsItsRealVersion) {
    // The compatibility layer may make GetVersionEx report less, never more.
    OSVERSIONINFOW compat{};
    compat.dwOSVersionInfoSize = sizeof(compat);
    ASSERT_TRUE(GetVersionExW(&compat));
    const OSVERSIONINFOEXW &real = WindowsVersion();
    // Versions are compared as major * 100 + minor. For example, 6.2 reported through the
    // compatibility layer against a real 10.0 gives 602 against 1000.
    EXPECT_GE(real.dwMajorVersion * 100 + real.dwMinorVersion,
              compat.dwMajorVersion * 100 + compat.dwMinorVersion);
    EXPECT_TRUE(IsWinNT());
    EXPECT_EQ(IsWinVistaOrLater(), real.dwMajorVersion >= 6);
    EXPECT_GE(ProcessorCount(), 1);
    // rfind from position 0 tests for a prefix.
    EXPECT_EQ(GetWindowsVersionText().rfind(L"Windows NT ", 0), 0u);
}
