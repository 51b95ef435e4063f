/*
 * Finds the proxy that the Windows Internet settings give for one protocol. GetSystemProxy first
 * looks for a named dial-up connection, per user and then per machine. With one, it reads that
 * connection's binary settings record and takes the proxy text from it; without one, it reads the
 * plain ProxyServer string. GetProxyFromList then picks the protocol's entry from that text.
 * ApplyProxyAddress splits the chosen "host:port" into the caller's fields.
 */
#include "timesync/SystemProxy.h"

#include "classlib/Handles.h"
#include "classlib/SysUtils.h"

#include <climits>
#include <cstring>
#include <vector>

namespace {

// Indexed directly by the TProxyProtocol value, so this order has to follow the enum's numbering
// (http 0 through socks 4).
const wchar_t *const ProtocolNames[] = {L"http", L"https", L"ftp", L"gopher", L"socks"};

const wchar_t InternetSettingsKey[] =
    L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Internet Settings";
const wchar_t ConnectionsKey[] =
    L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Internet Settings\\Connections";

// The largest connection record read, and where its proxy text starts.
constexpr DWORD MaxConnectionRecord = 500;
// The 4-byte proxy length sits at offset 12, right before the proxy text at 16; a record must be
// longer than 16 bytes to hold any text.
constexpr size_t ProxyLengthOffset = 12;
constexpr size_t ProxyTextOffset = 16;

TRegKey OpenKey(HKEY root, const wchar_t *path) {
    TRegKey key;
    // On failure the key is reset, so callers can test it with !key instead of checking the status
    // code.
    if (RegOpenKeyExW(root, path, 0, KEY_READ, key.Put()) != ERROR_SUCCESS) key.Reset();
    return key;
}

std::wstring ReadString(HKEY root, const wchar_t *path, const wchar_t *name) {
    TRegKey key = OpenKey(root, path);
    if (!key) return {};
    DWORD type = 0, size = 0;
    if (RegQueryValueExW(key.Get(), name, nullptr, &type, nullptr, &size) != ERROR_SUCCESS ||
        (type != REG_SZ && type != REG_EXPAND_SZ))
        return {};
    // The registry size is in bytes, and one extra wide character keeps a zero at the end even
    // when the stored string has none. For example, 10 bytes gives 6 characters, of which 5 are
    // offered to the second read.
    std::vector<wchar_t> buffer(size / sizeof(wchar_t) + 1, L'\0');
    DWORD bytes = static_cast<DWORD>((buffer.size() - 1) * sizeof(wchar_t));
    if (RegQueryValueExW(key.Get(), name, nullptr, &type, reinterpret_cast<BYTE *>(buffer.data()),
                         &bytes) != ERROR_SUCCESS)
        return {};
    return std::wstring(buffer.data()); // up to the first zero
}

// False when the value is missing, unreadable or longer than maxSize bytes.
bool ReadBinary(HKEY root, const wchar_t *path, const std::wstring &name, DWORD maxSize,
                std::string &data) {
    TRegKey key = OpenKey(root, path);
    if (!key) return false;
    // The buffer is sized to maxSize first; a larger value makes the query fail, so the function
    // returns false, and on success the data is cut to the bytes actually read.
    data.assign(maxSize, '\0');
    DWORD size = maxSize;
    if (RegQueryValueExW(key.Get(), name.c_str(), nullptr, nullptr,
                         reinterpret_cast<BYTE *>(data.data()), &size) != ERROR_SUCCESS)
        return false;
    data.resize(size);
    return true;
}

bool ParseInt(const std::wstring &text, int &value) {
    std::wstring s = Trim(text);
    size_t i = 0;
    bool negative = false;
    // An optional sign is allowed, but a sign with no digits after it is rejected.
    if (i < s.size() && (s[i] == L'+' || s[i] == L'-')) negative = s[i++] == L'-';
    if (i == s.size()) return false;
    long long v = 0;
    for (; i < s.size(); ++i) {
        if (s[i] < L'0' || s[i] > L'9') return false;
        v = v * 10 + (s[i] - L'0');
        // The digit loop allows INT_MAX + 1 so that "-2147483648" parses; "2147483648" gets past
        // the loop but fails the range check below.
        if (v > static_cast<long long>(INT_MAX) + 1) return false;
    }
    v = negative ? -v : v;
    if (v > INT_MAX || v < INT_MIN) return false;
    value = static_cast<int>(v);
    return true;
}

} // namespace

std::wstring GetProxyFromList(const std::wstring &list, TProxyProtocol protocol) {
    const wchar_t *name = ProtocolNames[protocol];
    // A list with no "=" is one proxy for all protocols, given back unchanged except for SOCKS.
    if (list.find(L'=') == std::wstring::npos) return protocol == ppSocks ? std::wstring() : list;
    size_t start = 0;
    // The <= lets the last segment after the final ";" be read; start then passes the end. With
    // "http=a:80;https=b:443" and ppHttps, the second pair gives "b:443".
    while (start <= list.size()) {
        size_t end = list.find(L';', start);
        if (end == std::wstring::npos) end = list.size();
        std::wstring pair = list.substr(start, end - start);
        size_t eq = pair.find(L'=');
        // Names match case-insensitively after trimming, and the first matching pair wins.
        if (eq != std::wstring::npos && SameText(Trim(pair.substr(0, eq)), name))
            return Trim(pair.substr(eq + 1));
        start = end + 1;
    }
    return {};
}

std::wstring ProxyFromConnectionSettings(const std::string &record) {
    if (record.size() <= ProxyTextOffset || record.size() > MaxConnectionRecord) return {};
    // The proxy text is not terminated: the length of the bypass list follows it, so the
    // stored length decides where it ends.
    DWORD length = 0;
    std::memcpy(&length, record.data() + ProxyLengthOffset, sizeof length);
    size_t available = record.size() - ProxyTextOffset;
    // The stored length is capped at the bytes the record really has, and the text is also cut at
    // its first zero byte.
    size_t n = length < available ? length : available;
    std::string text = record.substr(ProxyTextOffset, n);
    size_t zero = text.find('\0');
    if (zero != std::string::npos) text.resize(zero);
    return AnsiToWide(text);
}

std::wstring GetSystemProxy(TProxyProtocol protocol, HKEY currentUser, HKEY localMachine) {
    try {
        // The current user's connection comes first; the machine's AutoDial default is read only
        // when the user names none.
        std::wstring connection = ReadString(currentUser, L"RemoteAccess", L"InternetProfile");
        if (connection.empty())
            connection = ReadString(localMachine, L"SOFTWARE\\Microsoft\\RAS AutoDial\\Default",
                                    L"DefaultInternet");
        std::wstring list;
        if (!connection.empty()) {
            std::string record;
            // The connection name is the value's name under the Connections key; a missing or
            // oversized record leaves the list empty.
            if (ReadBinary(currentUser, ConnectionsKey, connection, MaxConnectionRecord, record))
                list = ProxyFromConnectionSettings(record);
        } else {
            list = ReadString(currentUser, InternetSettingsKey, L"ProxyServer");
        }
        return GetProxyFromList(list, protocol);
    } catch (const std::exception &) {
        return {};
    }
}

std::wstring GetSystemProxy(TProxyProtocol protocol) {
    return GetSystemProxy(protocol, HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE);
}

void ApplyProxyAddress(const std::wstring &proxy, std::wstring &host, int &port) {
    if (proxy.empty()) return;
    size_t colon = proxy.find(L':');
    // With no colon, the whole text becomes the host and the port stays as it was; "proxy:abc"
    // sets host "proxy" and keeps the port.
    host = proxy.substr(0, colon);
    if (colon != std::wstring::npos) {
        int value = 0;
        if (ParseInt(proxy.substr(colon + 1), value)) port = value;
    }
}
