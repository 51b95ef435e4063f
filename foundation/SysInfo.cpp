/*
 * Answers questions about the running Windows system and processor from one record filled on first
 * use. Info reads SYSTEM_INFO and the version record once into a function-local static and derives
 * the version flags and the processor summary at the same time. Every exported getter reads that
 * cached record, so later changes are not seen. VersionFlagsOf, ProcessorInfoOf and
 * FormatWindowsVersionText work only on the record passed to them, so they can be called with any
 * record.
 */
#include "SysInfo.h"

#include "WinUtils.h"

namespace {

struct TSysInfo {
    TProcessorInfo Processor;
    OSVERSIONINFOEXW Version{};
    TVersionFlags Flags;
};

// Tries RtlGetVersion from ntdll first, then GetVersionExW with the extended record, then with the
// basic record. Each attempt starts from a cleared record, so a failed call leaves no stale
// fields. If the last call also fails, the result is a zeroed record with only its size set. Its
// platform id matches neither the 9x nor the NT platform, so every version flag comes out false.
OSVERSIONINFOEXW ReadVersion() {
    OSVERSIONINFOEXW v{};
    v.dwOSVersionInfoSize = sizeof(v);
    using TRtlGetVersion = LONG WINAPI(OSVERSIONINFOEXW *);
    TRtlGetVersion *rtlGetVersion = nullptr;
    // RtlGetVersion reports success as 0.
    if (GetModuleProc(L"ntdll.dll", "RtlGetVersion", rtlGetVersion) && rtlGetVersion(&v) == 0)
        return v;
    v = {};
    v.dwOSVersionInfoSize = sizeof(v);
    if (GetVersionExW(reinterpret_cast<OSVERSIONINFOW *>(&v))) return v;
    // Systems without the extended record.
    v = {};
    v.dwOSVersionInfoSize = sizeof(OSVERSIONINFOW);
    GetVersionExW(reinterpret_cast<OSVERSIONINFOW *>(&v));
    return v;
}

const TSysInfo &Info() {
    // The lambda runs once, on the first call, and C++ makes that first initialization
    // thread-safe.
    static const TSysInfo info = [] {
        TSysInfo i;
        SYSTEM_INFO si{};
        GetSystemInfo(&si);
        i.Processor = ProcessorInfoOf(si);
        i.Version = ReadVersion();
        i.Flags = VersionFlagsOf(i.Version);
        return i;
    }();
    return info;
}

} // namespace

// Example: the 9x platform with version 4.90 sets IsWin9x, IsWin98OrLater and IsWinME. NT 5.1 sets
// IsWinNT, IsWin2000OrLater and IsWinXPOrLater, but not IsWinVistaOrLater, which needs major 6 or
// higher. All the 9x flags require major 4.
TVersionFlags VersionFlagsOf(const OSVERSIONINFOEXW &v) {
    TVersionFlags f;
    DWORD major = v.dwMajorVersion, minor = v.dwMinorVersion;
    f.IsWin9x = v.dwPlatformId == VER_PLATFORM_WIN32_WINDOWS;
    f.IsWinNT = v.dwPlatformId == VER_PLATFORM_WIN32_NT;
    f.IsWin95 = f.IsWin9x && major == 4 && minor == 0;
    f.IsWin98OrLater = f.IsWin9x && major == 4 && minor > 0;
    f.IsWinME = f.IsWin9x && major == 4 && minor > 89;
    f.IsWinNT4 = f.IsWinNT && major == 4;
    f.IsWin2000OrLater = f.IsWinNT && major >= 5;
    f.IsWinXPOrLater = f.IsWinNT && (major > 5 || (major == 5 && minor >= 1));
    f.IsWinVistaOrLater = f.IsWinNT && major > 5;
    return f;
}

TProcessorInfo ProcessorInfoOf(const SYSTEM_INFO &si) {
    TProcessorInfo p;
    // Architecture values not listed here become paOther.
    switch (si.wProcessorArchitecture) {
    case PROCESSOR_ARCHITECTURE_INTEL:
        p.ProcessorArchitecture = paIntel;
        break;
    case PROCESSOR_ARCHITECTURE_MIPS:
        p.ProcessorArchitecture = paMips;
        break;
    case PROCESSOR_ARCHITECTURE_ALPHA:
        p.ProcessorArchitecture = paAlpha;
        break;
    case PROCESSOR_ARCHITECTURE_PPC:
        p.ProcessorArchitecture = paPowerPC;
        break;
    default:
        p.ProcessorArchitecture = paOther;
        break;
    }
    p.ProcessorCount = static_cast<int>(si.dwNumberOfProcessors);
    p.ProcessorLevel = si.wProcessorLevel;
    // Old systems report no level; the processor type still tells it.
    if (p.ProcessorArchitecture == paIntel && p.ProcessorLevel == 0) {
        // Any other processor type reported with level 0 counts as level 6. Example: the 486 type
        // gives level 4, so IsPentiumOrLater is false.
        switch (si.dwProcessorType) {
        case PROCESSOR_INTEL_386:
            p.ProcessorLevel = 3;
            break;
        case PROCESSOR_INTEL_486:
            p.ProcessorLevel = 4;
            break;
        case PROCESSOR_INTEL_PENTIUM:
            p.ProcessorLevel = 5;
            break;
        default:
            p.ProcessorLevel = 6;
            break;
        }
    }
    p.IsPentiumOrLater = p.ProcessorArchitecture == paIntel && p.ProcessorLevel >= 5;
    return p;
}

// Example: NT 5.1 build 2600 with service text " Service Pack 3 " gives "Windows NT 5.1 Build 2600
// Service Pack 3". Blank service text adds nothing, not even the space.
std::wstring FormatWindowsVersionText(const OSVERSIONINFOEXW &v) {
    const wchar_t *platform;
    DWORD build = v.dwBuildNumber;
    switch (v.dwPlatformId) {
    case VER_PLATFORM_WIN32s:
        platform = L"Win32s";
        break;
    case VER_PLATFORM_WIN32_WINDOWS:
        platform = L"Windows";
        build &= 0xFFFF; // the high word repeats the version there
        break;
    case VER_PLATFORM_WIN32_NT:
        platform = L"Windows NT";
        break;
    default:
        platform = L"Unknown";
        break;
    }
    // The record's text need not be terminated within its array.
    std::wstring servicePack(v.szCSDVersion, wcsnlen(v.szCSDVersion, std::size(v.szCSDVersion)));
    servicePack = Trim(servicePack);
    if (!servicePack.empty()) servicePack.insert(0, L" ");
    return Format(L"%ls %lu.%lu Build %lu%ls", platform,
                  static_cast<unsigned long>(v.dwMajorVersion),
                  static_cast<unsigned long>(v.dwMinorVersion), static_cast<unsigned long>(build),
                  servicePack.c_str());
}

const OSVERSIONINFOEXW &WindowsVersion() {
    return Info().Version;
}

bool IsWin9x() {
    return Info().Flags.IsWin9x;
}
bool IsWinNT() {
    return Info().Flags.IsWinNT;
}
bool IsWin95() {
    return Info().Flags.IsWin95;
}
bool IsWin98OrLater() {
    return Info().Flags.IsWin98OrLater;
}
bool IsWinME() {
    return Info().Flags.IsWinME;
}
bool IsWinNT4() {
    return Info().Flags.IsWinNT4;
}
bool IsWin2000OrLater() {
    return Info().Flags.IsWin2000OrLater;
}
bool IsWinXPOrLater() {
    return Info().Flags.IsWinXPOrLater;
}
bool IsWinVistaOrLater() {
    return Info().Flags.IsWinVistaOrLater;
}
int ProcessorArchitecture() {
    return Info().Processor.ProcessorArchitecture;
}
int ProcessorCount() {
    return Info().Processor.ProcessorCount;
}
int ProcessorLevel() {
    return Info().Processor.ProcessorLevel;
}
bool IsPentiumOrLater() {
    return Info().Processor.IsPentiumOrLater;
}

std::wstring GetWindowsVersionText() {
    return FormatWindowsVersionText(WindowsVersion());
}
