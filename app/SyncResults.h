// The answers of one synchronization run combined into one clock inaccuracy.
#pragma once

#include <algorithm>
#include <vector>

class TSyncResults {
public:
    // What GetAverageResult gives while no answer is stored. Ask NoResult instead of comparing
    // with it: an answer may have any value.
    static constexpr double NoResultValue = 4294967295.0;

    void ResetResults() noexcept { FAnswers.clear(); }
    // Kept in order of value, so that the combination does not depend on the order of the
    // servers.
    void AddResult(double inaccuracy) {
        FAnswers.insert(std::upper_bound(FAnswers.begin(), FAnswers.end(), inaccuracy), inaccuracy);
    }
    // No server answered in this run.
    bool NoResult() const noexcept { return FAnswers.empty(); }
    // Days, positive when the local clock is ahead; NoResultValue while NoResult. The median
    // of the answers (the mean of the two middle ones when their count is even): one server
    // that is far off cannot move the correction, while one or two servers give their own
    // answer or the mean of both.
    double GetAverageResult() const noexcept {
        if (FAnswers.empty()) return NoResultValue;
        const size_t middle = FAnswers.size() / 2;
        if (FAnswers.size() % 2 != 0) return FAnswers[middle];
        return (FAnswers[middle - 1] + FAnswers[middle]) / 2;
    }

private:
    std::vector<double> FAnswers; // ascending
};
