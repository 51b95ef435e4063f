#include <gtest/gtest.h>

#include <vector>

#include "app/SyncResults.h"

namespace {
constexpr double Second = 1.0 / 86400;
}

TEST(SyncResults, AnswersCombineByTheRunningPairwiseAverage) {
    struct Case {
        std::vector<double> answers; // seconds, in the order they came
        double combined;
    } cases[] = {
        {{0.3, 0.1, -0.1}, 0.05}, // ((0.3 + 0.1) / 2 - 0.1) / 2, not the mean 0.1
        {{-0.1, 0.1, 0.3}, 0.15}, // the order matters
        {{2.5}, 2.5},             // one answer is taken as it is
        {{1, 1, 1, 1}, 1},
        {{0, 0, 0, 8}, 4}, // the last answer weighs one half
    };
    for (const auto &c : cases) {
        TSyncResults results;
        results.ResetResults();
        for (double a : c.answers)
            results.AddResult(a * Second);
        ASSERT_FALSE(results.NoResult());
        EXPECT_NEAR(results.GetAverageResult() / Second, c.combined, 1e-9) << c.answers.size();
    }
}

TEST(SyncResults, NoResultIsAFlagNotAValue) {
    TSyncResults results;
    EXPECT_TRUE(results.NoResult());
    results.AddResult(0.2 * Second);
    results.ResetResults();
    EXPECT_TRUE(results.NoResult());
    EXPECT_EQ(results.GetAverageResult(), TSyncResults::NoResultValue);

    // An answer may be anything, the marker value too: it still is an answer.
    results.AddResult(TSyncResults::NoResultValue);
    EXPECT_FALSE(results.NoResult());
}
