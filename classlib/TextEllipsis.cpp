#include "TextEllipsis.h"

namespace {

const std::wstring Ellipsis = L"\u2026";

bool IsLowSurrogate(wchar_t c) {
    return c >= 0xDC00 && c <= 0xDFFF;
}

// The first Count characters, or one less where the last would lose its pair's second half.
std::wstring Head(const std::wstring &text, size_t count) {
    if (count > 0 && count < text.size() && IsLowSurrogate(text[count])) --count;
    return text.substr(0, count);
}

// The last Count characters, or one less where the first is a pair's second half.
std::wstring Tail(const std::wstring &text, size_t count) {
    size_t from = text.size() - count;
    if (count > 0 && IsLowSurrogate(text[from])) ++from;
    return text.substr(from);
}

// The largest count up to Most that Fits, where Fits holds up to some count and no further;
// 0 when none does.
size_t Largest(size_t most, const std::function<bool(size_t)> &fits) {
    size_t low = 0, high = most;
    while (low < high) {
        const size_t middle = low + (high - low + 1) / 2;
        if (fits(middle))
            low = middle;
        else
            high = middle - 1;
    }
    return low;
}

} // namespace

std::wstring PathEllipsis(const std::wstring &text, int width, const TTextMeasure &measure) {
    if (text.empty() || measure(text) <= width) return text;
    auto fits = [&](const std::wstring &shown) { return measure(shown) <= width; };
    const size_t separator = text.find_last_of(L"\\/");
    if (separator != std::wstring::npos && separator > 0) {
        const std::wstring last = text.substr(separator);
        auto shown = [&](size_t start) { return Head(text, start) + Ellipsis + last; };
        const size_t start = Largest(separator, [&](size_t count) { return fits(shown(count)); });
        if (start > 0 && !Head(text, start).empty()) return shown(start);
    }
    // Count characters kept of both ends, the start taking the odd one.
    auto shown = [&](size_t count) {
        return Head(text, (count + 1) / 2) + Ellipsis + Tail(text, count / 2);
    };
    return shown(Largest(text.size() - 1, [&](size_t count) { return fits(shown(count)); }));
}
