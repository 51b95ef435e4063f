/*
 * Implements the temporary folder and the path and file helpers. TTempDir builds its name from the
 * temp folder, the process id and a counter that all instances share, and its destructor deletes
 * the whole tree, depth first. Build and source paths are host paths turned into Wine's Z: drive
 * form. The byte helpers read or overwrite a whole file in binary mode.
 */
#include "TestUtils.h"

#include "classlib/SysUtils.h"

#include <windows.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

namespace {

// Contents go before their folder, since RemoveDirectoryW removes only an empty one. Failures are
// ignored, so a locked file leaves part of the tree behind.
void RemoveTree(const std::wstring &dir) {
    WIN32_FIND_DATAW fd;
    HANDLE h = FindFirstFileW((dir + L"\\*").c_str(), &fd);
    if (h != INVALID_HANDLE_VALUE) {
        do {
            std::wstring name = fd.cFileName;
            // Without this skip the recursion would enter the folder itself or its parent.
            if (name == L"." || name == L"..")
                continue;
            std::wstring full = dir + L"\\" + name;
            if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                RemoveTree(full);
            else {
                // A read-only attribute would make DeleteFileW fail, so it is cleared first.
                SetFileAttributesW(full.c_str(), FILE_ATTRIBUTE_NORMAL);
                DeleteFileW(full.c_str());
            }
        } while (FindNextFileW(h, &fd));
        FindClose(h);
    }
    RemoveDirectoryW(dir.c_str());
}

} // namespace

TTempDir::TTempDir() {
    // Atomic, so two threads making folders at the same moment draw different numbers.
    static std::atomic<unsigned> counter{0};
    wchar_t base[MAX_PATH];
    GetTempPathW(MAX_PATH, base);
    // GetTempPathW ends its path with a backslash, so none is added. Example: process 42 first
    // tries "orvix-test-42-0"; if that is left from an earlier run, it tries "-1" and so on. Any
    // other error throws.
    for (;;) {
        FPath = Format(L"%lsorvix-test-%lu-%u", base, GetCurrentProcessId(), counter++);
        if (CreateDirectoryW(FPath.c_str(), nullptr))
            break;
        if (GetLastError() != ERROR_ALREADY_EXISTS)
            RaiseLastOSError();
    }
}

TTempDir::~TTempDir() { RemoveTree(FPath); }

std::wstring HostPathToWindows(const std::string &unixPath) {
    // Example: "/home/b/build" becomes "Z:\home\b\build".
    std::wstring w = L"Z:" + Utf8ToWide(unixPath);
    for (auto &c : w)
        if (c == L'/')
            c = L'\\';
    return w;
}

std::wstring BuildPath(const std::string &relative) {
    return HostPathToWindows(std::string(ORVIX_BINARY_DIR) + "/" + relative);
}

std::wstring SourcePath(const std::string &relative) {
    return HostPathToWindows(std::string(ORVIX_SOURCE_DIR) + "/" + relative);
}

std::string ReadFileBytes(const std::wstring &path) {
    // A file that cannot be opened reads as an empty string.
    std::ifstream f(std::filesystem::path(path), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

void WriteFileBytes(const std::wstring &path, const std::string &bytes) {
    std::ofstream f(std::filesystem::path(path), std::ios::binary | std::ios::trunc);
    f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}
