/*
 * Builds the program's folder and file paths. Per-user data lives under the application-data
 * folder joined with the settings key. The executable's own folder also serves for common data,
 * and the create flag makes a missing folder on demand.
 */
#include "DataFolders.h"

#include "foundation/AppIni.h"
#include "foundation/FileUtils.h"
#include "foundation/StrUtilsEx.h"

#include <windows.h>

std::wstring AppDataSubFolderOf(const std::wstring &appKey) {
    // Only one leading backslash is removed: "\A\B" gives "A\B", and an empty key stays empty.
    return !appKey.empty() && appKey[0] == L'\\' ? appKey.substr(1) : appKey;
}

std::wstring GetAppDataSubFolder() {
    return AppDataSubFolderOf(AppIni->AppKey());
}

std::wstring GetUserDataFolder(bool create) {
    std::wstring folder = JoinPath(GetAppDataFolder(create), GetAppDataSubFolder());
    if (create && !FolderExists(folder)) ForceFolders(folder);
    return folder;
}

std::wstring GetUserDataFile(const std::wstring &name, bool create) {
    return JoinPath(GetUserDataFolder(create), name);
}

std::wstring GetExeFileName() {
    return GetModuleFileNameStr();
}

std::wstring GetProgramFolder(bool create) {
    std::wstring folder = ExtractFolder(GetExeFileName());
    // An executable path without a folder part gives an empty string, and then nothing is created.
    if (create && !folder.empty() && !FolderExists(folder)) ForceFolders(folder);
    return folder;
}

std::wstring GetProgramFile(const std::wstring &name, bool create) {
    return JoinPath(GetProgramFolder(create), name);
}

std::wstring GetCommonDataFolder(bool create) {
    return GetProgramFolder(create);
}

std::wstring GetCommonDataFile(const std::wstring &name, bool create) {
    return GetProgramFile(name, create);
}
