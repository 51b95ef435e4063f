/*
 * Opens the service control manager of the local machine and asks whether a named service, or the
 * time service, is in the running state.
 */
#include "ServiceStatus.h"

#include "foundation/SysInfo.h"

const wchar_t TimeServiceName[] = L"TarnovelService";

TServiceHandle OpenServiceManager(DWORD desiredAccess) {
    if (!IsWinNT()) throw ESvcUtilsError(L"Services are not supported on Windows 95/98/Me");
    TServiceHandle manager(OpenSCManagerW(nullptr, SERVICES_ACTIVE_DATABASEW, desiredAccess));
    if (!manager) RaiseLastOSError();
    return manager;
}

bool IsServiceRunning(const std::wstring &name) {
    TServiceHandle manager = OpenServiceManager(SC_MANAGER_CONNECT);
    TServiceHandle service(OpenServiceW(manager.Get(), name.c_str(), SERVICE_QUERY_STATUS));
    // A service that cannot be opened counts as not running instead of raising.
    if (!service) return false;
    SERVICE_STATUS status{};
    // Any other state, such as start pending, gives false.
    return QueryServiceStatus(service.Get(), &status) && status.dwCurrentState == SERVICE_RUNNING;
}

bool IsTimeServiceRunning() {
    return IsServiceRunning(TimeServiceName);
}
