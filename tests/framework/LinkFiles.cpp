/*
 * Reads a shell link file back through the shell's link object, and for the lifetime of a
 * TTestLinkFolders points the program's link-folder lookup at subfolders of a temporary folder.
 * CoCreateInstance only succeeds where COM is initialised on the calling thread. Any failure there
 * leaves Read false.
 */
#include "LinkFiles.h"

#include "classlib/Handles.h"
#include "classlib/SysUtils.h"
#include "framework/ShellLinks.h"

#include <shlobj.h>
#include <shobjidl.h>

TLinkContents ReadLinkFile(const std::wstring &path) {
    TLinkContents contents;
    TComPtr<IShellLinkW> link;
    if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                link.PutVoid())))
        return contents;
    TComPtr<IPersistFile> file;
    link.QueryInto(IID_IPersistFile, file);
    // A missing IPersistFile or a failed Load returns contents with Read false and both strings
    // empty.
    if (!file || FAILED(file->Load(path.c_str(), STGM_READ))) return contents;
    wchar_t buffer[MAX_PATH * 2] = {};
    if (SUCCEEDED(link->GetPath(buffer, static_cast<int>(std::size(buffer)), nullptr, 0)))
        contents.Target = buffer;
    buffer[0] = 0;
    if (SUCCEEDED(link->GetArguments(buffer, static_cast<int>(std::size(buffer)))))
        contents.Arguments = buffer;
    // Read turns true once Load succeeds, even if GetPath or GetArguments failed and left its
    // field empty.
    contents.Read = true;
    return contents;
}

TTestLinkFolders::TTestLinkFolders(std::initializer_list<int> missing) {
    for (int kind = lfDesktop; kind <= lfCommonStartMenu; ++kind) {
        if (std::find(missing.begin(), missing.end(), kind) != missing.end()) continue;
        std::wstring folder = FRoot.File(L"kind" + IntToStr(kind));
        CreateDirectoryW(folder.c_str(), nullptr);
        FFolders[kind] = folder;
    }
    // From here on the lookup gives FFolders' entry, or an empty string for a kind listed in
    // missing. The destructor sets the source back to nullptr.
    SetLinkFolderSource([this](int kind) { return Folder(kind); });
}

TTestLinkFolders::~TTestLinkFolders() {
    SetLinkFolderSource(nullptr);
}

std::wstring TTestLinkFolders::Folder(int kind) const {
    auto it = FFolders.find(kind);
    return it == FFolders.end() ? std::wstring() : it->second;
}
