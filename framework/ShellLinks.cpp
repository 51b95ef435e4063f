/*
 * Maps link kinds to folders and makes or removes the program's link file there. A folder comes
 * from a replaceable source or, by default, from the shell's special folder paths, with Quick
 * Launch built under the application data folder and used only if it exists. GetLinkPath appends
 * the fixed link name. CreateShellLink drives the shell link COM object and saves it through
 * IPersistFile; COM is initialized for the thread running static initialization and uninitialized
 * at exit.
 */
#include "ShellLinks.h"

#include "classlib/Handles.h"
#include "foundation/FileUtils.h"
#include "foundation/StrUtilsEx.h"

#include <shlobj.h>
#include <shobjidl.h>

#include <iterator>

const wchar_t *const LinkFileName = L"Orvix.lnk";
const wchar_t *const StartupLinkArguments = L"-tray";

namespace {

// COM for the start-up thread, for the life of the program.
struct TComScope {
    // Initialized records success so that CoUninitialize only matches a successful CoInitializeEx;
    // a thread already set to another apartment model fails here and is left alone.
    TComScope() : Initialized(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) {}
    ~TComScope() {
        if (Initialized) CoUninitialize();
    }
    bool Initialized;
};
const TComScope ComScope;

TLinkFolderSource &FolderSource() {
    static TLinkFolderSource source;
    return source;
}

// A failing lookup yields an empty path, which callers treat as an unknown folder.
std::wstring ShellFolder(int csidl) {
    try {
        return GetShellFolderPath(csidl);
    } catch (const Exception &) {
        return {};
    }
}

std::wstring SystemLinkFolder(int kind) {
    // Indexed by TLinkFolderKind; the -1 slot belongs to lfQuickLaunch, which is handled before
    // the table is read.
    static const int Folders[] = {
        CSIDL_DESKTOPDIRECTORY,
        CSIDL_STARTMENU,
        CSIDL_STARTUP,
        CSIDL_PROGRAMS,
        CSIDL_COMMON_PROGRAMS,
        CSIDL_COMMON_STARTUP,
        -1,
        CSIDL_COMMON_DESKTOPDIRECTORY,
        CSIDL_COMMON_STARTMENU,
    };
    if (kind < 0 || kind >= static_cast<int>(std::size(Folders))) return {};
    if (kind == lfQuickLaunch) {
        std::wstring appData = ShellFolder(CSIDL_APPDATA);
        if (appData.empty()) return {};
        std::wstring folder = JoinPath(appData, L"Microsoft\\Internet Explorer\\Quick Launch");
        return FolderExists(folder) ? folder : std::wstring();
    }
    return ShellFolder(Folders[kind]);
}

} // namespace

TLinkFolderSource SetLinkFolderSource(TLinkFolderSource source) {
    // Returns the previous source; an empty function makes GetShellFolder fall back to the shell.
    return std::exchange(FolderSource(), std::move(source));
}

std::wstring GetShellFolder(int kind) {
    // Clears the high bit before either source sees the kind: 0x80000002 becomes lfStartup (2).
    kind &= 0x7FFFFFFF;
    return FolderSource() ? FolderSource()(kind) : SystemLinkFolder(kind);
}

std::wstring GetLinkPath(int kind) {
    std::wstring folder = GetShellFolder(kind);
    return folder.empty() ? std::wstring() : JoinPath(folder, LinkFileName);
}

bool LinkExists(int kind) {
    std::wstring path = GetLinkPath(kind);
    return !path.empty() && FileExists(path);
}

bool CreateShellLink(const std::wstring &folder, const std::wstring &linkName,
                     const std::wstring &target, const std::wstring &arguments) {
    // Empty inputs fail before any COM call, so nothing is created or deleted.
    if (folder.empty() || linkName.empty() || target.empty()) return false;
    const std::wstring path = JoinPath(folder, linkName);
    try {
        TComPtr<IShellLinkW> link;
        if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                    link.PutVoid())))
            return false;
        if (FAILED(link->SetPath(target.c_str()))) return false;
        if (!arguments.empty() && FAILED(link->SetArguments(arguments.c_str()))) return false;
        TComPtr<IPersistFile> file;
        link.QueryInto(IID_IPersistFile, file);
        if (!file) return false;
        // Success needs both Save's result and the file being present afterwards; otherwise
        // control falls through to the delete.
        if (SUCCEEDED(file->Save(path.c_str(), TRUE)) && FileExists(path)) return true;
    } catch (...) {
    }
    DeleteFileW(path.c_str()); // a half-written file is no link
    return false;
}

bool CreateLink(int kind, bool withTrayArgument) {
    std::wstring path = GetLinkPath(kind);
    if (path.empty()) return false;
    // An existing file counts as success without checking its target or arguments.
    if (FileExists(path)) return true;
    // The module's own file: the command line holds the path as it was typed, which may be
    // relative to a folder the shell knows nothing about.
    return CreateShellLink(GetShellFolder(kind), LinkFileName, GetModuleFileNameStr(),
                           withTrayArgument ? StartupLinkArguments : L"");
}

bool DeleteLink(int kind) {
    std::wstring path = GetLinkPath(kind);
    if (path.empty() || !FileExists(path)) return true;
    DeleteFileW(path.c_str());
    // The result of DeleteFileW is not used; success is judged by whether the file is still there.
    return !FileExists(path);
}
