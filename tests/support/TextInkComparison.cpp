/*
 * Compares two accounts of where a control's texts put ink. ModelledTextInk takes the runs
 * DrawnTextRuns reports and gets each run's ink from RunInk. It drops runs that Covered reports as
 * hidden and clips the rest to their room. ShownTextInk repaints the window and reads its pixels
 * as darkness. When Blank is given, it also takes the difference from a repaint without the texts.
 * ExpectInkModelledAsShown builds the control at a pretended resolution and expects each edge of
 * the two boxes within one pixel.
 */
#include "support/TextInkComparison.h"

#include "classlib/Application.h"
#include "classlib/Edits.h"
#include "classlib/Forms.h"
#include "support/CaptionInk.h"
#include "support/DrawnTextRuns.h"
#include "support/InkCheck.h"
#include "support/PretendResolution.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

// The darkness (0 to 765, the sum of the channels' darkness) of each pixel of Window's client
// area as it shows on the screen after a fresh paint.
std::vector<int> RepaintedDarkness(HWND window) {
    // RDW_UPDATENOW paints before the call returns, so the pixels read next are the fresh ones.
    // Example darkness: white 0xFFFFFF gives 0, black gives 765, and 0x808080 gives 765 - 384 =
    // 381.
    RedrawWindow(window, nullptr, nullptr,
                 RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    std::vector<int> darkness;
    for (const uint32_t pixel : ShownPixels(window))
        darkness.push_back(3 * 255 - static_cast<int>((pixel & 0xFF) + ((pixel >> 8) & 0xFF) +
                                                      ((pixel >> 16) & 0xFF)));
    return darkness;
}

// Empty rectangles are skipped, so the first non-empty one starts the bounds.
void Include(std::optional<RECT> &bounds, const RECT &r) {
    if (IsRectEmpty(&r)) return;
    if (!bounds)
        bounds = r;
    else
        UnionRect(&*bounds, &*bounds, &r);
}

} // namespace

std::optional<RECT> ModelledTextInk(HWND window) {
    std::optional<RECT> bounds;
    const TDrawnTextRuns drawn = DrawnTextRuns(window);
    for (const TTextRun &run : drawn.Runs) {
        const std::optional<RECT> ink = RunInk(run);
        RECT shown;
        // IntersectRect fails when the ink lies wholly outside the run's room, so such a run adds
        // nothing.
        if (ink && !Covered(drawn, run, *ink) && IntersectRect(&shown, &*ink, &run.Room))
            Include(bounds, shown);
    }
    return bounds;
}

std::optional<RECT> ShownTextInk(HWND window, const std::function<void()> &blank,
                                 const std::function<void()> &restore) {
    const std::vector<int> withText = RepaintedDarkness(window);
    // Without Blank the baseline is zero, so any pixel dark enough counts as ink.
    std::vector<int> without(withText.size(), 0);
    if (blank) {
        blank();
        without = RepaintedDarkness(window);
        if (restore) restore();
        // The result is dropped: this repaint only puts the restored texts back on the screen.
        RepaintedDarkness(window);
    }
    RECT client;
    GetClientRect(window, &client);
    std::optional<RECT> bounds;
    for (int y = 0; y < client.bottom; ++y)
        for (int x = 0; x < client.right; ++x) {
            // Rows follow each other client.right pixels apart. Example: with a width of 400,
            // pixel (5, 2) is index 805.
            const size_t i = static_cast<size_t>(y) * client.right + x;
            // The darkness sums three channels, so the threshold is three times InkLevel.
            if (withText[i] - without[i] >= 3 * InkLevel) Include(bounds, {x, y, x + 1, y + 1});
        }
    return bounds;
}

std::string Edges(const std::optional<RECT> &r) {
    if (!r) return "none";
    return std::to_string(r->left) + "," + std::to_string(r->top) + " - " +
           std::to_string(r->right) + "," + std::to_string(r->bottom);
}

void ExpectInkModelledAsShown(const TInkKind &kind, int pixelsPerInch) {
    const TPretendResolution resolution(pixelsPerInch);
    TForm form(nullptr);
    form.SetClientWidth(400);
    form.SetClientHeight(200);
    // The focus stays away from the control, whose focus mark would move with its text.
    auto *focus = new TEdit(&form, {.Parent = &form, .Bounds = {10, 170, 60, 21}});
    HWND window = kind.Make(form);
    form.FinishLoad();
    // Windows of a system class get the form's font only now, after the form is laid out. TRUE
    // redraws them.
    if (!TWinControl::FindControl(window))
        SendMessageW(window, WM_SETFONT, reinterpret_cast<WPARAM>(form.Font().Handle()), TRUE);
    form.Show();
    focus->SetFocus();
    Application->ProcessMessages();
    // Part is picked only after the form has shown and its messages have run.
    if (kind.Part) window = kind.Part(window);
    const std::optional<RECT> modelled = ModelledTextInk(window);
    const std::optional<RECT> shown =
        kind.Blank ? ShownTextInk(
                         window, [&] { kind.Blank(window); }, [&] { kind.Restore(window); })
                   : ShownTextInk(window);
    const std::string where = std::string(kind.Name) + " at " + std::to_string(pixelsPerInch) +
                              " DPI: modelled " + Edges(modelled) + ", shown " + Edges(shown);
    // This stops the test when either box is none, before the edges are read.
    ASSERT_TRUE(modelled && shown) << where;
    EXPECT_LE(std::abs(modelled->left - shown->left), 1) << where;
    EXPECT_LE(std::abs(modelled->right - shown->right), 1) << where;
    EXPECT_LE(std::abs(modelled->top - shown->top), 1) << where;
    EXPECT_LE(std::abs(modelled->bottom - shown->bottom), 1) << where;
}
