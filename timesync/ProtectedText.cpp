/*
 * Encrypts text for the current Windows user with CryptProtectData and stores the result as
 * uppercase hex, two digits per byte. UnprotectText reverses both steps, and both functions return
 * empty on any failure.
 */
#include "timesync/ProtectedText.h"

#include <windows.h>

#include <wincrypt.h>

#include <dpapi.h>

#include "classlib/Handles.h"

namespace {

const wchar_t HexDigits[] = L"0123456789ABCDEF";

// Both letter cases are accepted; -1 marks a character that makes the whole stored form invalid.
int HexValue(wchar_t c) {
    if (c >= L'0' && c <= L'9') return c - L'0';
    if (c >= L'A' && c <= L'F') return c - L'A' + 10;
    if (c >= L'a' && c <= L'f') return c - L'a' + 10;
    return -1;
}

} // namespace

std::wstring ProtectText(const std::wstring &text) {
    if (text.empty()) return {};
    // The blob covers the UTF-16 code units without a terminator: "ab" is 4 bytes.
    DATA_BLOB in{static_cast<DWORD>(text.size() * sizeof(wchar_t)),
                 reinterpret_cast<BYTE *>(const_cast<wchar_t *>(text.data()))};
    DATA_BLOB out{};
    if (!CryptProtectData(&in, nullptr, nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &out))
        return {};
    // The output buffer is allocated by the system; TLocalMem releases it when the function
    // returns.
    TLocalMem owner(out.pbData);
    std::wstring result;
    result.reserve(out.cbData * 2);
    for (DWORD i = 0; i < out.cbData; ++i) {
        // The high nibble comes first: byte 0x3C becomes "3C".
        result += HexDigits[out.pbData[i] >> 4];
        result += HexDigits[out.pbData[i] & 0x0F];
    }
    return result;
}

std::wstring UnprotectText(const std::wstring &stored) {
    // An odd length cannot be whole bytes.
    if (stored.empty() || stored.size() % 2 != 0) return {};
    std::string bytes(stored.size() / 2, '\0');
    for (size_t i = 0; i < bytes.size(); ++i) {
        int high = HexValue(stored[2 * i]), low = HexValue(stored[2 * i + 1]);
        if (high < 0 || low < 0) return {};
        bytes[i] = static_cast<char>(high << 4 | low);
    }
    DATA_BLOB in{static_cast<DWORD>(bytes.size()), reinterpret_cast<BYTE *>(bytes.data())};
    DATA_BLOB out{};
    if (!CryptUnprotectData(&in, nullptr, nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN,
                            &out))
        return {};
    TLocalMem owner(out.pbData);
    // cbData / 2 characters; an odd trailing byte is dropped.
    std::wstring text(reinterpret_cast<const wchar_t *>(out.pbData), out.cbData / sizeof(wchar_t));
    // The decrypted copy is wiped before its buffer is released.
    SecureZeroMemory(out.pbData, out.cbData);
    return text;
}
