// The messages a second copy of the program sends the running one (WM_COPYDATA): its command
// line, or a named block of data, each behind a prefix made from the instance id. Texts are
// UTF-16 without a terminating zero. The data comes from another process: it is read only
// within the bounds it declares.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// id + ".CommandLine:" and id + ".CustomData.".
std::wstring InstanceCommandLinePrefix(const std::wstring &id);
std::wstring InstanceCustomDataPrefix(const std::wstring &id);
// The custom data's name ends with ":" within this many bytes after the prefix.
constexpr size_t MaxCustomDataIdBytes = 1024;

// The data of the command-line message: the prefix and the command line.
std::vector<uint8_t> MakeCommandLineMessage(const std::wstring &id,
                                            const std::wstring &commandLine);

struct TInstanceMessage {
    enum TKind { None, CommandLine, CustomData };
    TKind Kind = None;
    // The command line (up to its first zero character, an odd last byte left out), or the
    // data's name.
    std::wstring Text;
    // The custom data after the ":" (inside the message's own buffer).
    const uint8_t *Data = nullptr;
    size_t Size = 0;
};

// What a WM_COPYDATA message holds for the instance id; None for anything else: no data, a
// null pointer, data shorter than a prefix, another prefix, or no ":" within the bounds.
TInstanceMessage ParseInstanceMessage(const std::wstring &id, const COPYDATASTRUCT *data);
