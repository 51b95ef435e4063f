// Column widths fitted into a list: nothing changes when they fit, the columns give up room in
// proportion to what they have above their least width, and none goes below it.
#include "controls/ColumnFit.h"

#include <gtest/gtest.h>

#include <numeric>

namespace {

TEST(ColumnFit, ColumnsShrinkInProportionToTheirRoomAndNeverBelowTheirLeast) {
    struct {
        std::vector<int> Widths, Least;
        int Available;
        std::vector<int> Fitted;
    } cases[] = {
        {{150, 175, 85, 95}, {40, 60, 80, 60}, 505, {150, 175, 85, 95}}, // fits exactly
        {{150, 175, 85, 95}, {40, 60, 80, 60}, 900, {150, 175, 85, 95}}, // room to spare
        // 72 pixels too wide: room 110, 115, 5 and 35 give 29, 31, 1 and 9 rounded down, and
        // the two pixels the rounding leaves come from the first two.
        {{150, 175, 85, 95}, {40, 60, 80, 60}, 433, {120, 143, 84, 86}},
        {{100, 100}, {0, 0}, 101, {50, 51}},      // equal room: equal shares
        {{100, 100}, {100, 20}, 150, {100, 50}},  // only the one with room gives
        {{100, 100}, {90, 90}, 50, {90, 90}},     // never below the least
        {{100, 100}, {150, 150}, 50, {100, 100}}, // least above the width: no room
        {{}, {}, 10, {}},
    };
    for (auto &c : cases) {
        const std::vector<int> fitted = FitColumnWidths(c.Widths, c.Least, c.Available);
        EXPECT_EQ(fitted, c.Fitted) << c.Available;
        const int total = std::accumulate(fitted.begin(), fitted.end(), 0);
        if (total <= c.Available) continue;
        for (size_t i = 0; i < fitted.size(); ++i) {
            EXPECT_EQ(fitted[i], std::min(c.Widths[i], std::max(c.Least[i], 0)))
                << "a list that stays too wide has every column at its least";
        }
    }
}

} // namespace
