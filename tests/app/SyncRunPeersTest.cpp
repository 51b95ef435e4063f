// Synchronization runs with the real SNTP client against servers on loopback: chronyd with its
// clock 2.5 s ahead (127.0.0.51), chronyd on time (127.0.0.52), and a socket of this program
// that takes requests and never answers (127.0.0.55 and .56, one for each test that runs at the
// same time as the other).
#include <winsock2.h>

#include <gtest/gtest.h>

#include <regex>

#include "SyncDialogFixture.h"
#include "app/TsListView.h"
#include "classlib/StdCtrls.h"
#include "support/ButtonClicks.h"
#include "support/SilentNtpServer.h"
#include "support/Screenshot.h"
#include "timesync/SntpTimeQuery.h"

namespace {

const wchar_t Ahead[] = L"127.0.0.51";
const wchar_t OnTime[] = L"127.0.0.52";

bool Matches(const std::wstring &text, const std::wstring &pattern) {
    return std::regex_match(text, std::wregex(pattern));
}

// The real SNTP client, keeping how long each answer took. Half of that bounds how far a
// measurement may be off: the part of the round trip that may lie on one way only.
class TTimedSntp : public ITimeQuery {
public:
    bool IsSntp() const override { return true; }
    TTimeQueryResult Query(const TTimeQueryRequest &request) override {
        FClient.Events = Events;
        TTimeQueryResult result = FClient.Query(request);
        if (result.Answered()) ResponseTimes.push_back(result.ResponseTime);
        return result;
    }
    void Cancel() override { FClient.Cancel(); }
    std::vector<uint32_t> ResponseTimes;

private:
    TSntpTimeQuery FClient;
};

std::wstring SelectedHost(TSyncDialog &dialog) {
    TTimeServer *server = dialog.TsListView1->GetSelectedServer();
    return server ? server->Host() : L"";
}

} // namespace

TEST_F(SyncDialogTest, AManualRunAgainstAServerAheadShowsItAndAcceptSetsTheClockForward) {
    // The run hands the measurement on unchanged: the clock records exactly what the dialog and
    // the log showed. The measurement itself is within 2 ms of the server's 2.5 s on a quiet
    // machine; a loaded one may hold a datagram up on its way out or back only, which moves the
    // measurement by up to half the round trip: the answer's time bounds that.
    SetServers({Ahead});
    Cfg->Advanced.TimeOut = 3;
    Open();
    TTimedSntp sntp;
    Dialog->SetTimeQueries(&sntp, nullptr);
    ManualRun();

    ASSERT_EQ(User->Adjustments.size(), 1u);
    std::wsmatch shown;
    const std::wstring text = User->Adjustments[0].Inaccuracy;
    ASSERT_TRUE(std::regex_match(text, shown, std::wregex(L"-2 second\\(s\\) (\\d{3}) ms")))
        << text;
    const long long shownMs = -2000 - std::stoll(shown[1].str());
    ASSERT_EQ(CorrectionsMs().size(), 1u);
    EXPECT_NEAR(CorrectionsMs()[0], shownMs, 1);
    std::vector<std::wstring> log = LogLines();
    ASSERT_EQ(log.size(), 3u);
    const std::wstring ms = shown[1].str();
    EXPECT_EQ(log[0], L"Direct connection via SNTP protocol");
    EXPECT_EQ(log[1],
              L"Time server 127.0.0.51 - Sync Ok (Local clock inaccuracy: -2s " + ms + L"ms)");
    EXPECT_TRUE(Matches(log[2], L"Time adjusted \\(New time: .+\\), local clock inaccuracy: -2s " +
                                    ms + L"ms"))
        << log[2];
    EXPECT_TRUE(User->Messages.empty());
    EXPECT_TRUE(Tray->Balloons.empty());
    ASSERT_EQ(sntp.ResponseTimes.size(), 1u);
    EXPECT_NEAR(CorrectionsMs()[0], -2500, 2 + sntp.ResponseTimes[0] / 2.0)
        << "answered after " << sntp.ResponseTimes[0] << " ms";
}

TEST_F(SyncDialogTest, EscOnTheSecondOfThreeServersStopsTheRunAndKeepsTheDialog) {
    ShowsTheDialog();
    TSilentNtpServer silent("127.0.0.55");
    ASSERT_TRUE(silent.Bound);
    SetServers({OnTime, silent.Host.c_str(), Ahead});
    Cfg->Advanced.TimeOut = 5;
    Open();
    Dialog->SetTimeQueries(nullptr, nullptr);
    int step = 0;
    DWORD escAt = 0, stoppedAt = 0;
    std::wstring during[2], after[2];
    bool goDuring = true, goAfter = false, visibleAfter = false;
    User->OnSyncDialog = [&](TSyncDialog &dialog) {
        if (step == 0 && !dialog.Running()) {
            PostButtonClick(dialog.Button1);
            step = 1;
        } else if (step == 1 && dialog.Running() && SelectedHost(dialog) == silent.Host) {
            during[0] = dialog.Button1->Caption();
            during[1] = dialog.Button2->Caption();
            goDuring = IsWindowEnabled(dialog.Button1->Handle());
            SaveWindowScreenshot(dialog.Handle(), L"sync-dialog-running");
            HWND focus = GetFocus();
            PostMessageW(focus ? focus : dialog.Button1->Handle(), WM_KEYDOWN, VK_ESCAPE, 0);
            escAt = GetTickCount();
            step = 2;
        } else if (step == 2 && !dialog.Running()) {
            stoppedAt = GetTickCount();
            after[0] = dialog.Button1->Caption();
            after[1] = dialog.Button2->Caption();
            goAfter = IsWindowEnabled(dialog.Button1->Handle());
            visibleAfter = dialog.Visible();
            SaveWindowScreenshot(dialog.Handle(), L"sync-dialog-stopped");
            PostButtonClick(dialog.Button2);
            step = 3;
        }
    };
    Dialog->StartSync(false, false, true, true);

    ASSERT_EQ(step, 3);
    EXPECT_LT(stoppedAt - escAt, 1000u) << "Esc ends the wait long before the time-out";
    EXPECT_EQ(during[1], L"&Stop");
    EXPECT_FALSE(goDuring);
    EXPECT_EQ(after[0], L"&Go");
    EXPECT_EQ(after[1], L"&Close");
    EXPECT_TRUE(goAfter);
    EXPECT_TRUE(visibleAfter) << "Esc stops the run, not the dialog";
    std::vector<std::wstring> log = LogLines();
    ASSERT_EQ(log.size(), 4u);
    EXPECT_TRUE(Matches(log[1], L"Time server 127\\.0\\.0\\.52 - Sync Ok .*")) << log[1];
    EXPECT_EQ(log[3], L"Time server 127.0.0.55 - Sync fail");
    EXPECT_TRUE(User->Adjustments.empty());
    EXPECT_TRUE(User->Messages.empty());
    EXPECT_TRUE(Clock.Sets.empty());
}

TEST_F(SyncDialogTest, TheCloseButtonDuringARunStopsItAndThenCloses) {
    ShowsTheDialog();
    TSilentNtpServer silent("127.0.0.56");
    ASSERT_TRUE(silent.Bound);
    SetServers({OnTime, silent.Host.c_str(), Ahead});
    Cfg->Advanced.TimeOut = 5;
    Open();
    Dialog->SetTimeQueries(nullptr, nullptr);
    int step = 0;
    User->OnSyncDialog = [&](TSyncDialog &dialog) {
        if (step == 0 && !dialog.Running()) {
            PostButtonClick(dialog.Button1);
            step = 1;
        } else if (step == 1 && dialog.Running() && SelectedHost(dialog) == silent.Host) {
            PostMessageW(dialog.Handle(), WM_SYSCOMMAND, SC_CLOSE, 0);
            step = 2;
        }
    };
    const DWORD start = GetTickCount();
    Dialog->StartSync(false, false, true, true);
    EXPECT_EQ(step, 2);
    EXPECT_LT(GetTickCount() - start, 4000u);
    EXPECT_FALSE(Dialog->Visible());
    EXPECT_FALSE(Dialog->IsBusy());
    std::vector<std::wstring> log = LogLines();
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back(), L"Time server 127.0.0.56 - Sync fail") << "no result line";
}
