// A form's place and size in the settings: the position component restores and stores them,
// a form closed minimized or maximized keeps its normal place, stored places off the screen
// come back on it, sizes come back exactly and at the resolution that reads them, the initial
// size shares, and the stored page of a page control.
#include "classlib/Application.h"
#include "classlib/SysUtils.h"
#include "controls/AppIniFormPos.h"
#include "controls/FormSettings.h"
#include "foundation/AppIni.h"
#include "foundation/WindowUtils.h"
#include "support/PretendResolution.h"
#include "support/SettingsKey.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <memory>

namespace {

// A fresh key below HKCU\Software\OrvixTests for the test process, removed at the end.
class FormSettings : public testing::Test {
protected:
    TTestSettingsKey FKey{L"FormSettings"};
};

class TServerForm : public TForm {
public:
    explicit TServerForm(const std::function<void(TServerForm &)> &setup = nullptr)
        : TForm(nullptr) {
        SetName(L"ServerForm");
        SetBounds(0, 0, 400, 300);
        Pos = new TAppIniFormPos(this);
        if (setup) setup(*this);
        FinishLoad();
    }
    TAppIniFormPos *Pos;
};

// The work area of the one monitor, enlarged by the sizing frame: where fitted forms may lie.
RECT FitArea() {
    RECT area;
    GetDesktopWorkArea(true, area);
    return area;
}

bool Inside(const RECT &r, const RECT &area) {
    return r.left >= area.left && r.top >= area.top && r.right <= area.right &&
           r.bottom <= area.bottom;
}

TEST_F(FormSettings, BoundsRoundTripThroughTheSettings) {
    {
        TServerForm form;
        // Nothing stored: centred on the monitor.
        RECT screen{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
        EXPECT_EQ(form.Left(), (screen.right - 400) / 2);
        EXPECT_EQ(form.Top(), (screen.bottom - 300) / 2);
        form.Show();
        form.SetBounds(100, 120, 410, 310);
    }
    EXPECT_EQ(AppIni->ReadInteger(L"View state", L"ServerForm.Left", 0), 100);
    EXPECT_EQ(AppIni->ReadInteger(L"View state", L"ServerForm.Top", 0), 120);
    EXPECT_EQ(AppIni->ReadInteger(L"View state", L"ServerForm.Width", 0), 410);
    EXPECT_EQ(AppIni->ReadInteger(L"View state", L"ServerForm.Height", 0), 310);
    TServerForm again;
    const RECT expected{100, 120, 510, 430}, bounds = again.BoundsRect();
    EXPECT_TRUE(EqualRect(&bounds, &expected));
}

// A form closed minimized (also hidden in the tray afterwards) or maximized comes back where
// and as large as it was before; a centred form first shows at its stored place too.
TEST_F(FormSettings, FormClosedMinimizedOrMaximizedComesBackAtItsNormalPlace) {
    struct {
        const char *Name;
        int Show;
        bool HideAfter;
    } cases[] = {
        {"minimized", SW_MINIMIZE, false},
        {"minimized, then hidden", SW_MINIMIZE, true},
        {"maximized", SW_MAXIMIZE, false},
    };
    for (auto &c : cases) {
        {
            TServerForm form;
            form.Show();
            form.SetBounds(100, 120, 410, 310);
            ShowWindow(form.Handle(), c.Show);
            Application->ProcessMessages();
            ASSERT_TRUE(c.Show == SW_MINIMIZE ? IsIconic(form.Handle()) : IsZoomed(form.Handle()))
                << c.Name;
            ASSERT_NE(form.Width(), 410) << c.Name; // the window's own size is another now
            if (c.HideAfter) form.Hide();
        }
        EXPECT_EQ(AppIni->ReadInteger(L"View state", L"ServerForm.Left", 0), 100) << c.Name;
        EXPECT_EQ(AppIni->ReadInteger(L"View state", L"ServerForm.Top", 0), 120) << c.Name;
        EXPECT_EQ(AppIni->ReadInteger(L"View state", L"ServerForm.Width", 0), 410) << c.Name;
        EXPECT_EQ(AppIni->ReadInteger(L"View state", L"ServerForm.Height", 0), 310) << c.Name;
        TServerForm again([](TServerForm &f) { f.SetPosition(poScreenCenter); });
        again.Show();
        const RECT expected{100, 120, 510, 430}, bounds = again.BoundsRect();
        EXPECT_TRUE(EqualRect(&bounds, &expected)) << c.Name;
        RECT window;
        GetWindowRect(again.Handle(), &window);
        EXPECT_TRUE(EqualRect(&window, &expected)) << c.Name;
        again.Pos->SetStorePosition(false); // the next case stores its own
        AppIni->EraseSection(L"View state");
    }
}

// Earlier versions stored the minimized place and size; such a form opens centred at its own
// size, and a screen-centred form keeps being centred when it shows.
TEST_F(FormSettings, StoredMinimizedPlaceCountsAsNone) {
    AppIni->WriteInteger(L"View state", L"ServerForm.Left", -32000);
    AppIni->WriteInteger(L"View state", L"ServerForm.Top", -32000);
    AppIni->WriteInteger(L"View state", L"ServerForm.Width", 160);
    AppIni->WriteInteger(L"View state", L"ServerForm.Height", 28);
    TServerForm form([](TServerForm &f) { f.SetPosition(poScreenCenter); });
    EXPECT_EQ(form.Width(), 400);
    EXPECT_EQ(form.Height(), 300);
    EXPECT_EQ(form.Position(), poScreenCenter);
    form.Show();
    const RECT area = Screen->WorkAreaRect();
    EXPECT_EQ(form.Left(), area.left + (area.right - area.left - 400) / 2);
    form.Pos->SetStorePosition(false);
}

TEST_F(FormSettings, StoredPlaceOffTheScreenComesBackOnIt) {
    struct {
        int Left, Top, Width, Height;
    } cases[] = {
        {5000, 100, 400, 300}, // a monitor no longer there
        {-3000, -3000, 400, 300},
        {100, 100, 5000, 4000},           // larger than the work area: shrinks to it
        {INT_MAX, INT_MIN, INT_MAX, 300}, // damaged values
        {100, 100, -50, -50},
    };
    for (auto &c : cases) {
        AppIni->WriteInteger(L"View state", L"ServerForm.Left", c.Left);
        AppIni->WriteInteger(L"View state", L"ServerForm.Top", c.Top);
        AppIni->WriteInteger(L"View state", L"ServerForm.Width", c.Width);
        AppIni->WriteInteger(L"View state", L"ServerForm.Height", c.Height);
        TServerForm form([](TServerForm &f) { f.Pos->SetStoreSize(true); });
        const RECT bounds = form.BoundsRect();
        EXPECT_TRUE(Inside(bounds, FitArea())) << c.Left << " " << c.Width;
        EXPECT_TRUE(MonitorFromRect(&bounds, MONITOR_DEFAULTTONULL)) << c.Left;
        form.Pos->SetStorePosition(false); // leave the stored values for the next case alone
        form.Pos->SetStoreSize(false);
    }
}

TEST_F(FormSettings, StoredSizeComesBackExactlyAroundTheCentre) {
    struct {
        int Width, Height, Left, Top;
    } cases[] = {
        {410, 310, 95, 95},   // grows by 10: 5 each side
        {405, 301, 98, 100},  // odd: the extra pixel goes right and down
        {391, 290, 104, 105}, // shrinks: 4 on the left, 5 on the right
    };
    for (auto &c : cases) {
        AppIni->WriteInteger(L"View state", L"ServerForm.Width", c.Width);
        AppIni->WriteInteger(L"View state", L"ServerForm.Height", c.Height);
        TServerForm form([](TServerForm &f) {
            f.Pos->SetStorePosition(false);
            f.Pos->SetCenterForm(false);
            f.Pos->SetStoreSize(false); // restored by hand below
        });
        form.SetBounds(100, 100, 400, 300);
        LoadFormSize(&form, L"View state", true);
        EXPECT_EQ(form.Width(), c.Width);
        EXPECT_EQ(form.Height(), c.Height);
        EXPECT_EQ(form.Left(), c.Left) << c.Width;
        EXPECT_EQ(form.Top(), c.Top) << c.Height;
    }
}

// A size is pixels of the resolution it was stored at: stored at 96 pixels per inch it comes back
// half as large again at 144, and the reverse; a store from before the resolution was noted is at
// 96. Both ways of reading it, with the place and without.
TEST_F(FormSettings, StoredSizeFollowsTheResolution) {
    struct {
        const char *Name;
        int Stored, Read; // pixels per inch; 0: none noted
        SIZE Size, Expected;
    } cases[] = {
        {"96, read at 144", 96, 144, {400, 300}, {600, 450}},
        {"144, read at 96", 144, 96, {600, 450}, {400, 300}},
        {"none noted, read at 144", 0, 144, {400, 300}, {600, 450}},
        {"120, read at 120", 120, 120, {500, 375}, {500, 375}},
    };
    TServerForm form([](TServerForm &f) { f.Pos->SetStoreSize(false); });
    for (const auto &c : cases) {
        {
            TPretendResolution stored(c.Stored ? c.Stored : 96);
            form.SetBounds(50, 60, c.Size.cx, c.Size.cy);
            SaveFormBounds(&form, L"View state");
        }
        EXPECT_EQ(AppIni->ReadInteger(L"View state", L"ServerForm.PixelsPerInch", 0),
                  c.Stored ? c.Stored : 96)
            << c.Name;
        if (!c.Stored) AppIni->DeleteKey(L"View state", L"ServerForm.PixelsPerInch");
        TPretendResolution read(c.Read);
        form.SetBounds(50, 60, 100, 100);
        LoadFormSize(&form, L"View state", false);
        EXPECT_EQ(form.Width(), c.Expected.cx) << c.Name;
        EXPECT_EQ(form.Height(), c.Expected.cy) << c.Name;
        form.SetBounds(50, 60, 100, 100);
        LoadFormBounds(&form, L"View state", true, L"", false);
        const RECT expected{50, 60, 50 + c.Expected.cx, 60 + c.Expected.cy};
        const RECT bounds = form.BoundsRect();
        EXPECT_TRUE(EqualRect(&bounds, &expected)) << c.Name << ": the place stays as stored";
    }
}

TEST_F(FormSettings, InitialSizeIsAShareOfTheWorkArea) {
    // The whole window, frame included, within it.
    RECT area;
    GetDesktopWorkArea(false, area);
    const int areaWidth = area.right - area.left, areaHeight = area.bottom - area.top;
    struct {
        int InitSize, Width, Height, MaxWidth, ExpectedWidth, ExpectedHeight;
    } cases[] = {
        {-5, 400, 300, 0, 400, 300},               // as 0: centred only
        {150, 400, 300, 0, areaWidth, areaHeight}, // as 100: the whole area
        {75, 400, 200, 0, MulDiv(areaWidth, 75, 100), MulDiv(200, MulDiv(areaWidth, 75, 100), 400)},
        {75, 200, 400, 0, MulDiv(200, MulDiv(areaHeight, 75, 100), 400),
         MulDiv(areaHeight, 75, 100)},
        {75, 400, 200, 500, 500, MulDiv(200, MulDiv(areaWidth, 75, 100), 400)},
    };
    for (auto &c : cases) {
        TServerForm form([&](TServerForm &f) {
            f.SetBounds(0, 0, c.Width, c.Height);
            f.Constraints().SetMaxWidth(c.MaxWidth);
            f.Pos->SetInitSize(c.InitSize);
        });
        EXPECT_EQ(form.Width(), c.ExpectedWidth) << c.InitSize;
        EXPECT_EQ(form.Height(), c.ExpectedHeight) << c.InitSize;
        if (c.InitSize != 150) {
            // Centred on the whole monitor.
            EXPECT_EQ(form.Left(), (GetSystemMetrics(SM_CXSCREEN) - form.Width()) / 2);
        }
        form.Pos->SetStorePosition(false);
        form.Pos->SetStoreSize(false);
    }
}

TEST_F(FormSettings, FailedSavingIsReportedAndTheFormStillGoes) {
    class TFailingPos : public TAppIniFormPos {
    public:
        using TAppIniFormPos::TAppIniFormPos;
        void SaveState() override { throw Exception(L"cannot save"); }
    };
    int reported = 0, created = 0, destroyed = 0;
    Application->OnException = [&](TObject *, const std::exception &) { ++reported; };
    {
        auto form = std::make_unique<TForm>(nullptr);
        new TFailingPos(form.get());
        form->OnCreate = [&](TObject *) { ++created; };
        form->OnDestroy = [&](TObject *) { ++destroyed; };
        form->FinishLoad();
        // The form has its own handler back once created.
        ASSERT_TRUE(form->OnCreate);
        form->OnCreate(form.get());
    }
    Application->OnException = nullptr;
    EXPECT_EQ(created, 2);
    EXPECT_EQ(reported, 1);
    EXPECT_EQ(destroyed, 1);
}

TEST_F(FormSettings, PositionComponentFreedFirstGivesTheFormItsHandlerBack) {
    int destroyed = 0;
    {
        TServerForm form([&](TServerForm &f) { f.OnDestroy = [&](TObject *) { ++destroyed; }; });
        delete form.Pos;
    }
    EXPECT_EQ(destroyed, 1);
    EXPECT_FALSE(AppIni->ValueExists(L"View state", L"ServerForm.Left"));
}

TEST_F(FormSettings, StoredPageIsActivatedOnlyWhenItsTabShows) {
    TForm form(nullptr);
    auto *pages = new TPageControl(&form, {.Parent = &form, .Name = L"Pages"});
    for (int i = 0; i < 3; ++i)
        new TTabSheet(&form, {.PageControl = pages, .Caption = L"Page"});
    form.FinishLoad();
    pages->SetActivePageIndex(2);
    SavePageControlPage(pages);
    EXPECT_EQ(AppIni->ReadInteger(L"Last", L"Pages", -1), 2);
    pages->SetActivePageIndex(0);
    LoadPageControlPage(pages);
    EXPECT_EQ(pages->ActivePageIndex(), 2);
    pages->SetActivePageIndex(0);
    pages->Pages(2)->SetTabVisible(false);
    LoadPageControlPage(pages);
    EXPECT_EQ(pages->ActivePageIndex(), 0);
    AppIni->WriteInteger(L"Last", L"Pages", 9);
    LoadPageControlPage(pages);
    EXPECT_EQ(pages->ActivePageIndex(), 0);
    LoadPageControlPage(pages, 1, L"Elsewhere", L"Pages"); // nothing stored: the default
    EXPECT_EQ(pages->ActivePageIndex(), 1);
}

} // namespace
