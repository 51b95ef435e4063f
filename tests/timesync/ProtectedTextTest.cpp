/*
 * Checks that ProtectText and UnprotectText reverse each other without the clear text showing in
 * the stored form, that empty text maps to empty, and that a damaged stored form gives empty text.
 */
#include "timesync/ProtectedText.h"

#include <gtest/gtest.h>

namespace {

// The text's bytes as the stored form would show them if they were kept in the clear.
std::wstring ClearHex(const std::wstring &text) {
    // Each character becomes four hex digits in little-endian byte order, the high nibble of each
    // byte first: 'A' (0x0041) gives "4100".
    static const wchar_t digits[] = L"0123456789ABCDEF";
    std::wstring hex;
    for (wchar_t c : text)
        for (int shift : {4, 0, 12, 8})
            hex += digits[(c >> shift) & 0x0F];
    return hex;
}

} // namespace

TEST(ProtectedText, RoundTripWithoutClearText) {
    for (const std::wstring text : {L"secret", L"p\u00e4ss w\u00f6rd \u20ac", L"x"}) {
        std::wstring stored = ProtectText(text);
        ASSERT_FALSE(stored.empty()) << text;
        // The stored form must not hold the text's bytes in hex.
        EXPECT_EQ(stored.find(ClearHex(text)), std::wstring::npos) << text;
        EXPECT_EQ(UnprotectText(stored), text) << text;
        EXPECT_NE(ProtectText(text), text);
    }
    EXPECT_EQ(ProtectText(L""), L"");
    EXPECT_EQ(UnprotectText(L""), L"");
}

TEST(ProtectedText, DamagedStoredFormGivesEmpty) {
    std::wstring stored = ProtectText(L"secret");
    // A shortened tail, a missing first character, plain text and a non-hex digit must all give
    // empty text.
    for (const std::wstring &s : {stored.substr(0, stored.size() - 2), stored.substr(1),
                                  std::wstring(L"secret"), std::wstring(L"0G")})
        EXPECT_EQ(UnprotectText(s), L"") << s;
}
