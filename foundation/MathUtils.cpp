#include "MathUtils.h"

#include "classlib/SysUtils.h"

#include <cmath>
#include <limits>
#include <random>

int RandomInRange(int lo, int hi) {
    if (hi < lo) throw EAssertionFailed(Format(L"RandomInRange: %d is below %d", hi, lo));
    thread_local std::mt19937 generator{std::random_device{}()};
    return std::uniform_int_distribution<int>(lo, hi)(generator);
}

double FracOf(double value) {
    return value - std::trunc(value);
}

double IntOf(double value) {
    return std::trunc(value);
}

double RoundToDecimals(int digits, double value) {
    // The factor is single precision (exact up to 10^10).
    float factor = std::pow(10.0f, static_cast<float>(digits));
    double scaled = value * static_cast<double>(factor);
    // nearbyint rounds halves to even in the default rounding mode.
    double result = std::nearbyint(scaled) / static_cast<double>(factor);
    if (!std::isfinite(scaled) || !std::isfinite(result))
        throw EOverflow(Format(L"%g cannot be rounded to %d decimals", value, digits));
    return result;
}

int64_t RoundToInt64(double value) {
    if (std::isnan(value)) return 0;
    double r = std::round(value);
    // 2^63 is exactly representable; everything from it on is out of range.
    if (r >= 9223372036854775808.0) return std::numeric_limits<int64_t>::max();
    if (r < -9223372036854775808.0) return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(r);
}
