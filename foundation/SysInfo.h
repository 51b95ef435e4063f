// Windows version and processor facts, read once on first use and constant afterwards.
#pragma once

#include <windows.h>

#include <string>

struct TVersionFlags {
    bool IsWin9x = false;
    bool IsWinNT = false;
    bool IsWin95 = false;
    bool IsWin98OrLater = false;
    bool IsWinME = false;
    bool IsWinNT4 = false;
    bool IsWin2000OrLater = false;
    bool IsWinXPOrLater = false;
    bool IsWinVistaOrLater = false;
};

// ProcessorArchitecture values.
enum : int {
    paIntel = 0,
    paMips = 1,
    paAlpha = 2,
    paPowerPC = 3,
    paOther = 4,
};

struct TProcessorInfo {
    int ProcessorArchitecture = paOther;
    int ProcessorCount = 0;
    int ProcessorLevel = 0;
    bool IsPentiumOrLater = false;
};

// Pure rules, kept apart from the system calls so they can be checked with any version.
TVersionFlags VersionFlagsOf(const OSVERSIONINFOEXW &version);
TProcessorInfo ProcessorInfoOf(const SYSTEM_INFO &info);
std::wstring FormatWindowsVersionText(const OSVERSIONINFOEXW &version);

// The real version of the running system. GetVersionEx reports an older version to programs
// without a compatibility manifest, so the version comes from ntdll when it can.
const OSVERSIONINFOEXW &WindowsVersion();

// The values of this process. The first call of any of them reads the system (processor
// first, then the version), so no caller depends on static initialisation order.
bool IsWin9x();
bool IsWinNT();
bool IsWin95();
bool IsWin98OrLater();
bool IsWinME();
bool IsWinNT4();
bool IsWin2000OrLater();
bool IsWinXPOrLater();
bool IsWinVistaOrLater();
int ProcessorArchitecture();
int ProcessorCount();
int ProcessorLevel();
bool IsPentiumOrLater();

// "Windows NT 6.1 Build 7601 Service Pack 1" and the like.
std::wstring GetWindowsVersionText();
