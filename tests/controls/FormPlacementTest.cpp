// Forms centred on the monitor, sized to the work area, and the scale of a form that runs at
// another resolution.
#include "classlib/Application.h"
#include "classlib/ExtCtrls.h"
#include "classlib/Timer.h"
#include "controls/FormPlacement.h"
#include "support/PretendWorkArea.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace {

TEST(FormPlacement, CentredOnTheWholeMonitor) {
    TForm form(nullptr);
    form.SetBounds(7, 9, 400, 301);
    form.FinishLoad();
    CenterFormOnMonitor(&form);
    EXPECT_EQ(form.Left(), (GetSystemMetrics(SM_CXSCREEN) - 400) / 2);
    EXPECT_EQ(form.Top(), (GetSystemMetrics(SM_CYSCREEN) - 301) / 2);
    TForm other(nullptr);
    other.SetBounds(0, 0, 100, 100);
    CenterFormOnMonitorOf(&other, &form);
    EXPECT_EQ(other.Left(), (GetSystemMetrics(SM_CXSCREEN) - 100) / 2);
}

// A window sized to the screen lies in the work area whole, frame included, whatever its shape
// and the work area: the side that keeps the proportion shrinks both where it would pass its
// share (a dialog of 560 x 440 at 150 % is 840 x 660, and three quarters of a 1920-pixel width
// would make it taller than 1080). A taskbar takes part of the monitor. (The areas lie within
// the test desktop's screen, which no window outgrows.)
TEST(FormPlacement, AWindowSizedToTheScreenLiesInTheWorkArea) {
    const RECT areas[] = {{0, 0, 1024, 576}, {0, 0, 1024, 768}, {120, 40, 920, 640}};
    const SIZE sizes[] = {{576, 478}, {700, 680}, {1000, 760}, {316, 738}, {916, 238}};
    for (const RECT &area : areas) {
        TPretendWorkArea pretend(area);
        const int areaWidth = area.right - area.left, areaHeight = area.bottom - area.top;
        for (const SIZE &size : sizes)
            for (const int percent : {75, 100}) {
                SCOPED_TRACE(testing::Message() << areaWidth << "x" << areaHeight << ", " << size.cx
                                                << "x" << size.cy << ", " << percent);
                TForm form(nullptr);
                form.SetBounds(0, 0, size.cx, size.cy);
                form.FinishLoad();
                form.HandleNeeded();
                if (percent == 100)
                    StretchFormToWorkArea(&form);
                else
                    SizeFormToWorkArea(&form, percent);
                RECT window;
                GetWindowRect(form.Handle(), &window);
                EXPECT_GE(window.left, area.left);
                EXPECT_GE(window.top, area.top);
                EXPECT_LE(window.right, area.right);
                EXPECT_LE(window.bottom, area.bottom);
                if (percent == 100) {
                    EXPECT_TRUE(EqualRect(&window, &area));
                    continue;
                }
                // The proportion kept, to rounding; one side takes the share, neither more.
                EXPECT_LE(std::abs(form.Width() * size.cy - form.Height() * size.cx),
                          std::max(size.cx, size.cy));
                const int width = MulDiv(areaWidth, percent, 100);
                const int height = MulDiv(areaHeight, percent, 100);
                EXPECT_TRUE(form.Width() == width || form.Height() == height);
                EXPECT_LE(form.Width(), width);
                EXPECT_LE(form.Height(), height);
                // Centred in the work area.
                EXPECT_LE(std::abs((window.left - area.left) - (area.right - window.right)), 1);
                EXPECT_LE(std::abs((window.top - area.top) - (area.bottom - window.bottom)), 1);
            }
    }
}

TEST(FormPlacement, DesignScaleOfTheFormHoldingAComponent) {
    TForm form(nullptr);
    auto *panel = new TPanel(&form, {.Parent = &form});
    auto *button = new TButton(&form, {.Parent = panel});
    auto *timer = new TTimer(button); // not a control: its owner counts
    form.FinishLoad();
    int m = 0, d = 0;
    EXPECT_FALSE(GetFormDesignScale(timer, m, d)); // 96 pixels per inch here
    EXPECT_EQ(m, 1);
    EXPECT_EQ(d, 1);
    form.SetPixelsPerInch(120);
    for (TComponent *c : {static_cast<TComponent *>(&form), static_cast<TComponent *>(button),
                          static_cast<TComponent *>(timer)}) {
        EXPECT_TRUE(GetFormDesignScale(c, m, d));
        EXPECT_EQ(m, 120);
        EXPECT_EQ(d, 96);
    }
    form.SetScaled(false);
    EXPECT_FALSE(GetFormDesignScale(button, m, d));
    TButton alone(nullptr);
    EXPECT_FALSE(GetFormDesignScale(&alone, m, d));
}

} // namespace
