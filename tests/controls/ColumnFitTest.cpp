// Column widths fitted into a list: nothing changes when they fit, the columns give up room in
// proportion to what they have above their least width, and none goes below it; fitted to what
// they ask for, the names and the headers come before the other cells, and all of them before the
// designed shares of the list's whole width.
#include "controls/ColumnFit.h"

#include <gtest/gtest.h>

#include <algorithm>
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

TEST(ColumnFit, NamesAndHeadersComeFirstThenTheCellsThenTheListIsSharedAsDesigned) {
    // A server list whose Location header grew in translation past its data.
    const std::vector<TColumnNeeds> servers = {
        {110, 40, 150, true}, {90, 140, 175}, {40, 80, 85}, {50, 70, 95}};
    struct {
        const char *Name;
        std::vector<TColumnNeeds> Needs;
        int Available;
        std::vector<int> Fitted;
    } cases[] = {
        {"the design fits exactly", servers, 505, {150, 175, 85, 95}},
        // 600 x 150/505 and so on, rounded down; the three pixels left go to the first three.
        {"room to spare is shared as designed", servers, 600, {179, 208, 101, 112}},
        // Shared as designed, Location and Time would fall below their headers: they keep
        // those, and Protocols then too; Host takes the rest.
        {"the headers fit exactly", servers, 400, {110, 140, 80, 70}},
        {"the headers fit with a little room", servers, 420, {122, 142, 80, 76}},
        // A long location and the time's header with its glyph: the headers and the host names
        // show whole, and the location alone is cut (to the cap of 163).
        {"headers before the longest cells",
         {{110, 40, 150, true}, {190, 65, 175}, {55, 75, 85}, {80, 70, 95}},
         428,
         {110, 163, 75, 80}},
        // Not even the host names and the headers fit: as before headers had their glyph, the
        // data comes first. 50 pixels short of the headers: Location, Ping and Protocols lack
        // 50, 40 and 20 above their data and give 23, 18 and 9.
        {"a wide header gives way to data", servers, 350, {110, 117, 62, 61}},
        // Not even the data fits: the short cells stay whole, the longest share a cap of 55.
        {"the data does not fit", servers, 200, {55, 55, 40, 50}},
        {"the data does not fit by a little", servers, 280, {100, 90, 40, 50}},
        {"the cap's rounding", {{90, 0, 0}, {90, 0, 0}, {10, 0, 0}}, 101, {46, 45, 10}},
        {"data wider than designed", {{200, 40, 150}, {30, 40, 50}}, 300, {225, 75}},
        {"no data yet", {{0, 40, 150}, {0, 140, 175}}, 200, {60, 140}},
        // The sort column's header with its glyph (here 80 + 26) is whole before anything is
        // shared.
        {"a sorted header", {{60, 40, 100}, {30, 106, 50}}, 200, {94, 106}},
        {"no design: each its need", {{60, 40, 0}, {30, 50, 0}}, 300, {60, 50}},
        {"nothing", {}, 10, {}},
    };
    for (const auto &c : cases) {
        const std::vector<int> fitted = FitColumnsToNeeds(c.Needs, c.Available);
        EXPECT_EQ(fitted, c.Fitted) << c.Name;
        int data = 0, least = 0, designed = 0;
        for (const TColumnNeeds &n : c.Needs) {
            data += n.Data;
            least += std::max(n.Header, n.Key ? n.Data : 0);
            designed += n.Designed;
        }
        for (size_t i = 0; i < fitted.size(); ++i) {
            const TColumnNeeds &n = c.Needs[i];
            if (least <= c.Available) {
                EXPECT_GE(fitted[i], n.Header) << c.Name << ": header whole, column " << i;
                if (n.Key) {
                    EXPECT_GE(fitted[i], n.Data) << c.Name << ": names whole, column " << i;
                }
            } else if (data <= c.Available) {
                EXPECT_GE(fitted[i], n.Data) << c.Name << ": data whole, column " << i;
            }
        }
        const int total = std::accumulate(fitted.begin(), fitted.end(), 0);
        if (!fitted.empty()) {
            EXPECT_LE(total, c.Available) << c.Name;
        }
        if (designed > 0 && least <= c.Available) {
            EXPECT_EQ(total, c.Available) << c.Name << ": the whole list is used";
        }
    }
}

} // namespace
