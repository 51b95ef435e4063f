/*
 * Runs a probe program from a private temporary folder and checks the language files it writes and
 * reads. The DumpConstants switch, matched without regard to case, writes Default.lng beside the
 * program and keeps texts already present. The -lookup run reads Probe.lng, takes the missing
 * constant from Base.lng named by its Template entry, and writes the results to lookup.txt.
 */
#include "foundation/FileUtils.h"

#include "support/TestUtils.h"

#include <gmock/gmock.h>

namespace {

// Runs a program and returns its exit code (or -1 when it could not start or hung).
int RunProgram(const std::wstring &exe, const std::wstring &params) {
    // The program path is quoted, so spaces in the temporary folder do not split the command line.
    std::wstring cmd = L"\"" + exe + L"\"" + (params.empty() ? L"" : L" " + params);
    STARTUPINFOW si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    // CreateProcessW may write into the command-line buffer, so cmd is passed as writable data.
    if (!CreateProcessW(exe.c_str(), cmd.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr,
                        nullptr, &si, &pi))
        return -1;
    CloseHandle(pi.hThread);
    // Stays at -1 when the wait times out, so a terminated program is reported as hung.
    DWORD code = static_cast<DWORD>(-1);
    // Thirty-second limit; a program still running after that is terminated.
    if (WaitForSingleObject(pi.hProcess, 30000) == WAIT_OBJECT_0)
        GetExitCodeProcess(pi.hProcess, &code);
    else
        TerminateProcess(pi.hProcess, 1);
    CloseHandle(pi.hProcess);
    return static_cast<int>(code);
}

// A copy of the probe program in a folder of its own, so that its language files stay there.
struct TProbeCopy {
    TProbeCopy() { CopyFileOrRaise(BuildPath("tests/programs/dumpconst.exe"), Exe); }
    TTempDir Dir;
    std::wstring Exe = Dir.File(L"dumpconst.exe");
};

} // namespace

TEST(DumpConstants, WritesTheDefaultLanguageFileBesideTheProgram) {
    TProbeCopy probe;
    const std::wstring &exe = probe.Exe;
    std::wstring lng = probe.Dir.File(L"Default.lng");

    // /other is not the switch, so nothing may be written.
    ASSERT_EQ(RunProgram(exe, L"/other"), 0);
    EXPECT_FALSE(FileExists(lng)) << "written without the switch";

    // Values with spaces or quotes are quoted, with inner quotes doubled, while Lines stays
    // unquoted.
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

TEST(DumpConstants, TextsAreLookedUpInTheProgramLanguage) {
    TProbeCopy probe;
    WriteFileBytes(probe.Dir.File(L"Probe.lng"),
                   "[Template section]\r\nTemplate=Base\r\n"
                   "[Probe]\r\nHello=\"Hallo Welt\"\r\nLines=eins,zwei\r\n");
    WriteFileBytes(probe.Dir.File(L"Base.lng"),
                   "[String constants section]\r\nPlainConstant=Schlicht\r\n");
    ASSERT_EQ(RunProgram(probe.Exe, L"-lookup"), 0);
    EXPECT_EQ(ReadFileBytes(probe.Dir.File(L"lookup.txt")),
              "Hallo Welt|Say \"hi\", then go|Schlicht|eins\r\nzwei|");
}
