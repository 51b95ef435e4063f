/*
 * Copies the built helpdump program into a temporary directory and runs it with -dumpconstants. It
 * then reads the Default.lng written beside the copy and checks two sections: the options dialog's
 * list hint under the string constants, and the tip-of-the-day caption with its %s placeholder.
 */
#include "foundation/FileUtils.h"
#include "support/RunProgram.h"
#include "support/TestUtils.h"

#include <gtest/gtest.h>

TEST(HelpDumpConstants, TheHelpUnitsWriteTheirConstantsIntoTheTemplate) {
    TTempDir dir;
    std::wstring exe = dir.File(L"helpdump.exe");
    CopyFileOrRaise(BuildPath("tests/programs/helpdump.exe"), exe);
    ASSERT_EQ(RunProgram(exe, L"-dumpconstants"), 0u);
    std::string lng = ReadFileBytes(dir.File(L"Default.lng"));
    EXPECT_NE(lng.find("[String constants section]\r\n"
                       "OptionsDialog_ListBoxHint=\"This is a list of all categories of options "
                       "available in this application. The currently selected category is "
                       "highlighted.\"\r\n"),
              std::string::npos)
        << lng;
    EXPECT_NE(lng.find("[TipOfTheDay]\r\nDialogCaption=\"%s Tip Of The Day\"\r\n"),
              std::string::npos)
        << lng;
}
