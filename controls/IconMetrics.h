// Icons loaded at the system's icon sizes. The common controls have the two loaders only from
// version 6 on; without them both are stand-ins that fail with E_NOTIMPL, and callers load
// their icons their own way.
#pragma once

#include <windows.h>

using TLoadIconMetric = HRESULT WINAPI(HINSTANCE instance, PCWSTR name, int metric, HICON *icon);
using TLoadIconWithScaleDown = HRESULT WINAPI(HINSTANCE instance, PCWSTR name, int width,
                                              int height, HICON *icon);

struct TIconLoaders {
    TLoadIconMetric *LoadIconMetric;
    TLoadIconWithScaleDown *LoadIconWithScaleDown;
};

// The loaders of a module: both, or (when either is missing) both stand-ins.
TIconLoaders IconLoadersOf(HMODULE module);
// Those of the common controls the program has loaded, looked up once.
const TIconLoaders &IconLoaders();
