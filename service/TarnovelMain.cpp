// tarnovel: installs, removes or runs the time-setting service.
#include <windows.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "service/ServiceApplication.h"
#include "service/TarnovelService.h"

// The arguments come from the runtime's __wargv without the program name. Any exception, such as
// one raised while constructing the service, ends the process with exit code 1.
int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    std::vector<std::wstring> args;
    for (int i = 1; i < __argc; ++i)
        args.emplace_back(__wargv[i]);
    try {
        TTarnovelService service;
        TServiceApplication application(service);
        return application.Run(args);
    } catch (...) {
        return 1;
    }
}
