// The service program's command line: install, uninstall, or run under the service manager.
#pragma once

#include <string>
#include <vector>

#include "service/ServiceModule.h"

// A switch is "-" or "/" followed by Name in any letter case.
bool FindCmdLineSwitch(const std::vector<std::wstring> &args, const std::wstring &name);

class TServiceApplication {
public:
    explicit TServiceApplication(TService &service) : FService(service) {}
    // Args without the program name; the result is the process exit code.
    int Run(const std::vector<std::wstring> &args);

private:
    int Install();
    int Uninstall();
    int RunDispatcher();
    void ShowMessage(const std::wstring &text, bool error);

    TService &FService;
};
