// Work-area fitting, version comparison and the foreground helper.
#include "foundation/WindowUtils.h"

#include <gtest/gtest.h>

namespace {

struct TFitCase {
    RECT Area, Rect, Expected;
};

TEST(FitRectToArea, MovesEdgesInsideAndCutsOnlyWhatSticksOut) {
    const RECT area{0, 0, 1024, 738};
    const TFitCase cases[] = {
        // fits: unchanged
        {area, {10, 10, 210, 110}, {10, 10, 210, 110}},
        // left edge outside: moved right, size kept
        {area, {-100, 50, 800, 750}, {0, 38, 900, 738}},
        // wider than the area with the left edge outside: cut to the area's width
        {area, {-100, 0, 1100, 500}, {0, 0, 1024, 500}},
        // taller than the area but both edges inside a taller area: unchanged
        {{0, 0, 1024, 2000}, {0, 10, 100, 1990}, {0, 10, 100, 1990}},
        // right and bottom outside: moved left and up
        {area, {1000, 700, 1100, 800}, {924, 638, 1024, 738}},
        // top outside on a shifted work area
        {{0, 30, 1024, 768}, {50, 0, 150, 100}, {50, 30, 150, 130}},
    };
    for (const TFitCase &c : cases) {
        RECT r = FitRectToArea(c.Area, c.Rect);
        EXPECT_TRUE(EqualRect(&r, &c.Expected))
            << c.Rect.left << "," << c.Rect.top << " -> " << r.left << "," << r.top << ","
            << r.right << "," << r.bottom;
    }
}

TEST(FitRectToArea, WindowSlightlyLeftOfTheAreaMovesRightKeepingItsSize) {
    RECT r = FitRectToArea({0, 0, 1024, 738}, {-100, 50, 800, 750});
    EXPECT_EQ(r.left, 0);
    EXPECT_EQ(r.right, 900);
    EXPECT_EQ(r.bottom - r.top, 700);
}

TEST(VersionAtLeast, ComparesMajorThenMinor) {
    struct {
        DWORD Major, Minor;
        bool Expected;
    } cases[] = {{5, 0, true}, {4, 72, true}, {4, 71, true}, {4, 70, false}, {3, 99, false}};
    for (auto &c : cases)
        EXPECT_EQ(VersionAtLeast(c.Major, c.Minor, 4, 71), c.Expected) << c.Major << "." << c.Minor;
}

TEST(GetDllVersion, MissingLibraryGivesFourZero) {
    DWORD major = 9, minor = 9;
    GetDllVersion(L"no-such-library-here.dll", major, minor);
    EXPECT_EQ(major, 4u);
    EXPECT_EQ(minor, 0u);
}

TEST(ForceForegroundWindow, MinimizedWindowStaysWithoutRestore) {
    HWND wnd = CreateWindowExW(0, L"STATIC", L"fg", WS_OVERLAPPEDWINDOW, 10, 10, 200, 100, nullptr,
                               nullptr, nullptr, nullptr);
    ASSERT_TRUE(wnd);
    ShowWindow(wnd, SW_SHOWMINNOACTIVE);
    ASSERT_TRUE(IsIconic(wnd));
    EXPECT_FALSE(ForceForegroundWindow(wnd, false));
    EXPECT_TRUE(IsIconic(wnd));
    ForceForegroundWindow(wnd, true);
    EXPECT_FALSE(IsIconic(wnd));
    DestroyWindow(wnd);
}

TEST(TaskbarStyles, HiddenWindowBecomesToolWindowAndBack) {
    HWND wnd = CreateWindowExW(WS_EX_APPWINDOW, L"STATIC", L"tb", WS_POPUP, 0, 0, 10, 10, nullptr,
                               nullptr, nullptr, nullptr);
    ASSERT_TRUE(wnd);
    HideFromTaskbar(wnd);
    LONG_PTR ex = GetWindowLongPtrW(wnd, GWL_EXSTYLE);
    EXPECT_FALSE(ex & WS_EX_APPWINDOW);
    EXPECT_TRUE(ex & WS_EX_TOOLWINDOW);
    ShowInTaskbar(wnd);
    ex = GetWindowLongPtrW(wnd, GWL_EXSTYLE);
    EXPECT_TRUE(ex & WS_EX_APPWINDOW);
    EXPECT_FALSE(ex & WS_EX_TOOLWINDOW);
    DestroyWindow(wnd);
}

} // namespace
