/*
 * Scans the text once, copying it and wrapping each sign that starts a number, together with the
 * number and its unit letters, in a left-to-right embedding. RightToLeftReadingText then wraps the
 * whole result in a right-to-left embedding.
 */
#include "ReadingOrder.h"

namespace {

bool IsDigit(wchar_t c) {
    return c >= L'0' && c <= L'9';
}

bool IsSign(wchar_t c) {
    return c == L'+' || c == L'-' || c == L'\u2212' || c == L'\u00B1';
}

// Where a sign may start a number: not inside a word or after a digit ("5-10", "מ-1").
bool StartsToken(const std::wstring &text, size_t at) {
    if (at == 0) return true;
    const wchar_t before = text[at - 1];
    return before == L' ' || before == L'\t' || before == L'\u00A0' || before == L'(' ||
           before == L'[' || before == L'{' || before == L'\r' || before == L'\n';
}

bool IsLatinUnit(wchar_t c) {
    return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') || c == L'%';
}

// The end of the signed number that starts at At (its sign), unit letters included.
size_t NumberEnd(const std::wstring &text, size_t at) {
    // Starts after the sign, and a separator counts only when a digit follows. "+1,5" keeps ",5",
    // but "+15, next" stops before the comma; "+20ms" then takes "ms" as its unit.
    size_t end = at + 1;
    while (end < text.size()) {
        if (IsDigit(text[end]))
            ++end;
        else if ((text[end] == L'.' || text[end] == L',' || text[end] == L':') &&
                 end + 1 < text.size() && IsDigit(text[end + 1]))
            end += 2;
        else
            break;
    }
    while (end < text.size() && IsLatinUnit(text[end]))
        ++end;
    return end;
}

} // namespace

std::wstring SignedNumbersKept(const std::wstring &text) {
    std::wstring kept;
    kept.reserve(text.size() + 8);
    size_t i = 0;
    while (i < text.size()) {
        // In "5-10" the hyphen follows a digit, so StartsToken fails and the hyphen is copied as
        // it is.
        if (IsSign(text[i]) && i + 1 < text.size() && IsDigit(text[i + 1]) &&
            StartsToken(text, i)) {
            const size_t end = NumberEnd(text, i);
            kept += LeftToRightEmbedding;
            kept.append(text, i, end - i);
            kept += PopDirectionalFormatting;
            // Resumes after the number, so its digits are not scanned again.
            i = end;
        } else {
            kept += text[i++];
        }
    }
    return kept;
}

std::wstring RightToLeftReadingText(const std::wstring &text) {
    if (text.empty()) return text;
    return RightToLeftEmbedding + SignedNumbersKept(text) + PopDirectionalFormatting;
}
