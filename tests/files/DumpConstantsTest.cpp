/*
 * Runs a probe program built with the tests and checks the language file it writes beside itself
 * when given the dump switch. The program is first copied into a temporary folder, so the file
 * lands there. A run without the switch must write nothing. A run with it writes every section and
 * constant. A later run keeps texts already in the file and adds the ones that are missing.
 */
#include "foundation/FileUtils.h"

#include "support/TestUtils.h"

#include <gmock/gmock.h>

namespace {

// Runs a program and returns its exit code (or -1 when it could not start or hung).
int RunProgram(const std::wstring &exe, const std::wstring &params) {
    // The program path is quoted so that blanks in the temporary folder's path do not split it.
    // CreateProcessW may write into its command-line buffer, which is why it gets the writable
    // cmd.data().
    std::wstring cmd = L"\"" + exe + L"\"" + (params.empty() ? L"" : L" " + params);
    STARTUPINFOW si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    if (!CreateProcessW(exe.c_str(), cmd.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr,
                        nullptr, &si, &pi))
        return -1;
    CloseHandle(pi.hThread);
    DWORD code = static_cast<DWORD>(-1);
    // A program still running after 30 seconds is killed. code then keeps its initial value, which
    // casts back to -1.
    if (WaitForSingleObject(pi.hProcess, 30000) == WAIT_OBJECT_0)
        GetExitCodeProcess(pi.hProcess, &code);
    else
        TerminateProcess(pi.hProcess, 1);
    CloseHandle(pi.hProcess);
    return static_cast<int>(code);
}

} // namespace

TEST(DumpConstants, WritesTheDefaultLanguageFileBesideTheProgram) {
    TTempDir dir;
    std::wstring exe = dir.File(L"dumpconst.exe");
    CopyFileOrRaise(BuildPath("tests/programs/dumpconst.exe"), exe);
    std::wstring lng = dir.File(L"Default.lng");

    ASSERT_EQ(RunProgram(exe, L"/other"), 0);
    EXPECT_FALSE(FileExists(lng)) << "written without the switch";

    // The switch is found after another argument, and the third run shows it is matched in lower
    // case too. A value with a blank or quotes is quoted, with each inner quote doubled.
    ASSERT_EQ(RunProgram(exe, L"first -DumpConstants"), 0);
    const std::string expected = "[Probe]\r\n"
                                 "Hello=\"Hello world\"\r\n"
                                 "Lines=one,two\r\n"
                                 "Quote=\"Say \"\"hi\"\", then go\"\r\n"
                                 "[String constants section]\r\n"
                                 "PlainConstant=Plain\r\n";
    EXPECT_EQ(ReadFileBytes(lng), expected);

    // A second run keeps texts that are already there.
    WriteFileBytes(lng, "[Probe]\r\nHello=Translated\r\n");
    ASSERT_EQ(RunProgram(exe, L"-dumpconstants"), 0);
    EXPECT_EQ(ReadFileBytes(lng), "[Probe]\r\n"
                                  "Hello=Translated\r\n"
                                  "Lines=one,two\r\n"
                                  "Quote=\"Say \"\"hi\"\", then go\"\r\n"
                                  "[String constants section]\r\n"
                                  "PlainConstant=Plain\r\n");
}
