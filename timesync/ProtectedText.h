// Secrets kept in the settings store: encrypted for the current Windows user, as hex text.
#pragma once

#include <string>

// The stored form of Text; empty for an empty text and when encryption fails (a secret is
// never stored in the clear).
std::wstring ProtectText(const std::wstring &text);
// The text back; empty when the stored form cannot be decrypted by this user.
std::wstring UnprotectText(const std::wstring &stored);
