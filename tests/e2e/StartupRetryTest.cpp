// Started from the start-up shortcut with "wait for a successful adjustment": a start-up run
// that finds no server (the network is not up yet) is tried again after 15 s, and the program
// ends once a run succeeds.
#include <gtest/gtest.h>

#include <optional>

#include "OrvixProgram.h"
#include "classlib/SysUtils.h"
#include "support/RunProgram.h"
#include "support/TestUtils.h"
#include "timesync/OrvCfg.h"

namespace {

// No server here until the test starts chronyd (on time) on it.
const wchar_t Late[] = L"127.0.0.84";

// chronyd on Late, in a folder of its own, stopped by pid when the object ends.
class TLateNtpServer {
public:
    ~TLateNtpServer() {
        if (FStarted) Peers(L"stop");
    }
    bool Start() {
        FStarted = true;
        return Peers(L"start", L" " + std::wstring(Late) + L"=0") == 0;
    }

private:
    static DWORD Peers(const std::wstring &command, const std::wstring &args = L"") {
        const std::wstring script = Utf8ToWide(ORVIX_SOURCE_DIR "/tests/peers/ntp_peers.sh");
        const std::wstring folder = Utf8ToWide(ORVIX_BINARY_DIR "/peers/e2e/late");
        return RunServingMessages(L"start.exe /wait /unix /bin/bash \"" + script + L"\" " +
                                      command + L" \"" + folder + L"\"" + args,
                                  30000);
    }
    bool FStarted = false;
};

// Seconds of the day of the log line "yyyy-mm-dd hh:nn:ss - text".
std::optional<int> LineSeconds(const std::wstring &line) {
    if (line.size() < 22 || line.compare(19, 3, L" - ") != 0) return std::nullopt;
    return std::stoi(line.substr(11, 2)) * 3600 + std::stoi(line.substr(14, 2)) * 60 +
           std::stoi(line.substr(17, 2));
}

// The raw lines (with their times) of the log that hold Part, in order.
std::vector<std::wstring> LinesWith(const std::wstring &log, const std::wstring &part) {
    std::vector<std::wstring> found;
    size_t start = 0;
    while (start < log.size()) {
        size_t end = log.find(L"\r\n", start);
        if (end == std::wstring::npos) end = log.size();
        std::wstring line = log.substr(start, end - start);
        if (line.find(part) != std::wstring::npos) found.push_back(line);
        start = end + 2;
    }
    return found;
}

} // namespace

TEST_F(OrvixEndToEnd, AStartupRunThatWaitsForSuccessIsTriedAgainUntilAServerAnswers) {
    SetMasterServers({Late});
    WriteSettings({Late}, [](TOrvCfg &cfg) {
        cfg.AdjustOnStartupAndExit = true;
        cfg.WaitForSuccessfulAdjust = true;
        cfg.Advanced.TimeOut = 2;
    });
    TOrvixProcess orvix(L"-tray");
    const std::wstring failed = L"Time server " + std::wstring(Late) + L" - Sync fail";
    ASSERT_TRUE(PumpUntilSeen([&] { return !LinesWith(Log(), failed).empty(); }, 30000))
        << WideToUtf8(Log());
    // The failed run ends nothing: the program waits for its next try.
    ASSERT_FALSE(orvix.WaitForExit(1000)) << WideToUtf8(Log());

    TLateNtpServer server;
    ASSERT_TRUE(server.Start());
    ASSERT_TRUE(orvix.WaitForExit(40000)) << WideToUtf8(Log());
    EXPECT_EQ(orvix.ExitCode(), 0u);

    const std::wstring log = Log();
    const std::vector<std::wstring> lines = LogLines();
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::wstring &line) {
        return line.rfind(L"No adjustment needed, local clock inaccuracy: < 20ms", 0) == 0;
    })) << WideToUtf8(log);
    // One failed run, then one that succeeded 15 s after it.
    EXPECT_EQ(LinesWith(log, failed).size(), 1u) << WideToUtf8(log);
    const std::vector<std::wstring> runs = LinesWith(log, L"Direct connection via");
    ASSERT_EQ(runs.size(), 2u) << WideToUtf8(log);
    const std::optional<int> first = LineSeconds(LinesWith(log, failed)[0]);
    const std::optional<int> second = LineSeconds(runs[1]);
    ASSERT_TRUE(first && second) << WideToUtf8(log);
    const int pause = (*second - *first + 86400) % 86400;
    EXPECT_GE(pause, 14) << WideToUtf8(log);
    EXPECT_LE(pause, 17) << WideToUtf8(log);
}
