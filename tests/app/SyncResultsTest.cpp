#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "app/SyncResults.h"

namespace {
constexpr double Second = 1.0 / 86400;
}

// The median of the answers, the same in every order in which the servers answer.
TEST(SyncResults, AnswersCombineByTheirMedianInAnyOrder) {
    struct Case {
        std::vector<double> answers; // seconds
        double combined;
    } cases[] = {
        {{2.5}, 2.5},                     // one answer is taken as it is
        {{0.3, -0.1}, 0.1},               // two: their mean
        {{0.3, 0.1, -0.1}, 0.1},          // three: the middle one
        {{0, 0, 0, 10}, 0},               // one server far off does not move the result
        {{0, 0.2, 10, -0.4}, 0.1},        // four: the mean of the two middle ones
        {{1, 1, 1, 1}, 1},                // equal answers
        {{-3600, 0.1, 0.2, 0.3, 7}, 0.2}, // five: both outliers are ignored
    };
    for (const auto &c : cases) {
        std::vector<double> order = c.answers;
        std::sort(order.begin(), order.end());
        do {
            TSyncResults results;
            for (double a : order)
                results.AddResult(a * Second);
            ASSERT_FALSE(results.NoResult());
            EXPECT_NEAR(results.GetAverageResult() / Second, c.combined, 1e-9)
                << testing::PrintToString(order);
        } while (std::next_permutation(order.begin(), order.end()));
    }
}

TEST(SyncResults, NoResultIsAFlagNotAValue) {
    TSyncResults results;
    EXPECT_TRUE(results.NoResult());
    results.AddResult(0.2 * Second);
    results.AddResult(9 * Second);
    results.ResetResults();
    EXPECT_TRUE(results.NoResult());
    EXPECT_EQ(results.GetAverageResult(), TSyncResults::NoResultValue);

    // An answer may be anything, the marker value too: it still is an answer. Nothing of the
    // run before the reset is left in the next one.
    results.AddResult(TSyncResults::NoResultValue);
    EXPECT_FALSE(results.NoResult());
    EXPECT_EQ(results.GetAverageResult(), TSyncResults::NoResultValue);
    results.ResetResults();
    results.AddResult(0.5 * Second);
    EXPECT_NEAR(results.GetAverageResult() / Second, 0.5, 1e-9);
}
