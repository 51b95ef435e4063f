/*
 * Looks up the common controls' two icon loaders once, with fallbacks that fail with E_NOTIMPL,
 * and uses them to load system icons sized for a slot. When scaling is impossible, it falls back
 * to the system's small or large icon size. IconSize reads an icon's size from its mask bitmap,
 * and DrawIconCentred draws an icon at that size in the middle of a slot.
 */
#include "IconMetrics.h"

#include "classlib/ImageDrawWatch.h"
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
    // The static is filled on the first call only. GetModuleHandleW finds comctl32 only if it is
    // already loaded in the process; it does not load it.
    static const TIconLoaders loaders = IconLoadersOf(GetModuleHandleW(L"comctl32.dll"));
    return loaders;
}

TIconHandle LoadSystemIconForSlot(LPCWSTR id, int size) {
    HICON icon = nullptr;
    // A size of 0 or less skips the scaling loader and goes straight to the system sizes.
    if (size > 0 && SUCCEEDED(IconLoaders().LoadIconWithScaleDown(nullptr, id, size, size, &icon)))
        return TIconHandle(icon);
    // The nearest size the system has: the small one for slots up to it, else the large one.
    const bool small = size <= GetSystemMetrics(SM_CXSMICON);
    const int cx = GetSystemMetrics(small ? SM_CXSMICON : SM_CXICON);
    const int cy = GetSystemMetrics(small ? SM_CYSMICON : SM_CYICON);
    // A shared icon belongs to the system, so the caller gets a copy made by CopyImage instead.
    HANDLE shared = LoadImageW(nullptr, id, IMAGE_ICON, cx, cy, LR_SHARED);
    return TIconHandle(shared ? static_cast<HICON>(CopyImage(shared, IMAGE_ICON, cx, cy, 0))
                              : nullptr);
}

SIZE IconSize(HICON icon) {
    ICONINFO info{};
    if (!icon || !GetIconInfo(icon, &info)) return {0, 0};
    // GetIconInfo hands over copies of both bitmaps.
    const TBitmapHandle mask(info.hbmMask), colour(info.hbmColor);
    BITMAP bm{};
    if (!GetObjectW(info.hbmMask, sizeof(bm), &bm)) return {0, 0};
    // A monochrome icon keeps its image and its mask in one bitmap of twice the height.
    return {bm.bmWidth, info.hbmColor ? bm.bmHeight : bm.bmHeight / 2};
}

void DrawIconCentred(HDC dc, HICON icon, const RECT &slot) {
    const SIZE size = IconSize(icon);
    if (size.cx <= 0 || size.cy <= 0) return;
    // Example: a 16-pixel icon in a 24-pixel slot starting at 10 is drawn from 10 + (24 - 16) / 2
    // = 14. A larger icon gets a negative offset and overhangs both sides.
    const int left = slot.left + (slot.right - slot.left - size.cx) / 2;
    const int top = slot.top + (slot.bottom - slot.top - size.cy) / 2;
    const TImageDrawnNote note(dc, {left, top, left + size.cx, top + size.cy});
    DrawIconEx(dc, left, top, icon, size.cx, size.cy, 0, nullptr, DI_NORMAL);
}
