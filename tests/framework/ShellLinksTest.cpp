// Links of the program in the shell's folders: where each kind lives, links saved and read back
// through the shell's link object, and the program's own links pointing at its module file.
#include "classlib/SysUtils.h"
#include "foundation/FileUtils.h"
#include "framework/ShellLinks.h"
#include "LinkFiles.h"

#include <gtest/gtest.h>

#include <shlobj.h>

namespace {

// Returns the folder the shell reports for a CSIDL, or an empty string if the call fails, so a
// caller can assert on emptiness instead of inspecting an HRESULT.
std::wstring SystemFolder(int csidl) {
    wchar_t buffer[MAX_PATH] = {};
    return SUCCEEDED(SHGetFolderPathW(nullptr, csidl, nullptr, 0, buffer)) ? buffer : L"";
}

// The expected folders come from the shell itself for each CSIDL, so the test checks the mapping
// on whatever system it runs on rather than fixed paths.
TEST(ShellLinks, KindsNameTheShellsFolders) {
    const struct {
        int Kind, Csidl;
    } cases[] = {
        {lfDesktop, CSIDL_DESKTOPDIRECTORY},
        {lfStartMenu, CSIDL_STARTMENU},
        {lfStartup, CSIDL_STARTUP},
        {lfPrograms, CSIDL_PROGRAMS},
        {lfCommonPrograms, CSIDL_COMMON_PROGRAMS},
        {lfCommonStartup, CSIDL_COMMON_STARTUP},
        {lfCommonDesktop, CSIDL_COMMON_DESKTOPDIRECTORY},
        {lfCommonStartMenu, CSIDL_COMMON_STARTMENU},
    };
    for (const auto &c : cases) {
        std::wstring folder = SystemFolder(c.Csidl);
        // This has to stop the test, because GetShellFolder returns an empty string for unknown
        // kinds, and an empty expected folder would let a wrong mapping pass.
        ASSERT_FALSE(folder.empty()) << c.Kind;
        EXPECT_EQ(GetShellFolder(c.Kind), folder) << c.Kind;
        // Setting the top bit of the kind must still give the same folder.
        EXPECT_EQ(GetShellFolder(c.Kind | static_cast<int>(0x80000000)), folder)
            << "the high bit is ignored: " << c.Kind;
        // The link path is the folder plus a backslash and the program's fixed link name.
        EXPECT_EQ(GetLinkPath(c.Kind), folder + L"\\Orvix.lnk");
    }
    // Kinds outside the table give an empty folder and path, and LinkExists reports false for
    // them.
    for (int unknown : {9, 100, -1}) {
        EXPECT_EQ(GetShellFolder(unknown), L"") << unknown;
        EXPECT_EQ(GetLinkPath(unknown), L"") << unknown;
        EXPECT_FALSE(LinkExists(unknown)) << unknown;
    }

    // Quick Launch counts only while its folder exists (a fresh system has none)
    const std::wstring quickLaunch =
        SystemFolder(CSIDL_APPDATA) + L"\\Microsoft\\Internet Explorer\\Quick Launch";
    // The outcome depends on the machine: if the folder is already there, only the positive check
    // runs and the folder is left alone.
    const bool existed = FolderExists(quickLaunch);
    if (existed) {
        EXPECT_EQ(GetShellFolder(lfQuickLaunch), quickLaunch);
        return;
    }
    EXPECT_EQ(GetShellFolder(lfQuickLaunch), L"");
    // Makes the folder so that GetShellFolder can be seen to switch from empty to the path; the
    // directory is removed again at the end.
    ASSERT_TRUE(ForceFolders(quickLaunch));
    EXPECT_EQ(GetShellFolder(lfQuickLaunch), quickLaunch);
    RemoveDirectoryW(quickLaunch.c_str());
}

TEST(ShellLinks, SavedLinksReadBackWithTargetAndArguments) {
    TTempDir dir;
    const std::wstring target = GetModuleFileNameStr();
    // The empty argument string must round-trip as well; the link is deleted after each pass, so
    // the next CreateShellLink starts with no file in place.
    for (const wchar_t *arguments : {L"-tray", L""}) {
        ASSERT_TRUE(CreateShellLink(dir.Path(), L"a.lnk", target, arguments)) << arguments;
        TLinkContents link = ReadLinkFile(dir.File(L"a.lnk"));
        ASSERT_TRUE(link.Read);
        EXPECT_TRUE(SameText(link.Target, target)) << link.Target;
        EXPECT_EQ(link.Arguments, arguments);
        DeleteFileW(dir.File(L"a.lnk").c_str());
    }

    // nothing to save to, or nothing to point at: false, and no file
    const struct {
        // Each row leaves out one thing the link needs: an empty folder, a folder that does not
        // exist, an empty target, or an empty link name.
        std::wstring Folder, Name, Target;
    } failures[] = {
        {L"", L"a.lnk", target},
        {dir.File(L"no such folder"), L"a.lnk", target},
        {dir.Path(), L"a.lnk", L""},
        {dir.Path(), L"", target},
    };
    for (const auto &f : failures) {
        EXPECT_FALSE(CreateShellLink(f.Folder, f.Name, f.Target, L"")) << f.Folder << f.Name;
        // Any *.lnk in the temporary folder would mean a failed call still wrote a file, whether
        // in this row or an earlier one.
        EXPECT_TRUE(NoFileMatches(dir.File(L"*.lnk")));
    }
}

TEST(ShellLinks, ProgramLinksPointAtTheModuleFileByItsFullPath) {
    // The kinds passed to TTestLinkFolders are left without a folder in this test, as the later
    // checks on lfCommonStartup show.
    TTestLinkFolders folders({lfCommonStartup});
    const std::wstring module = GetModuleFileNameStr();

    // CreateLink's second argument decides whether the link gets "-tray": true for the Startup
    // link here, false for the Desktop link below.
    ASSERT_TRUE(CreateLink(lfStartup, true));
    EXPECT_TRUE(LinkExists(lfStartup));
    TLinkContents startup = ReadLinkFile(folders.Link(lfStartup));
    EXPECT_TRUE(SameText(startup.Target, module)) << startup.Target;
    // Characters 1 and 2 being ":\" means a drive path such as C:\..., not a relative name.
    EXPECT_EQ(startup.Target.substr(1, 2), L":\\") << "a full path: " << startup.Target;
    EXPECT_EQ(startup.Arguments, L"-tray");

    ASSERT_TRUE(CreateLink(lfDesktop, false));
    TLinkContents desktop = ReadLinkFile(folders.Link(lfDesktop));
    EXPECT_TRUE(SameText(desktop.Target, module));
    EXPECT_EQ(desktop.Arguments, L"");

    // a link already there is left as it is
    const std::wstring other = GetSystemFolder() + L"\\notepad.exe";
    // A link under the program's name that points at notepad.exe is put there first, so CreateLink
    // has to report success without overwriting it.
    ASSERT_TRUE(CreateShellLink(folders.Folder(lfStartMenu), L"Orvix.lnk", other, L"x"));
    EXPECT_TRUE(CreateLink(lfStartMenu, true));
    EXPECT_TRUE(SameText(ReadLinkFile(folders.Link(lfStartMenu)).Target, other));

    // no folder: no link
    EXPECT_FALSE(CreateLink(lfCommonStartup, true));
    EXPECT_FALSE(LinkExists(lfCommonStartup));

    // DeleteLink returns true when no link is left afterwards: after removing one, when there was
    // none, and when there is no folder.
    EXPECT_TRUE(DeleteLink(lfStartup));
    EXPECT_FALSE(LinkExists(lfStartup));
    EXPECT_TRUE(DeleteLink(lfStartup)) << "nothing left to remove";
    EXPECT_TRUE(DeleteLink(lfCommonStartup)) << "no folder, no link";

    // a link the system will not remove is reported
    HANDLE held = CreateFileW(folders.Link(lfDesktop).c_str(), GENERIC_READ, 0, nullptr,
                              OPEN_EXISTING, 0, nullptr);
    // The file is opened with share mode 0, so it cannot be deleted while the handle is held.
    // DeleteLink must then return false, and the same call succeeds after CloseHandle.
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    EXPECT_FALSE(DeleteLink(lfDesktop));
    EXPECT_TRUE(LinkExists(lfDesktop));
    CloseHandle(held);
    EXPECT_TRUE(DeleteLink(lfDesktop));
}

} // namespace
