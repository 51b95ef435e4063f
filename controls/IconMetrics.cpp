#include "IconMetrics.h"

#include "foundation/WinUtils.h"

namespace {

HRESULT WINAPI NoLoadIconMetric(HINSTANCE, PCWSTR, int, HICON *icon) {
    if (icon) *icon = nullptr;
    return E_NOTIMPL;
}

HRESULT WINAPI NoLoadIconWithScaleDown(HINSTANCE, PCWSTR, int, int, HICON *icon) {
    if (icon) *icon = nullptr;
    return E_NOTIMPL;
}

} // namespace

TIconLoaders IconLoadersOf(HMODULE module) {
    static const char *const names[] = {"LoadIconMetric", "LoadIconWithScaleDown"};
    const FARPROC stubs[] = {ToFarProc(NoLoadIconMetric), ToFarProc(NoLoadIconWithScaleDown)};
    FARPROC procs[2] = {};
    GetProcsFromModule(module, names, stubs, procs);
    return {ProcCast<TLoadIconMetric>(procs[0]), ProcCast<TLoadIconWithScaleDown>(procs[1])};
}

const TIconLoaders &IconLoaders() {
    static const TIconLoaders loaders = IconLoadersOf(GetModuleHandleW(L"comctl32.dll"));
    return loaders;
}
