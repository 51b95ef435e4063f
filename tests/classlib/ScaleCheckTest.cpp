// The scale check of a picture run (tests/support/ScaleCheck): the 96-DPI run's records, and a
// run at another DPI that must find the record of each window, of the same build, and account
// for every picture it took.
#include "classlib/SysUtils.h"
#include "support/ScaleCheck.h"
#include "support/TestUtils.h"

#include <gtest/gtest.h>

namespace {

TWindowScale Window(int dpi) {
    TWindowScale window;
    window.Dpi = dpi;
    window.Width = 400 * dpi / 96;
    window.Height = 300 * dpi / 96;
    // The work area of the 96-DPI run: a screen that grows with the DPI hides nothing here.
    window.WorkWidth = 1024;
    window.WorkHeight = 768;
    TControlScale form;
    form.Path = L"TForm Main";
    form.Width = 392 * dpi / 96;
    form.Height = 270 * dpi / 96;
    form.FontHeight = 11 * dpi / 96;
    form.FontWeight = 400;
    window.Controls = {form};
    return window;
}

// The window at 144 DPI with its 96-DPI sizes.
TWindowScale Unscaled() {
    TWindowScale window = Window(96);
    window.Dpi = 144;
    return window;
}

// The 96-DPI run of build "b1" kept the record of "about-box" in Records.
void Record96(const TTempDir &records, const std::string &build = "b1") {
    TScaleCheck at96(96, records.Path(), L"", build);
    EXPECT_TRUE(at96.Check(L"about-box", Window(96)).empty());
    EXPECT_EQ(at96.Summary(1), "scale check: 1 windows recorded at 96 DPI for the other DPIs\n");
}

TEST(ScaleCheck, ComparesEachWindowWithItsRecordAndCountsThePictures) {
    TTempDir records, pictures;
    Record96(records);
    TScaleCheck check(144, pictures.Path(), records.Path(), "b1");
    EXPECT_TRUE(check.Check(L"about-box", Window(144)).empty());
    check.NotOurs();
    EXPECT_TRUE(check.AddsUp(2));
    EXPECT_EQ(check.Summary(2), "scale check: 1 windows compared with 96 DPI, 0 differ\n");
}

// Each case is one way for a run at another DPI to look at less than every window: it fails
// the window, and the run's summary says so.
TEST(ScaleCheck, FailsAWindowItCannotCompare) {
    struct {
        const char *Name;
        std::string Build96; // empty: no 96-DPI record at all
        const wchar_t *Window;
        TWindowScale Now;
        int Pictures;
        const char *Problem; // the start of the window's difference
        const char *Summary;
    } cases[] = {
        {"a deleted record", "b1", L"tip-of-the-day", Window(144), 1, "no readable 96-DPI record",
         "scale check: 0 windows compared with 96 DPI, 0 differ\n"
         "scale check: FAILED: no readable 96-DPI record of tip-of-the-day\n"
         "scale check: FAILED: 0 windows compared and 0 not ours, but 1 pictures taken\n"},
        {"no 96-DPI run", "", L"about-box", Window(144), 1, "no readable 96-DPI record",
         "scale check: 0 windows compared with 96 DPI, 0 differ\n"
         "scale check: FAILED: no readable 96-DPI record of about-box\n"
         "scale check: FAILED: 0 windows compared and 0 not ours, but 1 pictures taken\n"},
        {"a record of another build", "b0", L"about-box", Window(144), 1,
         "the 96-DPI record is of another build",
         "scale check: 1 windows compared with 96 DPI, 1 differ\n"},
        {"a window that did not scale", "b1", L"about-box", Unscaled(), 1, "width 400 px",
         "scale check: 1 windows compared with 96 DPI, 1 differ\n"},
        {"a picture the check never saw", "b1", L"about-box", Window(144), 2, nullptr,
         "scale check: 1 windows compared with 96 DPI, 0 differ\n"
         "scale check: FAILED: 1 windows compared and 0 not ours, but 2 pictures taken\n"},
    };
    for (const auto &c : cases) {
        TTempDir records, pictures;
        if (!c.Build96.empty()) Record96(records, c.Build96);
        TScaleCheck check(144, pictures.Path(), c.Build96.empty() ? L"" : records.Path(), "b1");
        const std::vector<TScaleDifference> found = check.Check(c.Window, c.Now);
        if (c.Problem) {
            EXPECT_FALSE(found.empty()) << c.Name;
            if (!found.empty()) {
                EXPECT_EQ(WideToUtf8(found.front().Problem).rfind(c.Problem, 0), 0u)
                    << c.Name << ": " << WideToUtf8(found.front().Problem);
            }
        } else {
            EXPECT_TRUE(found.empty()) << c.Name;
        }
        EXPECT_EQ(check.Summary(c.Pictures), c.Summary) << c.Name;
    }
}

} // namespace
