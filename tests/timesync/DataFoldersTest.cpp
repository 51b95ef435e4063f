/*
 * Checks the conversion of durations into days for each unit. It also checks that user data lives
 * in a subfolder of the application-data folder, while program and common files resolve beside the
 * test executable.
 */
#include "foundation/FileUtils.h"
#include "timesync/DataFolders.h"
#include "timesync/TimeSpans.h"

#include <gmock/gmock.h>

using testing::EndsWith;

TEST(TimeSpans, DurationsInDays) {
    struct {
        int count;
        TDuration unit;
        double days;
    } cases[] = {
        {90, durMinutes, 0.0625},
        {2, durWeeks, 14},
        {0, durHours, 0},
        {36, durHours, 1.5},
        {3, durDays, 3},
        {43200, durSeconds, 0.5},
        {-86400000, durMilliseconds, -1},
    };
    // EXPECT_DOUBLE_EQ allows a few units of rounding, so a result such as 90 minutes giving
    // 0.0625 days need not be bit-exact.
    for (auto &c : cases)
        EXPECT_DOUBLE_EQ(DurationToDateTime(c.count, c.unit), c.days) << c.count;
}

TEST(DataFolders, UserDataBelowAppDataAndProgramFolderOfTheExe) {
    // A leading backslash is stripped from the subfolder path.
    EXPECT_EQ(AppDataSubFolderOf(L"\\Pelmora Software\\Orvix"), L"Pelmora Software\\Orvix");
    EXPECT_EQ(GetAppDataSubFolder(), L"Pelmora Software\\Orvix");
    std::wstring userData = GetUserDataFolder(false);
    EXPECT_EQ(userData, GetAppDataFolder(false) + L"\\Pelmora Software\\Orvix");
    EXPECT_EQ(GetUserDataFile(L"TimeSync.dat", false), userData + L"\\TimeSync.dat");
    // With true, the folder must exist once the call returns.
    EXPECT_TRUE(FolderExists(GetUserDataFolder(true)));

    std::wstring exe = GetExeFileName();
    EXPECT_THAT(exe, EndsWith(L"\\timesync_tests.exe"));
    EXPECT_EQ(GetProgramFolder(false), exe.substr(0, exe.rfind(L'\\')));
    EXPECT_EQ(GetProgramFile(L"TimeSync.dat", false), GetProgramFolder(false) + L"\\TimeSync.dat");
    // Here common data files resolve to the same path as program files.
    EXPECT_EQ(GetCommonDataFile(L"x", false), GetProgramFile(L"x", false));
}
