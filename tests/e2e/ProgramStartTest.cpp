// How the program starts and ends as its own process: one copy per user, the help window
// alone, a close during a background run, a start without any time server, and the language
// template it writes.
#include <winsock2.h>

#include <gtest/gtest.h>

#include <map>

#include "OrvixProgram.h"
#include "classlib/SysUtils.h"
#include "support/SilentNtpServer.h"
#include "support/TestUtils.h"
#include "timesync/OrvCfg.h"

namespace {

const wchar_t OnTime[] = L"127.0.0.82";
const char Silent[] = "127.0.0.83";

// The sections and values of a language file (its order does not matter).
std::map<std::wstring, std::map<std::wstring, std::wstring>>
LanguageEntries(const std::wstring &path) {
    std::map<std::wstring, std::map<std::wstring, std::wstring>> entries;
    std::wstring text = Utf8ToWide(ReadFileBytes(path));
    if (!text.empty() && text[0] == 0xFEFF) text.erase(0, 1);
    std::wstring section;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find(L'\n', start);
        if (end == std::wstring::npos) end = text.size();
        std::wstring line = text.substr(start, end - start);
        if (!line.empty() && line.back() == L'\r') line.pop_back();
        start = end + 1;
        if (line.size() > 1 && line.front() == L'[' && line.back() == L']') {
            section = line.substr(1, line.size() - 2);
        } else if (size_t eq = line.find(L'='); eq != std::wstring::npos) {
            entries[section][line.substr(0, eq)] = line.substr(eq + 1);
        }
    }
    return entries;
}

} // namespace

TEST_F(OrvixEndToEnd, ASecondStartHandsItsCommandLineOverAndEnds) {
    SetMasterServers({OnTime});
    // The splash screen shows while the first copy starts hidden.
    WriteSettings({OnTime}, [](TOrvCfg &cfg) { cfg.ShowSplash = true; });
    TOrvixProcess first(L"-tray");
    ASSERT_TRUE(PumpUntilSeen([&] { return first.MainWindow() != nullptr; }, 30000));
    // Hidden in the tray once started (the splash has gone by then).
    ASSERT_TRUE(PumpUntilSeen([&] { return first.Windows(true).empty(); }, 15000));

    TOrvixProcess second(L"-tray second");
    ASSERT_TRUE(second.WaitForExit(20000));
    EXPECT_EQ(second.ExitCode(), 0u);
    // The running copy came up.
    EXPECT_TRUE(PumpUntilSeen([&] { return IsWindowVisible(first.MainWindow()) != FALSE; }, 10000));
    EXPECT_TRUE(first.Close());
    EXPECT_EQ(first.ExitCode(), 0u);
}

TEST_F(OrvixEndToEnd, TheHelpSwitchOpensOnlyTheHelpWindowAlsoBesideARunningCopy) {
    SetMasterServers({OnTime});
    WriteSettings({OnTime}, nullptr);
    struct Case {
        const wchar_t *Args;
        bool BesideARunningCopy;
    } cases[] = {{L"-help", false}, {L"/HELP", true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(WideToUtf8(c.Args));
        std::unique_ptr<TOrvixProcess> running;
        if (c.BesideARunningCopy) {
            running = std::make_unique<TOrvixProcess>(L"-tray");
            ASSERT_TRUE(PumpUntilSeen([&] { return running->MainWindow() != nullptr; }, 30000));
        }
        TOrvixProcess help(c.Args);
        HWND window = help.WaitForWindow(HelpWindowCaption, 30000);
        ASSERT_NE(window, nullptr);
        // A taskbar button and a place in Alt+Tab: the user can come back to it.
        const auto ex = GetWindowLongPtrW(window, GWL_EXSTYLE);
        EXPECT_TRUE(ex & WS_EX_APPWINDOW);
        EXPECT_FALSE(ex & WS_EX_TOOLWINDOW);
        EXPECT_EQ(GetWindow(window, GW_OWNER), nullptr);
        // No other window comes up meanwhile: a time, since a window that never comes sends
        // nothing to wait for.
        Sleep(500);
        EXPECT_EQ(help.Windows(true), std::vector<HWND>{window});
        EXPECT_EQ(help.MainWindow(), nullptr);
        EXPECT_EQ(help.FindByCaption(SyncDialogCaption, false), nullptr);
        PostMessageW(window, WM_CLOSE, 0, 0);
        EXPECT_TRUE(help.WaitForExit(15000));
        EXPECT_EQ(help.ExitCode(), 0u);
        if (running) {
            EXPECT_TRUE(running->Running());
            EXPECT_TRUE(running->Close());
        }
    }
}

TEST_F(OrvixEndToEnd, ClosingTheMainWindowDuringABackgroundRunShowsTheRunAndTheProgramStays) {
    TSilentNtpServer server(Silent);
    ASSERT_TRUE(server.Bound);
    const std::wstring &silent = server.Host;
    SetMasterServers({silent});
    WriteSettings({silent}, [](TOrvCfg &cfg) {
        cfg.Sync.AutoAdjust = true;
        cfg.Sync.AdjustOnStartup = true;
        cfg.Advanced.TimeOut = 60;
    });
    TOrvixProcess orvix(L"");
    HWND main = orvix.WaitForWindow(MainWindowCaption, 30000);
    ASSERT_NE(main, nullptr);
    // The start-up run waits for the silent server.
    ASSERT_TRUE(server.WaitForRequest(30000));
    EXPECT_EQ(orvix.FindByCaption(SyncDialogCaption, true), nullptr);

    PostMessageW(main, WM_CLOSE, 0, 0);
    HWND dialog = orvix.WaitForWindow(SyncDialogCaption, 10000);
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(orvix.WaitForExit(2000));
    EXPECT_TRUE(IsWindowVisible(main));
    EXPECT_NE(WindowTexts(dialog).find(L"&Stop"), std::wstring::npos);

    // Stopped, the run ends without a result; then the window closes and the program ends.
    ASSERT_TRUE(ClickButton(dialog, L"Stop"));
    ASSERT_TRUE(PumpUntilSeen(
        [&] { return WindowTexts(dialog).find(L"&Close") != std::wstring::npos; }, 10000));
    EXPECT_TRUE(orvix.Close());
    EXPECT_EQ(orvix.ExitCode(), 0u);
}

TEST_F(OrvixEndToEnd, WithoutAnyTimeServerTheProgramWarnsAndOpensItsOptions) {
    // The master list knows none of the configured hosts, nor the built-in ones.
    SetMasterServers({L"unknown.example"});
    WriteSettings({}, [](TOrvCfg &cfg) { cfg.Sync.ActiveDayTimeServers.Clear(); });
    TOrvixProcess orvix(L"-tray");
    HWND box = orvix.WaitForWindowWithText(L"No time server is configured", 30000);
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(ClickButton(box, L"OK"));
    HWND options = orvix.WaitForWindow(L"Orvix options...", 15000);
    ASSERT_NE(options, nullptr);
    // On the page where servers are added.
    HWND servers = FindChild(options, L"Synchronize time with these time servers:");
    ASSERT_NE(servers, nullptr);
    EXPECT_TRUE(PumpUntilSeen([&] { return IsWindowVisible(servers) != FALSE; }, 5000));
    EXPECT_TRUE(orvix.Running());
    ASSERT_TRUE(ClickButton(options, L"Cancel"));
    EXPECT_TRUE(PumpUntilSeen([&] { return !IsWindowVisible(options); }, 10000));
    EXPECT_TRUE(orvix.Running());
    EXPECT_TRUE(orvix.Close());
    EXPECT_EQ(orvix.ExitCode(), 0u);
}

TEST_F(OrvixEndToEnd, TheShippedLanguageTemplateHoldsWhatTheProgramDumps) {
    SetMasterServers({OnTime});
    WriteSettings({OnTime}, nullptr);
    // A copy of the program in a folder of its own: the template is written beside it.
    TTempDir folder;
    const std::wstring exe = folder.File(L"orvix.exe");
    ASSERT_TRUE(CopyFileW(BuildPath("app/orvix.exe").c_str(), exe.c_str(), FALSE));
    TOrvixProcess orvix(L"-dumpconstants -tray", exe);
    ASSERT_TRUE(PumpUntilSeen([&] { return orvix.MainWindow() != nullptr; }, 30000));
    EXPECT_TRUE(orvix.Close());
    const auto dumped = LanguageEntries(folder.File(L"Default.lng"));
    const auto shipped = LanguageEntries(SourcePath("data/Default.lng"));
    EXPECT_FALSE(dumped.empty());
    EXPECT_TRUE(dumped == shipped)
        << "data/Default.lng is not what \"orvix.exe -dumpconstants\" writes; copy the new "
           "template over it";
    if (dumped != shipped)
        CopyFileW(folder.File(L"Default.lng").c_str(), BuildPath("Default.lng.new").c_str(), FALSE);
}
