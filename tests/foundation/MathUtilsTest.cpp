/*
 * Checks the MathUtils numeric helpers against tables of cases. They cover clamping and range
 * tests, random integers within inclusive bounds, decimal rounding that throws EOverflow instead
 * of returning infinity or NaN, and rounding to int64 that saturates at its limits. Each row is
 * passed to the helper, and its input is streamed into the failure message so a failing row can be
 * told apart.
 */
#include "foundation/MathUtils.h"

#include "classlib/SysUtils.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <set>

TEST(MathUtils, ChoosingAndClamping) {
    EXPECT_EQ(Min(3, -2), -2);
    EXPECT_EQ(Max(3, -2), 3);
    struct Case {
        int value, lo, hi, clamped;
        bool inRange;
    } cases[] = {{5, 1, 9, 5, true},  {1, 1, 9, 1, true},   {9, 1, 9, 9, true},
                 {0, 1, 9, 1, false}, {10, 1, 9, 9, false}, {-7, -9, -1, -7, true}};
    // Each row checks both helpers on the same bounds. Values 1 and 9 show that both ends of the
    // range count as inside, while 0 and 10 are clamped to the nearer bound.
    for (const auto &c : cases) {
        EXPECT_EQ(EnsureRange(c.value, c.lo, c.hi), c.clamped) << c.value;
        EXPECT_EQ(InRange(c.value, c.lo, c.hi), c.inRange) << c.value;
    }
    EXPECT_EQ(IfThen(true, 1, 2), 1);
    EXPECT_EQ(IfThen(false, L"yes", L"no"), L"no");
    // The two 16-bit halves trade places: high 0x1234 and low 0x5678 become high 0x5678 and low
    // 0x1234.
    EXPECT_EQ(SwapWords(0x12345678u), 0x56781234u);
    int a = 1, b = 2;
    SwapInts(a, b);
    // Packing both values into one number checks the swap in a single comparison: a = 2 and b = 1
    // give 21.
    EXPECT_EQ(a * 10 + b, 21);
}

TEST(MathUtils, RandomInRangeStaysInside) {
    std::set<int> seen;
    // With roughly even draws, 500 picks from five values make it all but certain that each one
    // turns up, so the set size shows that both ends are reachable.
    for (int i = 0; i < 500; ++i) {
        int r = RandomInRange(-2, 2);
        ASSERT_TRUE(InRange(r, -2, 2)) << r;
        seen.insert(r);
    }
    EXPECT_EQ(seen.size(), 5u);
    EXPECT_EQ(RandomInRange(7, 7), 7);
    int r = RandomInRange(INT_MIN, INT_MAX); // the span does not overflow
    (void)r;
    // A low bound above the high bound is rejected with EAssertionFailed.
    EXPECT_THROW(RandomInRange(3, 2), EAssertionFailed);
}

TEST(MathUtils, Rounding) {
    struct Decimals {
        int digits;
        double value, expected;
    } decimals[] = {{2, 0.125, 0.12}, {2, 0.375, 0.38}, {0, 2.5, 2.0},     {0, 3.5, 4.0},
                    {1, -0.25, -0.2}, {3, 1.0005, 1.0}, {2, 1.23456, 1.23}};
    // The ties go to the even digit: 0.125 gives 0.12, 0.375 gives 0.38, 2.5 gives 2, 3.5 gives 4
    // and -0.25 gives -0.2.
    for (const auto &d : decimals)
        EXPECT_DOUBLE_EQ(RoundToDecimals(d.digits, d.value), d.expected) << d.value;

    const double inf = std::numeric_limits<double>::infinity();
    // Nothing that overflows comes back as infinity or NaN.
    const double big = std::numeric_limits<double>::max();
    struct Failing {
        int digits;
        double value;
    } failing[] = {{2, big}, {2, -big}, {0, inf}, {2, -inf}, {2, std::nan("")}, {40, 1.0}};
    // Scaling the largest double by 100 overflows, infinities and NaN cannot be rounded, and a
    // request for 40 decimal places of 1.0 is refused too; each case must throw EOverflow.
    for (const auto &f : failing)
        EXPECT_THROW(RoundToDecimals(f.digits, f.value), EOverflow) << f.value << " " << f.digits;
    EXPECT_DOUBLE_EQ(RoundToDecimals(0, big), big); // scaling by 1 does not overflow

    const int64_t maxI = std::numeric_limits<int64_t>::max(),
                  minI = std::numeric_limits<int64_t>::min();
    struct Whole {
        double value;
        int64_t expected;
    } wholes[] = {{0.5, 1},       {-0.5, -1},       {2.5, 3},
                  {-2.5, -3},     {2.4999, 2},      {1e15 + 0.5, 1000000000000001},
                  {9.3e18, maxI}, {-9.3e18, minI},  {inf, maxI},
                  {-inf, minI},   {std::nan(""), 0}};
    // Halves round away from zero (2.5 gives 3, -2.5 gives -3). Values beyond the int64 range,
    // infinities included, saturate at the nearer limit, and NaN gives 0. 1e15 + 0.5 is still
    // exact in a double, so it rounds up to 1000000000000001.
    for (const auto &w : wholes)
        EXPECT_EQ(RoundToInt64(w.value), w.expected) << w.value;

    // Both keep the sign: -2.75 splits into the whole part -2 and the fraction -0.75.
    EXPECT_DOUBLE_EQ(FracOf(-2.75), -0.75);
    EXPECT_DOUBLE_EQ(IntOf(-2.75), -2.0);
}
