/*
 * Reads the command line and then either installs or removes the service, showing the outcome in a
 * message box, or hands the process to the service control manager's dispatcher. SILENT is read
 * first, so it hides the success message of either action. INSTALL wins over UNINSTALL when both
 * are given. Errors are always shown, whatever SILENT says.
 */
#include "ServiceApplication.h"

#include "classlib/Handles.h"
#include "classlib/SysUtils.h"
#include "timesync/ServiceStatus.h"

namespace {

// The dispatcher's entry callback receives no context, so RunDispatcher stores the service here
// before it starts the dispatcher.
TService *DispatchedService = nullptr;

void WINAPI ServiceMainProc(DWORD, LPWSTR *) {
    DispatchedService->Main();
}

} // namespace

bool FindCmdLineSwitch(const std::vector<std::wstring> &args, const std::wstring &name) {
    // Letter case is ignored, so "/install" and "-INSTALL" both match. "--install" does not match,
    // since only one leading sign is removed.
    for (const std::wstring &arg : args)
        if (arg.size() > 1 && (arg[0] == L'-' || arg[0] == L'/') && SameText(arg.substr(1), name))
            return true;
    return false;
}

int TServiceApplication::Run(const std::vector<std::wstring> &args) {
    FService.Silent = FindCmdLineSwitch(args, L"SILENT");
    if (FindCmdLineSwitch(args, L"INSTALL")) return Install();
    if (FindCmdLineSwitch(args, L"UNINSTALL")) return Uninstall();
    return RunDispatcher();
}

void TServiceApplication::ShowMessage(const std::wstring &text, bool error) {
    MessageBoxW(nullptr, text.c_str(), FService.DisplayName.c_str(),
                MB_OK | MB_TASKMODAL | (error ? MB_ICONERROR : MB_ICONINFORMATION));
}

int TServiceApplication::Install() {
    try {
        TServiceHandle manager = OpenServiceManager(SC_MANAGER_ALL_ACCESS);
        FService.Install(manager.Get());
    } catch (const Exception &e) {
        ShowMessage(Format(L"Service \"%ls\" failed to install with error: \"%ls\"",
                           FService.DisplayName.c_str(), e.Message().c_str()),
                    true);
        return 1;
    }
    if (!FService.Silent) ShowMessage(L"Service installed successfully", false);
    return 0;
}

int TServiceApplication::Uninstall() {
    try {
        TServiceHandle manager = OpenServiceManager(SC_MANAGER_ALL_ACCESS);
        FService.Uninstall(manager.Get());
    } catch (const Exception &e) {
        ShowMessage(Format(L"Service \"%ls\" failed to uninstall with error: \"%ls\"",
                           FService.DisplayName.c_str(), e.Message().c_str()),
                    true);
        return 1;
    }
    if (!FService.Silent) ShowMessage(L"Service uninstalled successfully", false);
    return 0;
}

int TServiceApplication::RunDispatcher() {
    DispatchedService = &FService;
    SERVICE_TABLE_ENTRYW table[2] = {
        {const_cast<wchar_t *>(FService.Name.c_str()), ServiceMainProc}, {nullptr, nullptr}};
    // Blocks until the service has stopped. It fails at once when the process was not started by
    // the service manager, for example when it is run from a console.
    if (!StartServiceCtrlDispatcherW(table)) {
        FService.LogMessage(L"The service dispatcher failed: " + SysErrorMessage(GetLastError()));
        return 1;
    }
    return 0;
}
