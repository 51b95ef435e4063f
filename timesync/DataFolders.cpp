#include "DataFolders.h"

#include "foundation/FileUtils.h"

#include <windows.h>

namespace {

// The key under which the settings store keeps the program's settings.
const wchar_t *const AppKey = L"\\Pelmora Software\\Orvix";

std::wstring Join(const std::wstring &dir, const std::wstring &name) {
    if (dir.empty() || dir.back() == L'\\' || dir.back() == L':') return dir + name;
    return dir + L"\\" + name;
}

} // namespace

std::wstring AppDataSubFolderOf(const std::wstring &appKey) {
    return !appKey.empty() && appKey[0] == L'\\' ? appKey.substr(1) : appKey;
}

std::wstring GetAppDataSubFolder() {
    return AppDataSubFolderOf(AppKey);
}

std::wstring GetUserDataFolder(bool create) {
    std::wstring folder = Join(GetAppDataFolder(create), GetAppDataSubFolder());
    if (create && !FolderExists(folder)) ForceFolders(folder);
    return folder;
}

std::wstring GetUserDataFile(const std::wstring &name, bool create) {
    return Join(GetUserDataFolder(create), name);
}

std::wstring GetExeFileName() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        DWORD n = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (n < path.size()) {
            path.resize(n);
            return path;
        }
        path.resize(path.size() * 2);
    }
}

std::wstring GetProgramFolder(bool create) {
    std::wstring exe = GetExeFileName();
    size_t slash = exe.rfind(L'\\');
    std::wstring folder = slash == std::wstring::npos ? std::wstring() : exe.substr(0, slash);
    if (create && !folder.empty() && !FolderExists(folder)) ForceFolders(folder);
    return folder;
}

std::wstring GetProgramFile(const std::wstring &name, bool create) {
    return Join(GetProgramFolder(create), name);
}

std::wstring GetCommonDataFolder(bool create) {
    return GetProgramFolder(create);
}

std::wstring GetCommonDataFile(const std::wstring &name, bool create) {
    return GetProgramFile(name, create);
}
