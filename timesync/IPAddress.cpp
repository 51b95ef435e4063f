#include "IPAddress.h"

#include "classlib/SysUtils.h"

bool StrToIPAddr(const std::wstring &text, uint32_t &address) {
    address = 0;
    std::wstring rest = Trim(text);
    for (int pos = 0; pos < 4; ++pos) {
        std::wstring piece;
        auto dot = rest.find(L'.');
        if (dot == std::wstring::npos) {
            piece = rest;
            rest.clear();
        } else {
            piece = rest.substr(0, dot);
            rest.erase(0, dot + 1);
        }
        // An empty inner part leaves its byte at 0. Only a missing fourth part is rejected, so
        // "1.2.3" fails.
        if (piece.empty()) {
            if (pos == 3)
                return false;
            continue;
        }
        if (piece.size() > 3)
            return false;
        unsigned value = 0;
        for (wchar_t c : piece) {
            if (c < L'0' || c > L'9')
                return false;
            value = value * 10 + static_cast<unsigned>(c - L'0');
        }
        if (value > 255)
            return false;
        address |= static_cast<uint32_t>(value) << (8 * pos);
    }
    return rest.empty();
}
