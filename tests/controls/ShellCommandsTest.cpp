/*
 * Tests how shell commands are built, launched and looked up, checking each result against what
 * the started program actually receives. Command templates get their environment variables
 * expanded, and the inserted argument is quoted so that splitting the command line returns it
 * unchanged. A fake browser records the arguments of each start, so the URL and file launches can
 * be compared argument by argument. Two helpers find the Notepad this process started, by parent
 * process id in a process snapshot, and its top-level window, so the test can read its caption and
 * close it. The last two tests check that the wait cursor is put back after nesting, exceptions
 * and failed launches.
 */
#include "controls/ShellCommands.h"

#include "classlib/Application.h"
#include "classlib/Handles.h"
#include "controls/WaitCursor.h"
#include "foundation/FileUtils.h"
#include "foundation/StrUtilsEx.h"
#include "support/TestUtils.h"
#include "support/FakeBrowser.h"

#include <gtest/gtest.h>
#include <tlhelp32.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

const wchar_t *const Cyrillic = L"\u0418\u0432\u0430\u043D"; // a user name outside the ANSI page

// The program of that name that this process started, and its id.
THandle ChildProcess(const wchar_t *exeName, DWORD &pid) {
    THandle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
    PROCESSENTRY32W entry{};
    // Process32FirstW needs dwSize filled in before the first call, or it fails.
    entry.dwSize = sizeof(entry);
    // If the snapshot could not be taken, `more` starts false, the loop never runs and an empty
    // handle comes back.
    for (BOOL more = snapshot && Process32FirstW(snapshot.Get(), &entry); more;
         more = Process32NextW(snapshot.Get(), &entry))
        if (entry.th32ParentProcessID == GetCurrentProcessId() &&
            lstrcmpiW(entry.szExeFile, exeName) == 0) {
            pid = entry.th32ProcessID;
            // SYNCHRONIZE lets the caller wait on the handle for the process to end.
            return THandle(OpenProcess(SYNCHRONIZE | PROCESS_QUERY_INFORMATION, FALSE, pid));
        }
    // No match leaves pid as the caller set it.
    return THandle();
}

// The top-level window of a class that belongs to a process.
HWND ProcessWindow(DWORD pid, const wchar_t *className) {
    // With no parent window, FindWindowExW walks the top-level windows of the class, each call
    // resuming after the previous one. Only a window of the given process is returned, so other
    // Notepad windows are skipped.
    for (HWND window = FindWindowExW(nullptr, nullptr, className, nullptr); window;
         window = FindWindowExW(nullptr, window, className, nullptr)) {
        DWORD owner = 0;
        GetWindowThreadProcessId(window, &owner);
        if (owner == pid) return window;
    }
    return nullptr;
}

} // namespace

TEST(ShellCommands, TemplateVariablesAreExpandedButNeverTheArgument) {
    SetVariable(L"ORVIX_LINKS_TOOLS", L"C:\\Tools");
    // Each case is a template, an argument and the exact command line expected. In the fourth case
    // the trailing backslash of "C:\dir\" is doubled, so that it cannot escape the closing quote.
    struct Case {
        const wchar_t *templ;
        const wchar_t *argument;
        const wchar_t *command;
    } cases[] = {
        {L"\"%ORVIX_LINKS_TOOLS%\\b.exe\" \"%1\"", L"http://x/%ORVIX_LINKS_TOOLS%",
         L"\"C:\\Tools\\b.exe\" \"http://x/%ORVIX_LINKS_TOOLS%\""},
        // Without "%1" the argument follows after a blank, quoted.
        {L"%ORVIX_LINKS_TOOLS%\\b.exe", L"http://a b", L"C:\\Tools\\b.exe \"http://a b\""},
        // An unquoted "%1" gets quotes of its own.
        {L"b.exe -url %1 -new", L"u\"v", L"b.exe -url \"u\\\"v\" -new"},
        {L"\"b.exe\" \"%1\"", L"C:\\dir\\", L"\"b.exe\" \"C:\\dir\\\\\""},
        {L"\"b.exe\" \"--url=%1\"", L"a\"b", L"\"b.exe\" \"--url=a\\\"b\""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(BuildShellCommand(c.templ, c.argument), c.command)
            << c.templ << L" " << c.argument;
}

TEST(ShellCommands, ArgumentComesBackWholeWhateverItHolds) {
    // The arguments cover embedded quotes, backslashes before a quote, trailing backslashes, a
    // lone quote, the empty string, text that tries to close the quote and add a switch, and
    // non-Latin text with a UNC path.
    const std::wstring arguments[] = {
        L"a\"b",
        L"a\\\"b",
        L"a\\\\",
        L"\"",
        L"a b\\",
        L"",
        L"x\" --new-window \"y",
        std::wstring(Cyrillic) + L" \"x\" \\\\srv\\share\\",
    };
    struct Template {
        const wchar_t *text;
        const wchar_t *before; // what the program's argument holds before the inserted text
    } templates[] = {
        {L"p.exe \"%1\"", L""},
        {L"p.exe %1", L""},
        {L"p.exe", L""},
        {L"\"p.exe\" \"pre=%1\"", L"pre="},
    };
    for (const auto &t : templates)
        for (const auto &a : arguments) {
            std::vector<std::wstring> args = SplitCommandLine(BuildShellCommand(t.text, a));
            // Exactly two parts (program and argument) shows that even an empty or quote-filled
            // argument stays a single argument and nothing spills into a third.
            ASSERT_EQ(args.size(), 2u) << t.text << L" " << a;
            EXPECT_EQ(args[1], t.before + a) << t.text;
        }
}

TEST(ShellCommands, RegisteredBrowserReceivesEachURLIntact) {
    TFakeBrowser browser;
    const std::wstring urls[] = {
        L"http://\u043F\u0440\u0438\u043C\u0435\u0440.test/?q=" + std::wstring(Cyrillic),
        L"http://a.test/say \"hi\" --new-window \"x",
        L"http://a.test/%PATH%/%ORVIX_LINKS_PROGRAMS%",
        L"http://a.test/dir\\",
    };
    for (const auto &url : urls) {
        // With encoding off, "%PATH%" in a URL must reach the browser literally, not expanded.
        ASSERT_TRUE(OpenURLInNewWindow(url, false, SW_SHOWNORMAL)) << url;
        std::vector<std::wstring> args = browser.NextArguments();
        ASSERT_EQ(args.size(), 2u) << url;
        EXPECT_EQ(args[1], url);
    }
    // Asked to, the URL is percent-encoded before it goes out.
    const std::wstring spaced = L"http://a.test/a b\"c";
    ASSERT_TRUE(OpenURLInNewWindow(spaced, true, SW_SHOWNORMAL));
    std::vector<std::wstring> args = browser.NextArguments();
    ASSERT_EQ(args.size(), 2u);
    EXPECT_EQ(args[1], UrlEncode(spaced));
}

TEST(ShellCommands, VerbCommandOfAnExtensionComesThroughItsFileType) {
    TFakeBrowser browser;
    // "old" is preset so the test can see that a failed lookup empties the output rather than
    // leaving the previous value.
    std::wstring command = L"old";
    ASSERT_TRUE(GetShellVerbCommand(L".orvixdoc", L"open", command));
    EXPECT_NE(command.find(L"cmdlinerecorder.exe"), std::wstring::npos) << command;
    EXPECT_FALSE(GetShellVerbCommand(L".orvixdoc", L"print", command));
    EXPECT_EQ(command, L"");
    // An extension with no registered type fails as well.
    EXPECT_FALSE(GetShellVerbCommand(L".orvixnone", L"open", command));
}

TEST(ShellCommands, ProgramGetsItsFileWholeWithANonLatinPath) {
    TFakeBrowser recorder;
    const std::wstring files[] = {
        L"C:\\users\\" + std::wstring(Cyrillic) + L"\\Orvix Log.txt",
        L"C:\\users\\" + std::wstring(Cyrillic) + L"\\",
    };
    for (const auto &file : files) {
        ASSERT_TRUE(RunProgramWithFile(recorder.Program(), file, SW_SHOWNORMAL));
        std::vector<std::wstring> args = recorder.NextArguments();
        ASSERT_EQ(args.size(), 2u) << file;
        EXPECT_EQ(args[1], file);
    }
    // An empty file name adds no argument at all, so the program sees only its own name.
    ASSERT_TRUE(RunProgramWithFile(recorder.Program(), L"", SW_SHOWNORMAL));
    EXPECT_EQ(recorder.NextArguments().size(), 1u);
}

TEST(ShellCommands, BareProgramNamesMeanTheSystemFolder) {
    // A bare name gets the system folder prepended. Absolute and relative paths, "..\\p.exe"
    // included, come back unchanged.
    EXPECT_EQ(ProgramPathInSystemFolder(L"notepad.exe"), GetSystemFolder() + L"\\notepad.exe");
    EXPECT_EQ(ProgramPathInSystemFolder(L"C:\\Tools\\p.exe"), L"C:\\Tools\\p.exe");
    EXPECT_EQ(ProgramPathInSystemFolder(L"..\\p.exe"), L"..\\p.exe");
}

TEST(ShellCommands, NotepadOpensAFileUnderANonLatinName) {
    TTempDir dir;
    const std::wstring name = std::wstring(Cyrillic) + L" orvix log.txt";
    const std::wstring file = dir.File(name);
    WriteFileBytes(file, "log line\r\n");
    ASSERT_TRUE(OpenInNotepad(file, SW_SHOWNORMAL));
    // Notepad opens its file before it first waits for input, and names it in its caption.
    DWORD pid = 0;
    THandle process = ChildProcess(L"notepad.exe", pid);
    ASSERT_TRUE(process);
    ASSERT_EQ(WaitForInputIdle(process.Get(), 15000), 0u);
    HWND notepad = ProcessWindow(pid, L"Notepad");
    ASSERT_NE(notepad, nullptr);
    wchar_t text[512] = {};
    // The caption is read before WM_CLOSE is posted, because the window is gone afterwards.
    GetWindowTextW(notepad, text, 512);
    PostMessageW(notepad, WM_CLOSE, 0, 0);
    EXPECT_EQ(WaitForSingleObject(process.Get(), 10000), WAIT_OBJECT_0);
    // rfind(name, 0) == 0 means the caption starts with the file name itself, without its folder.
    EXPECT_EQ(std::wstring(text).rfind(name, 0), 0u) << text;
    EXPECT_FALSE(OpenInNotepad(L"", SW_SHOWNORMAL));
}

TEST(ShellCommands, WaitCursorNestsAndRestoresOnEveryPath) {
    Screen->SetCursor(crCross);
    {
        TWaitCursor outer;
        EXPECT_EQ(Screen->Cursor(), crHourGlass);
        { TWaitCursor inner; }
        EXPECT_EQ(Screen->Cursor(), crHourGlass);
    }
    EXPECT_EQ(Screen->Cursor(), crCross);
    try {
        TWaitCursor wait;
        // Unwinding through the exception has to run the wait cursor's destructor, which puts the
        // cross back.
        throw std::runtime_error("failed");
    } catch (const std::runtime_error &) {
    }
    EXPECT_EQ(Screen->Cursor(), crCross);
    // Later tests start from the default cursor again.
    Screen->SetCursor(crDefault);
}

TEST(ShellCommands, FailuresReturnFalseAndRestoreTheCursor) {
    Screen->SetCursor(crCross);
    // Each failing launch (missing program, missing file of an unknown type, empty path) must
    // return false, and the cross must be back afterwards, which shows that any wait cursor shown
    // during the launch is released on the failure path as well.
    EXPECT_FALSE(RunShellCommand(L"\"C:\\orvix-missing\\browser.exe\" \"%1\"", L"http://a.test/",
                                 SW_SHOWNORMAL));
    EXPECT_EQ(Screen->Cursor(), crCross);
    EXPECT_FALSE(ShellOpen(L"C:\\orvix-missing\\nothing.orvixnone"));
    EXPECT_EQ(Screen->Cursor(), crCross);
    EXPECT_FALSE(RunProgramWithFile(L"C:\\orvix-missing\\p.exe", L"x.txt", SW_SHOWNORMAL));
    EXPECT_EQ(Screen->Cursor(), crCross);
    EXPECT_FALSE(ShellOpen(L""));
    Screen->SetCursor(crDefault);
}
