/*
 * Builds and parses the WM_COPYDATA messages that pass between instances. A message is UTF-16 text
 * behind one of two prefixes made from the instance id. The command-line prefix is tested first;
 * the rest of the message is the command line. The custom-data prefix is followed by a name ended
 * by ":" and then raw data. Every read stays inside the cbData bytes, and characters are copied
 * with memcpy because the buffer need not be aligned.
 */
#include "InstanceMessage.h"

#include <algorithm>
#include <cstring>

namespace {

// Whether the bytes begin with the UTF-16 text.
bool StartsWithText(const uint8_t *bytes, size_t size, const std::wstring &text) {
    const size_t n = text.size() * sizeof(wchar_t);
    return size >= n && std::memcmp(bytes, text.data(), n) == 0;
}

// UTF-16 characters of bytes that need not be aligned: whole characters only, up to the first
// zero character.
std::wstring TextOf(const uint8_t *bytes, size_t size) {
    // An odd last byte is dropped by the integer division.
    std::wstring text(size / sizeof(wchar_t), L'\0');
    std::memcpy(text.data(), bytes, text.size() * sizeof(wchar_t));
    text.resize(std::find(text.begin(), text.end(), L'\0') - text.begin());
    return text;
}

} // namespace

std::wstring InstanceCommandLinePrefix(const std::wstring &id) {
    return id + L".CommandLine:";
}

std::wstring InstanceCustomDataPrefix(const std::wstring &id) {
    return id + L".CustomData.";
}

std::vector<uint8_t> MakeCommandLineMessage(const std::wstring &id,
                                            const std::wstring &commandLine) {
    const std::wstring text = InstanceCommandLinePrefix(id) + commandLine;
    const auto *bytes = reinterpret_cast<const uint8_t *>(text.data());
    // The text goes without a terminating zero.
    return std::vector<uint8_t>(bytes, bytes + text.size() * sizeof(wchar_t));
}

TInstanceMessage ParseInstanceMessage(const std::wstring &id, const COPYDATASTRUCT *data) {
    TInstanceMessage message;
    if (!data || !data->lpData || data->cbData == 0) return message;
    const auto *bytes = static_cast<const uint8_t *>(data->lpData);
    const size_t size = data->cbData;

    const std::wstring commandPrefix = InstanceCommandLinePrefix(id);
    if (StartsWithText(bytes, size, commandPrefix)) {
        const size_t skip = commandPrefix.size() * sizeof(wchar_t);
        message.Kind = TInstanceMessage::CommandLine;
        message.Text = TextOf(bytes + skip, size - skip);
        return message;
    }

    const std::wstring dataPrefix = InstanceCustomDataPrefix(id);
    if (!StartsWithText(bytes, size, dataPrefix)) return message;
    const size_t nameStart = dataPrefix.size() * sizeof(wchar_t);
    // The search stops after MaxCustomDataIdBytes or at the end of the data, whichever is first;
    // size is at least nameStart here because the prefix matched, so the subtraction cannot wrap.
    const size_t searchEnd = nameStart + std::min(MaxCustomDataIdBytes, size - nameStart);
    for (size_t at = nameStart; at + sizeof(wchar_t) <= searchEnd; at += sizeof(wchar_t)) {
        wchar_t c;
        std::memcpy(&c, bytes + at, sizeof c);
        if (c != L':') continue;
        message.Kind = TInstanceMessage::CustomData;
        // For example, with id "X" the prefix "X.CustomData." takes 26 bytes; for "ab:" after it
        // the colon is at byte 30, Text becomes "ab", Data starts at byte 32, and Size is cbData
        // minus 32.
        message.Text.resize((at - nameStart) / sizeof(wchar_t));
        std::memcpy(message.Text.data(), bytes + nameStart, at - nameStart);
        message.Data = bytes + at + sizeof(wchar_t);
        message.Size = size - (at + sizeof(wchar_t));
        return message;
    }
    return message;
}
