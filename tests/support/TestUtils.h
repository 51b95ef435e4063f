// Helpers shared by the test programs.
#pragma once

#include <string>

// A fresh folder under the Windows temp folder, removed with its contents at the end.
class TTempDir {
public:
    TTempDir();
    ~TTempDir();
    TTempDir(const TTempDir &) = delete;
    TTempDir &operator=(const TTempDir &) = delete;
    const std::wstring &Path() const { return FPath; }
    std::wstring File(const std::wstring &name) const { return FPath + L"\\" + name; }

private:
    std::wstring FPath;
};

// The Windows path under which Wine shows a path of the host ("Z:" + path, "/" -> "\").
std::wstring HostPathToWindows(const std::string &unixPath);
// A file of the build tree (for example "service/tarnovel.exe") as a Windows path.
std::wstring BuildPath(const std::string &relative);
// A file of the source tree as a Windows path.
std::wstring SourcePath(const std::string &relative);

std::string ReadFileBytes(const std::wstring &path);
void WriteFileBytes(const std::wstring &path, const std::string &bytes);
