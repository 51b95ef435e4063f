// Choosing, clamping, swapping and rounding numbers.
#pragma once

#include "classlib/SysUtils.h"

#include <cstdint>
#include <string>
#include <type_traits>
#include <utility>

template <typename T> constexpr T Min(T a, T b) {
    return b < a ? b : a;
}
template <typename T> constexpr T Max(T a, T b) {
    return a < b ? b : a;
}
// Lo <= Value <= Hi.
template <typename T> constexpr bool InRange(T value, T lo, T hi) {
    return lo <= value && value <= hi;
}
// Lo when Value < Lo, else Hi when Value > Hi, else Value.
template <typename T> constexpr T EnsureRange(T value, T lo, T hi) {
    return value < lo ? lo : (hi < value ? hi : value);
}

template <typename T> constexpr T IfThen(bool condition, T a, T b) {
    return condition ? a : b;
}
inline std::wstring IfThen(bool condition, const wchar_t *a, const wchar_t *b) {
    return condition ? a : b;
}

inline void SwapInts(int &a, int &b) noexcept {
    std::swap(a, b);
}
// The two 16-bit halves exchanged.
constexpr uint32_t SwapWords(uint32_t value) noexcept {
    return (value << 16) | (value >> 16);
}

// Lo plus a random number from 0 to Hi - Lo; raises EAssertionFailed when Hi < Lo.
int RandomInRange(int lo, int hi);

// Fractional and integer part (toward zero).
double FracOf(double value);
double IntOf(double value);

// A calculation whose result does not fit in a double.
class EOverflow : public Exception {
public:
    using Exception::Exception;
};

// Value rounded to Digits decimals, a half going to the even neighbour. Raises EOverflow for a
// value that is not finite or too large to scale, so that no infinity or NaN comes back.
double RoundToDecimals(int digits, double value);
// Rounded with halves away from zero. Values beyond the 64-bit range give its nearest end;
// NaN gives 0.
int64_t RoundToInt64(double value);
