// The answers of one synchronization run combined into one clock inaccuracy.
#pragma once

class TSyncResults {
public:
    // What GetAverageResult gives while no answer is stored. Ask NoResult instead of comparing
    // with it: an answer may have any value.
    static constexpr double NoResultValue = 4294967295.0;

    void ResetResults() noexcept {
        FAverage = 0;
        FNoResult = true;
    }
    // The first answer as it is; each later one averaged with the combination so far, so the
    // result depends on the order: a, b, c give ((a + b) / 2 + c) / 2.
    void AddResult(double inaccuracy) noexcept {
        FAverage = FNoResult ? inaccuracy : (FAverage + inaccuracy) / 2;
        FNoResult = false;
    }
    // No server answered in this run.
    bool NoResult() const noexcept { return FNoResult; }
    // Days, positive when the local clock is ahead; NoResultValue while NoResult.
    double GetAverageResult() const noexcept { return FNoResult ? NoResultValue : FAverage; }

private:
    double FAverage = 0;
    bool FNoResult = true;
};
