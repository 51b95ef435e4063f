// A Windows service in its own process: its settings for the service control manager, its
// handlers, the thread that runs them, installation and removal, and the event log.
#pragma once

#include <windows.h>

#include <deque>
#include <mutex>
#include <string>

#include "classlib/Handles.h"

class TService {
public:
    TService() = default;
    virtual ~TService() = default;
    TService(const TService &) = delete;
    TService &operator=(const TService &) = delete;

    // Settings.
    std::wstring Name;
    std::wstring DisplayName;
    DWORD ServiceType = SERVICE_WIN32_OWN_PROCESS;
    DWORD StartType = SERVICE_AUTO_START;
    DWORD ErrorControl = SERVICE_ERROR_NORMAL;
    bool AllowStop = true;
    bool AllowPause = true;
    DWORD WaitHint = 5000;
    // No success messages while installing or removing.
    bool Silent = false;

    // Runs as the service (on the thread the dispatcher gave it) until it stops.
    void Main();
    // Asks the running service to stop with an error code; any thread may call it.
    void Fail(DWORD code);
    // One entry in the Windows event log under the service's name.
    void LogMessage(const std::wstring &message, WORD type = EVENTLOG_ERROR_TYPE);

    // Creates the service and runs ServiceAfterInstall; removes it again if that raises.
    void Install(SC_HANDLE manager);
    // Runs ServiceBeforeUninstall and deletes the service.
    void Uninstall(SC_HANDLE manager);

protected:
    // Handlers, run on the service thread. Clearing the flag refuses the change.
    virtual void ServiceStart(bool &started) { started = true; }
    virtual void ServiceStop(bool &stopped) { stopped = true; }
    virtual void ServicePause(bool &paused) { paused = true; }
    virtual void ServiceContinue(bool &continued) { continued = true; }
    virtual void ServiceAfterInstall(SC_HANDLE /*service*/) {}
    virtual void ServiceBeforeUninstall() {}

private:
    static DWORD WINAPI ControlHandler(DWORD control, DWORD eventType, void *eventData,
                                       void *context);
    void Post(DWORD request);
    void ReportStatus(DWORD state, DWORD exitCode = NO_ERROR, bool serviceSpecific = false);
    // Runs a handler; an exception goes to the event log and refuses the change.
    template <typename Handler> bool RunHandler(Handler handler);

    SERVICE_STATUS_HANDLE FStatusHandle = nullptr;
    DWORD FState = SERVICE_STOPPED;
    DWORD FCheckPoint = 0;
    THandle FRequestEvent;
    std::mutex FRequestsLock;
    std::deque<DWORD> FRequests;
    DWORD FFailCode = NO_ERROR;
    DWORD FLastHandlerError = NO_ERROR;
};
