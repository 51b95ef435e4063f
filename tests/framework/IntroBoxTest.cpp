// The splash window: shown at once with its texts, fitted once, and gone with or without the
// caption animation.
#include "classlib/Application.h"
#include "classlib/ExtCtrls.h"
#include "classlib/Handles.h"
#include "classlib/StdCtrls.h"
#include "controls/URLLabel.h"
#include "OptionsTestSupport.h"
#include "foundation/Localizer.h"
#include "framework/IntroBox.h"
#include "support/PretendResolution.h"
#include "support/Screenshot.h"

#include <gtest/gtest.h>

#include <algorithm>

TEST(SplashWindow, ShowsAtOnceAndGoesWithItsWindow) {
    HideSplashWindow(false, nullptr); // none yet: nothing
    ShowSplashWindow(false);
    TIntroForm *splash = SplashWindow();
    ASSERT_NE(splash, nullptr);
    HWND window = splash->Handle();
    EXPECT_TRUE(IsWindowVisible(window));
    EXPECT_FALSE(GetWindowLongW(window, GWL_STYLE) & WS_CAPTION);
    EXPECT_EQ(splash->ClientWidth(), 555);
    EXPECT_EQ(splash->ClientHeight(), 324);
    EXPECT_EQ(splash->Label1->Caption(), L"Orvix 1.0 - Loading...");
    EXPECT_EQ(splash->MainURL->Caption(), L"Copyright \u00A9 2019-2026 Pelmora Software");
    EXPECT_EQ(splash->Image1->Picture().Width(), 32);
    EXPECT_EQ(splash->Background().Width(), 18);
    EXPECT_EQ(splash->Background().Height(), 284);
    RedrawWindow(window, nullptr, nullptr,
                 RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    SaveWindowScreenshot(window, L"splash");
    ShowSplashWindow(false); // one splash at a time
    EXPECT_EQ(SplashWindow(), splash);
    HideSplashWindow(false, nullptr);
    EXPECT_EQ(SplashWindow(), nullptr);
    EXPECT_FALSE(IsWindow(window));
}

// The start-up hides a splash made for a hidden start without asking again: the flag given at
// creation decides; an explicit request adds a target. Under Wine there is no notification
// area to fly to, and the caption animation draws nothing to look at: the window must go all
// the same.
TEST(SplashWindow, AnimatedHidingStillFreesTheWindow) {
    TForm target(nullptr);
    target.FinishLoad();
    target.Show();
    for (bool explicitTarget : {false, true}) {
        ShowSplashWindow(true);
        HWND window = SplashWindow()->Handle();
        HideSplashWindow(explicitTarget, explicitTarget ? target.Handle() : nullptr);
        EXPECT_EQ(SplashWindow(), nullptr);
        EXPECT_FALSE(IsWindow(window));
    }
}

// Two points off the name and two pixels (at 96 pixels per inch) off the notice's place.
TEST(SplashWindow, LongNameLosesTwoPointsOnce) {
    for (int ppi : {96, 144}) {
        SCOPED_TRACE(ppi);
        TPretendResolution pretend(ppi);
        TIntroForm form(nullptr);
        form.FinishLoad();
        ASSERT_EQ(form.PixelsPerInch(), ppi);
        const int points = form.Label1->Font().Size(ppi), notice = form.MainURL->Top();
        form.Label1->SetCaption(std::wstring(80, L'W'));
        form.FitProgramName();
        EXPECT_EQ(form.Label1->Font().Size(ppi), points - 2);
        EXPECT_EQ(form.MainURL->Top(), notice - MulDiv(2, ppi, 96));
        form.FitProgramName(); // once only, even while the name is still too wide
        EXPECT_EQ(form.Label1->Font().Size(ppi), points - 2);
        EXPECT_EQ(form.MainURL->Top(), notice - MulDiv(2, ppi, 96));
    }
}

// The background's tile is designed at 96 pixels per inch: its gradient runs from the top down
// into the bottom band, where it starts again. At other resolutions it is drawn in proportion,
// so the step where it starts again stays behind that band and never cuts across the middle.
TEST(SplashWindow, TheBackgroundStepStaysBehindTheBottomBand) {
    for (int ppi : {96, 120, 144, 192}) {
        SCOPED_TRACE(ppi);
        TPretendResolution pretend(ppi);
        TIntroForm form(nullptr);
        form.FinishLoad();
        form.HandleNeeded();
        TGraphic *tile = form.BackgroundTile();
        ASSERT_NE(tile, nullptr);
        EXPECT_EQ(tile->Height(), MulDiv(284, ppi, 96));
        EXPECT_EQ(tile->Width(), MulDiv(18, ppi, 96));
        // What the window erases its background with, down to the bottom band: every row at
        // most as light as the one above.
        const RECT client = form.ClientRect();
        TMemoryDC dc(CreateCompatibleDC(nullptr));
        TScreenDC screen;
        TBitmapHandle bitmap(CreateCompatibleBitmap(screen.Get(), client.right, client.bottom));
        HGDIOBJ old = SelectObject(dc.Get(), bitmap.Get());
        SendMessageW(form.Handle(), WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc.Get()), 0);
        const int x = client.right / 2, bottom = form.Panel2->Top();
        int rise = 0;
        for (int y = 1; y < bottom; ++y)
            rise = std::max<int>(rise, GetGValue(GetPixel(dc.Get(), x, y)) -
                                           GetGValue(GetPixel(dc.Get(), x, y - 1)));
        SelectObject(dc.Get(), old);
        EXPECT_LE(rise, 0) << "the background starts again above the bottom band";
    }
}

// The text added while loading and the maker's notice are language constants: a translator
// reaches them, and the notice keeps the years of the version resource.
TEST(SplashWindow, ItsTextsFollowTheProgramLanguage) {
    TTestLanguageFile russian(L"IntroRu", "[IntroForm]\nLoading=\"%s \xE2\x80\x94 загрузка...\"\n"
                                          "[Maker]\nNotice=\"Авторское право © %s Pelmora\"\n");
    TGlobalLocalizer global(nullptr);
    global.SetActiveLanguage(russian.Name());
    ShowSplashWindow(false);
    ASSERT_NE(SplashWindow(), nullptr);
    EXPECT_EQ(SplashWindow()->Label1->Caption(), L"Orvix 1.0 \u2014 загрузка...");
    EXPECT_EQ(SplashWindow()->MainURL->Caption(), L"Авторское право \u00A9 2019-2026 Pelmora");
    HideSplashWindow(false, nullptr);
}
