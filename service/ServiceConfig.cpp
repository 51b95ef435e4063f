/*
 * Looks up the optional service-configuration entry points in advapi32 once per process and calls
 * ChangeServiceConfig2W through them. If that entry point is absent, the call returns false with
 * E_NOTIMPL as the last error.
 */
#include "ServiceConfig.h"

#include "classlib/SystemProc.h"
#include "foundation/WinUtils.h"

namespace {

using TChangeServiceConfig2W = BOOL WINAPI(SC_HANDLE, DWORD, LPVOID);

// ChangeServiceConfig2, ChangeServiceConfig2A, ChangeServiceConfig2W, QueryServiceConfig2,
// QueryServiceConfig2A, QueryServiceConfig2W; the plain names bind to the A entries.
const char *const Config2Names[] = {"ChangeServiceConfig2A", "ChangeServiceConfig2A",
                                    "ChangeServiceConfig2W", "QueryServiceConfig2A",
                                    "QueryServiceConfig2A",  "QueryServiceConfig2W"};
FARPROC Config2Procs[6] = {};

} // namespace

bool GetProcAddresses(const wchar_t *dllName, std::span<const char *const> names,
                      std::span<FARPROC> pointers) {
    const TSystemLibrary module = TSystemLibrary::Loaded(dllName);
    if (!module) return false;
    bool all = true;
    // Stops at the shorter span, so extra names are ignored and extra pointer slots are left
    // untouched.
    for (size_t i = 0; i < names.size() && i < pointers.size(); ++i) {
        pointers[i] = module.Address(names[i]);
        if (!pointers[i]) all = false;
    }
    return all;
}

bool LoadServiceConfig2Procs() {
    // A function-local static, so the lookup runs on the first call only and later calls return
    // its remembered result.
    static const bool loaded = GetProcAddresses(L"advapi32.dll", Config2Names, Config2Procs);
    return loaded;
}

bool CallChangeServiceConfig2(SC_HANDLE service, DWORD infoLevel, void *info) {
    LoadServiceConfig2Procs();
    // Index 2 of Config2Names is ChangeServiceConfig2W. The loaded flag is not consulted, because
    // one missing name clears it even while this pointer is bound.
    auto *change = ProcCast<TChangeServiceConfig2W>(Config2Procs[2]);
    if (!change) {
        SetLastError(static_cast<DWORD>(E_NOTIMPL));
        return false;
    }
    return change(service, infoLevel, info) != FALSE;
}

bool SetServiceDescription(SC_HANDLE service, const std::wstring &text) {
    std::wstring copy = text;
    SERVICE_DESCRIPTIONW description{copy.data()};
    return CallChangeServiceConfig2(service, SERVICE_CONFIG_DESCRIPTION, &description);
}
