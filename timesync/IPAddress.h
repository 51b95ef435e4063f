// Dotted IPv4 text to the 32-bit address that socket calls take (first octet lowest byte).
#pragma once

#include <cstdint>
#include <string>

// True only for four dot-separated parts whose last is present; an empty inner part
// counts as 0 ("1..2.3" is 1.0.2.3). Values outside 0..255 or stray text give false.
bool StrToIPAddr(const std::wstring &text, uint32_t &address);
