/*
 * Tests the file helpers: folder creation, backup and prefixed names, and the copy, move and
 * delete routines that raise on failure. It also covers date patterns in file names, file search,
 * special and registry folders, and text decoding and replacement. Tests work inside a TTempDir,
 * and FreeDriveRoot picks a letter with no drive behind it for the failure cases.
 */
#include "foundation/FileUtils.h"

#include "support/TestUtils.h"

#include <gmock/gmock.h>

#include <string>

using testing::ElementsAre;
using testing::HasSubstr;

namespace {

// Scans from Z down to D, bits 25 to 3 of the drive mask, and returns the first unused letter as a
// root such as Q:\. It returns an empty string when all of them are taken.
std::wstring FreeDriveRoot() {
    DWORD used = GetLogicalDrives();
    for (int i = 25; i >= 3; --i)
        if (!(used & (1u << i))) return std::wstring(1, static_cast<wchar_t>(L'A' + i)) + L":\\";
    return L"";
}

void Touch(const std::wstring &path, const std::string &bytes = "x") {
    WriteFileBytes(path, bytes);
}

} // namespace

TEST(ForceFolders, CreatesNestedFoldersAndAcceptsRoots) {
    TTempDir dir;
    std::wstring deep = dir.File(L"a\\b\\c");
    EXPECT_TRUE(ForceFolders(deep));
    EXPECT_TRUE(FolderExists(deep));
    EXPECT_TRUE(ForceFolders(deep + L"\\")); // existing, with trailing backslash
    EXPECT_TRUE(ForceFolders(L"C:\\"));
    // A blank path counts as success.
    EXPECT_TRUE(ForceFolders(L"   "));
}

TEST(ForceFolders, FailsOnMissingDriveAndCheckRaises) {
    std::wstring root = FreeDriveRoot();
    ASSERT_FALSE(root.empty());
    EXPECT_FALSE(ForceFolders(root + L"x\\y"));
    try {
        CheckForceFolders(root + L"x\\y");
        FAIL() << "no exception";
    } catch (const EFileUtilsError &e) {
        // The message names the full path that could not be created.
        EXPECT_EQ(e.Message(), L"Can't create directory " + root + L"x\\y");
    }
}

// The cases show the extension losing its last character and gaining a leading ~: .txt gives .~tx
// and .b gives .~. A name without an extension gets .~, and a dot in a folder name is not taken as
// an extension.
TEST(FileUtils, BackupFileNames) {
    struct {
        const wchar_t *name, *backup;
    } cases[] = {
        {L"C:\\x\\English.lng", L"C:\\x\\English.~ln"},
        {L"log.txt", L"log.~tx"},
        {L"C:\\dir.ext\\noext", L"C:\\dir.ext\\noext.~"},
        {L"a.b", L"a.~"},
    };
    for (auto &c : cases)
        EXPECT_EQ(GetBackupFileName(c.name), c.backup) << c.name;
}

TEST(FileUtils, BackupAndRenameWithPrefixReplaceOlderFiles) {
    TTempDir dir;
    std::wstring file = dir.File(L"data.txt");
    Touch(file, "new");
    Touch(dir.File(L"data.~tx"), "old backup");
    // The file moves onto its backup name and overwrites the older backup.
    BackupFile(file);
    EXPECT_FALSE(FileExists(file));
    EXPECT_EQ(ReadFileBytes(dir.File(L"data.~tx")), "new");
    BackupFile(file); // missing file: nothing happens

    Touch(file, "second");
    Touch(dir.File(L"~Old data.bak"), "stale");
    // The prefix goes before the base name, and .bak replaces .txt.
    RenameWithPrefix(L"~Old ", file, L".bak");
    EXPECT_FALSE(FileExists(file));
    EXPECT_EQ(ReadFileBytes(dir.File(L"~Old data.bak")), "second");
}

TEST(FileUtils, OrRaiseRoutinesRaiseTheSystemError) {
    TTempDir dir;
    std::wstring missing = dir.File(L"missing.txt");
    EXPECT_THROW(CopyFileOrRaise(missing, dir.File(L"b")), EOSError);
    EXPECT_THROW(MoveFileOrRaise(missing, dir.File(L"b")), EOSError);
    EXPECT_THROW(DeleteFileOrRaise(missing), EOSError);
    // GetFileSizeByName raises EFileUtilsError with its own message instead of EOSError.
    try {
        GetFileSizeByName(missing);
        FAIL() << "no exception";
    } catch (const EFileUtilsError &e) {
        EXPECT_EQ(e.Message(), L"File not found");
    }
    Touch(dir.File(L"a"), "12345");
    CopyFileOrRaise(dir.File(L"a"), dir.File(L"b"));
    Touch(dir.File(L"a"), "123");
    CopyFileOrRaise(dir.File(L"a"), dir.File(L"b")); // overwrites
    EXPECT_EQ(GetFileSizeByName(dir.File(L"b")), 3u);
}

// Per these cases, the first date letter decides the pattern, and an empty format gives month
// first.
TEST(FileUtils, DateOrderPatternFollowsTheFirstLetter) {
    struct {
        const wchar_t *format, *pattern;
    } cases[] = {
        {L"yyyy-MM-dd", L"yyyy.mm.dd"},  {L"d.M.yyyy", L"dd.mm.yyyy"}, {L"M/d/yy", L"mm.dd.yyyy"},
        {L"gg ee/MM/dd", L"yyyy.mm.dd"}, {L"", L"mm.dd.yyyy"},
    };
    for (auto &c : cases)
        EXPECT_EQ(GetDateOrderPatternOf(c.format), c.pattern) << c.format;
}

TEST(FileUtils, DatedFileNameCountsFromTwoWhenTaken) {
    TTempDir dir;
    TDateTime when = EncodeDateTime(2026, 3, 4, 5, 6, 7, 0);
    // The expected date follows this machine's date order, so it is chosen from the first letter
    // of GetDateOrderPattern.
    std::wstring pattern = GetDateOrderPattern();
    std::wstring date = pattern[0] == L'd'   ? L"04.03.2026"
                        : pattern[0] == L'y' ? L"2026.03.04"
                                             : L"03.04.2026";
    std::wstring base = dir.File(L"~Copy of TimeSync made on " + date + L" at 05.06.07");
    std::wstring file = dir.File(L"TimeSync.dat");
    // The name is the prefix, the base name, the date and the time, then the original extension.
    // When that name is taken, a counter starting at (2) is added.
    EXPECT_EQ(GetDatedFileName(L"~Copy of", file, when), base + L".dat");
    Touch(base + L".dat");
    EXPECT_EQ(GetDatedFileName(L"~Copy of", file, when), base + L" (2).dat");
    Touch(base + L" (2).dat");
    EXPECT_EQ(GetDatedFileName(L"~Copy of", file, when), base + L" (3).dat");
}

TEST(FileUtils, FindFilesListsFilesOnly) {
    TTempDir dir;
    // A folder that matches *.lng must not be listed.
    CreateDirectoryW(dir.File(L"x.lng").c_str(), nullptr);
    Touch(dir.File(L"English.lng"));
    Touch(dir.File(L"notes.txt"));
    // FindFiles empties the list first and returns whether anything matched.
    std::vector<std::wstring> list{L"stale"};
    EXPECT_TRUE(FindFiles(dir.Path(), L"*.lng", list));
    EXPECT_THAT(list, ElementsAre(L"English.lng"));
    EXPECT_FALSE(FindFiles(dir.Path(), L"*.dat", list));
    EXPECT_TRUE(list.empty());
    // NoFileMatches does count folders: x.* matches the folder x.lng.
    EXPECT_FALSE(NoFileMatches(dir.File(L"x.*")));
    EXPECT_TRUE(NoFileMatches(dir.File(L"y.*")));
}

TEST(FileUtils, SpecialFolderTable) {
    // The table has 58 rows, and the first 12 have an Id equal to their row.
    EXPECT_EQ(SysFolderCount, 58);
    for (int row = 0; row <= 11; ++row)
        EXPECT_EQ(SysFolders[row].Id, row);
    EXPECT_EQ(SysFolders[sfAppData].Id, 0x1A);
    EXPECT_STREQ(SysFolders[sfAppData].Name, L"Application Data");
    EXPECT_EQ(SysFolders[sfUserProfile].Id, 0x28);
    EXPECT_EQ(SysFolders[sfLocalAppData].Id, 0x1C);
    EXPECT_STREQ(SysFolders[57].Name, L"Computers Near Me");
}

TEST(FileUtils, AppDataAndProfileFoldersExist) {
    std::wstring appData = GetAppDataFolder(true);
    EXPECT_FALSE(appData.empty());
    EXPECT_TRUE(FolderExists(appData));
    EXPECT_EQ(appData, GetSpecialFolder(sfAppData, false));
    EXPECT_TRUE(FolderExists(GetUserProfileFolder(false)));
    EXPECT_TRUE(FolderExists(GetWindowsFolder()));
    // SysFolderCount is one past the last row, and it yields an empty string.
    EXPECT_EQ(GetSpecialFolder(SysFolderCount, false), L"");
}

// Only REG_EXPAND_SZ values get environment variables expanded. REG_SZ comes back as stored, and
// non-string or missing values give an empty string.
TEST(FileUtils, RegistryPathsOfTypeExpandStringAreExpanded) {
    const wchar_t *key = L"Software\\OrvixTests\\FileUtils";
    HKEY h = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, key, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &h,
                              nullptr),
              ERROR_SUCCESS);
    std::wstring expand = L"%SystemRoot%\\Data";
    std::wstring plain = L"%SystemRoot%\\Plain";
    // Sizes are in bytes and include the terminating null.
    RegSetValueExW(h, L"Expand", 0, REG_EXPAND_SZ, reinterpret_cast<const BYTE *>(expand.c_str()),
                   static_cast<DWORD>((expand.size() + 1) * sizeof(wchar_t)));
    RegSetValueExW(h, L"Plain", 0, REG_SZ, reinterpret_cast<const BYTE *>(plain.c_str()),
                   static_cast<DWORD>((plain.size() + 1) * sizeof(wchar_t)));
    DWORD number = 5;
    RegSetValueExW(h, L"Number", 0, REG_DWORD, reinterpret_cast<const BYTE *>(&number),
                   sizeof(number));
    RegCloseKey(h);

    EXPECT_EQ(ReadRegistryPath(HKEY_CURRENT_USER, key, L"Expand"),
              GetEnvironmentVariableStr(L"SystemRoot") + L"\\Data");
    EXPECT_EQ(ReadRegistryPath(HKEY_CURRENT_USER, key, L"Plain"), plain);
    EXPECT_EQ(ReadRegistryPath(HKEY_CURRENT_USER, key, L"Number"), L"");
    EXPECT_EQ(ReadRegistryPath(HKEY_CURRENT_USER, key, L"Missing"), L"");
    RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\OrvixTests\\FileUtils");
}

// Valid UTF-8 decodes as UTF-8 with or without the byte order mark, and the mark alone gives empty
// text.
TEST(TextFiles, DecodeUtf8WithOrWithoutMarkElseAnsi) {
    struct {
        std::string bytes;
        std::wstring text;
    } cases[] = {
        {"\xEF\xBB\xBF"
         "caf\xC3\xA9",
         L"caf\u00E9"},
        {"caf\xC3\xA9", L"caf\u00E9"},
        {"\xEF\xBB\xBF", L""},
        {"plain", L"plain"},
    };
    for (auto &c : cases)
        EXPECT_EQ(DecodeTextBytes(c.bytes), c.text);
    // Invalid UTF-8 falls back to the ANSI code page.
    std::string ansi = "caf\xE9"; // not valid UTF-8
    EXPECT_EQ(DecodeTextBytes(ansi), AnsiToWide(ansi));
}

TEST(TextFiles, ReplaceLeavesOnlyTheNewFileAndLimitsReads) {
    TTempDir dir;
    std::wstring file = dir.File(L"f.txt");
    Touch(file, "old");
    // Replacing leaves no temporary or backup file behind.
    ReplaceFileContents(file, "new data");
    EXPECT_EQ(ReadFileBytes(file), "new data");
    std::vector<std::wstring> all;
    FindFiles(dir.Path(), L"*", all);
    EXPECT_THAT(all, ElementsAre(L"f.txt"));
    // The 8 bytes of the file exceed the limit of 4 and raise EFileUtilsError; a missing file
    // raises EOSError.
    EXPECT_THROW(ReadTextFile(file, 4), EFileUtilsError);
    EXPECT_THROW(ReadTextFile(dir.File(L"missing")), EOSError);
    // Text is written as UTF-8 without a byte order mark.
    WriteTextFile(file, L"\u00FC");
    EXPECT_EQ(ReadFileBytes(file), "\xC3\xBC");
}
