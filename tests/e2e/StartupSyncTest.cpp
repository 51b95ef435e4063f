// Started from the start-up shortcut ("-tray") with "adjust at start-up and exit": the program
// asks chronyd, tries to correct the clock (Wine refuses, and so does the service that Wine
// runs), reports the failure, and ends or waits as the settings say.
#include <gtest/gtest.h>

#include <regex>

#include "OrvixProgram.h"
#include "classlib/SysUtils.h"
#include "timesync/OrvCfg.h"

namespace {

const wchar_t Ahead[] = L"127.0.0.81"; // chronyd with its clock 3 s ahead
const wchar_t OnTime[] = L"127.0.0.82";
const wchar_t ErrorPrefix[] = L"Error adjusting system time: ";

size_t Occurrences(const std::wstring &text, const std::wstring &part) {
    size_t count = 0;
    for (size_t at = text.find(part); at != std::wstring::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

// The inaccuracy (ms) of a "Sync Ok" line of host; false when there is none.
bool MeasuredInaccuracy(const std::vector<std::wstring> &lines, const std::wstring &host,
                        long long &ms) {
    const std::wregex pattern(L"Time server " +
                              std::regex_replace(host, std::wregex(L"\\."), L"\\.") +
                              L" - Sync Ok \\(Local clock inaccuracy: ([+-]?)(?:(\\d+)s )?(\\d+) ?"
                              L"ms\\)");
    for (const std::wstring &line : lines) {
        std::wsmatch match;
        if (!std::regex_match(line, match, pattern)) continue;
        const long long seconds = match[2].matched ? std::stoll(match[2].str()) : 0;
        ms = seconds * 1000 + std::stoll(match[3].str());
        if (match[1].str() == L"-") ms = -ms;
        return true;
    }
    return false;
}

bool HasLine(const std::vector<std::wstring> &lines, const std::wstring &line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

} // namespace

TEST_F(OrvixEndToEnd, ATrayStartAgainstAServerAheadTriesToCorrectReportsAndWaitsOnlyWhenAsked) {
    const std::wstring reason = SysErrorMessage(ERROR_PRIVILEGE_NOT_HELD);
    const std::wstring message = ErrorPrefix + reason;
    SetMasterServers({Ahead, OnTime});
    struct Case {
        bool WaitForSuccess;
    } cases[] = {{true}, {false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.WaitForSuccess ? "waiting for success" : "not waiting");
        DeleteFileW(LogFile().c_str());
        WriteSettings({Ahead}, [&](TOrvCfg &cfg) {
            cfg.AdjustOnStartupAndExit = true;
            cfg.WaitForSuccessfulAdjust = c.WaitForSuccess;
        });
        TOrvixProcess orvix(L"-tray");

        // The correction fails: the box names the reason, with the prefix once.
        HWND box = orvix.WaitForWindowWithText(ErrorPrefix, 40000);
        ASSERT_NE(box, nullptr) << "log:\n" << WideToUtf8(Log());
        const std::wstring texts = WindowTexts(box);
        EXPECT_NE(texts.find(message), std::wstring::npos) << WideToUtf8(texts);
        EXPECT_EQ(Occurrences(texts, L"Error adjusting system time"), 1u) << WideToUtf8(texts);
        EXPECT_EQ(orvix.MainWindow() && IsWindowVisible(orvix.MainWindow()), false);

        // It measured the server's 3 s (its own clock is behind).
        long long ms = 0;
        ASSERT_TRUE(MeasuredInaccuracy(LogLines(), Ahead, ms)) << WideToUtf8(Log());
        EXPECT_NEAR(static_cast<double>(ms), -3000.0, 250.0);

        ASSERT_TRUE(ClickButton(box, L"OK"));
        ASSERT_TRUE(PumpUntilSeen([&] { return HasLine(LogLines(), message); }, 10000))
            << WideToUtf8(Log());
        EXPECT_EQ(Occurrences(Log(), L"Error adjusting system time"), 1u) << WideToUtf8(Log());
        if (c.WaitForSuccess) {
            // Waiting for a successful adjustment: the program stays until the next run.
            EXPECT_FALSE(orvix.WaitForExit(3000));
            EXPECT_TRUE(orvix.Close());
        } else {
            EXPECT_TRUE(orvix.WaitForExit(15000));
        }
        EXPECT_EQ(orvix.ExitCode(), 0u);
    }
}

TEST_F(OrvixEndToEnd, ATrayStartAgainstAServerOnTimeLogsNoAdjustmentAndEnds) {
    SetMasterServers({Ahead, OnTime});
    WriteSettings({OnTime}, [](TOrvCfg &cfg) { cfg.AdjustOnStartupAndExit = true; });
    TOrvixProcess orvix(L"-tray");
    ASSERT_TRUE(orvix.WaitForExit(40000)) << WideToUtf8(Log());
    EXPECT_EQ(orvix.ExitCode(), 0u);
    const std::vector<std::wstring> lines = LogLines();
    long long ms = 0;
    ASSERT_TRUE(MeasuredInaccuracy(lines, OnTime, ms)) << WideToUtf8(Log());
    EXPECT_LT(std::llabs(ms), 20);
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::wstring &line) {
        return line.rfind(L"No adjustment needed, local clock inaccuracy: < 20ms", 0) == 0;
    })) << WideToUtf8(Log());
    EXPECT_EQ(Log().find(L"Error"), std::wstring::npos) << WideToUtf8(Log());
}
