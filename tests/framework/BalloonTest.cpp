// The program's own balloon tips: the layout at the screen's edges and sides, and the window
// that shows it beside a control.
#include "classlib/Application.h"
#include "classlib/StdCtrls.h"
#include "framework/BalloonHint.h"
#include "framework/BalloonLayout.h"
#include "framework/BalloonWindow.h"
#include "support/DesktopScreenshot.h"
#include "support/PretendResolution.h"
#include "support/WindowsTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(BalloonLayout, HalvesOfOddLengthsGoToTheEvenNeighbour) {
    const int cases[][2] = {{1024, 512}, {1023, 512}, {1021, 510}, {3, 2}, {1, 0}, {0, 0}};
    for (const auto &c : cases)
        EXPECT_EQ(HalfRoundedToEven(c[0]), c[1]) << c[0];
}

TEST(BalloonLayout, ContentIsAtLeastTheMinimumWidth) {
    const TBalloonMetrics at96 = BalloonMetrics(96);
    struct TCase {
        SIZE Title, Text;
        RECT Content;
    } cases[] = {
        {{30, 13}, {25, 13}, {0, 0, 120, 13}},   // a short title still gives 120
        {{200, 13}, {180, 52}, {0, 0, 200, 52}}, // the title's width, the text's height
        {{40, 13}, {150, 26}, {0, 0, 150, 26}},  // a word wider than the wrap width
        {{0, 0}, {0, 0}, {0, 0, 120, 0}},
    };
    for (const TCase &c : cases) {
        RECT r = BalloonContent(c.Title, c.Text, at96);
        EXPECT_TRUE(EqualRect(&r, &c.Content)) << r.right << "x" << r.bottom;
    }
    EXPECT_EQ(BalloonWrapWidth(30, at96), 120);
    EXPECT_EQ(BalloonWrapWidth(121, at96), 121);
    // the smallest balloon is 120 + 44 wide
    TBalloonPlacement p = LayoutBalloon(BalloonContent({10, 13}, {10, 13}, at96), {300, 400, 420},
                                        0, 0, false, {0, 0, 1024, 740}, at96);
    EXPECT_EQ(p.Bounds.right - p.Bounds.left, 164);
}

// Every size of the balloon is designed at 96 pixels per inch: at another resolution the
// smallest balloon, its stem, and the places of its icon, title and text are in proportion.
TEST(BalloonLayout, SizesFollowTheResolution) {
    struct TCase {
        int PixelsPerInch;
        SIZE Window; // the smallest balloon, a line of text 13 pixels at 96 high
        int Stem;
        RECT Icon, Title; // above its anchor
        int TextLeft, TextTop;
    } cases[] = {
        {96, {164, 60}, 16, {10, 5, 26, 21}, {34, 5, 154, 18}, 22, 23},
        {120, {206, 75}, 20, {13, 6, 33, 26}, {43, 6, 193, 22}, 28, 29},
        {144, {246, 91}, 24, {15, 8, 39, 32}, {51, 8, 231, 28}, 33, 35},
        {192, {328, 120}, 32, {20, 10, 52, 42}, {68, 10, 308, 36}, 44, 46},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.PixelsPerInch);
        const TBalloonMetrics m = BalloonMetrics(c.PixelsPerInch);
        const int line = MulDiv(13, c.PixelsPerInch, 96);
        const RECT content = BalloonContent({10, line}, {10, line}, m);
        const TBalloonPlacement p =
            LayoutBalloon(content, {300, 400, 420}, 0, 0, false, {0, 0, 1024, 740}, m);
        EXPECT_EQ(p.Bounds.right - p.Bounds.left, c.Window.cx);
        EXPECT_EQ(p.Bounds.bottom - p.Bounds.top, c.Window.cy);
        EXPECT_EQ(p.Stem[1].x - p.Stem[0].x, c.Stem);
        EXPECT_EQ(p.Stem[2].y - p.Stem[0].y, c.Stem);
        const TBalloonPaintRects r = BalloonPaintRects(content, {10, line}, {10, line}, p, m);
        EXPECT_TRUE(EqualRect(&r.Icon, &c.Icon))
            << r.Icon.left << "," << r.Icon.top << "," << r.Icon.right << "," << r.Icon.bottom;
        EXPECT_TRUE(EqualRect(&r.Title, &c.Title))
            << r.Title.left << "," << r.Title.top << "," << r.Title.right << "," << r.Title.bottom;
        EXPECT_EQ(r.Text.left, c.TextLeft);
        EXPECT_EQ(r.Text.top, c.TextTop);
        // the text's line ends inside the body, clear of its bottom margin
        EXPECT_LE(r.Text.bottom + m.BottomMargin, p.Body.bottom);
    }
}

TEST(BalloonLayout, StaysInsideTheWorkAreaAndPointsAtTheAnchor) {
    const RECT content{0, 0, 120, 30}; // a window of 164 x 77
    const TBalloonMetrics at96 = BalloonMetrics(96);
    const RECT screen{0, 0, 1024, 740};
    struct TCase {
        const char *What;
        TBalloonAnchor Anchor;
        int OffsetX, OffsetY;
        bool ShowAtBottom;
        RECT Work;
        RECT Bounds;
        bool Below;
        POINT Tip;
    } cases[] = {
        {"above, stem left",
         {100, 400, 420},
         0,
         0,
         false,
         screen,
         {84, 323, 248, 400},
         false,
         {16, 77}},
        {"near the top: below",
         {100, 30, 50},
         0,
         0,
         false,
         screen,
         {84, 50, 248, 127},
         true,
         {16, 0}},
        {"offsets move it",
         {100, 400, 420},
         10,
         5,
         false,
         screen,
         {94, 328, 258, 405},
         false,
         {16, 77}},
        {"below whenever it fits",
         {100, 400, 420},
         0,
         0,
         true,
         screen,
         {84, 420, 248, 497},
         true,
         {16, 0}},
        {"not below at the bottom",
         {100, 680, 700},
         0,
         0,
         true,
         screen,
         {84, 603, 248, 680},
         false,
         {16, 77}},
        {"left edge: moved in",
         {5, 400, 420},
         0,
         0,
         false,
         screen,
         {0, 323, 164, 400},
         false,
         {5, 77}},
        {"right half: stem right",
         {900, 400, 420},
         0,
         0,
         false,
         screen,
         {752, 323, 916, 400},
         false,
         {148, 77}},
        {"right edge: moved in",
         {1020, 400, 420},
         0,
         0,
         false,
         screen,
         {860, 323, 1024, 400},
         false,
         {160, 77}},
        {"half of 1023 is 512",
         {511, 400, 420},
         0,
         0,
         false,
         {0, 0, 1023, 740},
         {495, 323, 659, 400},
         false,
         {16, 77}},
        {"half of 1021 is 510",
         {510, 400, 420},
         0,
         0,
         false,
         {0, 0, 1021, 740},
         {362, 323, 526, 400},
         false,
         {148, 77}},
        {"second monitor's left edge",
         {1030, 400, 420},
         0,
         0,
         false,
         {1024, 0, 2048, 740},
         {1024, 323, 1188, 400},
         false,
         {6, 77}},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.What);
        TBalloonPlacement p =
            LayoutBalloon(content, c.Anchor, c.OffsetX, c.OffsetY, c.ShowAtBottom, c.Work, at96);
        EXPECT_EQ(p.Bounds.left, c.Bounds.left);
        EXPECT_EQ(p.Bounds.top, c.Bounds.top);
        EXPECT_EQ(p.Bounds.right, c.Bounds.right);
        EXPECT_EQ(p.Bounds.bottom, c.Bounds.bottom);
        EXPECT_EQ(p.Below, c.Below);
        EXPECT_EQ(p.Stem[2].x, c.Tip.x);
        EXPECT_EQ(p.Stem[2].y, c.Tip.y);
        // the tip is at the anchor moved by the offsets, the window inside the work area
        EXPECT_EQ(p.Bounds.left + p.Stem[2].x, c.Anchor.X + c.OffsetX);
        EXPECT_EQ(p.Bounds.top + p.Stem[2].y,
                  c.Below ? c.Anchor.Bottom - c.OffsetY : c.Anchor.Top + c.OffsetY);
        EXPECT_GE(p.Bounds.left, c.Work.left);
        EXPECT_LE(p.Bounds.right, c.Work.right);
        // the stem's base sits on the body's edge, 16 pixels wide
        const int edge = c.Below ? p.Body.top : p.Body.bottom - 1;
        EXPECT_EQ(p.Stem[0].y, edge);
        EXPECT_EQ(p.Stem[1].y, edge);
        EXPECT_EQ(p.Stem[1].x - p.Stem[0].x, 16);
    }
}

// A dialog with a control that balloons point at.
struct TBalloonFixture {
    TBalloonFixture() {
        Form->SetCaption(L"Synchronization");
        Form->SetBounds(300, 150, 360, 200);
        Button->SetParent(Form.get());
        Button->SetCaption(L"&Synchronize");
        Button->SetBounds(20, 20, 120, 28);
        Form->FinishLoad();
        Form->Show();
        Balloon.SetTargetWindow(Button->Handle());
        Balloon.SetTitle(L"No server answered");
        Balloon.SetText(L"Check the list of time servers and the connection to the network.");
    }
    std::unique_ptr<TForm> Form = std::make_unique<TForm>(nullptr);
    TButton *Button = new TButton(Form.get());
    TBalloon Balloon{nullptr};
};

// Tells when a component is freed.
class TFreeWatch : public TComponent {
public:
    explicit TFreeWatch(TComponent *watched) : TComponent(nullptr) { FreeNotification(watched); }
    bool Freed = false;

protected:
    void Notification(TComponent *c, TOperation op) override {
        TComponent::Notification(c, op);
        if (op == opRemove && c) Freed = true;
    }
};

TEST(Balloon, ShowsBesideAControlAndKeepsItsOwnOutline) {
    TBalloonFixture f;
    f.Balloon.SetTimeOut(30);
    f.Balloon.SetOffsetX(10);
    f.Balloon.SetOffsetY(5);
    f.Balloon.Show(false);
    TBalloonWindow *w = f.Balloon.BalloonWindow();
    ASSERT_NE(w, nullptr);
    HWND h = w->Handle();
    EXPECT_TRUE(IsWindowVisible(h));
    // no owner and a tool window: never a taskbar button
    EXPECT_EQ(GetWindow(h, GW_OWNER), nullptr);
    const LONG_PTR ex = GetWindowLongPtrW(h, GWL_EXSTYLE);
    EXPECT_TRUE(ex & WS_EX_TOOLWINDOW);
    EXPECT_TRUE(ex & WS_EX_TOPMOST);
    EXPECT_FALSE(ex & WS_EX_APPWINDOW);
    // above the button, the stem's tip at its left edge moved by the offsets
    RECT button, balloon;
    GetWindowRect(f.Button->Handle(), &button);
    GetWindowRect(h, &balloon);
    EXPECT_FALSE(w->Placement().Below);
    EXPECT_EQ(balloon.left + w->Placement().Stem[2].x, button.left + 10);
    EXPECT_EQ(balloon.bottom, button.top + 5);
    // the window's shape and the painted outline are two regions of the same shape
    TRegionHandle shape(CreateRectRgn(0, 0, 0, 0));
    ASSERT_NE(GetWindowRgn(h, shape.Get()), ERROR);
    ASSERT_NE(w->OutlineRegion(), nullptr);
    EXPECT_TRUE(EqualRgn(shape.Get(), w->OutlineRegion()));
    HoldForScreenshot();
    SaveDesktopScreenshot(L"balloon-beside-control");
    // hiding drops the copy; the window keeps the shape the system owns
    w->Hide();
    EXPECT_EQ(w->OutlineRegion(), nullptr);
    EXPECT_NE(GetWindowRgn(h, shape.Get()), ERROR);
}

TEST(Balloon, ClickTimeOutAndModalDialogs) {
    TBalloonFixture f;
    f.Balloon.SetTimeOut(1);
    f.Balloon.Show(false);
    HWND h = f.Balloon.BalloonWindow()->Handle();
    // a modal dialog disables the program's windows; the balloon enables itself again
    EnableWindow(h, FALSE);
    EXPECT_TRUE(IsWindowEnabled(h));
    EXPECT_TRUE(PumpUntil([&] { return !IsWindowVisible(h); }, 3000)) << "time-out";
    f.Balloon.SetTimeOut(30);
    f.Balloon.Show(true);
    h = f.Balloon.BalloonWindow()->Handle();
    ASSERT_TRUE(IsWindowVisible(h));
    PostMessageW(h, WM_RBUTTONUP, 0, MAKELPARAM(40, 40));
    EXPECT_TRUE(PumpUntil([&] { return !IsWindowVisible(h); })) << "click";
}

TEST(Balloon, ASecondShowingReplacesTheFirst) {
    TBalloonFixture f;
    f.Balloon.Show(false);
    TBalloonWindow *first = f.Balloon.BalloonWindow();
    TFreeWatch watch(first);
    const HWND firstHandle = first->Handle();
    f.Balloon.SetTitle(L"Second");
    f.Balloon.Show(false);
    EXPECT_NE(f.Balloon.BalloonWindow(), first);
    EXPECT_FALSE(IsWindowVisible(firstHandle));
    EXPECT_TRUE(PumpUntil([&] { return watch.Freed; }));
    EXPECT_FALSE(IsWindow(firstHandle));
    // without a window to point at nothing shows
    f.Balloon.SetTargetWindow(nullptr);
    f.Balloon.Show(false);
    EXPECT_EQ(f.Balloon.BalloonWindow(), nullptr);
}

TEST(Balloon, ShortTitleAtTheScreensTopLeftCorner) {
    TBalloonFixture f;
    f.Form->SetBounds(0, 0, 300, 120);
    f.Button->SetBounds(0, 0, 80, 24);
    f.Balloon.SetTitle(L"Hi");
    f.Balloon.SetText(L"Short");
    f.Balloon.SetIconKind(mtInformation);
    f.Balloon.SetTimeOut(30);
    f.Balloon.Show(false);
    TBalloonWindow *w = f.Balloon.BalloonWindow();
    RECT r;
    GetWindowRect(w->Handle(), &r);
    EXPECT_TRUE(w->Placement().Below);
    EXPECT_GE(r.left, 0);
    EXPECT_GE(r.right - r.left, 164);
    HoldForScreenshot();
    SaveDesktopScreenshot(L"balloon-top-left");
}

// A balloon shown at 120, 144 or 192 pixels per inch is its 96-pixel self in proportion: its
// font, margins and stem scale with the resolution, and its icon sits in its scaled slot, clear
// of the title.
TEST(Balloon, GrowsWithTheResolution) {
    struct TShown {
        SIZE Window;
        int FontHeight;
        TBalloonPaintRects Rects;
    };
    const auto show = [](int pixelsPerInch) {
        TPretendResolution pretend(pixelsPerInch);
        TBalloonFixture f;
        f.Balloon.SetTimeOut(30);
        f.Balloon.Show(false);
        TBalloonWindow *w = f.Balloon.BalloonWindow();
        RECT r;
        GetWindowRect(w->Handle(), &r);
        return TShown{{r.right - r.left, r.bottom - r.top}, w->Font().Height(), w->PaintRects()};
    };
    const TShown at96 = show(96);
    for (int ppi : {120, 144, 192}) {
        SCOPED_TRACE(ppi);
        const TShown shown = show(ppi);
        // Text does not grow exactly in proportion: a few per cent either way.
        EXPECT_NEAR(shown.Window.cx, MulDiv(at96.Window.cx, ppi, 96),
                    at96.Window.cx * ppi / 96 / 20);
        EXPECT_NEAR(shown.Window.cy, MulDiv(at96.Window.cy, ppi, 96),
                    at96.Window.cy * ppi / 96 / 10);
        EXPECT_EQ(shown.FontHeight, MulDiv(at96.FontHeight, ppi, 96));
        const RECT &icon = shown.Rects.Icon;
        EXPECT_EQ(icon.left, MulDiv(at96.Rects.Icon.left, ppi, 96));
        EXPECT_EQ(icon.right - icon.left, MulDiv(16, ppi, 96));
        EXPECT_LT(icon.right, shown.Rects.Title.left);
        EXPECT_LE(shown.Rects.Title.bottom, shown.Rects.Text.top);
    }
}

} // namespace
