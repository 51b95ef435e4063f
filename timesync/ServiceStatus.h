// Questions to the service control manager of the local machine.
#pragma once

#include <windows.h>

#include <string>

#include "classlib/Handles.h"
#include "classlib/SysUtils.h"

// Services used on a system that has none.
class ESvcUtilsError : public Exception {
public:
    using Exception::Exception;
};

extern const wchar_t TimeServiceName[];

// The service manager's "ServicesActive" database; failures raise.
TServiceHandle OpenServiceManager(DWORD desiredAccess);
// The service exists and runs; raises as OpenServiceManager.
bool IsServiceRunning(const std::wstring &name);
bool IsTimeServiceRunning();
