/*
 * Tests the system proxy lookup: choosing a protocol's entry from a proxy list, splitting
 * host:port, reading the proxy text from a connection's binary settings record, and GetSystemProxy
 * deciding which registry source applies. TFakeRoots creates two scratch keys under the current
 * user for each process and passes their handles in place of the user and machine roots, so the
 * tests never read real settings. The last test adds sources one by one to show which one wins.
 */
#include "timesync/SystemProxy.h"

#include "classlib/Handles.h"
#include "classlib/SysUtils.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Two registry roots that stand for the current user's and the machine's keys.
class TFakeRoots {
public:
    TFakeRoots() {
        // The process id keeps concurrent test runs apart, and the delete clears anything left by
        // an earlier run that was interrupted.
        FPath = Format(L"Software\\OrvixTests\\Proxy%lu", GetCurrentProcessId());
        RegDeleteTreeW(HKEY_CURRENT_USER, FPath.c_str());
        RegCreateKeyExW(HKEY_CURRENT_USER, (FPath + L"\\User").c_str(), 0, nullptr, 0,
                        KEY_ALL_ACCESS, nullptr, User.Put(), nullptr);
        RegCreateKeyExW(HKEY_CURRENT_USER, (FPath + L"\\Machine").c_str(), 0, nullptr, 0,
                        KEY_ALL_ACCESS, nullptr, Machine.Put(), nullptr);
    }
    ~TFakeRoots() {
        // The handles are closed before the tree is deleted.
        User.Reset();
        Machine.Reset();
        RegDeleteTreeW(HKEY_CURRENT_USER, FPath.c_str());
    }
    static void Set(HKEY root, const wchar_t *path, const wchar_t *name, DWORD type,
                    const void *data, size_t size) {
        // A failed ASSERT inside a helper only returns from the helper; the calling test keeps
        // running but is marked as failed.
        ASSERT_EQ(RegSetKeyValueW(root, path, name, type, data, static_cast<DWORD>(size)),
                  ERROR_SUCCESS);
    }
    static void SetString(HKEY root, const wchar_t *path, const wchar_t *name,
                          const std::wstring &value) {
        // The size is given in bytes and includes the terminating null.
        Set(root, path, name, REG_SZ, value.c_str(), (value.size() + 1) * sizeof(wchar_t));
    }
    TRegKey User, Machine;

private:
    std::wstring FPath;
};

const wchar_t SettingsKey[] = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Internet Settings";
const wchar_t ConnectionsKey[] =
    L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Internet Settings\\Connections";

// A connection's settings record: header, proxy text, then the bypass list.
std::string ConnectionRecord(const std::string &proxy, const std::string &bypass) {
    // A fixed 12-byte header, then each text preceded by its length as a 4-byte DWORD in native
    // byte order, then 32 bytes of zero padding.
    std::string r(12, '\0');
    r[0] = 0x46;
    r[8] = 0x03;
    auto addText = [&r](const std::string &text) {
        DWORD n = static_cast<DWORD>(text.size());
        r.append(reinterpret_cast<const char *>(&n), sizeof n);
        r += text;
    };
    addText(proxy);
    addText(bypass);
    r.append(32, '\0');
    return r;
}

} // namespace

// Protocol names are matched without regard to case, spaces and a trailing semicolon are allowed,
// an https entry does not serve http, and a list without "=" applies to http and https but not to
// socks.
TEST(SystemProxy, ProxyOfEachProtocolFromTheList) {
    struct Case {
        const wchar_t *list;
        TProxyProtocol protocol;
        const wchar_t *proxy;
    } cases[] = {
        {L"http=proxy1:8080;socks=sock1:1080", ppHttp, L"proxy1:8080"},
        {L"http=proxy1:8080;socks=sock1:1080", ppSocks, L"sock1:1080"},
        {L"http=proxy1:8080;socks=sock1:1080", ppFtp, L""},
        {L"HTTP=proxy1:8080; SOCKS = sock1:1080;", ppSocks, L"sock1:1080"},
        {L"https=secure:443;http=plain:80", ppHttp, L"plain:80"},
        {L"proxy2:3128", ppHttp, L"proxy2:3128"},
        {L"proxy2:3128", ppHttps, L"proxy2:3128"},
        {L"proxy2:3128", ppSocks, L""},
        {L"", ppHttp, L""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(GetProxyFromList(c.list, c.protocol), c.proxy) << c.list << " " << c.protocol;
}

TEST(SystemProxy, AddressSplitsIntoHostAndPort) {
    struct Case {
        const wchar_t *proxy;
        const wchar_t *host;
        int port;
    } cases[] = {
        {L"proxy1:8080", L"proxy1", 8080}, {L"proxy3", L"proxy3", 80}, {L"proxy4:", L"proxy4", 80},
        {L"proxy5:http", L"proxy5", 80},   {L"", L"keep", 80},
    };
    for (const auto &c : cases) {
        std::wstring host = L"keep";
        int port = 80;
        ApplyProxyAddress(c.proxy, host, port);
        EXPECT_EQ(host, c.host) << c.proxy;
        EXPECT_EQ(port, c.port) << c.proxy;
    }
}

TEST(SystemProxy, ConnectionRecordEndsAtItsStoredLength) {
    // Only as many bytes as the stored length are read, so the bypass list is never appended to
    // the proxy.
    EXPECT_EQ(ProxyFromConnectionSettings(
                  ConnectionRecord("http=p:8080;socks=s:1080", "*.local;<local>")),
              L"http=p:8080;socks=s:1080");
    EXPECT_EQ(ProxyFromConnectionSettings(ConnectionRecord("p:3128", "")), L"p:3128");
    EXPECT_EQ(ProxyFromConnectionSettings(ConnectionRecord("", "bypass")), L"");
    // Eight bytes are too short even for the header, so the result is empty.
    EXPECT_EQ(ProxyFromConnectionSettings(std::string(8, '\0')), L"");
    EXPECT_EQ(ProxyFromConnectionSettings(ConnectionRecord("p:1", std::string(480, 'x'))),
              L""); // longer than any record read
}

TEST(SystemProxy, ReadsTheDefaultConnectionOrTheLanSettings) {
    TFakeRoots roots;
    HKEY user = roots.User.Get(), machine = roots.Machine.Get();
    // With nothing stored in either root there is no proxy.
    EXPECT_EQ(GetSystemProxy(ppHttp, user, machine), L"");

    TFakeRoots::SetString(user, SettingsKey, L"ProxyServer", L"http=lan:8080;socks=lans:1080");
    EXPECT_EQ(GetSystemProxy(ppHttp, user, machine), L"lan:8080");
    EXPECT_EQ(GetSystemProxy(ppSocks, user, machine), L"lans:1080");

    // A default dial-up connection named by the machine: its own record counts.
    TFakeRoots::SetString(machine, L"SOFTWARE\\Microsoft\\RAS AutoDial\\Default",
                          L"DefaultInternet", L"Modem");
    std::string modem = ConnectionRecord("dial:3128", "<local>");
    TFakeRoots::Set(user, ConnectionsKey, L"Modem", REG_BINARY, modem.data(), modem.size());
    // The connection named by the machine's AutoDial default replaces the LAN ProxyServer value.
    EXPECT_EQ(GetSystemProxy(ppHttp, user, machine), L"dial:3128");
    // The dial-up record has no socks entry, and the LAN socks proxy is not used as a fallback.
    EXPECT_EQ(GetSystemProxy(ppSocks, user, machine), L"");

    // The user's own choice comes first; a connection without a record has no proxy.
    TFakeRoots::SetString(user, L"RemoteAccess", L"InternetProfile", L"Mobile");
    // The profile named by the user takes precedence over the machine's default, and since it has
    // no record yet the answer is empty instead of a fallback to Modem or the LAN.
    EXPECT_EQ(GetSystemProxy(ppHttp, user, machine), L"");
    std::string mobile = ConnectionRecord("http=mob:80", "");
    TFakeRoots::Set(user, ConnectionsKey, L"Mobile", REG_BINARY, mobile.data(), mobile.size());
    EXPECT_EQ(GetSystemProxy(ppHttp, user, machine), L"mob:80");
}
