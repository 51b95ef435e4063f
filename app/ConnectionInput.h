// Host names and ports typed into the options and their dialogs: what is accepted, what is
// written into the settings, and the message that says why a text is refused.
#pragma once

#include <optional>
#include <string>

// "TimeSync.PortOutOfRange=The port must be a whole number from 1 to 65535."
extern const wchar_t *const PortOutOfRangeText;
// "TimeSync.HostTooLong=A host name may have at most 253 characters."
extern const wchar_t *const HostTooLongText;

// A host name of the DNS has at most 253 characters.
constexpr size_t MaxHostNameLength = 253;

// The port of a text of digits (blanks around them allowed) from 1 to 65535; none otherwise.
std::optional<int> ParsePort(const std::wstring &text);
// The port of the text, else Fallback: what the settings take while the user types.
int PortOrDefault(const std::wstring &text, int fallback);
// The message for a port text: empty for a valid port and for a blank text (the setting's
// default then stands).
std::wstring PortInputError(const std::wstring &text);
// The message for a host name: empty unless it is too long.
std::wstring HostInputError(const std::wstring &host);
