// What the program keeps when it does not end through its own exit, as after a log-off or a
// shut-down: an option accepted in its options dialog is in the store at once, and the end of
// the session stores the main window's place before the program answers; both are there after
// the process is ended by force, and the next start opens the window at that place.
#include <gtest/gtest.h>

#include "OrvixProgram.h"
#include "foundation/AppIni.h"
#include "support/ForeignWindows.h"
#include "timesync/OrvCfg.h"

namespace {

const wchar_t OnTime[] = L"127.0.0.82";
const wchar_t OptionsCaption[] = L"Orvix options...";
const wchar_t SplashOption[] = L"Show the splash screen while program loads";

// Sends a message to a window of the program and waits for its answer (it is 0 when none came).
LRESULT SendAndWait(HWND window, UINT msg, WPARAM wp, LPARAM lp) {
    DWORD_PTR answer = 0;
    if (!SendMessageTimeoutW(window, msg, wp, lp, SMTO_NORMAL, 15000, &answer)) return 0;
    return static_cast<LRESULT>(answer);
}

// Turns the splash screen on through the options dialog, as a user does, and accepts.
void AcceptTheSplashOption(const TOrvixProcess &orvix, HWND main) {
    ASSERT_TRUE(ClickButton(main, L"Options..."));
    HWND options = orvix.WaitForWindow(OptionsCaption, 15000);
    ASSERT_NE(options, nullptr);
    HWND box = FindChild(options, SplashOption);
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(PumpUntilSeen([&] { return IsWindowVisible(box) != FALSE; }, 5000));
    ASSERT_EQ(SendMessageW(box, BM_GETCHECK, 0, 0), BST_UNCHECKED);
    PostMessageW(box, BM_CLICK, 0, 0);
    ASSERT_TRUE(
        PumpUntilSeen([&] { return SendMessageW(box, BM_GETCHECK, 0, 0) == BST_CHECKED; }, 5000));
    ASSERT_TRUE(ClickButton(options, L"OK"));
    ASSERT_TRUE(PumpUntilSeen([&] { return !IsWindowVisible(options); }, 10000));
    // The program is back in its loop: what the click started is done.
    ASSERT_NE(SendMessageTimeoutW(main, WM_NULL, 0, 0, SMTO_NORMAL, 15000, nullptr), 0);
}

bool SplashOptionStored() {
    AppIni->Close();
    TOrvCfg cfg;
    cfg.Load();
    return cfg.ShowSplash;
}

} // namespace

TEST_F(OrvixEndToEnd, AcceptedOptionsAndTheSessionsEndAreKeptWhenTheProcessIsEndedByForce) {
    struct {
        const char *Name;
        bool SessionEnds;
    } cases[] = {{"options accepted, then ended", false},
                 {"options accepted, the window moved, the session ended", true}};
    for (auto &c : cases) {
        SCOPED_TRACE(c.Name);
        SetMasterServers({OnTime});
        WriteSettings({OnTime}, nullptr); // no splash screen
        // The options open on the page of the splash screen.
        AppIni->WriteString(L"Config", L"AppOptionsDialog.Active page class",
                            L"TOrvShellOptionsPageFrame");
        AppIni->EraseSection(L"View state");
        AppIni->Close();
        ASSERT_FALSE(SplashOptionStored());

        TOrvixProcess orvix(L"");
        HWND main = orvix.WaitForWindow(MainWindowCaption, 30000);
        ASSERT_NE(main, nullptr);
        AcceptTheSplashOption(orvix, main);
        if (c.SessionEnds) {
            // Moved after the options were accepted: only the end of the session can store it.
            SetWindowPos(main, nullptr, 40, 30, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
            EXPECT_EQ(SendAndWait(main, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF), TRUE);
            SendAndWait(main, WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF);
        }
        ASSERT_TRUE(orvix.Kill());
        EXPECT_TRUE(SplashOptionStored());
        if (!c.SessionEnds) continue;
        EXPECT_EQ(AppIni->ReadInteger(L"View state", L"OrvForm.Left", -1), 40);
        EXPECT_EQ(AppIni->ReadInteger(L"View state", L"OrvForm.Top", -1), 30);
        AppIni->Close();

        // The next start opens the window where it was left.
        TOrvixProcess again(L"");
        HWND window = again.WaitForWindow(MainWindowCaption, 30000);
        ASSERT_NE(window, nullptr);
        RECT bounds{};
        GetWindowRect(window, &bounds);
        EXPECT_EQ(bounds.left, 40);
        EXPECT_EQ(bounds.top, 30);
        EXPECT_TRUE(again.Close());
    }
}
