/*
 * Makes the pipe server the work of the service. The server is opened on start and continue and
 * closed on stop and pause, and each request it receives goes to HandleAdjustRequest together with
 * the system clock. Installing also sets the description and starts the service. Uninstalling
 * first asks a running service to stop. A listener failure becomes Fail, so the service stops with
 * that error code.
 */
#include "TarnovelService.h"

#include "classlib/SysUtils.h"
#include "service/AdjustRequest.h"
#include "service/ServiceConfig.h"
#include "timesync/ServiceStatus.h"
#include "timesync/SystemClock.h"

const wchar_t TarnovelServiceDescription[] =
    L"Tarnovel Service allows Velmarch/Orvix to adjust time";

TTarnovelService::TTarnovelService() {
    Name = TimeServiceName;
    DisplayName = L"Tarnovel Service";
    MyNamedPipeServer1.SetPipeName(TarnovelPipeName);
    MyNamedPipeServer1.SetTimeOut(DefaultPipeTimeOut);
    MyNamedPipeServer1.OnSimpleMessage = [this](TMyNamedPipeServer &sender,
                                                const std::string &message) {
        MyNamedPipeServer1SimpleMessage(sender, message);
    };
    MyNamedPipeServer1.OnListenerError = [this](TMyNamedPipeServer &sender, DWORD code,
                                                const std::wstring &message) {
        MyNamedPipeServer1ListenerError(sender, code, message);
    };
}

void TTarnovelService::ServiceStart(bool &started) {
    // Open raises when the pipe cannot be created. RunHandler logs the error and the start is
    // refused.
    MyNamedPipeServer1.Open();
    started = true;
}

void TTarnovelService::ServiceContinue(bool &continued) {
    MyNamedPipeServer1.Open();
    continued = true;
}

void TTarnovelService::ServiceStop(bool &stopped) {
    MyNamedPipeServer1.Close();
    stopped = true;
}

void TTarnovelService::ServicePause(bool &paused) {
    MyNamedPipeServer1.Close();
    paused = true;
}

void TTarnovelService::ServiceAfterInstall(SC_HANDLE service) {
    // Systems without the call simply get no description.
    SetServiceDescription(service, TarnovelServiceDescription);
    // A failed start does not undo the installation. It is reported only when not silent.
    if (!StartServiceW(service, 0, nullptr) && !Silent)
        MessageBoxW(nullptr, L"Can't start the tarnovel service", DisplayName.c_str(),
                    MB_OK | MB_ICONINFORMATION | MB_TASKMODAL);
}

void TTarnovelService::ServiceBeforeUninstall() {
    TServiceHandle manager = OpenServiceManager(SC_MANAGER_ALL_ACCESS);
    TServiceHandle service(OpenServiceW(manager.Get(), Name.c_str(), SERVICE_ALL_ACCESS));
    if (!service) RaiseLastOSError();
    SERVICE_STATUS status;
    // The stop is only requested, not waited for, and its result is ignored, so deletion goes
    // ahead either way.
    ControlService(service.Get(), SERVICE_CONTROL_STOP, &status);
}

void TTarnovelService::MyNamedPipeServer1SimpleMessage(TMyNamedPipeServer &,
                                                       const std::string &message) {
    HandleAdjustRequest(SystemClock(), message);
}

void TTarnovelService::MyNamedPipeServer1ListenerError(TMyNamedPipeServer &, DWORD code,
                                                       const std::wstring &message) {
    // A service that cannot serve its pipe must not look as if it runs.
    LogMessage(L"The pipe server stopped: " + message);
    // Runs on the listener thread, which must not close the server itself. Fail lets the service
    // thread run ServiceStop, which closes it.
    Fail(code);
}
