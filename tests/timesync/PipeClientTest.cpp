/*
 * Runs TMyNamedPipeClient and AdjustSystemTimeByService against a scripted pipe server that
 * records one request and answers it with a set reply or stays silent. The tests check which
 * replies count as errors, the exact request bytes, the text of the raised errors, the time-out
 * and cancel paths, and that windows of the waiting thread keep answering while the client waits.
 */
#include <gtest/gtest.h>

#include "support/ResponseWatch.h"
#include "support/ScriptedPipeServer.h"
#include "timesync/ClockSetter.h"
#include "timesync/PipeClient.h"

namespace {

// Turns both outcomes into text: "(no error)" on success, otherwise the message of the
// EPipeServerError.
std::wstring SendAndCatch(const std::wstring &pipeName, const std::string &request) {
    TMyNamedPipeClient client;
    client.SetPipeName(pipeName);
    try {
        client.SendSimpleMessage(request);
        return L"(no error)";
    } catch (const EPipeServerError &e) {
        return e.Message();
    }
}

TEST(PipeClient, RepliesOtherThanOkAreErrors) {
    // With the six-byte "ERROR:" prefix the reply is 3000 bytes long.
    const std::string longText(2994, 'x');
    // Only an exact "OK" succeeds; an "ERROR:" prefix, in any case, is removed from the message,
    // and any other reply, even an empty one, becomes the message unchanged.
    struct Case {
        std::string reply;
        std::wstring expected;
    } cases[] = {
        {"OK", L"(no error)"},
        {"ok", L"ok"},
        {"ERROR:Access is denied.", L"Access is denied."},
        {"error:lower case prefix", L"lower case prefix"},
        {"", L""},
        {"OK ", L"OK "},
        // 3000 bytes arrive in three reads: 1024, 1024 and 952.
        {"ERROR:" + longText, std::wstring(longText.begin(), longText.end())},
    };
    for (const Case &c : cases) {
        std::wstring name = UniquePipeName(L"client");
        TScriptedPipeServer server(name, c.reply);
        EXPECT_EQ(SendAndCatch(name, "ping"), c.expected) << c.reply.substr(0, 20);
        // The client sends the request behind the prefix "SimpleMessage:".
        EXPECT_EQ(server.Request(), "SimpleMessage:ping");
    }
}

TEST(PipeClient, SendsFortyBytesForACorrection) {
    TScriptedPipeServer server(TarnovelPipeName, "OK");
    AdjustSystemTimeByService(0.25);
    std::string request = server.Request();
    // "SimpleMessage:" is 14 bytes, leaving 26 for the adjust request itself.
    EXPECT_EQ(request.size(), 40u);
    EXPECT_EQ(request, "SimpleMessage:" + BuildAdjustRequest(0.25));
}

TEST(PipeClient, FailuresCarryTheServiceErrorPrefix) {
    {
        TScriptedPipeServer server(TarnovelPipeName, "ERROR:Clock is busy");
        try {
            AdjustSystemTimeByService(1.0);
            FAIL() << "no error";
        } catch (const EAdjustSystemTimeByError &e) {
            EXPECT_EQ(e.Message(), L"Error adjusting system time: Clock is busy");
        }
    }
    try {
        // The server went out of scope with its block, so opening the pipe fails with
        // ERROR_FILE_NOT_FOUND.
        AdjustSystemTimeByService(1.0); // nobody serves the pipe now
        FAIL() << "no error";
    } catch (const EAdjustSystemTimeByError &e) {
        EXPECT_EQ(e.Message(),
                  L"Error adjusting system time: " + SysErrorMessage(ERROR_FILE_NOT_FOUND));
    }
}

TEST(PipeClient, ASilentServerTimesOut) {
    std::wstring name = UniquePipeName(L"silent");
    TScriptedPipeServer server(name, "", true);
    TMyNamedPipeClient client;
    client.SetPipeName(name);
    // With a 300 ms time-out the 3000 ms bound leaves room for a slow machine.
    client.SetTimeOut(300);
    DWORD start = GetTickCount();
    try {
        client.SendSimpleMessage("ping");
        FAIL() << "no error";
    } catch (const EOSError &e) {
        EXPECT_EQ(e.ErrorCode(), static_cast<DWORD>(ERROR_TIMEOUT));
    }
    EXPECT_LT(GetTickCount() - start, 3000u);
    // A timed-out call leaves the client closed.
    EXPECT_FALSE(client.IsOpen());
}

// A window of this thread, as the program's windows are, with nothing of its own to do.
TEST(PipeClient, TheWindowsOfTheWaitingThreadKeepAnsweringAndCancelledEndsTheWait) {
    // Each wait lasts four times the longest answer allowed below, so that a window held for
    // the whole wait fails.
    struct Case {
        const char *name;
        DWORD timeOutMs;
        DWORD cancelAfterMs; // INFINITE: never
        DWORD error;
        DWORD shortestMs, longestMs;
    } cases[] = {
        {"a silent server: the time-out", 1000, INFINITE, ERROR_TIMEOUT, 950, 2500},
        {"cancelled while waiting", 5000, 1000, ERROR_OPERATION_ABORTED, 950, 2500},
    };
    // A message-only window owned by this thread; TResponseWatch keeps sending it messages during
    // the wait and records how long each answer takes.
    HWND window = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                  GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(window, nullptr);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::wstring name = UniquePipeName(L"slow");
        TScriptedPipeServer server(name, "", true);
        TMyNamedPipeClient client;
        client.SetPipeName(name);
        client.SetTimeOut(c.timeOutMs);
        const DWORD start = GetTickCount();
        // Cancelled is polled during the wait; with INFINITE the elapsed time never reaches the
        // limit, so the first case ends only by its time-out.
        client.Cancelled = [&] { return GetTickCount() - start >= c.cancelAfterMs; };
        TResponseWatch watch(window);
        DWORD error = 0;
        try {
            client.SendSimpleMessage("ping");
        } catch (const EOSError &e) {
            error = e.ErrorCode();
        }
        const DWORD took = GetTickCount() - start;
        watch.Stop();
        EXPECT_EQ(error, c.error);
        // The lower bound of 950 ms allows for the coarse resolution of GetTickCount.
        EXPECT_GE(took, c.shortestMs);
        EXPECT_LE(took, c.longestMs);
        // Held by the wait, the window would not answer for the whole wait (a second at
        // least); a quarter of a second leaves room for busy cores.
        EXPECT_LT(watch.LongestMs, 250) << watch.Sent << " sent";
        EXPECT_EQ(watch.Unanswered, 0);
        EXPECT_FALSE(client.IsOpen());
    }
    DestroyWindow(window);
}

} // namespace
