/*
 * Runs a Windows service's life cycle. Main registers ControlHandler, reports each state to the
 * service control manager, then serves a queue of requests on the service thread. ControlHandler
 * and Fail only push requests under FRequestsLock and signal FRequestEvent. Main takes the
 * requests one by one and runs the matching virtual handler through RunHandler, which turns
 * exceptions into event-log entries and a refused change. ReportStatus keeps FState and the
 * checkpoint in step with every reported state.
 */
#include "ServiceModule.h"

#include "classlib/SysUtils.h"

namespace {

// Not a control code of the system: the service asked to end itself after a failure.
constexpr DWORD FailRequest = 0xFFFFFFFF;

// Grows the buffer until the name fits. A result equal to the buffer size means the name was cut
// short, so 260 characters become 520 and the call is repeated.
std::wstring ModuleFileName() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        DWORD n = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (n == 0) RaiseLastOSError();
        if (n < path.size()) {
            path.resize(n);
            return path;
        }
        path.resize(path.size() * 2);
    }
}

} // namespace

void TService::LogMessage(const std::wstring &message, WORD type) {
    // The event source is registered and released around each entry. If registration fails, the
    // message is dropped without an error.
    HANDLE source = RegisterEventSourceW(nullptr, Name.c_str());
    if (!source) return;
    const wchar_t *strings[1] = {message.c_str()};
    ReportEventW(source, type, 0, 0, nullptr, 1, 0, strings, nullptr);
    DeregisterEventSource(source);
}

template <typename Handler> bool TService::RunHandler(Handler handler) {
    bool ok = true;
    // Cleared on every run, so only an EOSError from this handler leaves a system error code for
    // Main to report.
    FLastHandlerError = NO_ERROR;
    try {
        handler(ok);
    } catch (const EOSError &e) {
        LogMessage(e.Message());
        FLastHandlerError = e.ErrorCode();
        ok = false;
    } catch (const Exception &e) {
        LogMessage(e.Message());
        ok = false;
    } catch (const std::exception &e) {
        LogMessage(Utf8ToWide(e.what()));
        ok = false;
    }
    return ok;
}

void TService::ReportStatus(DWORD state, DWORD exitCode, bool serviceSpecific) {
    FState = state;
    SERVICE_STATUS status{};
    status.dwServiceType = ServiceType;
    status.dwCurrentState = state;
    bool pending = state == SERVICE_START_PENDING || state == SERVICE_STOP_PENDING ||
                   state == SERVICE_PAUSE_PENDING || state == SERVICE_CONTINUE_PENDING;
    if (state != SERVICE_START_PENDING) {
        if (AllowStop) status.dwControlsAccepted |= SERVICE_ACCEPT_STOP | SERVICE_ACCEPT_SHUTDOWN;
        if (AllowPause) status.dwControlsAccepted |= SERVICE_ACCEPT_PAUSE_CONTINUE;
    }
    if (serviceSpecific) {
        status.dwWin32ExitCode = ERROR_SERVICE_SPECIFIC_ERROR;
        status.dwServiceSpecificExitCode = exitCode;
    } else {
        status.dwWin32ExitCode = exitCode;
    }
    // Each pending report raises the checkpoint (1, 2, …), and any settled state resets it to 0.
    status.dwCheckPoint = pending ? ++FCheckPoint : (FCheckPoint = 0);
    status.dwWaitHint = pending ? WaitHint : 0;
    SetServiceStatus(FStatusHandle, &status);
}

DWORD WINAPI TService::ControlHandler(DWORD control, DWORD, void *, void *context) {
    auto *self = static_cast<TService *>(context);
    switch (control) {
    case SERVICE_CONTROL_STOP:
    case SERVICE_CONTROL_SHUTDOWN:
    case SERVICE_CONTROL_PAUSE:
    case SERVICE_CONTROL_CONTINUE:
        // Runs on the dispatcher's thread, which must return quickly, so the request is only
        // queued for Main.
        self->Post(control);
        return NO_ERROR;
    case SERVICE_CONTROL_INTERROGATE:
        return NO_ERROR;
    default:
        return ERROR_CALL_NOT_IMPLEMENTED;
    }
}

void TService::Post(DWORD request) {
    {
        std::lock_guard<std::mutex> lock(FRequestsLock);
        FRequests.push_back(request);
    }
    // The event resets itself once one waiter wakes, so several posts may leave only a single
    // signal. For that reason Main empties the whole queue after each wake.
    SetEvent(FRequestEvent.Get());
}

void TService::Fail(DWORD code) {
    {
        std::lock_guard<std::mutex> lock(FRequestsLock);
        // Stored before the request is queued, so Main reads the code under the same lock it uses
        // to take the request.
        FFailCode = code;
    }
    Post(FailRequest);
}

void TService::Main() {
    FRequestEvent.Reset(CreateEventW(nullptr, FALSE, FALSE, nullptr));
    FStatusHandle = RegisterServiceCtrlHandlerExW(Name.c_str(), ControlHandler, this);
    // Without a status handle nothing can be reported to the manager, so the error goes only to
    // the event log.
    if (!FStatusHandle || !FRequestEvent) {
        LogMessage(SysErrorMessage(GetLastError()));
        return;
    }
    ReportStatus(SERVICE_START_PENDING);
    if (!RunHandler([this](bool &ok) { ServiceStart(ok); })) {
        DWORD code = FLastHandlerError;
        // An OS error is reported as the Win32 exit code. Any other failure gives
        // ERROR_SERVICE_SPECIFIC_ERROR with service-specific code 1.
        ReportStatus(SERVICE_STOPPED, code ? code : 1, code == NO_ERROR);
        return;
    }
    ReportStatus(SERVICE_RUNNING);

    for (;;) {
        WaitForSingleObject(FRequestEvent.Get(), INFINITE);
        for (;;) {
            DWORD request;
            DWORD failCode;
            {
                std::lock_guard<std::mutex> lock(FRequestsLock);
                if (FRequests.empty()) break;
                request = FRequests.front();
                FRequests.pop_front();
                failCode = FFailCode;
            }
            DWORD previous = FState;
            switch (request) {
            case SERVICE_CONTROL_STOP:
            case SERVICE_CONTROL_SHUTDOWN:
                ReportStatus(SERVICE_STOP_PENDING);
                if (RunHandler([this](bool &ok) { ServiceStop(ok); })) {
                    ReportStatus(SERVICE_STOPPED);
                    return;
                }
                ReportStatus(previous);
                break;
            case FailRequest:
                // The service cannot serve any more: stop, and tell the manager why.
                ReportStatus(SERVICE_STOP_PENDING);
                // The stop handler's result is ignored: the service ends whether or not the
                // handler agrees.
                RunHandler([this](bool &ok) { ServiceStop(ok); });
                ReportStatus(SERVICE_STOPPED, failCode ? failCode : 1, failCode == NO_ERROR);
                return;
            case SERVICE_CONTROL_PAUSE:
                // A pause is acted on only while running, and a continue only while paused. At any
                // other time the request is dropped.
                if (previous != SERVICE_RUNNING) break;
                ReportStatus(SERVICE_PAUSE_PENDING);
                ReportStatus(RunHandler([this](bool &ok) { ServicePause(ok); }) ? SERVICE_PAUSED
                                                                                : previous);
                break;
            case SERVICE_CONTROL_CONTINUE:
                if (previous != SERVICE_PAUSED) break;
                ReportStatus(SERVICE_CONTINUE_PENDING);
                ReportStatus(RunHandler([this](bool &ok) { ServiceContinue(ok); }) ? SERVICE_RUNNING
                                                                                   : previous);
                break;
            }
        }
    }
}

void TService::Install(SC_HANDLE manager) {
    // Quoted, so that a path with blanks cannot be read as another program.
    std::wstring imagePath = L"\"" + ModuleFileName() + L"\"";
    TServiceHandle service(CreateServiceW(
        manager, Name.c_str(), DisplayName.c_str(), SERVICE_ALL_ACCESS, ServiceType, StartType,
        ErrorControl, imagePath.c_str(), nullptr, nullptr, nullptr, nullptr, nullptr));
    if (!service) RaiseLastOSError();
    // If the hook raises, the service entry just created is deleted before the exception goes on.
    try {
        ServiceAfterInstall(service.Get());
    } catch (...) {
        DeleteService(service.Get());
        throw;
    }
}

void TService::Uninstall(SC_HANDLE manager) {
    ServiceBeforeUninstall();
    TServiceHandle service(OpenServiceW(manager, Name.c_str(), SERVICE_ALL_ACCESS));
    if (!service || !DeleteService(service.Get())) RaiseLastOSError();
}
