/*
 * Checks the port numbers and host names the user types. ParsePort does a strict digit parse, and
 * PortOrDefault and PortInputError both build on it. The two message functions return the
 * localized form of the constants that are registered below.
 */
#include "ConnectionInput.h"

#include "foundation/LanguageConsts.h"
#include "classlib/SysUtils.h"

const wchar_t *const PortOutOfRangeText =
    L"TimeSync.PortOutOfRange=The port must be a whole number from 1 to 65535.";
const wchar_t *const HostTooLongText =
    L"TimeSync.HostTooLong=A host name may have at most 253 characters.";

namespace {

const bool Registered = [] {
    RegisterLanguageConstants({PortOutOfRangeText, HostTooLongText});
    return true;
}();

constexpr int MaxPort = 65535;

} // namespace

std::optional<int> ParsePort(const std::wstring &text) {
    const std::wstring digits = Trim(text);
    // Texts longer than five digits are refused before the loop, so the int sum stays small;
    // "99999" still passes here and is then refused by the range check.
    if (digits.empty() || digits.size() > 5) return std::nullopt;
    int port = 0;
    for (wchar_t c : digits) {
        if (c < L'0' || c > L'9') return std::nullopt;
        port = port * 10 + (c - L'0');
    }
    if (port < 1 || port > MaxPort) return std::nullopt;
    return port;
}

int PortOrDefault(const std::wstring &text, int fallback) {
    return ParsePort(text).value_or(fallback);
}

std::wstring PortInputError(const std::wstring &text) {
    (void)Registered;
    // Trim is applied here as well as inside ParsePort, so a text of blanks alone yields no
    // message, while " 0 " or "70000" does.
    if (Trim(text).empty() || ParsePort(text)) return {};
    return GetLocalizedText(PortOutOfRangeText);
}

std::wstring HostInputError(const std::wstring &host) {
    (void)Registered;
    if (host.size() <= MaxHostNameLength) return {};
    return GetLocalizedText(HostTooLongText);
}
