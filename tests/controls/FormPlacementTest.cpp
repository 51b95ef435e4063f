// Forms centred on the monitor, and the scale of a form that runs at another resolution.
#include "classlib/Application.h"
#include "classlib/ExtCtrls.h"
#include "classlib/Timer.h"
#include "controls/FormPlacement.h"

#include <gtest/gtest.h>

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
