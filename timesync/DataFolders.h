// The program's folders and the full names of its data files: the per-user data folder (the
// user's application-data folder joined with the settings key) and the program folder, which
// is also the common data folder.
#pragma once

#include <string>

// The settings store's application key without its leading backslash.
std::wstring GetAppDataSubFolder();
// The same for a given key ("\Pelmora Software\Orvix" -> "Pelmora Software\Orvix").
std::wstring AppDataSubFolderOf(const std::wstring &appKey);

// With create, the folder is made when missing; without, nothing is ever created.
std::wstring GetUserDataFolder(bool create);
std::wstring GetUserDataFile(const std::wstring &name, bool create);
std::wstring GetProgramFolder(bool create);
std::wstring GetProgramFile(const std::wstring &name, bool create);
std::wstring GetCommonDataFolder(bool create);
std::wstring GetCommonDataFile(const std::wstring &name, bool create);
// The full path of the running executable.
std::wstring GetExeFileName();
