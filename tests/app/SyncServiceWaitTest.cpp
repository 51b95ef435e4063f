// A run whose correction goes to the time-setting service, which takes its time: the dialog's
// window keeps answering all through the wait, and Esc ends it. The clock refuses, as it does for
// a user without the right, and the service is a scripted pipe server of this test that reads
// the request and stays silent: nothing reaches the host's clock.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "SyncDialogFixture.h"
#include "classlib/StdCtrls.h"
#include "support/ButtonClicks.h"
#include "support/ResponseWatch.h"
#include "support/ScriptedPipeServer.h"
#include "timesync/ClockSetter.h"
#include "timesync/NamedPipeCommon.h"

namespace {

// Refuses every new time and says when it was asked: the correction goes to the service next.
class TRefusingClock : public TFakeClock {
public:
    TRefusingClock() { RefuseWith = ERROR_PRIVILEGE_NOT_HELD; }
    std::function<void()> OnRefused;
    bool SetUtc(const SYSTEMTIME &time) override {
        if (OnRefused) OnRefused();
        return TFakeClock::SetUtc(time);
    }
};

class SyncServiceWait : public SyncDialogTest {
protected:
    void SetUp() override {
        SyncDialogTest::SetUp();
        FPreviousCheck = SetTimeServiceCheck([] { return true; });
        FRefusing = std::make_unique<TSystemClockOverride>(Refusing);
        // The watch covers the wait for the service from its start.
        Refusing.OnRefused = [this] {
            WaitStart = GetTickCount();
            Watch = std::make_unique<TResponseWatch>(Dialog->Handle());
        };
        for (const wchar_t *host : {L"a.example", L"b.example", L"c.example"})
            Sntp.Results[host] = TFakeTimeQuery::Answer(3);
    }
    void TearDown() override {
        Watch.reset();
        FRefusing.reset();
        SetTimeServiceCheck(FPreviousCheck);
        SyncDialogTest::TearDown();
    }
    // Ends the watch; the window answered every WM_NULL soon, and the watch kept sending: one
    // send, then a pause of 10 ms. A window held by the wait would not answer for the service's
    // whole time-out (seconds); a quarter of a second leaves room for busy cores.
    void ExpectAnsweredThroughout() {
        ASSERT_TRUE(Watch) << "the correction never went to the service";
        Watch->Stop();
        const DWORD watched = GetTickCount() - WaitStart;
        EXPECT_LT(Watch->LongestMs, 250) << Watch->Sent << " sent in " << watched << " ms";
        EXPECT_EQ(Watch->Unanswered, 0);
        EXPECT_GE(Watch->Sent, static_cast<int>(watched / 30)) << "in " << watched << " ms";
    }
    // The service was sent the run's correction of the servers' 3 s.
    static void ExpectTheCorrection(const std::string &request) {
        const std::string head = std::string(SimpleMessagePrefix) + AdjustInaccuracyKeyword;
        ASSERT_EQ(request.size(), head.size() + sizeof(double));
        EXPECT_EQ(request.substr(0, head.size()), head);
        double correction;
        std::memcpy(&correction, request.data() + head.size(), sizeof correction);
        EXPECT_NEAR(correction * 86400000, 3000, 1);
    }

    TRefusingClock Refusing;
    std::unique_ptr<TResponseWatch> Watch;
    DWORD WaitStart = 0;

private:
    TTimeServiceCheck FPreviousCheck = nullptr;
    std::unique_ptr<TSystemClockOverride> FRefusing;
};

} // namespace

TEST_F(SyncServiceWait, TheDialogAnswersAllThroughTheServicesTimeOut) {
    TScriptedPipeServer service(TarnovelPipeName, "", true);
    LastSyncDate = Now() - 1; // an automatic run that corrects silently
    Open();

    Dialog->StartSync(true, false, true, true);
    const DWORD waited = GetTickCount() - WaitStart;
    ExpectAnsweredThroughout();

    ExpectTheCorrection(service.Request());
    EXPECT_GE(waited, DefaultPipeTimeOut - 100) << "the service had its whole time-out";
    EXPECT_LT(waited, DefaultPipeTimeOut + 2000);
    EXPECT_FALSE(Dialog->IsBusy());
    ASSERT_EQ(Tray->Balloons.size(), 1u);
    EXPECT_EQ(Tray->Balloons[0].Text, L"Error: " + SysErrorMessage(ERROR_TIMEOUT));
}

TEST_F(SyncServiceWait, EscWhileTheServiceIsAskedEndsTheRunWithoutAReport) {
    ShowsTheDialog();
    TScriptedPipeServer service(TarnovelPipeName, "", true);
    Open();
    int step = 0;
    DWORD escAt = 0, stoppedAt = 0;
    User->OnSyncDialog = [&](TSyncDialog &dialog) {
        if (step == 0 && !dialog.Running()) {
            PostButtonClick(dialog.Button1); // Go; the adjustment is accepted
            step = 1;
        } else if (step == 1 && Watch && GetTickCount() - WaitStart >= 1000) {
            HWND focus = GetFocus();
            PostMessageW(focus ? focus : dialog.Button2->Handle(), WM_KEYDOWN, VK_ESCAPE, 0);
            escAt = GetTickCount();
            step = 2;
        } else if (step == 2 && !dialog.Running()) {
            stoppedAt = GetTickCount();
            ExpectAnsweredThroughout();
            PostButtonClick(dialog.Button2); // Close
            step = 3;
        }
    };

    Dialog->StartSync(false, false, true, true);

    ASSERT_EQ(step, 3);
    EXPECT_LT(stoppedAt - escAt, 500u) << "Esc ends the wait long before the service's time-out";
    ExpectTheCorrection(service.Request());
    EXPECT_EQ(User->Adjustments.size(), 1u);
    EXPECT_FALSE(Dialog->IsBusy());
    EXPECT_TRUE(User->Messages.empty()) << WideToUtf8(User->Messages[0]);
    EXPECT_TRUE(Tray->Balloons.empty());
    for (const std::wstring &line : LogLines())
        EXPECT_EQ(line.find(L"Error adjusting"), std::wstring::npos) << WideToUtf8(line);
}
