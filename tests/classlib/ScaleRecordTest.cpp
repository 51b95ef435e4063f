// The scale check's records and rules (tests/support/ScaleRecord): what a 96-DPI picture run
// keeps of a window, how the same window at another DPI is matched and judged. The windows of
// these tests sit on a work area equal to the 96-DPI one, where a screen that grows with the DPI
// cannot hide a side that does not.
#include "support/ScaleRecord.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Builds the record of one control. The path is the key by which ScaleDifferences matches controls
// between the two records, and a path found on only one side is reported. A font of 0 means the
// control has no font, so its weight is 0 as well.
TControlScale Control(const wchar_t *path, int width, int height, int font = 11) {
    TControlScale c;
    c.Path = path;
    c.Width = width;
    c.Height = height;
    c.FontHeight = font;
    c.FontWeight = font ? 400 : 0;
    return c;
}

// The 96-DPI record that every ScaleDifferences test starts from. Tests below reach the controls
// by index (0 form, 1 label, 2 panel, 3 rich edit, 4 button, 5 static without a font, 6 header
// column), so inserting a control here would shift all of them.
TWindowScale Window96() {
    TWindowScale window;
    window.Build = "b1";
    window.Width = 400;
    window.Height = 300;
    window.WorkWidth = 1024;
    window.WorkHeight = 768;
    window.Controls = {Control(L"TForm Main", 392, 270),
                       Control(L"TForm Main/TLabel lblTitle", 120, 20, 16),
                       Control(L"TForm Main/TPanel#1", 200, 100),
                       Control(L"TForm Main/TPanel#1/TRichEdit", 180, 80),
                       Control(L"TForm Main/TPanel#1/TButton btnOk", 75, 23),
                       Control(L"TForm Main/Static 12", 40, 40, 0),
                       Control(L"TForm Main/SysHeader32/column#0", 60, 20)};
    // Bold and underlined, so the weight and underline checks have something to lose.
    window.Controls[1].FontWeight = 700;
    window.Controls[1].Underline = true;
    window.Controls[3].Italic = true;
    // Rich text sizes are in twips. At 20 twips a point, 160 and 240 are the 8 pt and 12 pt that
    // the difference texts print.
    window.Controls[3].RichTextTwips = {160, 240};
    // The column fits its content. NeedWidth is the width its header's text needs, and the check
    // holds the column's width against it as well as against its scaled size.
    window.Controls[6].FitsContent = window.Controls[6].HeightFromParent = true;
    window.Controls[6].NeedWidth = 40;
    // An image path is the control's path, a bar, and the image's own name; images are matched by
    // that whole string.
    window.Images = {{L"TForm Main/Static 12|icon", 32, 32},
                     {L"TForm Main/TPanel#1/TButton btnOk|drawn 1", 16, 16}};
    return window;
}

// The same window at 144 DPI on the same work area, as it should come out.
TWindowScale Window144() {
    // Only the DPI and the sizes change. The work area stays 1024x768, so no side is excused by a
    // grown screen.
    TWindowScale window = Window96();
    window.Dpi = 144;
    // 3/2 is 144/96. Integer division truncates, so the 75 px button becomes 112 and an 11 px font
    // 16, both inside the ranges around their due 112.5 and 16.5.
    window.Width = window.Width * 3 / 2;
    window.Height = window.Height * 3 / 2;
    // RichTextTwips is left unscaled. The "rich text scaled twice" case shows that scaled twips
    // count as a difference.
    for (TControlScale &c : window.Controls) {
        c.FontHeight = c.FontHeight * 3 / 2;
        c.Width = c.Width * 3 / 2;
        c.Height = c.Height * 3 / 2;
        // NeedWidth scales with the rest: the column needs 60 px at a width of 90, just as it
        // needed 40 at 60.
        c.NeedWidth = c.NeedWidth * 3 / 2;
    }
    for (TImageScale &image : window.Images) {
        image.Width = image.Width * 3 / 2;
        image.Height = image.Height * 3 / 2;
    }
    return window;
}

// Joins the differences one per line as "control: problem". An expected string therefore also
// fixes their order, and an empty one means none at all.
std::wstring Lines(const std::vector<TScaleDifference> &found) {
    std::wstring all;
    for (const TScaleDifference &d : found)
        all += d.Control + L": " + d.Problem + L"\n";
    return all;
}

TEST(ScaleRecord, ReadsWhatItWrote) {
    TWindowScale window = Window96();
    window.WidthSizing = TSideSizing::Share;
    window.HeightSizing = TSideSizing::Limit;
    // A path with a non-ASCII letter, a space and a '#' must survive the text form of the record.
    window.Controls.push_back(Control(L"TForm Main/TButton b\u00e4r #2", 12, 40, 12));
    window.Controls.back().WidthFromParent = true;
    window.Controls.back().SizedByText = true;
    window.Controls.back().NeedWidth = 50;
    window.Controls.back().NeedHeight = 14;
    window.Images.push_back({L"TForm Main|drawn 1", 9, 7});
    TWindowScale read;
    // Only this added control sets WidthFromParent, SizedByText and NeedHeight, and the window
    // sets Share and Limit, so these are the round trip's only non-default values of those fields.
    ASSERT_TRUE(ReadScaleRecord(WriteScaleRecord(window), read));
    // Writing the read record again must give the same text. This covers every field, not only
    // those checked one by one below.
    EXPECT_EQ(WriteScaleRecord(read), WriteScaleRecord(window));
    ASSERT_EQ(read.Controls.size(), window.Controls.size());
    EXPECT_EQ(read.Build, "b1");
    EXPECT_EQ(read.WidthSizing, TSideSizing::Share);
    EXPECT_EQ(read.HeightSizing, TSideSizing::Limit);
    EXPECT_EQ(read.Controls.back().Path, window.Controls.back().Path);
    EXPECT_TRUE(read.Controls.back().WidthFromParent);
    EXPECT_FALSE(read.Controls.back().HeightFromParent);
    EXPECT_TRUE(read.Controls.back().SizedByText);
    EXPECT_EQ(read.Controls.back().NeedWidth, 50);
    EXPECT_EQ(read.Controls[3].RichTextTwips, (std::vector<int>{160, 240}));
    EXPECT_TRUE(read.Controls[3].Italic);
    EXPECT_TRUE(read.Controls[1].Underline);
    EXPECT_EQ(read.WorkHeight, 768);
    // The two images of Window96 plus the one pushed above.
    ASSERT_EQ(read.Images.size(), 3u);
    EXPECT_EQ(read.Images.back().Height, 7);
    EXPECT_TRUE(read.Controls[6].FitsContent);
    EXPECT_EQ(read.Controls[6].NeedWidth, 40);
}

// ReadScaleRecord returns false for any text that does not follow the form WriteScaleRecord
// produces.
TEST(ScaleRecord, RefusesWhatItDidNotWrite) {
    const std::string head = "orvix-scale-record 3 build b1\n";
    const std::string window = "window 96 400x300 1024x768 --\n";
    const std::string control = "control 10x10 0x0 - 11 400 - - - TForm\n";
    // Each text is refused as a whole: an empty text, the two older forms, an empty build, a
    // window without controls, and window lines whose sizing field or size is malformed.
    const char *damaged[] = {
        "",
        // The record of the scale check before: no head, no boxes.
        "window 96 400x300 1024x768\ncontrol 11 400 - - - TForm\n",
        // The form before: images with the largest size of their source.
        "orvix-scale-record 2 build b1\nwindow 96 400x300 1024x768 --\n"
        "control 10x10 0x0 - 11 400 - - - TForm\nimage 16x16 0x0 TForm|drawn 1\n",
        "orvix-scale-record 3 build \n",
        "orvix-scale-record 3 build b1\nwindow 96 400x300 1024x768 --\n", // no control
        "orvix-scale-record 3 build b1\nwindow 96 400x300 1024x768\n",
        "orvix-scale-record 3 build b1\nwindow 96 400x300 1024x768 -x\n",
        "orvix-scale-record 3 build b1\nwindow 96 400*300 1024x768 --\n",
    };
    for (const char *text : damaged) {
        TWindowScale read;
        EXPECT_FALSE(ReadScaleRecord(text, read)) << text;
    }
    const std::string badLines[] = {
        "control 10x10 0x0 - 11 400 - - - \n",
        "control 10x10 0x0 - 11 400 x - - TForm\n",
        "control 10x10 0x0 - 11 400 - - 160,,240 TForm\n",
        "control 10x10 0x0 - eleven 400 - - - TForm\n",
        "control 10x10 0x0 q 11 400 - - - TForm\n",
        "control 10 0x0 - 11 400 - - - TForm\n",
        "image 16 TForm|drawn 1\n",
        "picture 16x16 0x0 TForm|drawn 1\n",
    };
    for (const std::string &line : badLines) {
        TWindowScale read;
        EXPECT_FALSE(ReadScaleRecord(head + window + control + line, read)) << line;
    }
    TWindowScale read;
    // The smallest record accepted: head, window and one control.
    EXPECT_TRUE(ReadScaleRecord(head + window + control, read));
    EXPECT_TRUE(ReadScaleRecord(WriteScaleRecord(Window96()), read));
}

// One more sibling of another kind, or a later one of the same kind, shifts no key: siblings
// come in their designed order, and only those that share a key are numbered among themselves.
TEST(ScaleRecord, KeysTellSiblingsApartOnlyWhereTheyShareOne) {
    // Only TLabel occurs more than once, so only its three get #0, #1 and #2, in their given
    // order; the other keys stay bare.
    EXPECT_EQ(ControlPathKeys({L"TButton btnOk", L"TLabel", L"TButton btnCancel", L"TLabel",
                               L"Edit 1001", L"TLabel"}),
              (std::vector<std::wstring>{L"TButton btnOk", L"TLabel#0", L"TButton btnCancel",
                                         L"TLabel#1", L"Edit 1001", L"TLabel#2"}));
    // Keys of the same three siblings before and after adding a TCheckBox in front and a third
    // TLabel at the end.
    const std::vector<std::wstring> before = ControlPathKeys({L"TLabel", L"TLabel", L"TEdit"});
    const std::vector<std::wstring> after =
        ControlPathKeys({L"TCheckBox", L"TLabel", L"TLabel", L"TEdit", L"TLabel"});
    // after[1..3] are TLabel#0, TLabel#1 and TEdit, as in before: neither addition renumbers an
    // existing sibling.
    EXPECT_EQ(after[1], before[0]);
    EXPECT_EQ(after[2], before[1]);
    EXPECT_EQ(after[3], before[2]);
    EXPECT_TRUE(ControlPathKeys({}).empty());
}

// A height passes when it is within a pixel of Height96 x Dpi / 96. At 120 DPI an 11 px font is
// due 13.75 px, so 13 and 14 pass and 12 and 15 fail. At 144 DPI 16.5 px admits 16 and 17 but not
// 18.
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

// Each side on its own, on a work area equal to the 96-DPI one unless the case says otherwise.
TEST(ScaleRecord, EachWindowSideScalesOnItsOwn) {
    const TSideSizing design = TSideSizing::Design, share = TSideSizing::Share,
                      shape = TSideSizing::Shape, limit = TSideSizing::Limit;
    // Design cases: at 144 DPI, 400 px is due 600. The cases accept 508 to 692 px, which is 85 %
    // of 600 less 2 px up to 115 % plus 2 px. Grown raises the upper end, so 730 passes with 40 px
    // grown.
    struct {
        const char *Name;
        int Side96, Work96;
        TSideSizing Sizing96;
        int Side, Work;
        TSideSizing Sizing;
        int Dpi, Grown;
        bool Scales;
        // Sizes of the other side, used only by the Shape cases.
        int Other96 = 0, Other = 0;
    } cases[] = {
        {"scaled", 400, 1024, design, 600, 1024, design, 144, 0, true},
        {"85 % of its size due, less 2 px", 400, 1024, design, 508, 1024, design, 144, 0, true},
        {"under it", 400, 1024, design, 507, 1024, design, 144, 0, false},
        {"115 %, and 2 px", 400, 1024, design, 692, 1024, design, 144, 0, true},
        {"over it", 400, 1024, design, 693, 1024, design, 144, 0, false},
        {"not scaled", 400, 1024, design, 400, 1024, design, 144, 0, false},
        {"not scaled, on a screen grown as the DPI", 400, 768, design, 400, 1080, design, 144, 0,
         false},
        {"scaled twice", 400, 1024, design, 900, 1024, design, 144, 0, false},
        {"6 % over at 120 DPI", 400, 1024, design, 530, 1024, design, 120, 0, true},
        {"its controls grew 40 px past their bounds", 400, 1024, design, 730, 1024, design, 144, 40,
         true},
        {"a share of the work area", 768, 1024, share, 1440, 1920, share, 144, 0, true},
        {"a share of the work area, not scaled", 768, 1024, share, 768, 1920, share, 144, 0, false},
        {"cut to the work area at N", 700, 768, design, 768, 768, limit, 144, 0, true},
        {"following by its shape a side that took its share", 768, 1024, shape, 1080, 1920, shape,
         144, 0, true, 576, 810},
        {"not following it", 768, 1024, shape, 768, 1920, shape, 144, 0, false, 576, 810},
        {"cut at N, and far under it", 700, 768, design, 500, 768, limit, 144, 0, false},
        {"cut to the work area at 96: no upper bound", 768, 768, limit, 1400, 1080, design, 144, 0,
         true},
        {"cut at 96, and still under 85 %", 768, 768, limit, 900, 1080, design, 144, 0, false},
    };
    // Worked cases. Share: 768 of 1024 and 1440 of 1920 are both three quarters. Shape: 1080:810
    // keeps the 768:576 of 96 DPI. Limit at N: 768 fills the work area in place of the 1050 due.
    // Limit at 96: the due 1152 gets no upper end, so 1400 passes, but 900 falls below 85 % less 2
    // px (977) and fails.
    for (const auto &c : cases)
        EXPECT_EQ(WindowSideScales(c.Side96, c.Work96, c.Sizing96, c.Side, c.Work, c.Sizing, c.Dpi,
                                   c.Grown, c.Other96, c.Other),
                  c.Scales)
            << c.Name;
}

TEST(ScaleRecord, AWindowThatScalesDiffersInNothing) {
    // Every value of Window144, truncated or not, lies within its range, so nothing is reported.
    EXPECT_EQ(Lines(ScaleDifferences(Window96(), Window144())), L"");
}

// Each case spoils the 144-DPI window once; the difference names the control and the figures.
TEST(ScaleRecord, NamesEachDifferenceWithItsFigures) {
    // Expected is the whole output, so a second, unexpected difference also fails a case. The
    // printed ranges round their low end down and their high end up: the button's due 112.5 gives
    // 95.6 less 2, so 93, and 129.4 plus 2, so 132.
    struct {
        const char *Name;
        std::function<void(TWindowScale &)> Spoil;
        const wchar_t *Expected;
    } cases[] = {
        {"an unscaled width", [](TWindowScale &w) { w.Width = 400; },
         L"the window: width 400 px where 508-692 px are due (600 px from 400 px at 96 DPI)\n"},
        {"an unscaled height", [](TWindowScale &w) { w.Height = 300; },
         L"the window: height 300 px where 380-520 px are due (450 px from 300 px at 96 DPI)\n"},
        {"a window scaled twice",
         [](TWindowScale &w) {
             // Both sides are over. The width line comes before the height line.
             w.Width = 900;
             w.Height = 675;
         },
         L"the window: width 900 px where 508-692 px are due (600 px from 400 px at 96 DPI)\n"
         L"the window: height 675 px where 380-520 px are due (450 px from 300 px at 96 DPI)\n"},
        {"a control not scaled", [](TWindowScale &w) { w.Controls[4].Width = 75; },
         L"TForm Main/TPanel#1/TButton btnOk: width 75 px where 93-132 px are due (112.5 px from "
         L"75 px at 96 DPI)\n"},
        {"a lost control", [](TWindowScale &w) { w.Controls.erase(w.Controls.begin() + 4); },
         L"TForm Main/TPanel#1/TButton btnOk: a control of the 96-DPI record that is not here\n"},
        {"one more control",
         [](TWindowScale &w) { w.Controls.push_back(Control(L"TForm Main/ScrollBar", 5, 5)); },
         L"TForm Main/ScrollBar: a control that the 96-DPI record does not have\n"},
        {"a lost font", [](TWindowScale &w) { w.Controls[2].FontHeight = 0; },
         L"TForm Main/TPanel#1: no font where 96 DPI had one of 11 px\n"},
        {"a font where 96 DPI had none", [](TWindowScale &w) { w.Controls[5].FontHeight = 16; },
         L"TForm Main/Static 12: a font of 16 px where 96 DPI told none\n"},
        {"a font kept at 96-DPI size", [](TWindowScale &w) { w.Controls[0].FontHeight = 11; },
         L"TForm Main: font 11 px high where 16.5 px are due (11 px at 96 DPI)\n"},
        {"a font no longer bold", [](TWindowScale &w) { w.Controls[1].FontWeight = 400; },
         L"TForm Main/TLabel lblTitle: font weight 400 where 96 DPI had 700\n"},
        {"an underline lost", [](TWindowScale &w) { w.Controls[1].Underline = false; },
         L"TForm Main/TLabel lblTitle: not underlined where 96 DPI had underlined\n"},
        {"rich text scaled twice",
         [](TWindowScale &w) {
             // 240 and 360 twips are 12 and 18 pt, the 96-DPI point sizes times 3/2. The check
             // reports this, since it expects point sizes unchanged.
             w.Controls[3].RichTextTwips = {240, 360};
         },
         L"TForm Main/TPanel#1/TRichEdit: rich text in 12 pt, 18 pt where 96 DPI had 8 pt, 12 "
         L"pt\n"},
        {"an icon at its 96-DPI size",
         [](TWindowScale &w) {
             // Puts back the 32x32 that Window144 had made 48x48.
             w.Images[0] = {w.Images[0].Path, 32, 32};
         },
         L"TForm Main/Static 12|icon: image drawn 32x32 px where 48x48 px are due (32x32 px at 96 "
         L"DPI)\n"},
        {"a column narrower than its header's text",
         [](TWindowScale &w) { w.Controls[6].Width = 50; },
         L"TForm Main/SysHeader32/column#0: width 50 px where its header needs 60 px\n"},
        {"an image drawn only here",
         [](TWindowScale &w) {
             w.Images.push_back({L"TForm Main|drawn 1", 9, 9});
         },
         L"TForm Main|drawn 1: an image that the 96-DPI record does not have\n"},
    };
    // A fresh Window144 for each case, so the spoils never add up.
    for (const auto &c : cases) {
        TWindowScale now = Window144();
        c.Spoil(now);
        EXPECT_EQ(Lines(ScaleDifferences(Window96(), now)), c.Expected) << c.Name;
    }
}

// What sizes a control besides the scaling passes where it is due.
TEST(ScaleRecord, ControlsSizedByOtherThanTheScalingPass) {
    // Change may edit both records; every case must then give no difference at all.
    struct {
        const char *Name;
        std::function<void(TWindowScale &at96, TWindowScale &now)> Change;
    } cases[] = {
        {"a window sized to the screen, on the same work area",
         [](TWindowScale &at96, TWindowScale &w) {
             at96.WidthSizing = at96.HeightSizing = TSideSizing::Share;
             w.WidthSizing = w.HeightSizing = TSideSizing::Share;
             w.Width = 400; // its share of the work area, as at 96
             w.Height = 300;
         }},
        {"a window sized to the screen, on a larger one",
         [](TWindowScale &at96, TWindowScale &w) {
             at96.WidthSizing = at96.HeightSizing = TSideSizing::Share;
             w.WidthSizing = w.HeightSizing = TSideSizing::Share;
             w.WorkWidth = 1920;
             w.WorkHeight = 1080;
             // 400 of 1024 is the same share as 750 of 1920. 300 of 768 gives 421.875 of 1080,
             // taken here as 422.
             w.Width = 750;
             w.Height = 422;
         }},
        {"a panel that takes the room a larger screen gave its window past its size due",
         [](TWindowScale &at96, TWindowScale &w) {
             at96.WidthSizing = at96.HeightSizing = TSideSizing::Share;
             w.WidthSizing = w.HeightSizing = TSideSizing::Share;
             w.WorkWidth = 1920;
             w.WorkHeight = 1080;
             w.Width = 750; // 150 px past its size due
             w.Height = 422;
             // The panel's due 300 px plus the 150 px its window got past its own due.
             w.Controls[2].Width = 300 + 150;
         }},
        {"a panel aligned to the client area of a window that grew",
         [](TWindowScale &, TWindowScale &w) {
             // Sides taken from the parent are not held to their due: 500x400 is far over the
             // panel's 300x150.
             w.Controls[2].WidthFromParent = w.Controls[2].HeightFromParent = true;
             w.Controls[2].Width = 500;
             w.Controls[2].Height = 400;
         }},
        {"a button grown to the text it needs, its panel and window with it",
         [](TWindowScale &, TWindowScale &w) {
             w.Controls[4].Width = 160; // 132 px at most from the design: 28 px more
             // The text needs 158 px, which accounts for the 160 px width. The 28 px the button
             // gained past its range carry upward: the panel's 13 px and the window's 8 px over
             // their upper ends pass with it.
             w.Controls[4].NeedWidth = 158;
             w.Controls[2].Width = 360; // 347 px at most from the design: 13 px more
             w.Controls[0].Width = 588 + 100;
             w.Width = 700; // 692 px at most from the design
         }},
        {"a label sized by its text, smaller at N than its box x N / 96",
         [](TWindowScale &, TWindowScale &w) {
             // Sized by its text, with NeedWidth equal to its width, the label passes at 150 px
             // although 180 are due.
             w.Controls[1].SizedByText = true;
             w.Controls[1].Width = 150; // 153 at least from the design
             w.Controls[1].NeedWidth = 150;
         }},
        {"a column that takes the room of its list past its size due",
         [](TWindowScale &, TWindowScale &w) { w.Controls[6].Width = 300; }},
        {"a column as narrow as its header's text, less than its size due",
         [](TWindowScale &, TWindowScale &w) { w.Controls[6].Width = 60; }},
        {"a window cut to the work area",
         [](TWindowScale &, TWindowScale &w) {
             // The work area shrinks to 420 px and the window fills it, marked as Limit.
             w.WorkHeight = 420;
             w.Height = 420;
             w.HeightSizing = TSideSizing::Limit;
         }},
    };
    for (const auto &c : cases) {
        // A fresh pair for each case, so the changes do not add up.
        TWindowScale at96 = Window96(), now = Window144();
        c.Change(at96, now);
        EXPECT_EQ(Lines(ScaleDifferences(at96, now)), L"") << c.Name;
    }
}

// An image is drawn at its size due; past 200 %, the largest size the program's pictures come
// in, it may stay at that size.
TEST(ScaleRecord, ImagesScaleUpTo200PercentAndMayStayThere) {
    // The image is 16 px at 96 DPI. At 240 DPI the due size is 40 px, yet the cases accept
    // anything from 26 to 47 px, which takes in 32 px, the 200 % size. They reject 25 and 48.
    struct {
        int Dpi, Drawn;
        bool Scales;
    } cases[] = {
        {144, 24, true}, {144, 16, false}, {192, 32, true}, {192, 25, false},
        {240, 40, true}, {240, 32, true},  {240, 26, true}, {240, 25, false},
        {240, 47, true}, {240, 48, false}, {120, 20, true}, {120, 15, false},
    };
    for (const auto &c : cases) {
        TWindowScale at96;
        at96.Controls = {Control(L"TForm Main", 100, 100)};
        at96.Images = {{L"TForm Main|drawn 1", 16, 16}};
        TWindowScale now = at96;
        now.Dpi = c.Dpi;
        now.Images[0].Width = now.Images[0].Height = c.Drawn;
        // now copies at96 with only the DPI and the image changed, so its unscaled controls differ
        // too. Only a difference naming the image's path counts against it.
        bool scales = true;
        for (const TScaleDifference &d : ScaleDifferences(at96, now))
            scales = scales && d.Control != L"TForm Main|drawn 1";
        EXPECT_EQ(scales, c.Scales) << c.Drawn << " px at " << c.Dpi << " DPI";
    }
}

// Without a placement that says so, a side that happens to take the same share of the screen
// as at 96 is compared with its size due, whatever the other side does.
TEST(ScaleRecord, ASideIsSizedToTheScreenOnlyWhereThePlacementSaysSo) {
    TWindowScale at96 = Window96();
    TWindowScale now = Window144();
    now.WorkWidth = 1920;
    now.WorkHeight = 1080;
    now.Width = 400;               // not scaled
    // 300 x 1080 / 768 truncates to 421. That is the share of 96 DPI, but it also lies inside the
    // 380 to 520 px range due for a 450 px height, so only the width is reported.
    now.Height = 300 * 1080 / 768; // the same share of the height as at 96
    EXPECT_EQ(Lines(ScaleDifferences(at96, now)),
              L"the window: width 400 px where 508-692 px are due (600 px from 400 px at 96 "
              L"DPI)\n");
}

} // namespace
