// Icons loaded at the system's icon sizes. The common controls have the two loaders only from
// version 6 on; without them both are stand-ins that fail with E_NOTIMPL, and callers load
// their icons their own way.
#pragma once

#include "classlib/Handles.h"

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

// A system icon (IDI_*) for a square slot of Size pixels: made at that size where the common
// controls can scale a larger image down to it, else the system's own nearest size, never
// stretched (an empty handle when the system has no such icon).
TIconHandle LoadSystemIconForSlot(LPCWSTR id, int size);
// The icon's own size (0 x 0 for none).
SIZE IconSize(HICON icon);
// Draws the icon at its own size, centred in Slot: one smaller than its slot sits where a
// fitting one would.
void DrawIconCentred(HDC dc, HICON icon, const RECT &slot);
