/*
 * Installs the real tarnovel.exe as a Windows service through its command line, then checks its
 * configuration, its pipe protocol and its control handling from this separate process. Nothing
 * here is told of the service's changes, so every wait polls a condition with PumpUntilSeen for up
 * to ServiceChangeMs. The fixture removes any leftover service before installing and uninstalls
 * after each test, waiting until both the service entry and its pipe are gone. Correction requests
 * reach the service through AdjustSystemTimeByService or a raw TMyNamedPipeClient.
 * AdjustSystemTimeBy is checked turning to the service when the local clock refuses.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

#include "support/FakeClock.h"
#include "support/Pump.h"
#include "support/ScriptedPipeServer.h"
#include "support/RunProgram.h"
#include "support/TestUtils.h"
#include "classlib/Handles.h"
#include "service/TarnovelService.h"
#include "timesync/ClockSetter.h"
#include "timesync/PipeClient.h"
#include "timesync/ServiceStatus.h"

namespace {

// One second as a fraction of a day, the unit of a correction.
constexpr double Second = 1.0 / 86400;

// Runs tarnovel.exe and returns its exit code; a run that hangs (a message box) is ended.
DWORD RunTarnovel(const std::wstring &args) {
    return RunProgram(BuildPath("service/tarnovel.exe"), args);
}

// The service runs in a process of its own: nothing tells this one of its changes.
constexpr DWORD ServiceChangeMs = 15000;

bool ServiceExists() {
    TServiceHandle manager = OpenServiceManager(SC_MANAGER_CONNECT);
    TServiceHandle service(OpenServiceW(manager.Get(), TimeServiceName, SERVICE_QUERY_STATUS));
    return service.Valid();
}

bool PipeExists() {
    std::wstring name = std::wstring(L"\\\\.\\pipe\\") + TarnovelPipeName;
    // A 1 ms wait succeeds when an instance is free; any failure other than ERROR_FILE_NOT_FOUND,
    // such as a busy pipe or a timed-out wait, still means a server holds the name.
    return WaitNamedPipeW(name.c_str(), 1) || GetLastError() != ERROR_FILE_NOT_FOUND;
}

DWORD ServiceState() {
    TServiceHandle manager = OpenServiceManager(SC_MANAGER_CONNECT);
    TServiceHandle service(OpenServiceW(manager.Get(), TimeServiceName, SERVICE_QUERY_STATUS));
    SERVICE_STATUS status{};
    // 0 is no SERVICE_* state value, so a missing or unreadable service never matches
    // SERVICE_STOPPED or SERVICE_PAUSED in the waits below.
    if (!service || !QueryServiceStatus(service.Get(), &status)) return 0;
    return status.dwCurrentState;
}

void Uninstall() {
    // The calls in this file spell their options with different prefixes and cases, and each is
    // expected to exit with 0.
    EXPECT_EQ(RunTarnovel(L"/uninstall -silent"), 0u);
    EXPECT_TRUE(PumpUntilSeen([] { return !ServiceExists(); }, ServiceChangeMs));
    EXPECT_TRUE(PumpUntilSeen([] { return !PipeExists(); }, ServiceChangeMs));
}

std::wstring ServiceError(double correction) {
    try {
        AdjustSystemTimeByService(correction);
        return L"";
    } catch (const EAdjustSystemTimeByError &e) {
        return e.Message();
    }
}

class TarnovelService : public ::testing::Test {
protected:
    void SetUp() override {
        // A service left by an earlier run is removed first, so installation starts from nothing.
        if (ServiceExists()) Uninstall();
        ASSERT_EQ(RunTarnovel(L"-INSTALL -SILENT"), 0u);
        ASSERT_TRUE(PumpUntilSeen(IsTimeServiceRunning, ServiceChangeMs));
    }
    void TearDown() override { Uninstall(); }
};

TEST_F(TarnovelService, InstalledAsAnAutomaticLocalSystemService) {
    TServiceHandle manager = OpenServiceManager(SC_MANAGER_CONNECT);
    TServiceHandle service(OpenServiceW(manager.Get(), TimeServiceName, SERVICE_QUERY_CONFIG));
    ASSERT_TRUE(service.Valid());
    DWORD needed = 0;
    // This first call only reports the size needed; the second fills a buffer of that size, and
    // the configuration's strings lie inside that same buffer.
    QueryServiceConfigW(service.Get(), nullptr, 0, &needed);
    std::unique_ptr<char[]> buffer(new char[needed]);
    auto *config = reinterpret_cast<QUERY_SERVICE_CONFIGW *>(buffer.get());
    ASSERT_TRUE(QueryServiceConfigW(service.Get(), config, needed, &needed));
    // Apart from the interactive flag, the type may be only SERVICE_WIN32_OWN_PROCESS, and the
    // next check requires the interactive flag to be absent as well.
    EXPECT_EQ(config->dwServiceType & ~SERVICE_INTERACTIVE_PROCESS,
              static_cast<DWORD>(SERVICE_WIN32_OWN_PROCESS));
    EXPECT_EQ(config->dwServiceType & SERVICE_INTERACTIVE_PROCESS, 0u);
    EXPECT_EQ(config->dwStartType, static_cast<DWORD>(SERVICE_AUTO_START));
    EXPECT_EQ(std::wstring(config->lpDisplayName), L"Tarnovel Service");
    EXPECT_EQ(std::wstring(config->lpServiceStartName), L"LocalSystem");
    EXPECT_EQ(std::wstring(config->lpBinaryPathName),
              L"\"" + BuildPath("service/tarnovel.exe") + L"\"");

    // The same two-call pattern as above, this time for the description.
    QueryServiceConfig2W(service.Get(), SERVICE_CONFIG_DESCRIPTION, nullptr, 0, &needed);
    std::unique_ptr<char[]> buffer2(new char[needed]);
    auto *description = reinterpret_cast<SERVICE_DESCRIPTIONW *>(buffer2.get());
    ASSERT_TRUE(QueryServiceConfig2W(service.Get(), SERVICE_CONFIG_DESCRIPTION,
                                     reinterpret_cast<LPBYTE>(buffer2.get()), needed, &needed));
    EXPECT_EQ(std::wstring(description->lpDescription), TarnovelServiceDescription);
}

TEST_F(TarnovelService, AnswersCorrectionRequests) {
    const std::wstring prefix = L"Error adjusting system time: ";
    // The host's clock is never changed: Wine accepts changes under half a second without
    // doing anything and refuses larger ones.
    EXPECT_EQ(ServiceError(0.1 * Second), L"");
    // Ten seconds is past Wine's half-second threshold, so the system's refusal text comes back
    // through the service with the prefix.
    EXPECT_EQ(ServiceError(10 * Second), prefix + SysErrorMessage(ERROR_PRIVILEGE_NOT_HELD));
    EXPECT_EQ(ServiceError(std::nan("")), prefix + L"The correction is not a finite number.");
    // A correction of 1e6 days is far beyond the 100-year limit.
    EXPECT_EQ(ServiceError(1e6), prefix + L"The correction is larger than 100 years.");

    // Three bytes after the keyword cannot make a double, and the "!" after a full zero correction
    // is extra data.
    struct Case {
        std::string body;
        const wchar_t *expected;
    } cases[] = {
        {"AdjustInaccuracyDT\1\2\3", L"Stream read error"},
        {"SetTheClock", L"Unknown request."},
        {BuildAdjustRequest(0) + "!", L"The request carries more than the correction."},
    };
    for (const Case &c : cases) {
        TMyNamedPipeClient client;
        client.SetPipeName(TarnovelPipeName);
        try {
            client.SendSimpleMessage(c.body);
            // This line is reached only if the service answered OK, which none of these requests
            // may get.
            ADD_FAILURE() << "accepted " << c.body;
        } catch (const EPipeServerError &e) {
            EXPECT_EQ(e.Message(), c.expected);
        }
    }
}

TEST_F(TarnovelService, AdjustSystemTimeByFallsBackToTheService) {
    TFakeClock clock;
    clock.RefuseWith = ERROR_PRIVILEGE_NOT_HELD;
    TSystemClockOverride use(clock);
    std::wstring errMsg = L"old";
    // The fake clock refuses, so this success together with the empty Sets shows that the
    // correction went through the service.
    EXPECT_TRUE(AdjustSystemTimeBy(errMsg, 0.1 * Second));
    EXPECT_EQ(errMsg, L"");
    EXPECT_TRUE(clock.Sets.empty());
    // The service refuses too (Wine never moves the host clock): the reason comes alone, so
    // that the report that adds "Error adjusting system time: " says it once.
    EXPECT_FALSE(AdjustSystemTimeBy(errMsg, 10 * Second));
    EXPECT_EQ(errMsg, SysErrorMessage(ERROR_PRIVILEGE_NOT_HELD));
}

TEST_F(TarnovelService, PauseContinueAndStopFollowTheServiceManager) {
    TServiceHandle manager = OpenServiceManager(SC_MANAGER_CONNECT);
    TServiceHandle service(
        OpenServiceW(manager.Get(), TimeServiceName, SERVICE_PAUSE_CONTINUE | SERVICE_STOP));
    SERVICE_STATUS status;
    ASSERT_TRUE(ControlService(service.Get(), SERVICE_CONTROL_PAUSE, &status));
    EXPECT_TRUE(PumpUntilSeen([] { return ServiceState() == SERVICE_PAUSED; }, ServiceChangeMs));
    // A paused service has closed its pipe, so no correction can be asked of it.
    EXPECT_FALSE(PipeExists());
    ASSERT_TRUE(ControlService(service.Get(), SERVICE_CONTROL_CONTINUE, &status));
    EXPECT_TRUE(PumpUntilSeen(IsTimeServiceRunning, ServiceChangeMs));
    // After the service continues, its pipe is back and a zero correction succeeds.
    EXPECT_EQ(ServiceError(0), L"");
    ASSERT_TRUE(ControlService(service.Get(), SERVICE_CONTROL_STOP, &status));
    EXPECT_TRUE(PumpUntilSeen([] { return ServiceState() == SERVICE_STOPPED; }, ServiceChangeMs));
    EXPECT_FALSE(PipeExists());
}

TEST(TarnovelBlocked, AServiceThatCannotServeItsPipeStopsWithAnError) {
    if (ServiceExists()) Uninstall();
    {
        // Another process holds the pipe name with room for no further instance.
        TScriptedPipeServer squatter(TarnovelPipeName, "OK", false, 1);
        // Installation itself succeeds; the service then cannot serve its pipe and stops.
        ASSERT_EQ(RunTarnovel(L"-install -silent"), 0u);
        EXPECT_TRUE(
            PumpUntilSeen([] { return ServiceState() == SERVICE_STOPPED; }, ServiceChangeMs));
        EXPECT_FALSE(IsTimeServiceRunning());
        TServiceHandle manager = OpenServiceManager(SC_MANAGER_CONNECT);
        TServiceHandle service(OpenServiceW(manager.Get(), TimeServiceName, SERVICE_QUERY_STATUS));
        SERVICE_STATUS status{};
        ASSERT_TRUE(QueryServiceStatus(service.Get(), &status));
        // A non-zero exit code tells the service manager that the service stopped on an error.
        EXPECT_NE(status.dwWin32ExitCode, static_cast<DWORD>(NO_ERROR));
    }
    // The squatter's scope has ended, so its pipe is closed before uninstalling waits for the pipe
    // to vanish.
    Uninstall();
}

TEST(TarnovelAbsent, AdjustSystemTimeByReportsTheMissingService) {
    // With no service and a refusing clock, both ways of setting the time fail, and the text
    // points the user to reinstalling.
    if (ServiceExists()) Uninstall();
    TFakeClock clock;
    clock.RefuseWith = ERROR_PRIVILEGE_NOT_HELD;
    TSystemClockOverride use(clock);
    std::wstring errMsg;
    EXPECT_FALSE(AdjustSystemTimeBy(errMsg, 0.1 * Second));
    EXPECT_EQ(errMsg,
              L"Tarnovel service is not available. You may need to re-install the application.");
}

} // namespace
