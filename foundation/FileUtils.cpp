/*
 * Wraps Win32 file, folder, shell, registry and environment calls in helpers that return strings
 * or booleans, or raise an OS error or EFileUtilsError on failure. Local path helpers split names
 * at the last backslash or colon and feed the folder-creation, backup, rename and dated-name
 * routines. SysFolders maps table rows to CSIDL ids for GetSpecialFolder, and GetAppDataFolder
 * falls back through the shell, two registry keys and the profile folder. Text is read as UTF-8,
 * or as the ANSI code page when the bytes are not valid UTF-8, and written as UTF-8 with buffers
 * flushed. ReplaceFileContents writes a temporary file first and moves it over the target only
 * once the write has fully succeeded.
 */
#include "FileUtils.h"

#include "DateUtilsEx.h"
#include "StrUtilsEx.h"
#include "classlib/Handles.h"

#include <shlobj.h>
#include <shellapi.h>

#include <climits>
#include <string_view>

// GetSpecialFolder looks rows up by position, so inserting or reordering rows changes which folder
// each row constant, such as sfAppData, selects.
const TSysFolderRec SysFolders[SysFolderCount] = {
    {CSIDL_DESKTOP, L"Desktop"},
    {CSIDL_INTERNET, L"Internet Explorer"},
    {CSIDL_PROGRAMS, L"Programs"},
    {CSIDL_CONTROLS, L"Control Panel"},
    {CSIDL_PRINTERS, L"Printers"},
    {CSIDL_PERSONAL, L"My Documents"},
    {CSIDL_FAVORITES, L"Favorites"},
    {CSIDL_STARTUP, L"Startup Group"},
    {CSIDL_RECENT, L"Recent Files"},
    {CSIDL_SENDTO, L"Send To"},
    {CSIDL_BITBUCKET, L"Recycle Bin"},
    {CSIDL_STARTMENU, L"Start Menu"},
    {CSIDL_DESKTOPDIRECTORY, L"Desktop Directory"},
    {CSIDL_DRIVES, L"My Computer"},
    {CSIDL_NETWORK, L"Network Neighborhood"},
    {CSIDL_NETHOOD, L"My Network Places"},
    {CSIDL_FONTS, L"Fonts"},
    {CSIDL_TEMPLATES, L"Templates"},
    {CSIDL_COMMON_STARTMENU, L"Common Start Menu"},
    {CSIDL_COMMON_PROGRAMS, L"Common Programs"},
    {CSIDL_COMMON_STARTUP, L"Common Startup Group"},
    {CSIDL_COMMON_DESKTOPDIRECTORY, L"Common Desktop"},
    {CSIDL_APPDATA, L"Application Data"},
    {CSIDL_PRINTHOOD, L"My Printers"},
    {CSIDL_ALTSTARTUP, L"User's nonlocalized Startup program group"},
    {CSIDL_COMMON_ALTSTARTUP, L"Common Alt Startup"},
    {CSIDL_COMMON_FAVORITES, L"Common Favorites"},
    {CSIDL_INTERNET_CACHE, L"Temporary Internet Files"},
    {CSIDL_COOKIES, L"Cookies"},
    {CSIDL_HISTORY, L"History"},
    {CSIDL_LOCAL_APPDATA, L"Local Application Data"},
    {CSIDL_COMMON_APPDATA, L"Common Application Data"},
    {CSIDL_WINDOWS, L"Windows Directory"},
    {CSIDL_SYSTEM, L"Windows System Directory"},
    {CSIDL_PROGRAM_FILES, L"Program Files"},
    {CSIDL_MYPICTURES, L"My Pictures"},
    {CSIDL_PROFILE, L"User Profile"},
    {CSIDL_SYSTEMX86, L"x86 System Directory (RISC)"},
    {CSIDL_PROGRAM_FILESX86, L"x86 Program Files (RISC)"},
    {CSIDL_PROGRAM_FILES_COMMON, L"Common Program Files"},
    {CSIDL_PROGRAM_FILES_COMMONX86, L"x86 Common Program Files (RISC)"},
    {CSIDL_COMMON_TEMPLATES, L"Common Templates"},
    {CSIDL_COMMON_DOCUMENTS, L"Common Documents"},
    {CSIDL_COMMON_ADMINTOOLS, L"Common Administrative Tools"},
    {CSIDL_ADMINTOOLS, L"Administrative Tools"},
    {CSIDL_CONNECTIONS, L"Network and Dial-up Connections"},
    {0x000c, L"My Documents Shell Folder"}, // the virtual My Documents folder
    {CSIDL_MYMUSIC, L"My Music"},
    {CSIDL_MYVIDEO, L"My Video"},
    {CSIDL_COMMON_MUSIC, L"Common Music"},
    {CSIDL_COMMON_PICTURES, L"Common Pictures"},
    {CSIDL_COMMON_VIDEO, L"Common Video"},
    {CSIDL_RESOURCES, L"System resources"},
    {CSIDL_RESOURCES_LOCALIZED, L"Localized resources"},
    {CSIDL_COMMON_OEM_LINKS, L"Common OEM links"},
    {CSIDL_CDBURN_AREA, L"CD Burn Area"},
    {0x003e, L"User Profiles"},
    {CSIDL_COMPUTERSNEARME, L"Computers Near Me"},
};

namespace {

// Position of the last path delimiter ("\" or ":"), npos when there is none.
size_t LastDelimiter(const std::wstring &path) {
    // Example: "C:file.txt" gives 1 and "C:\a\b" gives 4.
    return path.find_last_of(L"\\:");
}

std::wstring NameOf(const std::wstring &path) {
    size_t i = LastDelimiter(path);
    // Example: "C:\a\b.txt" gives "b.txt"; a path without delimiters comes back whole.
    return i == std::wstring::npos ? path : path.substr(i + 1);
}

// The extension with its dot, empty when the name has none.
std::wstring ExtOf(const std::wstring &path) {
    size_t dot = path.rfind(L'.');
    size_t delim = LastDelimiter(path);
    // A dot before the last delimiter belongs to a folder: "C:\v1.2\readme" has no extension,
    // "a.tar.gz" gives ".gz", and "name." gives ".".
    if (dot == std::wstring::npos || (delim != std::wstring::npos && dot < delim)) return {};
    return path.substr(dot);
}

std::wstring FullPath(const std::wstring &path) {
    // With a zero-size buffer, the call returns the length needed, including the null; the second
    // call returns the length without it, which is the size the string is cut to.
    DWORD n = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
    // When the path cannot be resolved, it is used as given.
    if (n == 0) return path;
    std::wstring full(n, L'\0');
    n = GetFullPathNameW(path.c_str(), n, full.data(), nullptr);
    full.resize(n);
    return full;
}

// "\\server" (a network name without share) cannot be created.
bool IsNetworkServerRoot(const std::wstring &path) {
    // "\\server" is true; "\\server\share" and the bare "\\" are false.
    return path.size() > 2 && path[0] == L'\\' && path[1] == L'\\' &&
           path.find(L'\\', 2) == std::wstring::npos;
}

// Sets a process error mode and puts the previous one back on destruction, including when an
// exception leaves the scope.
class TErrorModeScope {
public:
    explicit TErrorModeScope(UINT mode) : FOld(SetErrorMode(mode)) {}
    ~TErrorModeScope() { SetErrorMode(FOld); }

private:
    UINT FOld;
};

} // namespace

bool ForceFolders(const std::wstring &path) {
    // Blank input counts as success, so callers can pass an unset path.
    if (Trim(path).empty()) return true;
    std::wstring full = FullPath(path);
    std::wstring parent = ExtractFolder(full);
    // The recursion stops where no further parent exists or the parent is a bare server name;
    // these levels are taken as present, and creation works downward from the highest missing
    // folder.
    if (parent.empty() || parent == full || IsNetworkServerRoot(parent)) return true;
    bool ok = ForceFolders(parent);
    if (ok && !FolderExists(full))
        return CreateDirectoryW(full.c_str(), nullptr) || FolderExists(full);
    return ok;
}

void CheckForceFolders(const std::wstring &path) {
    if (!ForceFolders(path))
        throw EFileUtilsError(Format(L"Can't create directory %ls", path.c_str()));
}

bool FileExists(const std::wstring &fileName) {
    DWORD a = GetFileAttributesW(fileName.c_str());
    // Any failure, whether the path is missing or unreadable, gives false, and folders never count
    // as files.
    return a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY);
}

bool FolderExists(const std::wstring &path) {
    DWORD a = GetFileAttributesW(path.c_str());
    return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

bool FolderExistsQuiet(const std::wstring &path, UINT errorMode) {
    // The given mode, such as SEM_FAILCRITICALERRORS, keeps system error dialogs away during the
    // probe of removable or absent drives.
    TErrorModeScope scope(errorMode);
    return FolderExists(path);
}

bool FileExistsQuiet(const std::wstring &fileName, UINT errorMode) {
    TErrorModeScope scope(errorMode);
    return FileExists(fileName);
}

void CopyFileOrRaise(const std::wstring &source, const std::wstring &target) {
    // FALSE lets the copy overwrite an existing target.
    if (!CopyFileW(source.c_str(), target.c_str(), FALSE)) RaiseLastOSError();
}

void MoveFileOrRaise(const std::wstring &source, const std::wstring &target) {
    // Without MOVEFILE_REPLACE_EXISTING the move fails on an existing target, which is why
    // BackupFile deletes the old backup first; MOVEFILE_COPY_ALLOWED lets it cross volumes.
    if (!MoveFileExW(source.c_str(), target.c_str(), MOVEFILE_COPY_ALLOWED)) RaiseLastOSError();
}

void DeleteFileOrRaise(const std::wstring &fileName) {
    if (!DeleteFileW(fileName.c_str())) RaiseLastOSError();
}

std::wstring GetBackupFileName(const std::wstring &fileName) {
    std::wstring ext = ExtOf(fileName);
    std::wstring stem = fileName.substr(0, fileName.size() - ext.size());
    // The dot and the last character of the extension are dropped: "report.txt" gives
    // "report.~tx", "a.c" gives "a.~", and a name without an extension gets ".~".
    std::wstring kept = ext.size() > 2 ? ext.substr(1, ext.size() - 2) : std::wstring();
    return stem + L".~" + kept;
}

void BackupFile(const std::wstring &fileName) {
    // A missing file has nothing to back up and is no error.
    if (!FileExists(fileName)) return;
    std::wstring backup = GetBackupFileName(fileName);
    if (FileExists(backup)) DeleteFileOrRaise(backup);
    MoveFileOrRaise(fileName, backup);
}

void RenameWithPrefix(const std::wstring &prefix, const std::wstring &fileName,
                      const std::wstring &newExt) {
    if (!FileExists(fileName)) return;
    std::wstring name = NameOf(fileName);
    // newExt replaces the extension including its dot, so it needs its own dot: "log.txt" with
    // ".bak" becomes "log.bak" before the prefix is added.
    if (!newExt.empty()) name = name.substr(0, name.size() - ExtOf(name).size()) + newExt;
    std::wstring target = JoinPath(ExtractFolder(fileName), prefix + name);
    // An existing file of the target name is replaced.
    if (!MoveFileExW(fileName.c_str(), target.c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_COPY_ALLOWED))
        RaiseLastOSError();
}

DWORD GetFileSizeByName(const std::wstring &fileName) {
    WIN32_FILE_ATTRIBUTE_DATA data;
    // Any failure to read the attributes is reported as a missing file.
    if (!GetFileAttributesExW(fileName.c_str(), GetFileExInfoStandard, &data))
        throw EFileUtilsError(L"File not found");
    return data.nFileSizeLow;
}

bool NoFileMatches(const std::wstring &mask) {
    WIN32_FIND_DATAW fd;
    // The mask may hold wildcards, and a missing folder also gives no match; the handle is kept
    // only to end the search.
    TFindHandle h(FindFirstFileW(mask.c_str(), &fd));
    return !h.Valid();
}

std::wstring GetDateOrderPatternOf(const std::wstring &shortDateFormat) {
    switch (GetDateOrder(shortDateFormat)) {
    case doDMY:
        return L"dd.mm.yyyy";
    case doYMD:
        return L"yyyy.mm.dd";
    default:
        return L"mm.dd.yyyy";
    }
}

std::wstring GetDateOrderPattern() {
    wchar_t buf[100] = {};
    // The buffer starts zeroed, so a failed lookup yields an empty format, which GetDateOrder maps
    // to month-day-year.
    GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SSHORTDATE, buf, 100);
    return GetDateOrderPatternOf(buf);
}

std::wstring GetDatedFileName(const std::wstring &prefix, const std::wstring &fileName,
                              TDateTime when) {
    int y, mo, d, h, mi, s, ms;
    DecodeDate(when, y, mo, d);
    DecodeTime(when, h, mi, s, ms);
    std::wstring pattern = GetDateOrderPattern();
    std::wstring date;
    // Only the first letter of the pattern decides the order; the date keeps dots as separators.
    if (pattern[0] == L'd')
        date = Format(L"%02d.%02d.%04d", d, mo, y);
    else if (pattern[0] == L'y')
        date = Format(L"%04d.%02d.%02d", y, mo, d);
    else
        date = Format(L"%02d.%02d.%04d", mo, d, y);
    std::wstring ext = ExtOf(fileName);
    std::wstring name = NameOf(fileName);
    name.resize(name.size() - ext.size());
    // The result has the form "<prefix> <name> made on <date> at hh.mm.ss<ext>" in the folder of
    // fileName, with dots because colons are not allowed in file names.
    std::wstring base =
        JoinPath(ExtractFolder(fileName), prefix + L" " + name + L" made on " + date +
                                              Format(L" at %02d.%02d.%02d", h, mi, s));
    if (NoFileMatches(base + ext)) return base + ext;
    // Taken names get a counter before the extension, " (2)", " (3)" and so on, until no existing
    // file matches.
    for (int k = 2; k < INT_MAX; ++k) {
        std::wstring candidate = base + Format(L" (%d)", k) + ext;
        if (NoFileMatches(candidate)) return candidate;
    }
    throw EFileUtilsError(L"Can't figure out filename");
}

bool FindFiles(const std::wstring &folder, const std::wstring &mask,
               std::vector<std::wstring> &list) {
    // The list is emptied first, so it is empty when nothing matches.
    list.clear();
    WIN32_FIND_DATAW fd;
    TFindHandle h(FindFirstFileW(JoinPath(folder, mask).c_str(), &fd));
    if (!h.Valid()) return false;
    do {
        // Folders matching the mask are skipped, so a mask matching only folders also returns
        // false.
        if (!(fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) list.emplace_back(fd.cFileName);
    } while (FindNextFileW(h.Get(), &fd));
    return !list.empty();
}

std::wstring GetWindowsFolder() {
    wchar_t buf[MAX_PATH + 1] = {};
    UINT n = GetWindowsDirectoryW(buf, MAX_PATH + 1);
    // A result larger than the buffer is the size required, not a path, and gives an empty string,
    // as does failure.
    return n > 0 && n <= MAX_PATH ? std::wstring(buf, n) : std::wstring();
}

std::wstring GetSystemFolder() {
    wchar_t buf[MAX_PATH + 1] = {};
    UINT n = GetSystemDirectoryW(buf, MAX_PATH + 1);
    return n > 0 && n <= MAX_PATH ? std::wstring(buf, n) : std::wstring();
}

std::wstring ExpandEnvironmentStr(const std::wstring &text) {
    DWORD n = ExpandEnvironmentStringsW(text.c_str(), nullptr, 0);
    // The first call returns the size needed, including the null; any failure returns the text
    // unexpanded.
    if (n == 0) return text;
    std::wstring expanded(n, L'\0');
    n = ExpandEnvironmentStringsW(text.c_str(), expanded.data(), n);
    if (n == 0 || n > expanded.size()) return text;
    // Cut at the first null, which drops the terminator counted in n.
    expanded.resize(wcsnlen(expanded.c_str(), expanded.size()));
    return expanded;
}

std::wstring GetModuleFileNameStr(HMODULE module) {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        DWORD n = GetModuleFileNameW(module, path.data(), static_cast<DWORD>(path.size()));
        if (n == 0) return {};
        // A result equal to the buffer size means the name was cut short, so the buffer doubles
        // and the call repeats; 0 is failure.
        if (n < path.size()) {
            path.resize(n);
            return path;
        }
        path.resize(path.size() * 2);
    }
}

std::wstring GetEnvironmentVariableStr(const std::wstring &name) {
    DWORD n = GetEnvironmentVariableW(name.c_str(), nullptr, 0);
    // A missing variable and an empty one both give an empty string.
    if (n == 0) return {};
    std::wstring value(n, L'\0');
    n = GetEnvironmentVariableW(name.c_str(), value.data(), n);
    // The second call returns the length without the null; a value that grew between the calls
    // gives a result not below the size, and then an empty string.
    value.resize(n < value.size() ? n : 0);
    return value;
}

bool ShellExecuteFile(const std::wstring &fileName, const std::wstring &parameters,
                      const std::wstring &folder, int showCommand) {
    // A null verb runs the file's default action.
    HINSTANCE r = ShellExecuteW(nullptr, nullptr, fileName.c_str(),
                                parameters.empty() ? nullptr : parameters.c_str(),
                                folder.empty() ? nullptr : folder.c_str(), showCommand);
    // ShellExecuteW reports success with a value above 32 and failure with an error code of 32 or
    // less.
    return reinterpret_cast<INT_PTR>(r) > 32;
}

std::wstring ReadRegistryPath(HKEY root, const std::wstring &key, const std::wstring &name) {
    TRegKey hkey;
    if (RegOpenKeyExW(root, key.c_str(), 0, KEY_QUERY_VALUE, hkey.Put()) != ERROR_SUCCESS)
        return {};
    DWORD type = 0, size = 0;
    if (RegQueryValueExW(hkey.Get(), name.c_str(), nullptr, &type, nullptr, &size) !=
            ERROR_SUCCESS ||
        (type != REG_SZ && type != REG_EXPAND_SZ) || size > 65536)
        return {};
    // One extra character beyond the stored bytes leaves room for a terminating null, since stored
    // strings may lack it.
    std::wstring value(size / sizeof(wchar_t) + 1, L'\0');
    DWORD got = static_cast<DWORD>(value.size() * sizeof(wchar_t));
    if (RegQueryValueExW(hkey.Get(), name.c_str(), nullptr, &type,
                         reinterpret_cast<BYTE *>(value.data()), &got) != ERROR_SUCCESS)
        return {};
    value.resize(wcsnlen(value.c_str(), value.size()));
    // Environment references in REG_EXPAND_SZ values are expanded, and a failed expansion gives an
    // empty string.
    if (type == REG_EXPAND_SZ && !value.empty()) {
        DWORD n = ExpandEnvironmentStringsW(value.c_str(), nullptr, 0);
        if (n == 0) return {};
        std::wstring expanded(n, L'\0');
        n = ExpandEnvironmentStringsW(value.c_str(), expanded.data(), n);
        expanded.resize(wcsnlen(expanded.c_str(), expanded.size()));
        return expanded;
    }
    return value;
}

std::wstring GetShellFolderPath(int csidl) {
    PIDLIST_ABSOLUTE pidl = nullptr;
    HRESULT hr = SHGetSpecialFolderLocation(nullptr, csidl, &pidl);
    // A failed lookup is raised with its HRESULT as the error code.
    if (FAILED(hr)) RaiseOSError(static_cast<DWORD>(hr));
    wchar_t buf[MAX_PATH + 1] = {};
    BOOL ok = SHGetPathFromIDListW(pidl, buf);
    CoTaskMemFree(pidl);
    // The item list is freed before the result is built; a folder without a file-system path gives
    // an empty string.
    return ok ? std::wstring(buf) : std::wstring();
}

std::wstring GetSpecialFolder(int row, bool create) {
    if (row < 0 || row >= SysFolderCount) return {};
    // CSIDL_FLAG_CREATE asks the shell to create the folder when it does not exist yet.
    int id = SysFolders[row].Id | (create ? CSIDL_FLAG_CREATE : 0);
    wchar_t buf[MAX_PATH + 1] = {};
    if (FAILED(SHGetFolderPathW(nullptr, id, nullptr, 0, buf))) return {};
    return buf;
}

std::wstring GetUserProfileFolder(bool create) {
    std::wstring path = GetSpecialFolder(sfUserProfile, false);
    // The USERPROFILE environment variable is used when the shell gives no path.
    if (path.empty()) path = GetEnvironmentVariableStr(L"USERPROFILE");
    // The result of ForceFolders is ignored, so the path comes back even when creation fails.
    if (!path.empty() && create) ForceFolders(path);
    return path;
}

std::wstring GetAppDataFolder(bool create) {
    std::wstring path = GetSpecialFolder(sfAppData, create);
    const std::wstring explorer = L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\";
    // Fallback order: the shell, then the unexpanded then the expanded registry entries, then
    // "Application Data" under the profile or, lacking one, the Windows folder.
    if (path.empty())
        path = ReadRegistryPath(HKEY_CURRENT_USER, explorer + L"User Shell Folders", L"AppData");
    if (path.empty())
        path = ReadRegistryPath(HKEY_CURRENT_USER, explorer + L"Shell Folders", L"AppData");
    if (path.empty()) {
        std::wstring profile = GetUserProfileFolder(false);
        path = JoinPath(profile.empty() ? GetWindowsFolder() : profile, L"Application Data");
    }
    if (create) ForceFolders(path);
    return path;
}

std::vector<std::wstring> TextToLines(const std::wstring &text) {
    std::vector<std::wstring> lines;
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        // CR, LF and CRLF each end one line; a CRLF pair is consumed as a single break.
        if (text[i] != L'\r' && text[i] != L'\n') continue;
        lines.push_back(text.substr(start, i - start));
        if (text[i] == L'\r' && i + 1 < text.size() && text[i + 1] == L'\n') ++i;
        start = i + 1;
    }
    // A trailing break adds no empty line: "a\r\n\r\nb" gives "a", "", "b", "a\n" gives only "a",
    // and empty text gives no lines.
    if (start < text.size()) lines.push_back(text.substr(start));
    return lines;
}

std::wstring LinesToText(const std::vector<std::wstring> &lines) {
    std::wstring text;
    for (size_t i = 0; i < lines.size(); ++i) {
        // CRLF goes only between lines, so {"a", ""} becomes "a\r\n", which TextToLines reads back
        // as {"a"}.
        if (i > 0) text += L"\r\n";
        text += lines[i];
    }
    return text;
}

std::wstring DecodeTextBytes(const std::string &bytes) {
    std::string_view data(bytes);
    // A UTF-8 byte order mark is dropped before decoding.
    if (data.size() >= 3 && data.substr(0, 3) == "\xEF\xBB\xBF") data.remove_prefix(3);
    if (data.empty()) return {};
    int n = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, data.data(),
                                static_cast<int>(data.size()), nullptr, 0);
    UINT cp = CP_UTF8;
    DWORD flags = MB_ERR_INVALID_CHARS;
    // Bytes that are not valid UTF-8 are decoded again with the ANSI code page, without strict
    // checking; ASCII text decodes as UTF-8.
    if (n <= 0) {
        cp = CP_ACP;
        flags = 0;
        n = MultiByteToWideChar(cp, flags, data.data(), static_cast<int>(data.size()), nullptr, 0);
    }
    std::wstring text(static_cast<size_t>(n > 0 ? n : 0), L'\0');
    if (n > 0)
        MultiByteToWideChar(cp, flags, data.data(), static_cast<int>(data.size()), text.data(), n);
    return text;
}

std::string ReadFileToBytes(const std::wstring &fileName, size_t maxSize) {
    // Sharing lets other processes keep the file open for reading, writing or deleting while it is
    // read.
    TFileHandle h(CreateFileW(fileName.c_str(), GENERIC_READ,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!h) RaiseLastOSError();
    LARGE_INTEGER size;
    if (!GetFileSizeEx(h.Get(), &size)) RaiseLastOSError();
    // The size is checked before the buffer is allocated, so an oversized file fails without
    // reading.
    if (static_cast<unsigned long long>(size.QuadPart) > maxSize)
        throw EFileUtilsError(Format(L"File %ls is too large", fileName.c_str()));
    std::string bytes(static_cast<size_t>(size.QuadPart), '\0');
    size_t done = 0;
    while (done < bytes.size()) {
        DWORD got = 0;
        if (!ReadFile(h.Get(), bytes.data() + done, static_cast<DWORD>(bytes.size() - done), &got,
                      nullptr))
            RaiseLastOSError();
        // ReadFile may return fewer bytes than asked; zero means the file ended early, and the
        // buffer is cut to what was read.
        if (got == 0) break;
        done += got;
    }
    bytes.resize(done);
    return bytes;
}

std::wstring ReadTextFile(const std::wstring &fileName, size_t maxSize) {
    return DecodeTextBytes(ReadFileToBytes(fileName, maxSize));
}

void WriteFileBytesThrough(const std::wstring &fileName, const std::string &bytes) {
    // CREATE_ALWAYS creates the file or truncates an existing one; only readers may share it
    // meanwhile.
    TFileHandle h(CreateFileW(fileName.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                              CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!h) RaiseLastOSError();
    size_t done = 0;
    while (done < bytes.size()) {
        DWORD put = 0;
        if (!WriteFile(h.Get(), bytes.data() + done, static_cast<DWORD>(bytes.size() - done), &put,
                       nullptr))
            RaiseLastOSError();
        done += put;
    }
    // The data is flushed to disk before the handle closes, so a failing flush raises here.
    if (!FlushFileBuffers(h.Get())) RaiseLastOSError();
}

void WriteTextFile(const std::wstring &fileName, const std::wstring &text) {
    WriteFileBytesThrough(fileName, WideToUtf8(text));
}

void ReplaceFileContents(const std::wstring &fileName, const std::string &bytes) {
    std::wstring temp;
    for (int k = 0;; ++k) {
        // The temporary name lies beside the target, so the final move stays on one volume, and
        // carries the process id and a counter; after about a thousand taken names the call gives
        // up.
        temp = fileName + Format(L".~%lu-%d.tmp", GetCurrentProcessId(), k);
        if (!FileExists(temp)) break;
        if (k > 1000) throw EFileUtilsError(L"Can't figure out filename");
    }
    try {
        WriteFileBytesThrough(temp, bytes);
        // MOVEFILE_WRITE_THROUGH returns only once the move is on disk; an existing target is
        // replaced.
        if (!MoveFileExW(temp.c_str(), fileName.c_str(),
                         MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
            RaiseLastOSError();
    } catch (...) {
        // Any failure removes the temporary file before the error is passed on.
        DeleteFileW(temp.c_str());
        throw;
    }
}
