// The scale check's records and rules (tests/support/ScaleRecord): what a 96-DPI picture run
// keeps of a window, how the same window at another DPI is matched and judged.
#include "support/ScaleRecord.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {

TWindowScale Window96() {
    TWindowScale window;
    window.Width = 400;
    window.Height = 300;
    window.WorkWidth = 1024;
    window.WorkHeight = 768;
    window.Controls = {{L"TForm Main", 11, 400, false, false, {}},
                       {L"TForm Main/TLabel lblTitle", 16, 700, false, true, {}},
                       {L"TForm Main/TPanel#1/TRichEdit", 11, 400, true, false, {160, 240}},
                       {L"TForm Main/Static", 0, 0, false, false, {}}};
    return window;
}

// The same window at 144 DPI on a larger screen, as it should come out.
TWindowScale Window144() {
    TWindowScale window = Window96();
    window.Dpi = 144;
    window.Width = 600;
    window.Height = 450;
    window.WorkWidth = 1920;
    window.WorkHeight = 1080;
    for (TControlScale &c : window.Controls)
        c.FontHeight = c.FontHeight * 3 / 2;
    return window;
}

std::wstring Lines(const std::vector<TScaleDifference> &found) {
    std::wstring all;
    for (const TScaleDifference &d : found)
        all += d.Control + L": " + d.Problem + L"\n";
    return all;
}

TEST(ScaleRecord, ReadsWhatItWrote) {
    TWindowScale window = Window96();
    window.Controls.push_back({L"TForm Main/TButton b\u00e4r #2", 12, 400, false, false, {200}});
    TWindowScale read;
    ASSERT_TRUE(ReadScaleRecord(WriteScaleRecord(window), read));
    EXPECT_EQ(WriteScaleRecord(read), WriteScaleRecord(window));
    ASSERT_EQ(read.Controls.size(), window.Controls.size());
    EXPECT_EQ(read.Controls.back().Path, window.Controls.back().Path);
    EXPECT_EQ(read.Controls[2].RichTextTwips, (std::vector<int>{160, 240}));
    EXPECT_TRUE(read.Controls[2].Italic);
    EXPECT_TRUE(read.Controls[1].Underline);
    EXPECT_EQ(read.WorkHeight, 768);
}

TEST(ScaleRecord, RefusesWhatItDidNotWrite) {
    const std::string good = WriteScaleRecord(Window96());
    const char *damaged[] = {
        "",
        "windows 96 400x300 1024x768\n",
        "window 96 400x300\n",
        "window 96 400*300 1024x768\n",
        "window 96 400x300 1024x768\ncontrol 11 400 - - - \n",
        "window 96 400x300 1024x768\ncontrol 11 400 x - - TForm\n",
        "window 96 400x300 1024x768\ncontrol 11 400 - - 160,,240 TForm\n",
        "window 96 400x300 1024x768\ncontrol eleven 400 - - - TForm\n",
    };
    for (const char *text : damaged) {
        TWindowScale read;
        EXPECT_FALSE(ReadScaleRecord(text, read)) << text;
    }
    TWindowScale read;
    EXPECT_TRUE(ReadScaleRecord(good, read));
}

TEST(ScaleRecord, KeysTellSiblingsApartOnlyWhereTheyShareOne) {
    EXPECT_EQ(ControlPathKeys({L"TButton btnOk", L"TLabel", L"TButton btnCancel", L"TLabel",
                               L"Edit", L"TLabel"}),
              (std::vector<std::wstring>{L"TButton btnOk", L"TLabel#0", L"TButton btnCancel",
                                         L"TLabel#1", L"Edit", L"TLabel#2"}));
    EXPECT_TRUE(ControlPathKeys({}).empty());
}

TEST(ScaleRecord, FontHeightsScaleWithinAPixel) {
    struct {
        int Height96, Height, Dpi;
        bool Scales;
    } cases[] = {
        {11, 14, 120, true}, {11, 13, 120, true},  {11, 15, 120, false}, {11, 12, 120, false},
        {11, 16, 144, true}, {11, 17, 144, true},  {11, 18, 144, false}, {11, 11, 144, false},
        {19, 29, 144, true}, {19, 30, 144, false}, {8, 16, 192, true},   {11, 11, 96, true},
    };
    for (const auto &c : cases)
        EXPECT_EQ(FontHeightScales(c.Height96, c.Height, c.Dpi), c.Scales)
            << c.Height96 << " px at 96, " << c.Height << " px at " << c.Dpi;
}

TEST(ScaleRecord, WindowsGrowUnlessTheScreenSizedThem) {
    struct {
        const char *Name;
        int Side96, Work96, Side, Work, Dpi;
        bool Scales;
    } cases[] = {
        {"scaled", 400, 1024, 600, 1920, 144, true},
        {"sized by its texts, a little narrower", 400, 1024, 510, 1920, 144, true},
        {"just under 85 %", 400, 1024, 509, 1920, 144, false},
        {"not scaled", 400, 1024, 400, 1920, 144, false},
        {"filling the work area", 700, 768, 1040, 1040, 192, true},
        {"the same share of a screen that grew less than the DPI", 614, 768, 1280, 1600, 240, true},
        {"a smaller share", 614, 768, 1000, 1600, 240, false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(WindowSideScales(c.Side96, c.Work96, c.Side, c.Work, c.Dpi), c.Scales) << c.Name;
}

TEST(ScaleRecord, AWindowThatScalesDiffersInNothing) {
    EXPECT_EQ(Lines(ScaleDifferences(Window96(), Window144())), L"");
}

// Each case spoils the 144-DPI window once; the difference names the control and the figures.
TEST(ScaleRecord, NamesEachDifferenceWithItsFigures) {
    struct {
        const char *Name;
        std::function<void(TWindowScale &)> Spoil;
        const wchar_t *Expected; // the one line
    } cases[] = {
        {"a font kept at 96-DPI size", [](TWindowScale &w) { w.Controls[0].FontHeight = 11; },
         L"TForm Main: font 11 px high where 16.5 px are due (11 px at 96 DPI)\n"},
        {"a font no longer bold", [](TWindowScale &w) { w.Controls[1].FontWeight = 400; },
         L"TForm Main/TLabel lblTitle: font weight 400 where 96 DPI had 700\n"},
        {"an underline lost", [](TWindowScale &w) { w.Controls[1].Underline = false; },
         L"TForm Main/TLabel lblTitle: not underlined where 96 DPI had underlined\n"},
        {"italic gained", [](TWindowScale &w) { w.Controls[0].Italic = true; },
         L"TForm Main: italic where 96 DPI had not italic\n"},
        {"rich text scaled twice",
         [](TWindowScale &w) {
             w.Controls[2].RichTextTwips = {240, 360};
         },
         L"TForm Main/TPanel#1/TRichEdit: rich text in 12 pt, 18 pt where 96 DPI had 8 pt, 12 "
         L"pt\n"},
        {"a window kept at its 96-DPI width", [](TWindowScale &w) { w.Width = 400; },
         L"the window: width 400 px, under 85 % of the 600 px due (400 px at 96 DPI)\n"},
        {"a window the screen sized, on a screen of another shape",
         [](TWindowScale &w) {
             w.WorkHeight = 800; // a wide screen
             w.Height = 312;     // the share of the height it had at 96
             w.Width = 416;      // its shape kept: under 85 % of 600
         },
         L""},
        {"a font where 96 DPI had none", [](TWindowScale &w) { w.Controls[3].FontHeight = 11; },
         L""},
        {"a control that only this DPI has",
         [](TWindowScale &w) {
             w.Controls.push_back({L"TForm Main/ScrollBar", 5, 400, false, false, {}});
         },
         L""},
    };
    for (const auto &c : cases) {
        TWindowScale now = Window144();
        c.Spoil(now);
        EXPECT_EQ(Lines(ScaleDifferences(Window96(), now)), c.Expected) << c.Name;
    }
}

} // namespace
