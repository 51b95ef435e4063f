#include <gtest/gtest.h>

#include "support/ScriptedPipeServer.h"
#include "timesync/ClockSetter.h"
#include "timesync/PipeClient.h"

namespace {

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
    const std::string longText(2994, 'x');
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
        EXPECT_EQ(server.Request(), "SimpleMessage:ping");
    }
}

TEST(PipeClient, SendsFortyBytesForACorrection) {
    TScriptedPipeServer server(TarnovelPipeName, "OK");
    AdjustSystemTimeByService(0.25);
    std::string request = server.Request();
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
    client.SetTimeOut(300);
    DWORD start = GetTickCount();
    try {
        client.SendSimpleMessage("ping");
        FAIL() << "no error";
    } catch (const EOSError &e) {
        EXPECT_EQ(e.ErrorCode(), static_cast<DWORD>(ERROR_TIMEOUT));
    }
    EXPECT_LT(GetTickCount() - start, 3000u);
    EXPECT_FALSE(client.IsOpen());
}

} // namespace
