#include "GuiObjects.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <vector>

namespace {

bool Own(HWND wnd) {
    DWORD pid = 0;
    GetWindowThreadProcessId(wnd, &pid);
    return pid == GetCurrentProcessId();
}

BOOL CALLBACK CountChild(HWND, LPARAM count) {
    ++*reinterpret_cast<int *>(count);
    return TRUE;
}

BOOL CALLBACK CountTopLevel(HWND wnd, LPARAM count) {
    if (Own(wnd)) {
        ++*reinterpret_cast<int *>(count);
        EnumChildWindows(wnd, CountChild, count);
    }
    return TRUE;
}

// The process's windows: top-level ones, message-only ones (which EnumWindows leaves out) and
// the children of both. Asking every handle slot would cost a server call per slot.
int CountWindows() {
    int count = 0;
    EnumWindows(CountTopLevel, reinterpret_cast<LPARAM>(&count));
    for (HWND wnd = FindWindowExW(HWND_MESSAGE, nullptr, nullptr, nullptr); wnd;
         wnd = FindWindowExW(HWND_MESSAGE, wnd, nullptr, nullptr))
        CountTopLevel(wnd, reinterpret_cast<LPARAM>(&count));
    return count;
}

// Wine keeps the window DCs it hands out, each with a region, in a cache that grows while
// windows come and go until it is full. Filling it once, by holding many at the same time,
// keeps its growth out of the counts.
void FillTheSystemDcCache() {
    static bool filled = false;
    if (filled) return;
    filled = true;
    HWND wnd = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr,
                               nullptr);
    if (!wnd) return;
    std::vector<HDC> dcs;
    for (int i = 0; i < 128; ++i)
        if (HDC dc = GetDCEx(wnd, nullptr, DCX_CACHE)) dcs.push_back(dc);
    for (HDC dc : dcs)
        ReleaseDC(wnd, dc);
    DestroyWindow(wnd);
}

TGuiObjectCounts CountBySlots() {
    FillTheSystemDcCache();
    TGuiObjectCounts counts;
    counts.User = CountWindows();
    for (UINT_PTR slot = 1; slot < 0x10000; ++slot) {
        if (GetObjectType(reinterpret_cast<HGDIOBJ>(slot))) ++counts.Gdi;
        // Icons and menus are seen only by their own process.
        if (IsMenu(reinterpret_cast<HMENU>(slot))) ++counts.User;
        ICONINFO ii;
        if (GetIconInfo(reinterpret_cast<HICON>(slot), &ii)) {
            ++counts.User;
            if (ii.hbmColor) DeleteObject(ii.hbmColor);
            if (ii.hbmMask) DeleteObject(ii.hbmMask);
        }
    }
    return counts;
}

} // namespace

TGuiObjectCounts GuiObjectCounts() {
    TGuiObjectCounts counts;
    counts.Gdi = static_cast<int>(GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS));
    counts.User = static_cast<int>(GetGuiResources(GetCurrentProcess(), GR_USEROBJECTS));
    if (counts.Gdi == 0 && counts.User == 0) counts = CountBySlots();
    return counts;
}

void ExpectNoGuiObjectLeft(const TGuiObjectCounts &before, const TGuiObjectCounts &after,
                           int rounds) {
    constexpr int systemOwn = 3;
    ASSERT_GT(rounds, 2 * systemOwn) << "too few rounds to tell a leak from Wine's own objects";
    EXPECT_LE(after.Gdi - before.Gdi, systemOwn) << "GDI objects left behind";
    EXPECT_LE(after.User - before.User, systemOwn) << "USER objects left behind";
}
