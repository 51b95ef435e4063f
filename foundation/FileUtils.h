// Folder trees, file operations that raise, backup and dated-copy names, file lists and the
// shell's special folders.
#pragma once

#include "classlib/DateTime.h"
#include "classlib/SysUtils.h"

#include <windows.h>

#include <string>
#include <vector>

class EFileUtilsError : public Exception {
public:
    using Exception::Exception;
};

// One row of the special-folder table: a CSIDL and a display name.
struct TSysFolderRec {
    int Id;
    const wchar_t *Name;
};

constexpr int SysFolderCount = 58;
extern const TSysFolderRec SysFolders[SysFolderCount];
// Rows of the table that the program uses.
constexpr int sfAppData = 22;
constexpr int sfLocalAppData = 30;
constexpr int sfUserProfile = 36;

// Creates Path and its missing parents; true when the folder exists afterwards (a root or a
// blank path counts as existing).
bool ForceFolders(const std::wstring &path);
// ForceFolders, raising EFileUtilsError "Can't create directory %s" on failure.
void CheckForceFolders(const std::wstring &path);

bool FileExists(const std::wstring &fileName);
bool FolderExists(const std::wstring &path);
// The same tests under a temporary system error mode (no box for an empty drive).
bool FolderExistsQuiet(const std::wstring &path, UINT errorMode = SEM_FAILCRITICALERRORS);
bool FileExistsQuiet(const std::wstring &fileName, UINT errorMode = SEM_FAILCRITICALERRORS);

// These raise the system error on failure.
void CopyFileOrRaise(const std::wstring &source, const std::wstring &target);
void MoveFileOrRaise(const std::wstring &source, const std::wstring &target);
void DeleteFileOrRaise(const std::wstring &fileName);

// "x.lng" -> "x.~ln", "x.txt" -> "x.~tx", "x" -> "x.~".
std::wstring GetBackupFileName(const std::wstring &fileName);
// When the file exists, it replaces an older file of its backup name.
void BackupFile(const std::wstring &fileName);
// When the file exists, moves it to its folder + "\" + prefix + its name (with the extension
// replaced by newExt when one is given), replacing a file of that name.
void RenameWithPrefix(const std::wstring &prefix, const std::wstring &fileName,
                      const std::wstring &newExt = L"");
// Low 32 bits of the size; EFileUtilsError "File not found" when there is no such file.
DWORD GetFileSizeByName(const std::wstring &fileName);
// True when no file or folder matches the mask.
bool NoFileMatches(const std::wstring &mask);

// "dd.mm.yyyy", "yyyy.mm.dd" or "mm.dd.yyyy" after the order of the user's short date format.
std::wstring GetDateOrderPattern();
// Same for a given short date format (the letter that comes first decides).
std::wstring GetDateOrderPatternOf(const std::wstring &shortDateFormat);
// A free name for a dated copy: folder\Prefix Name made on <date> at hh.mm.ss[ (k)].ext
std::wstring GetDatedFileName(const std::wstring &prefix, const std::wstring &fileName,
                              TDateTime when);

// Names (without folder) of the non-folder entries of Folder matching Mask, in the order the
// file system lists them; true when at least one was found.
bool FindFiles(const std::wstring &folder, const std::wstring &mask,
               std::vector<std::wstring> &list);

std::wstring GetWindowsFolder();
// The system folder ("...\system32"); programs of the system are started from there by full
// path, never by bare name, so that no file of the same name elsewhere is run instead.
std::wstring GetSystemFolder();
// Full path of a loaded module's file; none = the running program.
std::wstring GetModuleFileNameStr(HMODULE module = nullptr);
// Empty when the variable is missing or empty.
std::wstring GetEnvironmentVariableStr(const std::wstring &name);
// Text with every %NAME% of a defined variable replaced by its value; unchanged when the
// expansion fails.
std::wstring ExpandEnvironmentStr(const std::wstring &text);
// Opens the file with the shell's default verb; true when the shell's result is above 32.
bool ShellExecuteFile(const std::wstring &fileName, const std::wstring &parameters = L"",
                      const std::wstring &folder = L"", int showCommand = SW_SHOWNORMAL);

// A string value of the registry; REG_EXPAND_SZ values come back with their variables
// expanded. Empty when the key or value is missing or is not a string.
std::wstring ReadRegistryPath(HKEY root, const std::wstring &key, const std::wstring &name);

// The path of a special folder through its item-id list; a failing shell call raises.
std::wstring GetShellFolderPath(int csidl);
// The path of a row of SysFolders; empty when not found.
std::wstring GetSpecialFolder(int row, bool create);
std::wstring GetUserProfileFolder(bool create);
std::wstring GetAppDataFolder(bool create);

// Lines of a text (CR LF, LF or CR end a line; a final break adds no line), and lines
// joined by CR LF without a final break.
std::vector<std::wstring> TextToLines(const std::wstring &text);
std::wstring LinesToText(const std::vector<std::wstring> &lines);

// Text files: UTF-16 inside, UTF-8 on disk. Reading accepts UTF-8 with or without a byte order
// mark and falls back to the ANSI code page when the bytes are not valid UTF-8.
constexpr size_t MaxTextFileSize = 64u * 1024u * 1024u; // a larger file is not ours
std::wstring DecodeTextBytes(const std::string &bytes);
std::string ReadFileToBytes(const std::wstring &fileName, size_t maxSize = MaxTextFileSize);
// Raise the system error when the file cannot be read, EFileUtilsError when it is too large.
std::wstring ReadTextFile(const std::wstring &fileName, size_t maxSize = MaxTextFileSize);
// Creates or truncates the file; the data reaches the disk before the call returns.
void WriteFileBytesThrough(const std::wstring &fileName, const std::string &bytes);
void WriteTextFile(const std::wstring &fileName, const std::wstring &text);
// Replaces the file as a whole: the data goes to a temporary file of the same folder first,
// which then takes the name in one step, so the name always holds the old or the new data.
void ReplaceFileContents(const std::wstring &fileName, const std::string &bytes);
